#pragma once

// The document forms of the feature records a sheet embeds. Lists, optionals and
// index-keyed maps of these go through the engine's own codecs.

#include "orlith_core/json/record.h"
#include "orlith_model/features/lines.h"

namespace orlith_core::json {

template <>
struct Codec<orlith_model::features::LineInfo> {
    static void write(Sink& sink, const orlith_model::features::LineInfo& line);
    static void read(Source& source, orlith_model::features::LineInfo& line);
};

}  // namespace orlith_core::json
