/*
 * Draws a gallery of named cell styles as clickable preview tiles, in captioned groups from a
 * fixed table. On each call, cell_style_gallery takes the active workbook's theme and hands the
 * names to tile one by one. The engine resolves a name to a style, paint_style_tile previews it,
 * and a click runs home.cellStyle with that name before closing the popup. ImGui supplies layout,
 * hit testing and hover, while the visible drawing goes through the surface's painter.
 */
#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>

#include "orlith_engine/cmd/format.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/cell_family.h"
#include "ribbon/preview.h"

namespace orlith_ui::ribbon {

namespace {

using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::PatternType;

constexpr gui::Vec2 TILE{82, 24};
constexpr int TILES_PER_ROW = 6;
constexpr gui::Rgba OUTLINE = gui::Rgba::opaque(0xD2D2D2);
constexpr gui::Rgba HOVER = gui::Rgba::opaque(0xE87D2B);

// Both members are views, so the text and name arrays behind a group must outlive it; the tables
// below have static storage.
struct StyleGroup {
    std::string_view heading;
    std::span<const std::string_view> names;
};

// A name here is engine lookup key, tile text, logged control name and command argument at once,
// so respelling it changes all four.
constexpr std::string_view GOOD_BAD[] = {"Normal", "Bad", "Good", "Neutral"};
constexpr std::string_view DATA_MODEL[] = {"Calculation", "Check Cell", "Explanatory Text", "Input",
                                           "Linked Cell", "Note",       "Output",           "Warning Text"};
constexpr std::string_view TITLES[] = {"Heading 1", "Heading 2", "Heading 3", "Heading 4", "Title", "Total"};
// Six accents per strength match TILES_PER_ROW, so the 24 names fill four rows and a column keeps
// one accent throughout. Inserting a name would shift everything after it.
constexpr std::string_view THEMED[] = {
    "20% - Accent1", "20% - Accent2", "20% - Accent3", "20% - Accent4", "20% - Accent5", "20% - Accent6",
    "40% - Accent1", "40% - Accent2", "40% - Accent3", "40% - Accent4", "40% - Accent5", "40% - Accent6",
    "60% - Accent1", "60% - Accent2", "60% - Accent3", "60% - Accent4", "60% - Accent5", "60% - Accent6",
    "Accent1",       "Accent2",       "Accent3",       "Accent4",       "Accent5",       "Accent6"};
constexpr std::string_view NUMBER[] = {"Comma", "Comma [0]", "Currency", "Currency [0]", "Percent"};

constexpr std::array<StyleGroup, 5> GROUPS = {{
    {"Good, Bad and Neutral", GOOD_BAD},
    {"Data and Model", DATA_MODEL},
    {"Titles and Headings", TITLES},
    {"Themed Cell Styles", THEMED},
    {"Number Format", NUMBER},
}};

// Yields a width and nothing about dashes, so Double and Thick look the same in a preview. None
// would also fall to the default of 1, which is why the caller tests for it first.
float bottom_line_width(BorderStyle style) {
    switch (style) {
        case BorderStyle::Medium:
        case BorderStyle::MediumDashed:
        case BorderStyle::MediumDashDot:
        case BorderStyle::MediumDashDotDot:
        case BorderStyle::SlantDashDot:
            return 2;
        case BorderStyle::Thick:
        case BorderStyle::Double:
            return 3;
        default:
            return 1;
    }
}

// Calibri 11, automatic font, no fill and no border: the look of a name the
// engine does not define.
orlith_model::style::Style fallback_style() {
    orlith_model::style::Style style;
    style.font.name = "Calibri";
    style.font.size = 11;
    return style;
}

void tile(SheetApp& app, gui::Surface ui, const orlith_model::style::Theme& theme, std::string_view name) {
    const auto style = orlith_engine::cmd::format::builtin_cell_style(name, theme).value_or(fallback_style());
    // PushID needs a terminated string, which a string_view does not promise. The ID also keeps
    // the buttons apart, as they all share the label "tile".
    const std::string label(name);
    ImGui::PushID(label.c_str());
    const bool clicked = ImGui::InvisibleButton("tile", ImVec2(TILE.x, TILE.y));
    ImGui::PopID();
    // These calls, like IsItemHovered below, describe the last submitted ImGui item, so no other
    // item may come between the button and them.
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const gui::Rect rect{{min.x, min.y}, {max.x, max.y}};
    log_control(name, rect);
    paint_style_tile(ui.painter, rect, style, theme, name, ImGui::IsItemHovered());
    if (!clicked) return;
    app.run_or_alert("home.cellStyle", {{"name", label}});
    ImGui::CloseCurrentPopup();
}

}  // namespace

void paint_style_tile(gui::Painter& painter, gui::Rect rect, const orlith_model::style::Style& style,
                      const orlith_model::style::Theme& theme, std::string_view name, bool hovered) {
    // A patterned fill is previewed as its plain foreground colour; one whose foreground is
    // automatic counts as unfilled and stays white.
    const bool filled = style.fill.pattern != PatternType::None && style.fill.fg.kind() != Color::Kind::Auto;
    painter.rect(rect, filled ? preview_color(style.fill.fg, theme, gui::WHITE) : gui::WHITE);
    painter.rect(rect, std::nullopt, OUTLINE, 1);
    const auto& bottom = style.borders.bottom;
    if (bottom.style != BorderStyle::None) {
        // Half of the largest width, 3, so a stroke centred here does not pass the tile's lower
        // edge.
        const float y = rect.max.y - 1.5f;
        painter.line({rect.min.x, y}, {rect.max.x, y}, preview_color(bottom.color, theme, gui::BLACK),
                     bottom_line_width(bottom.style));
    }
    const auto family = theme::cell_family(style.font.name.view(), style.font.bold, style.font.italic);
    // Clamping keeps the text readable and inside the 24-high tile: size 18 is drawn at 15, size
    // 11 stays 11. Bold and italic reach the text through the family chosen above.
    painter.text({.pos = {rect.min.x + 4, (rect.min.y + rect.max.y) / 2},
                  .text = std::string(name),
                  .font = {std::string(family.name()), std::clamp(style.font.size, 10.0f, 15.0f)},
                  .color = preview_color(style.font.color, theme, gui::BLACK),
                  .anchor = {0, 0.5f}});
    // Offset 1.5 plus stroke 2 stays below the gallery's 4 spacing, so the frame does not touch
    // neighbouring tiles.
    if (hovered)
        painter.rect({{rect.min.x - 1.5f, rect.min.y - 1.5f}, {rect.max.x + 1.5f, rect.max.y + 1.5f}}, std::nullopt,
                     HOVER, 2, {2, 2, 2, 2});
}

void cell_style_gallery(SheetApp& app, gui::Surface ui) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return;
    // Held by value: a click runs a command in the middle of the loop, and the remaining tiles
    // then need not read through doc again.
    const orlith_model::style::Theme theme = doc->wb->theme;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
    for (const StyleGroup& group : GROUPS) {
        gallery_caption(group.heading);
        ImGui::PushID("csg");
        ImGui::PushID(std::string(group.heading).c_str());
        for (std::size_t i = 0; i < group.names.size(); ++i) {
            // Indexes 0, 6, 12 and so on skip SameLine and so begin a row; the eight DATA_MODEL
            // names give a row of six and one of two.
            if (i % TILES_PER_ROW != 0) ImGui::SameLine();
            tile(app, ui, theme, group.names[i]);
        }
        ImGui::PopID();
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
}

}  // namespace orlith_ui::ribbon
