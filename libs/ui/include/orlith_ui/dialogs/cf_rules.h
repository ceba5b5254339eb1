#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/dialog.h"

// The fields of a conditional-format rule, shared by the quick rule forms and
// the New Formatting Rule dialog, which edits a new rule of any type.
namespace orlith_ui::dialogs::cf_rules {

// The fields of a rule of `type` ("cellIs" also reads the comparison `op`),
// ending with the format; an unknown type takes a formula.
std::vector<Field> rule_fields(std::string_view type, std::string_view op);

// The rule type and, for a cell value, its comparison, then `rule_fields`.
std::vector<Field> new_rule_fields(std::string_view type, std::string_view op);

// The New Formatting Rule form, bound to "home.conditionalFormat". Opened from
// the Rules Manager, the Manager comes back with the new rule listed once it closes.
std::optional<Dialog> open_new_rule(SheetApp& app, const nlohmann::json& argument);

}  // namespace orlith_ui::dialogs::cf_rules
