#pragma once

namespace orlith_ui {

// A sheet's remembered scroll offsets in sheet units, counted from the first
// column and row after the frozen panes.
struct SheetView {
    float scroll_x = 0;
    float scroll_y = 0;
    bool operator==(const SheetView&) const = default;
};

}  // namespace orlith_ui
