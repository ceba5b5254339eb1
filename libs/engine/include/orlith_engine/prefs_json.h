#pragma once

// The prefs.json form of the preferences: json::to_text writes the file's
// text, json::from_text<Prefs> reads it (all or nothing).

#include "orlith_core/json/record.h"
#include "orlith_engine/prefs.h"

namespace orlith_core::json {

template <>
struct Codec<orlith_engine::Prefs> {
    static void write(Sink& sink, const orlith_engine::Prefs& prefs);
    static void read(Source& source, orlith_engine::Prefs& prefs);
};

}  // namespace orlith_core::json
