#include "orlith_ui/gui/shown.h"

namespace orlith_ui::gui {

namespace {

// The menu whose body is being drawn; by index, as a nested menu's entry moves the list.
struct RecordedMenu {
    Shown* shown = nullptr;
    std::size_t index = 0;
};
RecordedMenu recorded_menu;

}  // namespace

MenuRecording::MenuRecording(Shown& shown, std::string_view name) : shown_(shown), index_(shown.menus.size()) {
    shown_.menus.push_back({std::string(name), {}, {}});
    outer_ = recorded_menu.shown != nullptr ? std::optional<std::size_t>(recorded_menu.index) : std::nullopt;
    recorded_menu = {&shown_, index_};
}

MenuRecording::~MenuRecording() { recorded_menu = outer_ ? RecordedMenu{&shown_, *outer_} : RecordedMenu{}; }

void MenuRecording::set_rect(Rect rect) { shown_.menus[index_].rect = rect; }

void note_entry(std::string_view label, Rect rect, bool on) {
    if (recorded_menu.shown != nullptr)
        recorded_menu.shown->menus[recorded_menu.index].entries.push_back({std::string(label), rect, on});
}

}  // namespace orlith_ui::gui
