#pragma once

#include <optional>

#include "orlith_pages/block.h"
#include "orlith_model/features/anchor.h"

namespace orlith_pages {

// Places floating objects of a sheet on a page through the body block.
class ObjectPlace {
public:
    explicit ObjectPlace(const Block& body);

    // The object's page rectangle when it shows on this page: a size above 0
    // both ways (either way for lines) and overlapping the body's sheet area.
    std::optional<Block::Rect> visible(const orlith_model::features::Anchor& anchor, bool line = false) const;

private:
    const Block& body_;
    double left_, top_, right_, bottom_;  // the body's sheet area in sheet pixels
};

}  // namespace orlith_pages
