/*
 * Records drawn controls and menu openers by name in the most recently constructed ControlLog;
 * with none installed, the logging calls still pass the entry to gui::note_entry where they do so.
 */
#include "orlith_ui/ribbon/control_log.h"

#include "orlith_ui/gui/shown.h"

namespace orlith_ui::ribbon {

namespace {
ControlLog* installed = nullptr;
}  // namespace

ControlLog::ControlLog() { installed = this; }
ControlLog::~ControlLog() {
    // A log that a newer one has replaced must not uninstall its successor.
    if (installed == this) installed = nullptr;
}

const LoggedControl* ControlLog::find(std::string_view name) const {
    // Searched backwards, so the latest entry wins among equal names. The pointer lasts until
    // controls changes.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

void log_control(std::string_view name, gui::Rect rect, bool enabled) {
    if (installed != nullptr) installed->controls.push_back({std::string(name), rect, enabled});
    gui::note_entry(name, rect);
}

void log_menu_opener(std::string_view id, gui::Rect rect, bool secondary) {
    if (installed != nullptr)
        installed->menu_openers.push_back({(secondary ? "context menu " : "menu ") + std::string(id), rect, true});
}

}  // namespace orlith_ui::ribbon
