#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/panes/panes.h"
#include "sheet_tabs_frames.h"

// Frames of the task pane alone, at the right of `room` points of the window,
// with the controller's routes recorded.
class PaneFrames : public TabFrames {
protected:
    void views(orlith_ui::gui::Rect& remaining) override {
        remaining.max.x = remaining.min.x + room;
        orlith_ui::panes::show(app, ctx, remaining);
    }

    // The labels of the pane's items of that role, in drawing order.
    std::vector<std::string> pane_labels(std::string_view role) const {
        std::vector<std::string> found;
        for (const auto& it : app.pane_items)
            if (it.role == role) found.push_back(it.label);
        return found;
    }

    // Clicks the n-th item of the pane with that label.
    void click_nth(std::string_view label, std::size_t n) {
        std::size_t seen = 0;
        for (const auto& it : app.pane_items)
            if (it.label == label && seen++ == n) {
                const auto at = centre(it);
                press_move_release(at, at);
                return;
            }
        FAIL() << "no item " << label << " #" << n;
    }

    void type(std::string_view text) { frame({orlith_ui::gui::event::Text{std::string(text)}}); }

    float room = WIDTH;
};
