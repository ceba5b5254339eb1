#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/gui/rect.h"

namespace orlith_ui::ribbon {

// A ribbon control as drawn: its English label or tooltip and its rectangle.
struct LoggedControl {
    std::string name;
    gui::Rect rect;
    bool enabled = true;
};

// While one exists, every ribbon control drawn is appended to it, so tests can
// find a control's rectangle by name. One at a time; interface thread only.
class ControlLog {
public:
    ControlLog();
    ~ControlLog();
    ControlLog(const ControlLog&) = delete;
    ControlLog& operator=(const ControlLog&) = delete;

    // The last drawn control of this name, or null.
    const LoggedControl* find(std::string_view name) const;
    void clear() {
        controls.clear();
        menu_openers.clear();
    }

    std::vector<LoggedControl> controls;
    // The controls that open a pop-up, named "menu <id>", or "context menu <id>" for a secondary click.
    std::vector<LoggedControl> menu_openers;
};

// Appends to the installed log, if any, and to the entries of the pop-up menu being drawn.
void log_control(std::string_view name, gui::Rect rect, bool enabled = true);

// Appends to the installed log's menu openers, if any, a control that opens the pop-up `id`.
void log_menu_opener(std::string_view id, gui::Rect rect, bool secondary = false);

}  // namespace orlith_ui::ribbon
