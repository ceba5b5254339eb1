#include <array>
#include <string>
#include <utility>

#include "orlith_ui/control/synthetic_input.h"

namespace orlith_ui::control {
namespace {

using gui::Key;

// Every key's own name, in the order of `gui::Key`.
constexpr std::array<std::string_view, gui::KEY_COUNT> OWN_NAMES = {
    "Down", "Left", "Right", "Up", "Escape", "Tab", "Backspace", "Enter", "Space", "Insert", "Delete", "Home", "End",
    "PageUp", "PageDown", "Copy", "Cut", "Paste", "Colon", "Comma", "Backslash", "Slash", "Pipe", "Questionmark",
    "Exclamationmark", "OpenBracket", "CloseBracket", "OpenCurlyBracket", "CloseCurlyBracket", "Backtick", "Minus",
    "Period", "Plus", "Equals", "Semicolon", "Quote", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B",
    "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",
    "Y", "Z", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15", "F16",
    "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24", "F25", "F26", "F27", "F28", "F29", "F30", "F31", "F32",
    "F33", "F34", "F35", "BrowserBack", "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft",
    "AltRight", "SuperLeft", "SuperRight", "IntlBackslash",
};

constexpr std::pair<std::string_view, Key> OTHER_SPELLINGS[] = {
    {" ", Key::Space}, {"!", Key::Exclamationmark}, {"'", Key::Quote}, {"+", Key::Plus}, {",", Key::Comma},
    {"-", Key::Minus}, {".", Key::Period}, {"/", Key::Slash}, {":", Key::Colon}, {";", Key::Semicolon},
    {"=", Key::Equals}, {"?", Key::Questionmark}, {"[", Key::OpenBracket}, {"\\", Key::Backslash},
    {"]", Key::CloseBracket}, {"`", Key::Backtick}, {"{", Key::OpenCurlyBracket}, {"|", Key::Pipe},
    {"}", Key::CloseCurlyBracket},
    {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
    {"\u23F7", Key::Down}, {"\u23F4", Key::Left}, {"\u23F5", Key::Right}, {"\u23F6", Key::Up},
    {"Esc", Key::Escape}, {"Return", Key::Enter}, {"NumpadEnter", Key::Enter}, {"Help", Key::Insert},
    {"Equal", Key::Equals}, {"NumpadEqual", Key::Equals}, {"Grave", Key::Backtick}, {"Backquote", Key::Backtick},
    {"\u2212", Key::Minus}, {"NumpadSubtract", Key::Minus}, {"NumpadAdd", Key::Plus}, {"NumpadDivide", Key::Slash},
    {"NumpadDecimal", Key::Period}, {"NumpadComma", Key::Comma}, {"BracketLeft", Key::OpenBracket},
    {"BracketRight", Key::CloseBracket}, {"MetaLeft", Key::SuperLeft}, {"OSLeft", Key::SuperLeft},
    {"MetaRight", Key::SuperRight}, {"OSRight", Key::SuperRight},
};

constexpr std::pair<std::string_view, Key> ALIASES[] = {
    {"up", Key::Up}, {"down", Key::Down}, {"left", Key::Left}, {"right", Key::Right}, {"esc", Key::Escape},
    {"escape", Key::Escape}, {"tab", Key::Tab}, {"backspace", Key::Backspace}, {"enter", Key::Enter},
    {"return", Key::Enter}, {"space", Key::Space}, {"del", Key::Delete}, {"delete", Key::Delete},
    {"home", Key::Home}, {"end", Key::End}, {"pageup", Key::PageUp}, {"pagedown", Key::PageDown},
    {"f2", Key::F2}, {"f4", Key::F4}, {"f9", Key::F9},
};

Key offset(Key first, int by) { return static_cast<Key>(static_cast<int>(first) + by); }

// "KeyA", "Digit0", "Numpad0" and the small letters.
std::optional<Key> patterned(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return offset(Key::A, name[0] - 'a');
    const auto tail = [&](std::string_view prefix) -> std::optional<char> {
        if (name.size() != prefix.size() + 1 || !name.starts_with(prefix)) return std::nullopt;
        return name.back();
    };
    if (const auto c = tail("Key"); c && *c >= 'A' && *c <= 'Z') return offset(Key::A, *c - 'A');
    for (std::string_view prefix : {"Digit", "Numpad"})
        if (const auto c = tail(prefix); c && *c >= '0' && *c <= '9') return offset(Key::Num0, *c - '0');
    return std::nullopt;
}

std::optional<Key> exact(std::string_view name) {
    for (int i = 0; i < gui::KEY_COUNT; ++i)
        if (OWN_NAMES[static_cast<std::size_t>(i)] == name) return static_cast<Key>(i);
    for (const auto& [spelling, key] : OTHER_SPELLINGS)
        if (spelling == name) return key;
    return patterned(name);
}

}  // namespace

std::optional<Key> key_from(std::string_view name) {
    if (const auto key = exact(name)) return key;
    std::string lowered(name);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const auto& [alias, key] : ALIASES)
        if (alias == lowered) return key;
    return std::nullopt;
}

}  // namespace orlith_ui::control
