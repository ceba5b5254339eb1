/*
 * Lays out the Insert tab as a list of groups, each with a title, an icon and a callback that
 * draws its buttons. insert builds the list and hands it to draw_groups; the callbacks then draw
 * the buttons and act on clicks in the same pass. A click runs a command, opens a dialog or
 * toggles a popup whose contents come from insert_menus. The header and footer button is the
 * exception, as it may switch the view first and then leaves a request flag in the app.
 */
#include "orlith_ui/ribbon/insert.h"

#include <imgui.h>

#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/buttons.h"
#include "ribbon/drop_down.h"
#include "ribbon/groups.h"
#include "ribbon/insert_menus.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;
using nlohmann::json;

// Each popup id is used twice, by the button that toggles the popup and by the call that draws it,
// and the two must match.
constexpr const char* PICTURES_MENU = "ribbon.pictures_menu";
constexpr const char* SHAPES_MENU = "ribbon.shapes_menu";
constexpr const char* ICONS_MENU = "ribbon.icons_menu";
constexpr const char* SPARKLINES_MENU = "ribbon.sparklines_menu";
constexpr const char* SYMBOL_MENU = "ribbon.symbol_menu";

// A target need not be what the menu's entries do: the Pictures button passes insert.picture,
// though its entries open the insertPicture dialog.
constexpr std::string_view PICTURE_TARGETS[] = {"insert.picture"};
constexpr std::string_view SHAPE_TARGETS[] = {"insert.shape"};
constexpr std::string_view ICON_TARGETS[] = {"insert.icons"};
constexpr std::string_view SPARKLINE_TARGETS[] = {"dialog:sparkline"};

// Header editing starts in the page layout view, which the request reaches on its next frame.
void header_footer(SheetApp& app) {
    // The view command runs when the active sheet cannot be found or is in another view, and is
    // skipped when the sheet is already in page layout. With no active document there is no view
    // to change, but the request flag below is still set.
    if (const auto* doc = app.session.active_doc()) {
        const auto index = doc->wb->active_sheet_index();
        const auto* sheet = index ? doc->wb->sheet(*index) : nullptr;
        if (sheet == nullptr || sheet->view != orlith_model::sheet::SheetViewMode::PageLayout)
            app.run_or_alert("view.pageLayout", json::object());
    }
    app.hf_begin_request = true;
}

void tables_group(SheetApp& app, gui::Surface ui) {
    // The last argument and the command run on a click are separate strings, so renaming
    // insert.pivotTable means changing both.
    if (badged_button(app, ui, Icon::PivotTable, "PivotTable", "PivotTable", "PivotTable", "insert.pivotTable"))
        app.run_or_alert("insert.pivotTable", json::object());
    ImGui::SameLine();
    if (badged_button(app, ui, Icon::Table, "Table", "Table (⌘T)", "Table", "insert.table"))
        app.run_or_alert("insert.table", json::object());
}

void illustrations_group(SheetApp& app, gui::Surface ui) {
    anchor_menu_button(app, ui, widgets::big_button(ui, Icon::Picture, "Pictures", "Insert a picture", true),
                       "Pictures", PICTURES_MENU, PICTURE_TARGETS);
    // The callback ignores its surface because these entries are plain ImGui items placed in the
    // current window. icon_gallery below does take it, as it needs the painter and the theme.
    in_popup(PICTURES_MENU, ui.ctx, [&](gui::Surface) { insert_menus::pictures(app); });
    ImGui::SameLine();
    anchor_menu_button(app, ui, widgets::big_button(ui, Icon::Shapes, "Shapes", "Shapes", true), "Shapes",
                       SHAPES_MENU, SHAPE_TARGETS);
    in_popup(SHAPES_MENU, ui.ctx, [&](gui::Surface) { insert_menus::shapes(app); });
    ImGui::SameLine();
    anchor_menu_button(app, ui, widgets::big_button(ui, Icon::Theme, "Icons", "Insert an icon", true), "Icons",
                       ICONS_MENU, ICON_TARGETS);
    in_gallery_popup(ICONS_MENU, ui.ctx, INSERT_MENU_WIDTH,
                     [&](gui::Surface menu) { insert_menus::icon_gallery(app, menu); });
}

