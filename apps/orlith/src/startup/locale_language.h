#pragma once

#include <functional>

#include "orlith_ui/i18n/language.h"

namespace orlith {

using GetEnv = std::function<const char*(const char*)>;

// The user's language from the locale variables: the first set of LANGUAGE
// (its first entry), LC_ALL, LC_MESSAGES and LANG. "C", "POSIX", none and
// unknown tags give English.
orlith_ui::i18n::Language locale_language(const GetEnv& getenv);

}  // namespace orlith
