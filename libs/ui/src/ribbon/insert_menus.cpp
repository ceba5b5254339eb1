/*
 * Draws the contents of the Insert tab's popups and the block of chart-type buttons. Fixed tables
 * pair a visible label with the value to send, so adding a shape, sparkline or chart kind is
 * mostly a matter of adding a row. The list menus go through entry, while the icon and symbol
 * grids draw their own buttons, log them and close the popup themselves. chart_types differs from
 * the rest: it runs outside a popup and draws both the buttons and the menus they open.
 */
#include "ribbon/insert_menus.h"

#include <imgui.h>

#include <span>
#include <string>

#include "orlith_ui/icons/icon.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/insert.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/tooltip_box.h"
#include "ribbon/drop_down.h"
#include "gui/last_item.h"

namespace orlith_ui::ribbon::insert_menus {

namespace {

using icons::Icon;
using nlohmann::json;

// A menu entry and the value its command or dialog receives.
struct Choice {
    // entry translates the label for display, but the value is sent as it stands, so it must match
    // what the command or dialog expects.
    std::string_view label, value;
};

constexpr Choice SHAPES[] = {
    {"Rectangle", "rectangle"}, {"Rounded Rectangle", "roundedRectangle"},
    {"Oval", "ellipse"},        {"Triangle", "triangle"},
    {"Line", "line"},           {"Arrow", "arrow"},
    {"Text Box", "textBox"},
};
constexpr Choice SPARKLINES[] = {{"Line", "line"}, {"Column", "column"}, {"Win/Loss", "winLoss"}};

// Both type and subtype go into the insert.chart request, which lets one type back several
// entries: Stacked Column and 100% Stacked Column are both "column", with "stacked" and
// "stacked100".
struct ChartKind {
    std::string_view label, type, subtype;
};

struct ChartMenu {
    std::string_view tooltip;
    Icon icon;
    // A plain C string because ImGui popup ids need a terminated pointer. Keys must differ between
    // menus, or two buttons would share a popup.
    const char* key;  // the key tip's focus target, also the popup's id
    std::span<const ChartKind> kinds;
    // The last entry, which opens the Insert Chart dialog's full list on `more_type`.
    std::string_view more;
    std::string_view more_type;
};

constexpr ChartKind COLUMN_KINDS[] = {
    {"Clustered Column", "column", ""}, {"Stacked Column", "column", "stacked"},
    {"100% Stacked Column", "column", "stacked100"}, {"Clustered Bar", "bar", ""},
    {"Stacked Bar", "bar", "stacked"},
};
constexpr ChartKind LINE_KINDS[] = {
    {"Line", "line", ""}, {"Line with Markers", "line", "markers"}, {"Stacked Line", "line", "stacked"},
    {"Area", "area", ""}, {"Stacked Area", "area", "stacked"},
};
constexpr ChartKind PIE_KINDS[] = {{"Pie", "pie", ""}, {"Doughnut", "doughnut", ""}};
constexpr ChartKind SCATTER_KINDS[] = {{"Scatter", "scatter", ""}, {"Scatter with Lines", "scatter", "lines"},
                                       {"Bubble", "bubble", ""}};
constexpr ChartKind STATISTIC_KINDS[] = {{"Histogram", "histogram", ""}, {"Box & Whisker", "boxWhisker", ""}};
constexpr ChartKind HIERARCHY_KINDS[] = {
    {"Treemap", "treemap", ""}, {"Sunburst", "sunburst", ""}, {"Waterfall", "waterfall", ""},
    {"Funnel", "funnel", ""},   {"Radar", "radar", ""},       {"Stock", "stock", ""},
    {"Combo", "combo", ""},
};

// Three buttons to a row.
constexpr ChartMenu CHART_MENUS[] = {
    {"Column or Bar", Icon::ColumnChart, "insert.chart.column", COLUMN_KINDS, "More Column Charts\u2026", "column"},
    {"Line or Area", Icon::LineChart, "insert.chart.line", LINE_KINDS, "More Line Charts\u2026", "line"},
    {"Pie or Doughnut", Icon::PieChart, "insert.chart.pie", PIE_KINDS, "More Pie Charts\u2026", "pie"},
    {"Scatter or Bubble", Icon::ScatterChart, "insert.chart.scatter", SCATTER_KINDS, "More Scatter Charts\u2026",
     "scatter"},
    {"Statistic", Icon::Chart, "insert.chart.statistic", STATISTIC_KINDS, "More Statistical Charts\u2026",
     "histogram"},
    {"Hierarchy & more", Icon::Theme, "insert.chart.hierarchy", HIERARCHY_KINDS, "More Hierarchy Charts\u2026",
     "waterfall"},
};

// A 36 tile with an inset of 6 on each side leaves a 24 by 24 icon. Six tiles and five gaps of 4
// make a row 236 wide.
constexpr float TILE = 36, TILE_INSET = 6, TILE_GAP = 4;
constexpr std::size_t TILES_PER_ROW = 6;

void chart_button(SheetApp& app, gui::Surface ui, const ChartMenu& menu) {
    const widgets::Response r = widgets::small_button(ui, menu.icon, "", menu.tooltip, true);
    log_control(menu.tooltip, r.rect);
    control_keytip(app, ui.ctx, menu.key, r.rect);
    // The key is passed first as the target and then as the popup id; in_popup below must use the
    // same one.
    toggle_or_claim(app, menu.key, menu.key, r);
    in_popup(menu.key, ui.ctx, [&](gui::Surface) {
        for (const ChartKind& kind : menu.kinds)
            if (entry(kind.label))
                app.run_or_alert("insert.chart", {{"type", kind.type}, {"subtype", kind.subtype}});
        ImGui::Separator();
        if (entry(menu.more)) app.open_dialog("recommendedCharts", {{"tab", "All Charts"}, {"type", menu.more_type}});
    });
}

}  // namespace

void pictures(SheetApp& app) {
    constexpr Choice PLACEMENTS[] = {{"Place in Cell", "cell"}, {"Place over Cells", "overCells"}};
    for (const Choice& choice : PLACEMENTS)
        if (entry(choice.label)) app.open_dialog("insertPicture", {{"placement", choice.value}});
}

void shapes(SheetApp& app) {
    for (const Choice& shape : SHAPES)
        if (entry(shape.label)) app.run_or_alert("insert.shape", {{"kind", shape.value}});
}

void icon_gallery(SheetApp& app, gui::Surface ui) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const std::span<const icons::NamedIcon> named = icons::named();
    // Icon names double as ImGui ids, so this scope keeps them apart from equal labels elsewhere
    // in the popup. It and the style variable are popped after the loop, which has no early
    // return.
    ImGui::PushID("icon_lib");
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(TILE_GAP, TILE_GAP));
    for (std::size_t i = 0; i < named.size(); ++i) {
        // Tiles 0, 6 and 12 start a new row; the others stay on the current line.
        if (i % TILES_PER_ROW != 0) ImGui::SameLine();
        const std::string name(named[i].name);
        const bool clicked = ImGui::InvisibleButton(name.c_str(), ImVec2(TILE, TILE));
        // Read before the tooltip is drawn, because it describes the last submitted item.
        const gui::Rect rect = gui::last_item_rect();
        log_control(name, rect);
        // The hover fill is painted before the icon, which would otherwise be covered by it.
        if (ImGui::IsItemHovered()) {
            ui.painter.rect(rect, tokens.hover, std::nullopt, 1, {4, 4, 4, 4});
            widgets::tooltip_box(name);
        }
        icons::paint(ui.painter,
                     {{rect.min.x + TILE_INSET, rect.min.y + TILE_INSET}, {rect.max.x - TILE_INSET, rect.max.y - TILE_INSET}},
                     named[i].icon, tokens.text);
        // The loop goes on after a click, so the remaining tiles are still drawn in that frame.
        if (!clicked) continue;
        app.run_or_alert("insert.icons", {{"name", name}});
        // An InvisibleButton does not close its popup when clicked, unlike the Selectable behind
        // entry.
        ImGui::CloseCurrentPopup();
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
}

