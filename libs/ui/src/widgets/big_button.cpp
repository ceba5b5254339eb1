#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/button_form.h"
#include "orlith_ui/widgets/buttons.h"
#include "widgets/button_parts.h"

namespace orlith_ui::widgets {

namespace {

constexpr float BIG_BUTTON_HEIGHT = 72, MIN_WIDTH = 44, PADDING = 12, ARROW_ROOM = 14;
constexpr float FIRST_LINE = 46, LINE_STEP = 13;  // line centres below the top

// A label's lines at its line feeds; a trailing line feed gives an empty last line.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t feed = text.find('\n');
        lines.push_back(text.substr(0, feed));
        if (feed == std::string_view::npos) return lines;
        text.remove_prefix(feed + 1);
    }
}

// Chinese and Japanese join their lines without a space; Korean keeps its spaces.
bool ideographic(char32_t c) noexcept {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

char32_t last_char(std::string_view text) {
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return orlith_core::utf8::decode(text, at);
}

// A label's lines on one line. A line broken after a hyphen before a small letter
// is one word again ("Zell-" and "formate"); a hyphen before a capital stays.
std::string one_line(std::string_view label) {
    std::string line;
    for (std::string_view part : split_lines(label)) {
        if (part.empty()) continue;
        if (!line.empty()) {
            std::size_t first = 0;
            const bool joined_word = line.back() == '-' && part.front() >= 'a' && part.front() <= 'z';
            if (joined_word)
                line.pop_back();
            else if (line.back() != '-' && !ideographic(last_char(line)) &&
                     !ideographic(orlith_core::utf8::decode(part, first)))
                line += ' ';
        }
        line += part;
    }
    return line;
}

// The column the last big button drawn small stands in. A big button drawn small
// goes below the last one when that was the item just drawn and the column holds
// fewer than three; the next item on the row then starts right of the widest.
struct Column {
    int frame = -1;
    ImGuiID window = 0;
    gui::Rect last{};
    float top = 0, left = 0, right = 0;
    int count = 0;
};
Column column;  // interface thread only
constexpr int COLUMN_ROWS = 3;

bool continues_column(const ImGuiWindow& window) {
    const ImRect& previous = GImGui->LastItemData.Rect;
    return column.frame == ImGui::GetFrameCount() && column.window == window.ID && column.count > 0 &&
           column.count < COLUMN_ROWS && previous.Min.x == column.last.min.x && previous.Min.y == column.last.min.y &&
           previous.Max.x == column.last.max.x && previous.Max.y == column.last.max.y;
}

Response stacked(gui::Surface ui, icons::Icon icon, std::string_view label, std::string_view tooltip, bool arrow) {
    ImGuiWindow& window = *ImGui::GetCurrentWindow();
    if (continues_column(window)) {
        ImGui::SetCursorScreenPos(ImVec2(column.left, column.last.max.y + ImGui::GetStyle().ItemSpacing.y));
    } else {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        column = {ImGui::GetFrameCount(), window.ID, {}, at.y, at.x, at.x, 0};
    }
    // The row's height so far is not this button's: it stands 23 high in its column.
    window.DC.CurrLineSize.y = 0;
    window.DC.CurrLineTextBaseOffset = 0;
    const std::string caption = button_form() == ButtonForm::Caption ? one_line(detail::translated(label)) : "";
    const Response response = detail::small_face(ui, icon, caption, label, tooltip, arrow);
    column.last = response.rect;
    column.right = std::max(column.right, response.rect.max.x);
    ++column.count;
    window.DC.CursorPosPrevLine = ImVec2(column.right, column.top);
    return response;
}

}  // namespace

Response big_button(gui::Surface ui, icons::Icon icon, std::string_view label, std::string_view tooltip, bool arrow) {
    if (button_form() != ButtonForm::Full) return stacked(ui, icon, label, tooltip, arrow);
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const gui::FontId font{"ui", 11.5f};
    const gui::TextLayout layout(font);

    const std::vector<std::string_view> lines = split_lines(detail::translated(label));
    std::vector<gui::Vec2> sizes;
    sizes.reserve(lines.size());
    for (std::string_view line : lines) sizes.push_back(layout.size(line, 0));
    if (arrow) sizes.back().x += ARROW_ROOM;
    float widest = 0;
    for (gui::Vec2 size : sizes) widest = std::max(widest, size.x);

    const gui::Rect rect = detail::reserve({std::max(widest + PADDING, MIN_WIDTH), BIG_BUTTON_HEIGHT});
    Response response = detail::sense(rect, detail::button_id(static_cast<int>(icon), tooltip));
    detail::paint_background(ui, response, 5);

    const float centre_x = (rect.min.x + rect.max.x) / 2;
    icons::paint(ui.painter, detail::square({centre_x, rect.min.y + 21}, 30), icon, tokens.text);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (lines[l].empty()) continue;
        const float y = rect.min.y + FIRST_LINE + LINE_STEP * static_cast<float>(l);
        ui.painter.text({.pos = {centre_x - sizes[l].x / 2, y - sizes[l].y / 2},
                         .text = std::string(lines[l]),
                         .font = font,
                         .color = tokens.text});
    }
    if (arrow) {
        const float y = rect.min.y + FIRST_LINE + LINE_STEP * static_cast<float>(lines.size() - 1);
        const float right = centre_x + sizes.back().x / 2;
        icons::paint(ui.painter, detail::square({right - 5, y + 1}, 10), icons::Icon::ChevronDown, tokens.text_muted);
    }
    detail::tooltip(ui.ctx, tooltip);
    detail::report(ui.ctx, response, a11y::Role::PushButton, label, tooltip);
    return response;
}

}  // namespace orlith_ui::widgets
