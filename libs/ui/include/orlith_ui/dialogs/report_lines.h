#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_ui/i18n/language.h"

// The lines the information dialogs (Workbook Statistics, Accessibility, Error
// Checking, Evaluate Formula) show for their command's result, in a language.
// The result stays the engine's JSON; only its reading is worded here.
namespace orlith_ui::dialogs::report_lines {

// The kind's lines for `data`, the command's result taken at opening (none: the command failed).
std::vector<std::string> lines(std::string_view kind, const std::optional<nlohmann::json>& data,
                               i18n::Language language);

// A value of the engine's JSON form as a cell shows it: "abc" quoted, TRUE, #DIV/0!, {1,2;3,4}.
std::string value_text(const nlohmann::json& value, i18n::Language language);

}  // namespace orlith_ui::dialogs::report_lines
