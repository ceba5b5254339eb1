#pragma once

#include <optional>
#include <string_view>

#include "orlith_ui/i18n/language.h"

namespace orlith_ui::i18n {

// The interface language to start in. With `no_prefs` it is English whatever
// else is known. Otherwise the language that ui.json's "language" names
// (`saved`, none when the file is missing, unreadable or names none), else the
// language of the system's first preferred locale tag, else English.
Language startup_language(bool no_prefs, std::optional<Language> saved, std::string_view locale_tag) noexcept;

}  // namespace orlith_ui::i18n
