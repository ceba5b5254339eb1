#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

// The Data Validation form: its fields follow the chosen kind and comparison,
// and it starts from the rule already covering the active cell.
namespace orlith_ui::dialogs {

// A model enumeration's name as a dialog value: "TextLength" → "textLength".
// Anything but a non-empty text gives "".
std::string option_name(const nlohmann::json& name);

// The first rule (in stored order) with a range holding the active cell, as
// values; the defaults of a new list rule when there is none.
nlohmann::json validation_defaults(const SheetApp& app);

// The form's rows for a kind and a comparison; unknown kinds get only the
// rows every kind has.
std::vector<Field> data_validation_fields(std::string_view kind, std::string_view op);

// The kind and comparison as the form reads them: "any" and "between" when
// absent or not text.
std::string_view validation_kind(const nlohmann::json& values);
std::string_view validation_operator(const nlohmann::json& values);

// OK's parameters lose the keys that do not fit the kind and comparison.
void validation_params(nlohmann::json& params);

namespace validation {
std::optional<Dialog> open(SheetApp& app, const nlohmann::json& argument);
}  // namespace validation

}  // namespace orlith_ui::dialogs
