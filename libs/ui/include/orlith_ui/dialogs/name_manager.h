#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

// The Name Manager: the workbook's defined names with their values, and New, Edit and Delete.
namespace orlith_ui::dialogs::name_manager {

std::optional<Dialog> open(SheetApp& app, const nlohmann::json& argument);

// One row of the grid: the element's texts, "" where a member is missing or not text.
struct Row {
    std::string name, value, refers_to, scope;
};

// The names as "formulas.nameManager" lists them, with their rows. The listing
// evaluates every name, so it is remembered while the document keeps the same
// workbook: any change to names or cells installs a new one. A failure or a
// result that is not an array is the empty list.
struct Listing {
    nlohmann::json names = nlohmann::json::array();
    std::vector<Row> rows;
};
const Listing& listing(SheetApp& app, Dialog& dialog);

// The value column: the element's "value" as a formula writes the constant ("{120;90}",
// "\"abc\"", "#REF!"), any other JSON as JSON text; cut after 30 characters.
std::string value_text(const nlohmann::json& element);
Row row_of(const nlohmann::json& element);

// The Define Name dialog's argument for editing the element, and the parameters
// of "formulas.deleteName" for deleting it.
nlohmann::json edit_argument(const nlohmann::json& element);
nlohmann::json delete_params(const nlohmann::json& element);

}  // namespace orlith_ui::dialogs::name_manager
