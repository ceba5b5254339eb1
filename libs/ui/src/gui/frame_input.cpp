#include "orlith_ui/gui/frame_input.h"

#include <imgui.h>

#include <algorithm>

namespace orlith_ui::gui {

void FrameInput::consume_presses(std::initializer_list<Key> keys) {
    const auto listed = [&](Key key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    std::erase_if(events, [&](const Event& e) {
        const auto* key = std::get_if<event::KeyEvent>(&e);
        return key != nullptr && key->pressed && listed(key->key);
    });
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGuiIO& io = ImGui::GetIO();
    for (Key key : keys) {
        const auto index = static_cast<int>(key);
        // A negative duration reads as "not pressed" to every query this frame.
        if (io.KeysDownDuration[index] == 0.0f) {
            io.KeysDown[index] = false;
            io.KeysDownDuration[index] = -1.0f;
        }
    }
}

}  // namespace orlith_ui::gui
