#pragma once

#include <cstdint>

#include "orlith_model/features/lines.h"
#include "orlith_model/sheet/geometry.h"

namespace orlith_pages {

// The sizes of lines asked for in increasing order, read by walking the
// records alongside, so no line costs a map lookup.
class LineSizes {
public:
    LineSizes(const orlith_model::features::LineMap& lines, std::uint32_t from, double default_size)
        : it_(lines.lower_bound(from)), end_(lines.end()), default_size_(default_size) {}

    // Pixels: 0 when hidden, else the record's size, else the default.
    double at(std::uint32_t line) {
        while (it_ != end_ && it_->first < line) ++it_;
        return orlith_model::sheet::effective_size(it_ != end_ && it_->first == line ? &it_->second : nullptr,
                                                   default_size_);
    }

private:
    orlith_model::features::LineMap::const_iterator it_;
    orlith_model::features::LineMap::const_iterator end_;
    double default_size_;
};

}  // namespace orlith_pages
