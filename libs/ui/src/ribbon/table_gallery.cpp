/*
 * Draws a grid of table style swatches and runs the caller's command with the name of the clicked
 * one. table_gallery walks the style families and builds each name, swatch reserves the space and
 * handles the pointer, and paint_table_swatch fills that space with the style's look. The painting
 * takes only a painter, a rectangle, a look and a theme, so it does not depend on the popup or the
 * app.
 */
#include <imgui.h>

#include <string>

#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/tooltip_box.h"
#include "ribbon/preview.h"

namespace orlith_ui::ribbon {

namespace {

using orlith_model::style::Color;

constexpr gui::Vec2 SWATCH{54, 38};
// Seven swatches of 54 with gaps of 4 take 402 across. The families then fill 3, 4 and 2 rows, the
// last of them with 4 swatches.
constexpr int SWATCHES_PER_ROW = 7;
constexpr int ROWS = 5;  // the header and four body rows
constexpr float DASH = 10;
constexpr gui::Rgba BODY_DASH = gui::Rgba::opaque(0x787878);
constexpr gui::Rgba EDGE = gui::Rgba::opaque(0xD2D2D2);
constexpr gui::Rgba HOVER = gui::Rgba::opaque(0xE87D2B);

const struct {
    std::string_view name;
    int count;
} FAMILIES[] = {{"Light", 21}, {"Medium", 28}, {"Dark", 11}};

// Absent and automatic colours leave no mark.
std::optional<gui::Rgba> mark(const std::optional<Color>& color, const orlith_model::style::Theme& theme) {
    // Tested before conversion, because preview_color would turn an automatic colour into its
    // fallback and so paint something.
    if (!color || color->kind() == Color::Kind::Auto) return std::nullopt;
    return preview_color(*color, theme, gui::WHITE);
}

void swatch(SheetApp& app, gui::Surface ui, const orlith_model::style::Theme& theme, std::string_view command,
            const std::string& name) {
    // The buttons all share the label "swatch", so the style name is what keeps their ImGui ids
    // apart.
    ImGui::PushID(name.c_str());
    const bool clicked = ImGui::InvisibleButton("swatch", ImVec2(SWATCH.x, SWATCH.y));
    ImGui::PopID();
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const gui::Rect rect{{min.x, min.y}, {max.x, max.y}};
    log_control(name, rect);
    paint_table_swatch(ui.painter, rect, orlith_engine::tables::look(name), theme);
    if (ImGui::IsItemHovered()) {
        // Drawn after the swatch and 1.5 outside it, so the highlight frames the preview.
        ui.painter.rect({{rect.min.x - 1.5f, rect.min.y - 1.5f}, {rect.max.x + 1.5f, rect.max.y + 1.5f}},
                        std::nullopt, HOVER, 2, {2, 2, 2, 2});
        widgets::tooltip_box(name);
    }
    if (!clicked) return;
    app.run_or_alert(command, {{"style", name}});
    ImGui::CloseCurrentPopup();
}

}  // namespace

void paint_table_swatch(gui::Painter& painter, gui::Rect rect, const orlith_engine::tables::TableLook& look,
                        const orlith_model::style::Theme& theme) {
    // White goes down first, so a row whose look has no fill shows as white.
    painter.rect(rect, gui::WHITE);
    const float w = rect.width(), row_height = rect.height() / ROWS;
    const auto line = mark(look.line, theme);
    const gui::Rgba header_text = preview_color(look.header_font, theme, gui::BLACK);
    for (int r = 0; r < ROWS; ++r) {
        const float top = rect.min.y + static_cast<float>(r) * row_height, bottom = top + row_height;
        // Row 0 takes the header fill, rows 1 and 3 the first band, rows 2 and 4 the second.
        const auto& fill = r == 0 ? look.header_fill : (r % 2 == 1 ? look.band1 : look.band2);
        if (const auto colour = mark(fill, theme)) painter.rect({{rect.min.x, top}, {rect.max.x, bottom}}, *colour);
        if (line) painter.line({rect.min.x, bottom}, {rect.max.x, bottom}, *line);
        const float middle = (top + bottom) / 2;
        for (int d = 0; d < 3; ++d) {
            // Three dashes start at equal steps inside a margin of 4. In a width of 54 the step is
            // 46 / 3, about 15.3, so they begin near 4, 19.3 and 34.7.
            const float x = rect.min.x + 4 + static_cast<float>(d) * (w - 8) / 3;
            painter.line({x, middle}, {x + DASH, middle}, r == 0 ? header_text : BODY_DASH);
        }
    }
    // The frame comes last so that no row fill covers it; the inset of half a unit keeps its
    // stroke of 1 within the rectangle.
    painter.rect({{rect.min.x + 0.5f, rect.min.y + 0.5f}, {rect.max.x - 0.5f, rect.max.y - 0.5f}}, std::nullopt,
                 EDGE, 1);
}

void table_gallery(SheetApp& app, gui::Surface ui, std::string_view command) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return;
    // Held by value, so a command run by one swatch cannot take the theme away from those still to
    // be drawn.
    const orlith_model::style::Theme theme = doc->wb->theme;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
    for (const auto& family : FAMILIES) {
        gallery_caption(family.name);
        ImGui::PushID("tg");
        ImGui::PushID(std::string(family.name).c_str());
        for (int i = 1; i <= family.count; ++i) {
            // Swatches 1, 8, 15 and so on start a new line; the others continue the current one.
            if ((i - 1) % SWATCHES_PER_ROW != 0) ImGui::SameLine();
            // Yields names such as "TableStyleLight1", which serve as look-up key, log name,
            // tooltip and command parameter alike.
            swatch(app, ui, theme, command, "TableStyle" + std::string(family.name) + std::to_string(i));
        }
        ImGui::PopID();
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
}

}  // namespace orlith_ui::ribbon
