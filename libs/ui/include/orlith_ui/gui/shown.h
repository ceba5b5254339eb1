#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/gui/rect.h"

namespace orlith_ui::gui {

// An entry of a pop-up menu as drawn: its label and whether it is ticked.
struct ShownEntry {
    std::string label;
    Rect rect;
    bool on = false;
};

struct ShownMenu {
    std::string name;
    Rect rect;
    std::vector<ShownEntry> entries;
};

// The pop-up menus and the tooltip a frame showed, for agents to find them.
struct Shown {
    std::vector<ShownMenu> menus;
    std::string tooltip;
};

// Notes a menu in `shown` while its body is drawn: the entries drawn meanwhile
// note themselves into it. Interface thread only; menus do not nest.
class MenuRecording {
public:
    MenuRecording(Shown& shown, std::string_view name);
    ~MenuRecording();
    MenuRecording(const MenuRecording&) = delete;
    MenuRecording& operator=(const MenuRecording&) = delete;

    // The menu's window, known once its body is drawn.
    void set_rect(Rect rect);

private:
    Shown& shown_;
    std::size_t index_;
    std::optional<std::size_t> outer_;  // the menu this one opened from
};

// Adds an entry to the menu being recorded, if any.
void note_entry(std::string_view label, Rect rect, bool on = false);

}  // namespace orlith_ui::gui
