#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::pivot_pane {

// The field list of the pivot table holding the active cell, as a strip taken off the
// right of `remaining`; nothing when the active cell is in no report.
void show(SheetApp& app, gui::Context& ctx, gui::Rect& remaining);

// The name of the first pivot table whose last report range holds the cell or whose anchor it is.
std::optional<std::string> find_pivot(const orlith_model::sheet::Sheet& sheet, orlith_core::addr::CellRef cell);

// The entry texts of one area of a "pivot.fields" answer, with "Σ Values" where the
// value fields stand when there are two or more.
std::vector<std::string> area_entries(const nlohmann::json& answer, std::string_view area);

struct MenuItem {
    std::string label;  // English; "" for a separator
    std::string command;
    nlohmann::json params;  // without "pivot"
};
// The field menu of an entry in an area.
std::vector<MenuItem> field_menu(std::string_view area, std::string_view entry);

}  // namespace orlith_ui::pivot_pane
