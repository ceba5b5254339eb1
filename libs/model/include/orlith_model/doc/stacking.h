#pragma once

// The document form of a sheet's stacking order (json::to_text, json::from_text
// and the in-memory values of orlith_core/json/value.h).

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/features/stacking.h"

namespace orlith_core::json {

template <>
struct Enum<orlith_model::features::ObjectKind> {
    static constexpr std::string_view tags[] = {"Shape", "Image", "Chart", "Slicer"};
};

template <>
struct Codec<orlith_model::features::ObjectKey> {
    static void write(Sink& sink, const orlith_model::features::ObjectKey& key);
    static void read(Source& source, orlith_model::features::ObjectKey& key);
};

}  // namespace orlith_core::json
