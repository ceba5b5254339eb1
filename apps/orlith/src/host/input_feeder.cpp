#include "host/input_feeder.h"

#include <imgui.h>

#include <cmath>
#include <utility>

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

bool InputFeeder::feed(ImGuiIO& io, gui::FrameInput& input, bool presses_wait, bool letters_act) {
    queue_.push(std::move(input.events));
    input.events = queue_.next_frame(presses_wait, letters_act);
    float zoom_lines = 0;
    for (const gui::Event& e : input.events)
        if (const auto* wheel = std::get_if<gui::event::Wheel>(&e)) {
            input.scroll_x += wheel->x;
            input.scroll_y += wheel->y;
            zoom_lines += wheel->zoom_lines;
        }
    input.zoom_factor *= std::exp(gui::ZOOM_PER_WHEEL_LINE * zoom_lines);
    const bool waiting = !queue_.empty();
    // The keys still queued are not down yet: the frame holds the modifiers of its own last key.
    if (const auto held = queue_.last_modifiers(); waiting && held) input.modifiers = *held;
    apply_modifiers(io, input.modifiers);
    io.MouseWheel += input.scroll_y / POINTS_PER_WHEEL_LINE;
    io.MouseWheelH += input.scroll_x / POINTS_PER_WHEEL_LINE;
    for (const gui::Event& e : input.events) {
        if (const auto* key = std::get_if<gui::event::KeyEvent>(&e)) {
            io.KeysDown[static_cast<std::size_t>(key->key)] = key->pressed;
            apply_modifiers(io, key->modifiers);
        } else if (const auto* button = std::get_if<gui::event::Button>(&e)) {
            io.MousePos = {button->x, button->y};
            io.MouseDown[static_cast<std::size_t>(button->button)] = button->pressed;
            apply_modifiers(io, button->modifiers);
        } else if (const auto* moved = std::get_if<gui::event::PointerMoved>(&e)) {
            io.MousePos = {moved->x, moved->y};
        } else if (const auto* text = std::get_if<gui::event::Text>(&e)) {
            io.AddInputCharactersUTF8(text->text.c_str());
        }
    }
    return waiting;
}

}  // namespace orlith::host
