#pragma once

// The document form of row and column records, for the document (json::to_text,
// json::from_text) and for in-memory values (orlith_core/json/value.h). Maps of
// them by index go through the engine's own codec.

#include "orlith_core/json/record.h"
#include "orlith_model/features/lines.h"

namespace orlith_core::json {

template <>
struct Codec<orlith_model::features::LineInfo> {
    static void write(Sink& sink, const orlith_model::features::LineInfo& line);
    static void read(Source& source, orlith_model::features::LineInfo& line);
};

}  // namespace orlith_core::json
