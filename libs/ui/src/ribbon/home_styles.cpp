/*
 * Draws three big buttons, for conditional formatting, table styles and cell styles, each with its
 * own popup. styles_group is the entry point: for each button it calls menu_button and then a
 * popup call with the same id, since a popup drawn under a different id would not open from that
 * button.
 */
#include <imgui.h>

#include "orlith_ui/ribbon/home.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/buttons.h"
#include "ribbon/drop_down.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;

// One button stands for three targets here, while the other two buttons have one each.
constexpr std::string_view CF_TARGETS[] = {"home.conditionalFormat", "home.manageRules", "home.clearRules"};
constexpr std::string_view TABLE_TARGETS[] = {"table.style"};
constexpr std::string_view CELL_STYLE_TARGETS[] = {"home.newCellStyle"};

// A big button whose click toggles the popup `id` under it.
void menu_button(SheetApp& app, gui::Surface ui, Icon icon, std::string_view label, std::string_view tooltip,
                 const char* id, std::span<const std::string_view> targets) {
    // The button is drawn while the arguments are evaluated, so anchor_menu_button receives this
    // frame's response.
    anchor_menu_button(app, ui, widgets::big_button(ui, icon, label, tooltip, true), tooltip, id, targets);
}

}  // namespace

void styles_group(SheetApp& app, gui::Surface ui) {
    constexpr const char* CF_MENU = "ribbon.cf_menu";
    constexpr const char* TABLE_MENU = "ribbon.table_gallery";
    constexpr const char* CELL_STYLE_MENU = "ribbon.cell_style_gallery";
    menu_button(app, ui, Icon::ConditionalFormatting, "Conditional\nFormatting", "Conditional Formatting", CF_MENU,
                CF_TARGETS);
    in_popup(CF_MENU, ui.ctx, [&](gui::Surface menu) { cf_menu(app, menu); });
    ImGui::SameLine();
    menu_button(app, ui, Icon::FormatAsTable, "Format\nas Table", "Format as Table", TABLE_MENU, TABLE_TARGETS);
    // The command id is passed in, so table_gallery itself is not tied to home.formatAsTable by
    // this call.
    in_gallery_popup(TABLE_MENU, ui.ctx, TABLE_GALLERY_WIDTH,
                     [&](gui::Surface menu) { table_gallery(app, menu, "home.formatAsTable"); });
    ImGui::SameLine();
    menu_button(app, ui, Icon::CellStyles, "Cell\nStyles", "Cell Styles", CELL_STYLE_MENU, CELL_STYLE_TARGETS);
    in_gallery_popup(CELL_STYLE_MENU, ui.ctx, CELL_STYLE_GALLERY_WIDTH,
                     [&](gui::Surface menu) { cell_style_gallery(app, menu); });
}

}  // namespace orlith_ui::ribbon