void charts_group(SheetApp& app, gui::Surface ui) {
    if (badged_button(app, ui, Icon::Chart, "Recommended\nCharts", "Recommended Charts", "Recommended Charts",
                      "dialog:recommendedCharts"))
        app.open_dialog("recommendedCharts", json::object());
    // Keeps the block of chart-type buttons beside the big button; chart_types wraps them in an
    // ImGui group, so they line up as one item.
    ImGui::SameLine();
    insert_menus::chart_types(app, ui);
}

void text_group(SheetApp& app, gui::Surface ui) {
    if (badged_button(app, ui, Icon::TextBox, "Text\nBox", "Text Box", "Text Box", "insert.textBox"))
        app.run_or_alert("insert.textBox", json::object());
    ImGui::SameLine();
    // Its key tip names a dialog, though the click opens none.
    if (badged_button(app, ui, Icon::PageLayout, "Header &\nFooter", "Header & Footer", "Header & Footer",
                      "dialog:headerFooter"))
        header_footer(app);
    ImGui::SameLine();
    // The whole button plays the part of a split button's arrow: its response goes straight to
    // toggle_on_arrow. Logging and the key tip are therefore done by hand here.
    const widgets::Response symbol = widgets::big_button(ui, Icon::Symbol, "Symbol", "Symbol", true);
    log_control("Symbol", symbol.rect);
    control_keytip(app, ui.ctx, "insert.symbol", symbol.rect);
    toggle_on_arrow(SYMBOL_MENU, symbol);
    in_gallery_popup(SYMBOL_MENU, ui.ctx, INSERT_MENU_WIDTH, [&](gui::Surface) { insert_menus::symbols(app); });
}

}  // namespace

void insert(SheetApp& app, gui::Surface ui) {
    // The callbacks capture app by reference and the array lives on the stack, so they may be used
    // during draw_groups but not kept after insert returns.
    const Group groups[] = {
        {"Tables", Icon::Table, [&](gui::Surface u) { tables_group(app, u); }},
        {"Illustrations", Icon::Picture, [&](gui::Surface u) { illustrations_group(app, u); }},
        {"Charts", Icon::Chart, [&](gui::Surface u) { charts_group(app, u); }},
        {"Filters", Icon::Filter,
         [&](gui::Surface u) {
             // The target is left empty, so insert.slicer appears just in the click handling.
             if (badged_button(app, u, Icon::Filter, "Slicer", "Insert a slicer to filter a table", "Slicer", {}))
                 app.run_or_alert("insert.slicer", json::object());
         }},
        {"Sparklines", Icon::Sparklines,
         [&](gui::Surface u) {
             anchor_menu_button(app, u, widgets::big_button(u, Icon::Sparklines, "Sparklines", "Sparklines", true),
                                "Sparklines", SPARKLINES_MENU, SPARKLINE_TARGETS);
             in_popup(SPARKLINES_MENU, u.ctx, [&](gui::Surface) { insert_menus::sparklines(app); });
         }},
        {"Controls", Icon::Checkbox,
         [&](gui::Surface u) {
             if (badged_button(app, u, Icon::Checkbox, "Checkbox", "Insert checkboxes in the selected cells",
                               "Checkbox", {}))
                 app.run_or_alert("insert.checkbox", json::object());
         }},
        {"Links and Comments", Icon::Link,
         [&](gui::Surface u) {
             if (badged_button(app, u, Icon::Link, "Link", "Insert Link (⌘K)", "Link", "dialog:insertLink"))
                 app.open_dialog("insertLink", json::object());
             ImGui::SameLine();
             if (badged_button(app, u, Icon::Comment, "Comment", "New Comment", "Comment", "dialog:comment"))
                 app.open_dialog("comment", {{"threaded", true}});
         }},
        {"Text", Icon::TextBox, [&](gui::Surface u) { text_group(app, u); }},
    };
    draw_groups(app, ui, groups);
}

}  // namespace orlith_ui::ribbon
