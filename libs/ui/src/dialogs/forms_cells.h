#pragma once

#include "kinds.h"

// The small forms of the Home and sheet menus: cells, rows, columns and sheets.
namespace orlith_ui::dialogs::forms_cells {

std::optional<Dialog> series(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> insert_cells(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> insert_paste(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> delete_cells(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> row_height(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> column_width(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> default_width(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> rename_sheet(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> move_sheet(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> unhide_sheet(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> paste_special(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> go_to_special(SheetApp& app, const nlohmann::json& argument);

// "stop" as a number when its text reads as one, else gone.
void series_params(nlohmann::json& params);

}  // namespace orlith_ui::dialogs::forms_cells
