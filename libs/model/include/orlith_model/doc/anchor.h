#pragma once

// The document form of anchors, for the document (json::to_text, json::from_text)
// and for in-memory values (orlith_core/json/value.h).

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/features/anchor.h"

namespace orlith_core::json {

template <>
struct Enum<orlith_model::features::AnchorMode> {
    static constexpr std::string_view tags[] = {"MoveAndSize", "MoveOnly", "Absolute"};
};

// A non-finite length is written as 0.0.
template <>
struct Codec<orlith_model::features::Anchor> {
    static void write(Sink& sink, const orlith_model::features::Anchor& anchor);
    static void read(Source& source, orlith_model::features::Anchor& anchor);
};

}  // namespace orlith_core::json
