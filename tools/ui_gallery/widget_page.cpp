/*
 * Lays out sample widgets in two columns: rows of buttons, a text field and choices on the left, a
 * colour palette on the right. Each column is an ImGui group, which lets the second sit beside the
 * whole of the first. Drawing also yields a point inside one split button, known only after that
 * button has been placed.
 */
#include "widget_page.h"

#include <imgui.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "orlith_model/style/theme.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/color_palette.h"
#include "orlith_ui/widgets/committed_text.h"

namespace ui_gallery {

namespace {

namespace gui = orlith_ui::gui;
namespace widgets = orlith_ui::widgets;
using orlith_model::style::RgbTriple;
using orlith_ui::icons::Icon;

constexpr float MARGIN = 12;
constexpr float ROW_GAP = 10, COLUMN_GAP = 32;

// Unpacks the default theme's packed colours into byte triples, red in the high byte: 0x4472C4
// becomes 0x44, 0x72, 0xC4, each cast keeping the low eight bits.
std::array<RgbTriple, 12> workbook_theme() {
    const orlith_model::style::Theme theme;
    std::array<RgbTriple, 12> colors;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::uint32_t rgb = theme.colors[i];
        colors[i] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb)};
    }
    return colors;
}

// The empty item takes a line of its own, so ImGui's item spacing is added above and below it:
// with a vertical spacing of 4 the gap is 4 + 10 + 4 = 18.
void next_row() { ImGui::Dummy(ImVec2(0, ROW_GAP)); }

}  // namespace

gui::Vec2 widget_page_size() { return {530, 300}; }

gui::Vec2 draw_widget_page(gui::Surface ui) {
    const orlith_ui::theme::Tokens tokens = orlith_ui::theme::Tokens::get(ui.ctx);
    // Screen coordinates, so the margin is measured from the display's origin, not from the
    // window's corner.
    ImGui::SetCursorScreenPos(ImVec2(MARGIN, MARGIN));
    ImGui::BeginGroup();
    widgets::big_button(ui, Icon::Paste, "Paste", "Paste", false);
    ImGui::SameLine();
    widgets::big_button(ui, Icon::InsertFunction, "Insert\nFunction", "Insert Function", false);
    ImGui::SameLine();
    widgets::big_button(ui, Icon::ConditionalFormatting, "Conditional\nFormatting", "Conditional Formatting", true);
    next_row();
    widgets::small_button(ui, Icon::WrapText, "Wrap Text", "Wrap Text", false);
    ImGui::SameLine();
    widgets::small_button(ui, Icon::MergeCenter, "Merge & Center", "Merge & Center", true);
    ImGui::SameLine();
    widgets::small_button(ui, Icon::Sum, "", "AutoSum", false);
    ImGui::SameLine();
    widgets::small_button(ui, Icon::InsertCells, "", "Insert", true);
    next_row();
    widgets::split_button(ui, Icon::Borders, std::nullopt, "Borders");
    ImGui::SameLine();
    widgets::split_button(ui, Icon::FillColor, gui::Rgba::opaque(0xFFFF00), "Fill Color");
    ImGui::SameLine();
    // The second part of the result is the arrow; its rectangle is kept for the return value.
    const gui::Rect arrow = widgets::split_button(ui, Icon::FontColor, gui::Rgba::opaque(0xFF0000), "Font Color").second.rect;
    next_row();
    widgets::toggle_button(ui, Icon::Bold, true, "Bold");
    ImGui::SameLine();
    widgets::toggle_button(ui, Icon::Italic, false, "Italic");
    ImGui::SameLine();
    widgets::toggle_button(ui, Icon::Underline, true, "Underline");
    ImGui::SameLine();
    widgets::icon_button(ui, Icon::Settings, tokens.text, "Settings", {24, 24});
    ImGui::SameLine();
    widgets::icon_button(ui, Icon::Close, tokens.text_muted, "Close", {24, 24});
    next_row();
    widgets::committed_text(ui, "gallery_text", "Quarterly sales", 200);
    next_row();
    // Ticked and unticked: an unticked box still shows its outline.
    bool on = true, off = false;
    // The values are locals set anew on each call, so a click does not outlast the frame.
    ImGui::Checkbox("Gridlines", &on);
    ImGui::SameLine();
    ImGui::Checkbox("Headings", &off);
    ImGui::SameLine();
    ImGui::RadioButton("Light", true);
    ImGui::SameLine();
    ImGui::RadioButton("Dark", false);
    ImGui::EndGroup();

    // The group now counts as one item, so this returns to its top line and starts the palette 32
    // pixels to its right.
    ImGui::SameLine(0, COLUMN_GAP);
    ImGui::BeginGroup();
    // Built on the first call and reused by later frames.
    static const std::array<RgbTriple, 12> theme = workbook_theme();
    widgets::color_palette(ui, theme, "No Color");
    ImGui::EndGroup();
    return {(arrow.min.x + arrow.max.x) / 2, (arrow.min.y + arrow.max.y) / 2};
}

}  // namespace ui_gallery
