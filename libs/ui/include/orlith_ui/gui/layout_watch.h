#pragma once

#include <array>
#include <utility>
#include <vector>

namespace orlith_ui::gui {

// Whether the toolkit's windows (tooltips aside) held still through a frame. A
// window that first shows, moves or changes size takes its place in the frame
// after, so a press waits until the layout under the pointer is the one drawn.
class LayoutWatch {
public:
    // After a frame is drawn: true when a window appeared, moved or changed size in it.
    bool changed_in_frame();

private:
    using Place = std::array<float, 4>;  // x, y, width, height
    std::vector<std::pair<unsigned, Place>> last_;  // by window id
};

}  // namespace orlith_ui::gui
