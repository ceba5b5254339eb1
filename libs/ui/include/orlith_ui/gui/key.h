#pragma once

#include <cstdint>

namespace orlith_ui::gui {

// Every key the interface and synthetic input know. The host also uses the
// values as indexes into ImGui's key-state table, so they stay below 512.
enum class Key : std::uint16_t {
    Down, Left, Right, Up, Escape, Tab, Backspace, Enter, Space, Insert, Delete, Home, End, PageUp, PageDown,
    Copy, Cut, Paste,
    Colon, Comma, Backslash, Slash, Pipe, Questionmark, Exclamationmark, OpenBracket, CloseBracket,
    OpenCurlyBracket, CloseCurlyBracket, Backtick, Minus, Period, Plus, Equals, Semicolon, Quote,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20,
    F21, F22, F23, F24, F25, F26, F27, F28, F29, F30, F31, F32, F33, F34, F35,
    BrowserBack,
    ShiftLeft, ShiftRight, ControlLeft, ControlRight, AltLeft, AltRight, SuperLeft, SuperRight,
    IntlBackslash,
};

inline constexpr int KEY_COUNT = static_cast<int>(Key::IntlBackslash) + 1;

// Shift, Control, Alt and Super, left or right: keys that only change what others do.
constexpr bool is_modifier_key(Key key) noexcept { return key >= Key::ShiftLeft && key <= Key::SuperRight; }

// `command` is the platform's command modifier (Ctrl here); `mac_cmd` is the
// macOS Command key, which only synthetic input sets.
struct Modifiers {
    bool alt = false, ctrl = false, shift = false, mac_cmd = false, command = false;
    bool operator==(const Modifiers&) const = default;
};

// The state of the modifier keys held, real or synthetic: Ctrl is this
// platform's command modifier, and so is a Mac keyboard's Command key.
constexpr Modifiers held_modifiers(bool alt, bool ctrl, bool shift, bool mac_cmd) noexcept {
    return {.alt = alt, .ctrl = ctrl, .shift = shift, .mac_cmd = mac_cmd, .command = ctrl || mac_cmd};
}

}  // namespace orlith_ui::gui
