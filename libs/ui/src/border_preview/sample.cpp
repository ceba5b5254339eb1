/*
 * Draws a caption and below it a box previewing a set of borders. Space for the box is reserved in
 * the ImGui layout first, then the panel is painted, then guides for absent edges, and the actual
 * borders last. It only displays: no result is returned and no state is kept.
 */
#include "orlith_ui/border_preview/sample.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "border_preview/guide.h"
#include "orlith_ui/grid/border.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::border_preview {

namespace {

using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;

constexpr gui::Vec2 SIZE{248, 104};
constexpr float INSET_X = 30, INSET_Y = 20;
constexpr float RADIUS = 4;
constexpr float SAMPLE_GUIDE_STEP = 4, SAMPLE_GUIDE_RADIUS = 0.5f;
constexpr gui::Rgba GUIDE = gui::Rgba::opaque(0xBEBEBE);

// The line's colour as painted: automatic is black.
gui::Rgba line_color(const BorderLine& line, const orlith_model::style::Theme& theme) {
    const auto rgb = line.color.resolve(theme).value_or(orlith_model::style::RgbTriple{});
    return {rgb.r, rgb.g, rgb.b, 255};
}

// Holds a reference into the caller's Borders, so a Side must not outlive it; the array in sample
// is local and does not.
struct Side {
    const BorderLine& line;
    gui::Vec2 from, to;
};

}  // namespace

void sample(gui::Surface ui, const orlith_model::style::Borders& borders, const orlith_model::style::Theme& theme) {
    ImGui::Dummy(ImVec2(0, 8));
    const std::string_view caption = i18n::current().tr("Preview");
    ImGui::TextUnformatted(caption.data(), caption.data() + caption.size());
    // Read before ItemSize, which moves the cursor on; read afterwards, the box would be painted
    // below the space reserved for it.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const gui::Rect r{{at.x, at.y}, {at.x + SIZE.x, at.y + SIZE.y}};
    ImGui::ItemSize(ImVec2(SIZE.x, SIZE.y));
    ImGui::ItemAdd(ImRect(r.min.x, r.min.y, r.max.x, r.max.y), ImGui::GetID("border preview"),
                   nullptr, ImGuiItemFlags_NoNav);

    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    ui.painter.rect(r, tokens.cell_bg, tokens.field_border, 1, {RADIUS, RADIUS, RADIUS, RADIUS});

    // For a box at (0, 0) the sample edges lie at x 30 and 218 and at y 20 and 84.
    const float left = r.min.x + INSET_X, right = r.max.x - INSET_X;
    const float top = r.min.y + INSET_Y, bottom = r.max.y - INSET_Y;
    // The edges have to stay in the first four places, since the guide loop stops at index 4 to
    // leave out the diagonals.
    const Side sides[] = {
        {borders.top, {left, top}, {right, top}},
        {borders.bottom, {left, bottom}, {right, bottom}},
        {borders.left, {left, top}, {left, bottom}},
        {borders.right, {right, top}, {right, bottom}},
        {borders.diag_down, {left, top}, {right, bottom}},
        {borders.diag_up, {left, bottom}, {right, top}},
    };
    // Guides only for the four edges: a missing diagonal is simply not there.
    for (int i = 0; i < 4; ++i)
        if (sides[i].line.style == BorderStyle::None)
            detail::guide(ui.painter, sides[i].from, sides[i].to, SAMPLE_GUIDE_STEP, SAMPLE_GUIDE_RADIUS, GUIDE);
    // A second pass, so that real borders cover the guide dots where they meet at a corner.
    for (const Side& side : sides)
        if (side.line.style != BorderStyle::None)
            grid::paint_border(ui.painter, side.from, side.to, side.line.style, line_color(side.line, theme));
}

}  // namespace orlith_ui::border_preview
