#include "orlith_ui/tabs/tabs.h"

#include <imgui.h>

#include "orlith_ui/grid/scrollbars.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::tabs {

// Take no room until the bars are built.
void status_bar(SheetApp&, gui::Context&) {}
void sheet_tabs(SheetApp&, gui::Context&) {}

void scroll_strip(SheetApp& app, gui::Context& ctx) {
    // At the window's bottom edge, whatever spacing the layout left after the grid.
    const float left = ImGui::GetCursorScreenPos().x;
    const float bottom = ImGui::GetWindowPos().y + ImGui::GetWindowSize().y;
    const gui::Rect rect{{left, bottom - SCROLL_STRIP_HEIGHT}, {left + ImGui::GetContentRegionAvail().x, bottom}};
    gui::Painter painter(rect);
    grid::horizontal_scrollbar(app, ctx, painter, rect, theme::Tokens::get(ctx));
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
}

}  // namespace orlith_ui::tabs
