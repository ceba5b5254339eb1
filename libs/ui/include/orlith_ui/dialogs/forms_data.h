#pragma once

#include <cstddef>
#include <optional>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/dialog.h"

// The forms of the Data, Formulas and Insert tabs: data tools, defined names,
// calculated fields, quick rules, links, pictures, chart titles and sparklines.
namespace orlith_ui::dialogs::forms_data {

// A chosen picture larger than this is refused in the dialog.
inline constexpr std::size_t MAX_PICTURE_BYTES = 16'777'216;

std::optional<Dialog> remove_duplicates(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> subtotal(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> text_to_columns(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> forecast_sheet(SheetApp& app, const nlohmann::json& argument);
// "Edit Name" when the argument's "oldName" is text, else "New Name".
std::optional<Dialog> define_name(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> pivot_calculated_field(SheetApp& app, const nlohmann::json& argument);
// The fields follow the argument's "type" (else "cellIs") and, for "cellIs", its "operator".
std::optional<Dialog> cf_quick(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> insert_link(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_link(SheetApp& app, const nlohmann::json& argument);
// Remembers the document and sheet it opened on: the picture goes nowhere else.
std::optional<Dialog> insert_picture(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> chart_title(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> sparkline(SheetApp& app, const nlohmann::json& argument);

// "delimiters" from the four boxes, in the order tab, ";", ",", " "; always set.
void text_to_columns_params(nlohmann::json& params);
// A "scope" or "oldScope" of exactly "Workbook" goes: the command's default.
void define_name_params(nlohmann::json& params);
// The whole object becomes {"rule": the values}.
void cf_quick_params(nlohmann::json& params);

// The last file the delayed chooser delivered, if one came: its list goes, and
// a file over 16 MB is refused with a message; else it replaces "path".
void take_arrived(SheetApp& app, Dialog& dialog);
// "Browse…": the delayed chooser gets a new list (a second click drops the
// first); else the immediate chooser's path replaces the bytes.
void browse(SheetApp& app, Dialog& dialog);

}  // namespace orlith_ui::dialogs::forms_data