void sparklines(SheetApp& app) {
    for (const Choice& kind : SPARKLINES)
        if (entry(kind.label)) app.open_dialog("sparkline", {{"type", kind.value}});
}

void symbols(SheetApp& app) {
    // The content region's maximum is relative to the window, so the window position is added to
    // compare it with item rectangles, which are in screen coordinates.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    const ImGuiStyle& style = ImGui::GetStyle();
    for (std::size_t i = 0; i < std::size(SYMBOLS); ++i) {
        const std::string symbol(SYMBOLS[i]);
        const float width = ImGui::CalcTextSize(symbol.c_str()).x + 2 * style.FramePadding.x;
        // The button's width is worked out before it is drawn to see whether it still fits. If the
        // previous one ends at 250, with spacing 8 and width 22, it reaches 280 and stays on the
        // row when right is 280, but wraps when right is 279. The first symbol has no predecessor
        // to measure from.
        if (i > 0 && ImGui::GetItemRectMax().x + style.ItemSpacing.x + width <= right) ImGui::SameLine();
        const bool clicked = ImGui::Button(symbol.c_str());
        log_control(symbol, gui::last_item_rect());
        if (!clicked) continue;
        app.run_or_alert("insert.symbol", {{"char", symbol}});
        ImGui::CloseCurrentPopup();
    }
}

void chart_types(SheetApp& app, gui::Surface ui) {
    ImGui::BeginGroup();
    for (std::size_t i = 0; i < std::size(CHART_MENUS); ++i) {
        // Indices 0 and 3 start a row, so the six menus form two rows of three.
        if (i % 3 != 0) ImGui::SameLine();
        chart_button(app, ui, CHART_MENUS[i]);
    }
    ImGui::EndGroup();
}

}  // namespace orlith_ui::ribbon::insert_menus
