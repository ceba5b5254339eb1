/*
 * Removes widget entries by id and, at the frame's end, drops temporary ones that went untouched.
 */
#include "orlith_ui/gui/widget_memory.h"

namespace orlith_ui::gui {

void WidgetMemory::remove(std::string_view id) {
    const auto found = entries_.find(id);
    if (found != entries_.end()) entries_.erase(found);
}

void WidgetMemory::end_frame() {
    std::erase_if(entries_, [](const auto& item) { return item.second.temporary && !item.second.touched; });
    // Cleared only after the sweep, which reads these flags.
    for (auto& [id, e] : entries_) e.touched = false;
}

}  // namespace orlith_ui::gui
