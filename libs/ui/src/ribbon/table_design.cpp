/*
 * Draws the tab for the table under the active cell. table_design asks active_table for it, draws
 * nothing when there is none, and otherwise builds five groups whose bodies draw controls and run
 * commands on a click. The check boxes keep no state of their own: they show the fields of a
 * copied table and send the wanted value in a command, and a changed table is picked up when the
 * next call looks it up again.
 */
#include <imgui.h>

#include <string>

#include "i18n/widget_text.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/committed_text.h"
#include "ribbon/drop_down.h"
#include "ribbon/groups.h"
#include "gui/last_item.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;
using nlohmann::json;
using orlith_model::features::Table;

constexpr const char* STYLES_MENU = "ribbon.table_styles_menu";
constexpr float NAME_WIDTH = 120;
constexpr std::string_view STYLE_TARGETS[] = {"table.style"};

// One style option: the flag it shows and the command that switches it.
struct StyleOption {
    const char* label;
    // A plain function pointer, so the lambdas in the option lists cannot capture anything and see
    // only the table passed in.
    bool (*ticked)(const Table&);
    std::string_view command;
};

// The header row's box shows its filter buttons, which is what "table.headerRow" switches.
const StyleOption LEFT_OPTIONS[] = {
    {"Header Row", [](const Table& t) { return t.header_row && t.filter_button; }, "table.headerRow"},
    {"Total Row", [](const Table& t) { return t.totals_row; }, "table.totalRow"},
    {"Banded Rows", [](const Table& t) { return t.banded_rows; }, "table.bandedRows"},
};
const StyleOption RIGHT_OPTIONS[] = {
    {"First Column", [](const Table& t) { return t.first_col; }, "table.firstColumn"},
    {"Last Column", [](const Table& t) { return t.last_col; }, "table.lastColumn"},
    {"Banded Columns", [](const Table& t) { return t.banded_cols; }, "table.bandedColumns"},
};

void name_column(SheetApp& app, gui::Surface ui, const std::string& name) {
    ImGui::BeginGroup();
    i18n::text_line("Table Name:");
    // Each log call must directly follow its widget, because last_item_rect reports the item drawn
    // last.
    log_control("Table Name:", gui::last_item_rect());
    // Each name keeps its own editing memory.
    const std::string id = "orlith.table_name" + name;
    // Without a committed text, or with one equal to the current name, no rename is run. The old
    // name finds the table and the new one goes in "name".
    if (const auto text = widgets::committed_text(ui, id, name, NAME_WIDTH); text && *text != name)
        app.run_or_alert("table.rename", {{"table", name}, {"name", *text}});
    log_control("Table Name", gui::last_item_rect());
    ImGui::EndGroup();
}

void options_column(SheetApp& app, const Table& table, std::span<const StyleOption> options) {
    ImGui::BeginGroup();
    for (const StyleOption& option : options) {
        // ImGui flips this local copy. The table itself changes only through the command.
        bool on = option.ticked(table);
        const bool was = on;
        ImGui::Checkbox(i18n::widget_label(option.label).c_str(), &on);
        log_control(option.label, gui::last_item_rect());
        // A difference from the value before the call means the box was clicked. For a table with
        // a header row but no filter buttons, Header Row starts unticked, so a click sends "on" as
        // true.
        if (on != was) app.run_or_alert(option.command, {{"table", table.name}, {"on", on}});
    }
    ImGui::EndGroup();
}

}  // namespace

const Table* active_table(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return nullptr;
    const auto index = doc->wb->active_sheet_index();
    const auto* sheet = index ? doc->wb->sheet(*index) : nullptr;
    if (sheet == nullptr) return nullptr;
    const orlith_core::addr::CellRef cell = doc->sel.active;
    // Both ends of the range are inclusive: with rows 2 to 5, a cell in row 5 is inside and one in
    // row 6 is not. The first match wins. The returned pointer leads into the sheet's own list, so
    // it must not be kept across a change to the tables.
    for (const Table& table : sheet->tables) {
        const auto& r = table.range;
        if (cell.row >= r.start.row && cell.row <= r.end.row && cell.col >= r.start.col && cell.col <= r.end.col)
            return &table;
    }
    return nullptr;
}

void table_design(SheetApp& app, gui::Surface ui) {
    const Table* found = active_table(app);
    if (found == nullptr) return;
    // A command run below may replace the sheet's tables, so the body works on a copy.
    const Table table = *found;
    // The bodies capture app and table by reference, so both must stay alive until draw_groups has
    // run them.
    const Group groups[] = {
        {"Properties", Icon::Table, [&](gui::Surface u) { name_column(app, u, table.name); }},
        {"Tools", Icon::RemoveDuplicates,
         [&](gui::Surface u) {
             // This command gets no table name, unlike the conversion and the slicer below.
             if (badged_button(app, u, Icon::RemoveDuplicates, "Remove\nDuplicates", "Remove Duplicates",
                               "Remove Duplicates", "data.removeDuplicates"))
                 app.run_or_alert("data.removeDuplicates", json::object());
             ImGui::SameLine();
             if (badged_button(app, u, Icon::Table, "Convert\nto Range", "Convert to Range", "Convert to Range",
                               "table.convertToRange"))
                 app.run_or_alert("table.convertToRange", {{"table", table.name}});
         }},
        {"Slicers", Icon::Filter,
         [&](gui::Surface u) {
             if (badged_button(app, u, Icon::Filter, "Insert\nSlicer", "Insert Slicer", "Insert Slicer", {}))
                 app.run_or_alert("table.insertSlicer", {{"table", table.name}});
         }},
        {"Table Style Options", Icon::Checkbox,
         [&](gui::Surface) {
             // Each column is an ImGui group, so SameLine puts the second list beside the whole
             // first one.
             options_column(app, table, LEFT_OPTIONS);
             ImGui::SameLine();
             options_column(app, table, RIGHT_OPTIONS);
         }},
        {"Table Styles", Icon::FormatAsTable,
         [&](gui::Surface u) {
             // The button and the popup are tied together by STYLES_MENU alone, so both calls must
             // use the same id.
             anchor_menu_button(app, u,
                                widgets::big_button(u, Icon::FormatAsTable, "Table\nStyles", "Table Styles", true),
                                "Table Styles", STYLES_MENU, STYLE_TARGETS);
             // The command name is handed to the gallery, which runs it with the name of the
             // swatch that was clicked.
             in_gallery_popup(STYLES_MENU, u.ctx, TABLE_GALLERY_WIDTH,
                              [&](gui::Surface menu) { table_gallery(app, menu, "table.style"); });
         }},
    };
    draw_groups(app, ui, groups);
}

}  // namespace orlith_ui::ribbon
