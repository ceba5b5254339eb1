#include "host/glfw_keys.h"

#include <GLFW/glfw3.h>

#include <string_view>

namespace orlith::host {

using orlith_ui::gui::Key;

std::optional<Key> key_from_glfw(int glfw_key) {
    const auto offset = [](int base, int value, Key first) {
        return static_cast<Key>(static_cast<int>(first) + (value - base));
    };
    if (glfw_key >= GLFW_KEY_A && glfw_key <= GLFW_KEY_Z) return offset(GLFW_KEY_A, glfw_key, Key::A);
    if (glfw_key >= GLFW_KEY_0 && glfw_key <= GLFW_KEY_9) return offset(GLFW_KEY_0, glfw_key, Key::Num0);
    if (glfw_key >= GLFW_KEY_KP_0 && glfw_key <= GLFW_KEY_KP_9) return offset(GLFW_KEY_KP_0, glfw_key, Key::Num0);
    if (glfw_key >= GLFW_KEY_F1 && glfw_key <= GLFW_KEY_F25) return offset(GLFW_KEY_F1, glfw_key, Key::F1);
    switch (glfw_key) {
        case GLFW_KEY_DOWN: return Key::Down;
        case GLFW_KEY_LEFT: return Key::Left;
        case GLFW_KEY_RIGHT: return Key::Right;
        case GLFW_KEY_UP: return Key::Up;
        case GLFW_KEY_ESCAPE: return Key::Escape;
        case GLFW_KEY_TAB: return Key::Tab;
        case GLFW_KEY_BACKSPACE: return Key::Backspace;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: return Key::Enter;
        case GLFW_KEY_SPACE: return Key::Space;
        case GLFW_KEY_INSERT: return Key::Insert;
        case GLFW_KEY_DELETE: return Key::Delete;
        case GLFW_KEY_HOME: return Key::Home;
        case GLFW_KEY_END: return Key::End;
        case GLFW_KEY_PAGE_UP: return Key::PageUp;
        case GLFW_KEY_PAGE_DOWN: return Key::PageDown;
        case GLFW_KEY_COMMA: return Key::Comma;
        case GLFW_KEY_BACKSLASH: return Key::Backslash;
        case GLFW_KEY_SLASH:
        case GLFW_KEY_KP_DIVIDE: return Key::Slash;
        case GLFW_KEY_LEFT_BRACKET: return Key::OpenBracket;
        case GLFW_KEY_RIGHT_BRACKET: return Key::CloseBracket;
        case GLFW_KEY_GRAVE_ACCENT: return Key::Backtick;
        case GLFW_KEY_MINUS:
        case GLFW_KEY_KP_SUBTRACT: return Key::Minus;
        case GLFW_KEY_PERIOD:
        case GLFW_KEY_KP_DECIMAL: return Key::Period;
        case GLFW_KEY_KP_ADD: return Key::Plus;
        case GLFW_KEY_EQUAL:
        case GLFW_KEY_KP_EQUAL: return Key::Equals;
        case GLFW_KEY_SEMICOLON: return Key::Semicolon;
        case GLFW_KEY_APOSTROPHE: return Key::Quote;
        case GLFW_KEY_WORLD_1: return Key::IntlBackslash;
        case GLFW_KEY_LEFT_SHIFT: return Key::ShiftLeft;
        case GLFW_KEY_RIGHT_SHIFT: return Key::ShiftRight;
        case GLFW_KEY_LEFT_CONTROL: return Key::ControlLeft;
        case GLFW_KEY_RIGHT_CONTROL: return Key::ControlRight;
        case GLFW_KEY_LEFT_ALT: return Key::AltLeft;
        case GLFW_KEY_RIGHT_ALT: return Key::AltRight;
        case GLFW_KEY_LEFT_SUPER: return Key::SuperLeft;
        case GLFW_KEY_RIGHT_SUPER: return Key::SuperRight;
        default: return std::nullopt;
    }
}

namespace {

std::optional<Key> key_from_name(std::string_view name) {
    if (name.size() != 1) return std::nullopt;
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    switch (c) {
        case '`': return Key::Backtick;
        case '-': return Key::Minus;
        case '=': return Key::Equals;
        case '+': return Key::Plus;
        case '[': return Key::OpenBracket;
        case ']': return Key::CloseBracket;
        case '{': return Key::OpenCurlyBracket;
        case '}': return Key::CloseCurlyBracket;
        case '\\': return Key::Backslash;
        case '|': return Key::Pipe;
        case ';': return Key::Semicolon;
        case ':': return Key::Colon;
        case '\'': return Key::Quote;
        case ',': return Key::Comma;
        case '.': return Key::Period;
        case '/': return Key::Slash;
        case '?': return Key::Questionmark;
        case '!': return Key::Exclamationmark;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<HostKey> host_key(int glfw_key, const char* name) {
    const auto physical = key_from_glfw(glfw_key);
    const auto layout = key_from_name(name != nullptr ? name : "");
    if (layout) return HostKey{*layout, physical};
    if (physical) return HostKey{*physical, physical};
    return std::nullopt;
}

orlith_ui::gui::Modifiers modifiers_from_glfw(int mods) {
    return orlith_ui::gui::held_modifiers((mods & GLFW_MOD_ALT) != 0, (mods & GLFW_MOD_CONTROL) != 0,
                                          (mods & GLFW_MOD_SHIFT) != 0, false);
}

}  // namespace orlith::host
