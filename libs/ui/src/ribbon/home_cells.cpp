/*
 * Draws the Insert, Delete and Format buttons, each with a menu built from a fixed item table.
 * Every button takes the same path: it is drawn, its response goes to `menu_button` with a pop-up
 * id, and `in_popup` then draws the entries under that id. Format has a second way in, since typed
 * key tips can open it too.
 */
#include <imgui.h>

#include <array>

#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/home.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/popup_menu.h"
#include "ribbon/drop_down.h"
#include "ribbon/typed.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;

// The buttons are logged under their icons' names: "Insert" is also a tab.

const MenuItem INSERT_ITEMS[] = {
    {"Insert Cells…", "dialog:insertCells"},
    {"Insert Sheet Rows", "home.insertRows"},
    {"Insert Sheet Columns", "home.insertColumns"},
    {"Insert Sheet", "home.insertSheet"},
};
const MenuItem DELETE_ITEMS[] = {
    {"Delete Cells…", "dialog:deleteCells"},
    {"Delete Sheet Rows", "home.deleteRows"},
    {"Delete Sheet Columns", "home.deleteColumns"},
    {"Delete Sheet", "home.deleteSheet"},
};
// "Unhide Sheet…" runs its command; the command asks which sheet.
const MenuItem FORMAT_ITEMS[] = {
    {"Row Height…", "dialog:rowHeight"},
    {"AutoFit Row Height", "home.autofitRowHeight"},
    {"Column Width…", "dialog:columnWidth"},
    {"AutoFit Column Width", "home.autofitColumnWidth"},
    {"Default Width…", "dialog:defaultWidth"},
    {"-", ""},
    {"Hide Rows", "home.hideRows"},
    {"Hide Columns", "home.hideColumns"},
    {"Unhide Rows", "home.unhideRows"},
    {"Unhide Columns", "home.unhideColumns"},
    {"Hide Sheet", "sheet.hide"},
    {"Unhide Sheet…", "sheet.unhide"},
    {"-", ""},
    {"Rename Sheet", "dialog:renameSheet"},
    {"Move or Copy Sheet…", "dialog:moveSheet"},
    {"-", ""},
    {"Protect Sheet…", "dialog:protectSheet"},
    {"Lock Cell", "home.lockCell"},
    {"Format Cells…", "dialog:formatCells"},
};

}  // namespace

void cells_group(SheetApp& app, gui::Surface ui) {
    constexpr const char* INSERT_MENU = "ribbon.insert_menu";
    constexpr const char* DELETE_MENU = "ribbon.delete_menu";
    constexpr const char* FORMAT_MENU = "ribbon.format_menu";
    ImGui::BeginGroup();
    // The button is drawn while the arguments are evaluated. With no `SameLine` between them, the
    // three buttons stack in a column.
    menu_button(app, ui, widgets::small_button(ui, Icon::InsertCells, "Insert", "Insert", true), "Insert Cells",
                INSERT_MENU, INSERT_ITEMS);
    // Called on every frame, not just after a click, since ImGui closes a pop-up that is no longer
    // submitted.
    in_popup(INSERT_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, INSERT_ITEMS); });
    menu_button(app, ui, widgets::small_button(ui, Icon::DeleteCells, "Delete", "Delete", true), "Delete Cells",
                DELETE_MENU, DELETE_ITEMS);
    in_popup(DELETE_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, DELETE_ITEMS); });
    // Kept in a variable because its rectangle is needed again below to place the menu opened by
    // key tip.
    const widgets::Response format = widgets::small_button(ui, Icon::FormatCells, "Format", "Format", true);
    menu_button(app, ui, format, "Format Cells", FORMAT_MENU, FORMAT_ITEMS);
    // Typed key tips open it as a click would.
    const std::string_view typed = typed_letters(app);
    // The letters can stay typed over several frames. On the first, "HO" finds the menu closed and
    // opens it; on the next, `IsPopupOpen` is true and it is not opened again. This must come
    // before `in_popup` for the menu to show in the same frame.
    if ((typed == "HO" || typed == "OC") && !ImGui::IsPopupOpen(FORMAT_MENU))
        widgets::open_popup_menu(FORMAT_MENU, format.rect);
    in_popup(FORMAT_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, FORMAT_ITEMS); });
    ImGui::EndGroup();
}

}  // namespace orlith_ui::ribbon
