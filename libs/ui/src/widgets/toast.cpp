#include <imgui.h>

#include <algorithm>
#include <chrono>

#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/messages.h"

namespace orlith_ui::widgets {

namespace {

constexpr float MIN_WIDTH = 320;
constexpr float PADDING = 8;

}  // namespace

void toast(std::optional<Toast>& toast, const std::optional<gui::Rect>& grid_rect, gui::Context& ctx,
           const Clock& clock) {
    if (!toast) return;
    if (clock() - toast->time_ms > TOAST_LIFETIME_MS) {
        toast.reset();
        return;
    }
    if (!grid_rect) return;
    // On the foreground layer, above a modal message box.
    gui::Vec2 at{(grid_rect->min.x + grid_rect->max.x) / 2 - 160, grid_rect->max.y - 48};
    auto tokens = theme::Tokens::get(ctx);
    gui::FontId font{"ui", ImGui::GetFontSize()};
    gui::Vec2 text = gui::TextLayout(font).size(toast->text, 0);
    float width = std::max(MIN_WIDTH, text.x) + 2 * PADDING;
    gui::Rect frame{at, {at.x + width, at.y + text.y + 2 * PADDING}};
    gui::Painter painter(frame);
    painter.rect(frame, tokens.popup_bg, tokens.border);
    painter.text(gui::shape::Text{{at.x + PADDING, at.y + PADDING}, toast->text, font, tokens.text});
    gui::emit(painter.shapes(), *ImGui::GetForegroundDrawList());
    // Nothing else may wake the loop before the toast is due to go.
    ctx.request_repaint_after(std::chrono::milliseconds(200));
}

}  // namespace orlith_ui::widgets
