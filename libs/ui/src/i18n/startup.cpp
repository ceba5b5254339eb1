/*
 * Chooses the starting language: the saved one before the locale's, and English when preferences
 * are off or nothing matches.
 */
#include "orlith_ui/i18n/startup.h"

namespace orlith_ui::i18n {

Language startup_language(bool no_prefs, std::optional<Language> saved, std::string_view locale_tag) noexcept {
    if (no_prefs) return Language::English;
    if (saved) return *saved;
    return Language::from_tag(locale_tag).value_or(Language::English);
}

}  // namespace orlith_ui::i18n
