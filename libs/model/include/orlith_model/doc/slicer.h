#pragma once

// The document form of slicers (json::to_text, json::from_text and the
// in-memory values of orlith_core/json/value.h).

#include "orlith_core/json/record.h"
#include "orlith_model/features/slicer.h"

namespace orlith_core::json {

template <>
struct Codec<orlith_model::features::Slicer> {
    static void write(Sink& sink, const orlith_model::features::Slicer& slicer);
    static void read(Source& source, orlith_model::features::Slicer& slicer);
};

}  // namespace orlith_core::json
