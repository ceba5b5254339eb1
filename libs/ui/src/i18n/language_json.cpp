/*
 * Reads a language from JSON, taking English for an unknown tag or, after skipping it, a
 * non-string value.
 */
#include "orlith_ui/i18n/language_json.h"

namespace orlith_ui::i18n {

Language lenient(orlith_core::json::Source& source) {
    if (source.peek() == orlith_core::json::Kind::String)
        return Language::from_tag(source.string()).value_or(Language::English);
    source.skip();
    return Language::English;
}

}  // namespace orlith_ui::i18n
