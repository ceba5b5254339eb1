/*
 * Draws the ribbon group that edits the selected chart. chart_design takes the selected object's
 * id, and chart_buttons sends it along as "chart" with the commands and dialogs it starts; the
 * format pane is merely opened by name. Two buttons drop menus built from the tables at the top,
 * and the entries of both change the chart through chart.set.
 */
#include <imgui.h>

#include <array>
#include <cstdint>

#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/buttons.h"
#include "ribbon/drop_down.h"
#include "ribbon/groups.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;
using nlohmann::json;

// Popup ids. The code that opens a popup and the in_popup call that draws it must use the same
// one, or the menu never appears.
constexpr const char* ELEMENT_MENU = "ribbon.chart_element_menu";
constexpr const char* TYPE_MENU = "ribbon.chart_type_menu";

// The key decides which of the last two fields counts: "legend" reads value, the other keys read
// on. The "-" row has no key and separates the legend entries from the switches.
const struct {
    std::string_view label, key;
    bool on;  // for the switches
    std::string_view value;  // for the legend
} ELEMENTS[] = {
    {"Legend: Bottom", "legend", false, "bottom"},   {"Legend: Right", "legend", false, "right"},
    {"Legend: Top", "legend", false, "top"},         {"Legend: None", "legend", false, "none"},
    {"-", "", false, ""},                            {"Data Labels: Show", "dataLabels", true, ""},
    {"Data Labels: None", "dataLabels", false, ""},  {"Gridlines: Show", "gridlines", true, ""},
    {"Gridlines: None", "gridlines", false, ""},
};

// Two rows share the type "column" and differ in subtype, so type alone does not identify a row.
// Subtype is sent for all rows, blank or not.
const struct {
    std::string_view label, type, subtype;
} TYPES[] = {
    {"Clustered Column", "column", ""}, {"Stacked Column", "column", "stacked"}, {"Bar", "bar", ""},
    {"Line", "line", "markers"},        {"Area", "area", ""},                    {"Pie", "pie", ""},
    {"Doughnut", "doughnut", ""},       {"Scatter", "scatter", ""},              {"Radar", "radar", ""},
    {"Waterfall", "waterfall", ""},     {"Funnel", "funnel", ""},                {"Treemap", "treemap", ""},
};

// Lists distinct types: the twelve rows of TYPES give eleven targets, as both column entries share
// one. A new type in TYPES needs its own entry here as well.
constexpr std::string_view TYPE_TARGETS[] = {"column",  "bar",     "line",  "area",      "pie",    "doughnut",
                                             "scatter", "radar",   "waterfall", "funnel", "treemap"};

// The Add Chart Element entries, each addressed to the chart.
std::array<MenuItem, std::size(ELEMENTS)> element_items(std::uint32_t chart) {
    // Sized from ELEMENTS, so a new table row needs no change here.
    std::array<MenuItem, std::size(ELEMENTS)> items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& e = ELEMENTS[i];
        // For chart 7, "Legend: Right" becomes {"chart": 7, "legend": "right"} and "Gridlines:
        // None" becomes {"chart": 7, "gridlines": false}. The separator gets no command.
        items[i] = {e.label, e.key.empty() ? "" : "chart.set", {{"chart", chart}}};
        if (e.key == "legend") items[i].params["legend"] = e.value;
        else if (!e.key.empty()) items[i].params[std::string(e.key)] = e.on;
    }
    return items;
}

void type_menu(SheetApp& app, std::uint32_t chart) {
    for (const auto& t : TYPES)
        if (entry(t.label))
            app.run_or_alert("chart.set", {{"chart", chart}, {"type", t.type}, {"subtype", t.subtype}});
}

void chart_buttons(SheetApp& app, gui::Surface ui, std::uint32_t chart) {
    const json addressed = {{"chart", chart}};
    // Built once and used twice in this frame, by the button and by the popup that lists the same
    // entries.
    const auto elements = element_items(chart);
    ribbon::menu_button(app, ui,
                        widgets::big_button(ui, Icon::Chart, "Add Chart\nElement", "Add Chart Element", true),
                        "Add Chart Element", ELEMENT_MENU, elements);
    in_popup(ELEMENT_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, elements); });
    ImGui::SameLine();
    if (ribbon::badged_button(app, ui, Icon::Redo, "Switch\nRow/Column", "Switch Row/Column", "Switch Row/Column",
                              "chart.switchRowColumn"))
        app.run_or_alert("chart.switchRowColumn", addressed);
    ImGui::SameLine();
    if (ribbon::badged_button(app, ui, Icon::Table, "Select\nData", "Select Data", "Select Data", {}))
        app.open_dialog("selectData", addressed);
    ImGui::SameLine();
    // This button does not go through menu_button, so logging, key tips and popup toggling are
    // done by hand below, all based on its response.
    const widgets::Response type =
        widgets::big_button(ui, Icon::ColumnChart, "Change\nChart Type", "Change Chart Type", true);
    log_control("Change Chart Type", type.rect);
    group_keytips(app, ui.ctx, TYPE_TARGETS, type.rect);
    toggle_on_arrow(TYPE_MENU, type);
    in_popup(TYPE_MENU, ui.ctx, [&](gui::Surface) { type_menu(app, chart); });
    ImGui::SameLine();
    if (ribbon::badged_button(app, ui, Icon::Settings, "Format\nPane", "Format Chart pane", "Format Pane", {}))
        app.open_pane = "formatChart";
    ImGui::SameLine();
    if (ribbon::badged_button(app, ui, Icon::TextBox, "Chart\nTitle", "Edit chart title", "Chart Title", "chartTitle"))
        app.open_dialog("chartTitle", addressed);
    ImGui::SameLine();
    if (ribbon::badged_button(app, ui, Icon::DeleteCells, "Delete\nChart", "Delete chart", "Delete Chart",
                              "chart.delete"))
        app.run_or_alert("chart.delete", addressed);
}

}  // namespace

void chart_design(SheetApp& app, gui::Surface ui) {
    if (!app.selected_object) return;
    // Copied out of the optional, so the buttons keep addressing the same chart even if a command
    // run during this frame changes the selection.
    const std::uint32_t chart = *app.selected_object;
    // The lambda captures locals by reference, so the group must not be used after this call
    // returns.
    const Group groups[] = {{"Chart Design", Icon::Chart, [&](gui::Surface u) { chart_buttons(app, u, chart); }}};
    draw_groups(app, ui, groups);
}

}  // namespace orlith_ui::ribbon
