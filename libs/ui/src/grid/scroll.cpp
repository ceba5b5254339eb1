#include "orlith_ui/grid/scroll.h"

#include <algorithm>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

void scroll_by(SheetApp& app, float dx, float dy) {
    if (dx == 0 && dy == 0) return;
    SheetView* view = app.view_mut();
    if (view == nullptr) return;
    view->scroll_x = std::max(view->scroll_x + dx, 0.0f);
    view->scroll_y = std::max(view->scroll_y + dy, 0.0f);
}

ScrollLimits scroll_limits(const orlith_model::sheet::Sheet& sheet) noexcept {
    return {static_cast<float>(sheet.col_left(16364)), static_cast<float>(sheet.row_top(1048536))};
}

}  // namespace orlith_ui::grid
