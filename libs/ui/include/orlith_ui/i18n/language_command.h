#pragma once

// The three interface-language commands: "app.language.set", and
// "app.language.english" and "app.language.japanese", which take no parameters.

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_ui/i18n/language.h"

namespace orlith_ui::i18n {

// The language that `command` switches to, or the failure for the user, after
// which the language stays as it was. None when `command` is not one of the three.
// "app.language.set" reads the text of "language", or of "code" only when
// "language" is absent, as a locale tag.
std::optional<orlith_core::Result<Language>> language_command(std::string_view command,
                                                              const nlohmann::json& params);

// Every language command's result: {"language": code}.
nlohmann::json language_result(Language language);

}  // namespace orlith_ui::i18n
