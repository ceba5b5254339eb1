#include "orlith_ui/gui/frame_input.h"

#include <imgui.h>

#include <algorithm>

namespace orlith_ui::gui {

void clear_press_in_toolkit(Key key) {
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGuiIO& io = ImGui::GetIO();
    const auto index = static_cast<int>(key);
    // A negative duration reads as "not pressed" to every query this frame.
    if (io.KeysDownDuration[index] == 0.0f) {
        io.KeysDown[index] = false;
        io.KeysDownDuration[index] = -1.0f;
    }
}

void FrameInput::consume_presses(std::initializer_list<Key> keys) {
    const auto listed = [&](Key key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    std::erase_if(events, [&](const Event& e) {
        const auto* key = std::get_if<event::KeyEvent>(&e);
        return key != nullptr && key->pressed && listed(key->key);
    });
    for (Key key : keys) clear_press_in_toolkit(key);
}

bool FrameInput::consume_key(Modifiers pattern, Key key) {
    const auto removed = std::erase_if(events, [&](const Event& e) {
        const auto* press = std::get_if<event::KeyEvent>(&e);
        return press != nullptr && press->pressed && press->key == key && matches_logically(press->modifiers, pattern);
    });
    if (removed == 0) return false;
    clear_press_in_toolkit(key);
    return true;
}

bool matches_logically(Modifiers held, Modifiers pattern) noexcept {
    if ((pattern.alt && !held.alt) || (pattern.shift && !held.shift)) return false;
    if (pattern.mac_cmd) return held.mac_cmd && pattern.ctrl == held.ctrl;
    // Command is Control on some platforms, so a pattern naming one accepts both held.
    if (!pattern.ctrl && !pattern.command) return !held.ctrl && !held.command;
    return (!pattern.ctrl || held.ctrl) && (!pattern.command || held.command);
}

}  // namespace orlith_ui::gui
