/*
 * Draws AutoSum, Fill and Clear as a column, with the big Sort & Filter and Find & Select buttons
 * beside it. Menus with fixed entries come from item tables drawn by `menu_items`; AutoSum's menu
 * is drawn entry by entry, because its function names must not be translated. Each button is
 * followed at once by the `in_popup` call for its own id, so opener and menu stay paired.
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
using nlohmann::json;

// Each id is used twice, by the button that opens the menu and by the `in_popup` that draws it,
// and must differ from the other ids.
constexpr const char* AUTOSUM_MENU = "ribbon.autosum_menu";
constexpr const char* FILL_MENU = "ribbon.fill_menu";
constexpr const char* CLEAR_MENU = "ribbon.clear_menu";
constexpr const char* SORT_MENU = "ribbon.sort_menu";
constexpr const char* FIND_MENU = "ribbon.find_menu";

const MenuItem FILL_ITEMS[] = {
    {"Down", "edit.fillDown"},     {"Right", "edit.fillRight"},         {"Up", "edit.fillUp"},
    {"Left", "edit.fillLeft"},     {"Series…", "dialog:series"},        {"Flash Fill", "edit.flashFill"},
};
const MenuItem CLEAR_ITEMS[] = {
    {"Clear All", "edit.clearAll"},
    {"Clear Formats", "edit.clearFormats"},
    {"Clear Contents", "edit.clearContents"},
    {"Clear Comments and Notes", "edit.clearComments"},
    {"Clear Hyperlinks", "edit.clearHyperlinks"},
};
// The last three entries act on the filter, so "Clear" here removes filtering, unlike the Clear
// menu above, which works on cells.
const MenuItem SORT_ITEMS[] = {
    {"Sort A to Z", "data.sortAscending"},
    {"Sort Z to A", "data.sortDescending"},
    {"Custom Sort…", "dialog:sort"},
    {"-", ""},
    {"Filter", "data.filter"},
    {"Clear", "data.clearFilter"},
    {"Reapply", "data.reapply"},
};

// Each name is both the label shown and the value sent to the command, so a change here changes
// what the command receives.
constexpr std::string_view AUTOSUM_FUNCTIONS[] = {"SUM", "AVERAGE", "COUNT", "MAX", "MIN"};

// Worksheet function names stay untranslated, and the entries carry no badges.
void autosum_menu(SheetApp& app) {
    // Picking AVERAGE, for example, runs the command with `function` set to "AVERAGE".
    for (std::string_view function : AUTOSUM_FUNCTIONS)
        if (text_entry(function)) app.run_or_alert("formulas.autoSum", {{"function", function}});
    ImGui::Separator();
    if (entry("More Functions…")) app.open_dialog("insertFunction", json::object());
}

// "Find…" and "Replace…" open one dialog; only the params tell them apart.
const MenuItem FIND_ITEMS[] = {
    {"Find…", "dialog:find"},
    {"Replace…", "dialog:find", {{"replace", true}}},
    {"Go To…", "dialog:goTo"},
    {"Go To Special…", "dialog:goToSpecial"},
    {"-", ""},
    {"Formulas", "edit.goToSpecial", {{"kind", "formulas"}}},
    {"Notes", "edit.goToSpecial", {{"kind", "notes"}}},
    {"Conditional Formatting", "edit.goToSpecial", {{"kind", "conditionalFormats"}}},
    {"Constants", "edit.goToSpecial", {{"kind", "constants"}}},
    {"Data Validation", "edit.goToSpecial", {{"kind", "dataValidation"}}},
};

void autosum(SheetApp& app, gui::Surface ui) {
    const auto [main, arrow] = split(ui, Icon::Sum, std::nullopt, "AutoSum (⌘⇧T)", "AutoSum");
    control_keytip(app, ui.ctx, "formulas.autoSum", arrow.rect);
    // The main half names no function; only the menu entries pass one.
    if (main) app.run_or_alert("formulas.autoSum", json::object());
    toggle_on_arrow(AUTOSUM_MENU, arrow);
    // The surface goes unused because the entries are added to ImGui's current window, which is
    // the pop-up at this point.
    in_popup(AUTOSUM_MENU, ui.ctx, [&](gui::Surface) { autosum_menu(app); });
}

}  // namespace

void editing_group(SheetApp& app, gui::Surface ui) {
    ImGui::BeginGroup();
    autosum(app, ui);
    menu_button(app, ui, widgets::small_button(ui, Icon::FillDown, "", "Fill", true), "Fill", FILL_MENU, FILL_ITEMS);
    in_popup(FILL_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, FILL_ITEMS); });
    menu_button(app, ui, widgets::small_button(ui, Icon::Eraser, "", "Clear", true), "Clear", CLEAR_MENU,
                CLEAR_ITEMS);
    in_popup(CLEAR_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, CLEAR_ITEMS); });
    // Closing the group turns the three small buttons into one item, so `SameLine` places the next
    // button beside the whole column and not just beside Clear.
    ImGui::EndGroup();
    ImGui::SameLine();
    // The line break splits the caption in two, while the tooltip and the name given to
    // `menu_button` stay on one line.
    menu_button(app, ui, widgets::big_button(ui, Icon::SortFilter, "Sort &\nFilter", "Sort & Filter", true),
                "Sort & Filter", SORT_MENU, SORT_ITEMS);
    in_popup(SORT_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, SORT_ITEMS); });
    ImGui::SameLine();
    // The last five entries of this menu pass a `kind` straight to the command, without going
    // through the Go To Special dialog.
    menu_button(app, ui, widgets::big_button(ui, Icon::Find, "Find &\nSelect", "Find & Select", true),
                "Find & Select", FIND_MENU, FIND_ITEMS);
    in_popup(FIND_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, FIND_ITEMS); });
}

}  // namespace orlith_ui::ribbon
