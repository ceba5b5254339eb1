#include "host/input_feeder.h"

#include <imgui.h>

#include <bitset>

namespace orlith::host {

namespace gui = orlith_ui::gui;
using gui::Key;

void map_imgui_keys(ImGuiIO& io) {
    const auto set = [&](ImGuiKey imgui_key, Key key) { io.KeyMap[imgui_key] = static_cast<int>(key); };
    set(ImGuiKey_Tab, Key::Tab);
    set(ImGuiKey_LeftArrow, Key::Left);
    set(ImGuiKey_RightArrow, Key::Right);
    set(ImGuiKey_UpArrow, Key::Up);
    set(ImGuiKey_DownArrow, Key::Down);
    set(ImGuiKey_PageUp, Key::PageUp);
    set(ImGuiKey_PageDown, Key::PageDown);
    set(ImGuiKey_Home, Key::Home);
    set(ImGuiKey_End, Key::End);
    set(ImGuiKey_Insert, Key::Insert);
    set(ImGuiKey_Delete, Key::Delete);
    set(ImGuiKey_Backspace, Key::Backspace);
    set(ImGuiKey_Space, Key::Space);
    set(ImGuiKey_Enter, Key::Enter);
    set(ImGuiKey_Escape, Key::Escape);
    set(ImGuiKey_KeyPadEnter, Key::Enter);
    set(ImGuiKey_A, Key::A);
    set(ImGuiKey_C, Key::C);
    set(ImGuiKey_V, Key::V);
    set(ImGuiKey_X, Key::X);
    set(ImGuiKey_Y, Key::Y);
    set(ImGuiKey_Z, Key::Z);
}

namespace {

void apply_modifiers(ImGuiIO& io, const gui::Modifiers& modifiers) {
    io.KeyCtrl = modifiers.ctrl;
    io.KeyShift = modifiers.shift;
    io.KeyAlt = modifiers.alt;
    io.KeySuper = modifiers.mac_cmd;
}

}  // namespace

bool InputFeeder::feed(ImGuiIO& io, const gui::FrameInput& input) {
    queue_.insert(queue_.end(), input.events.begin(), input.events.end());
    apply_modifiers(io, input.modifiers);
    io.MouseWheel += input.scroll_y / POINTS_PER_WHEEL_LINE;
    io.MouseWheelH += input.scroll_x / POINTS_PER_WHEEL_LINE;

    std::bitset<gui::KEY_COUNT> keys_changed;
    std::bitset<3> buttons_changed;
    while (!queue_.empty()) {
        const gui::Event& e = queue_.front();
        if (const auto* key = std::get_if<gui::event::KeyEvent>(&e)) {
            const auto index = static_cast<std::size_t>(key->key);
            if (keys_changed[index]) break;
            keys_changed[index] = true;
            io.KeysDown[index] = key->pressed;
            apply_modifiers(io, key->modifiers);
        } else if (const auto* button = std::get_if<gui::event::Button>(&e)) {
            const auto index = static_cast<std::size_t>(button->button);
            if (buttons_changed[index]) break;
            buttons_changed[index] = true;
            io.MousePos = {button->x, button->y};
            io.MouseDown[index] = button->pressed;
            apply_modifiers(io, button->modifiers);
        } else if (const auto* moved = std::get_if<gui::event::PointerMoved>(&e)) {
            io.MousePos = {moved->x, moved->y};
        } else if (const auto* text = std::get_if<gui::event::Text>(&e)) {
            io.AddInputCharactersUTF8(text->text.c_str());
        }
        queue_.pop_front();
    }
    return !queue_.empty();
}

}  // namespace orlith::host
