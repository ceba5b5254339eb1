#pragma once

// A language in JSON is its code as a text.

#include "orlith_core/json/record.h"
#include "orlith_ui/i18n/language.h"

namespace orlith_ui::i18n {

// Reads one JSON value of any kind: a text naming a language gives it, anything
// else English. Only malformed JSON fails.
Language lenient(orlith_core::json::Source& source);

// The field codec of a leniently read language.
struct LenientLanguage {
    static void write(orlith_core::json::Sink& sink, Language language) { sink.string(language.code()); }
    static void read(orlith_core::json::Source& source, Language& language) { language = lenient(source); }
};

}  // namespace orlith_ui::i18n
