#include "orlith_ui/widgets/shortcut_text.h"

#include <span>

namespace orlith_ui::widgets {

namespace {

struct HintSpelling {
    std::string_view from, to;
};

constexpr HintSpelling MAC_SPELLINGS[] = {
    {"Cmd+", "\u2318"}, {"Shift+", "\u21e7"}, {"Option+", "\u2325"}, {"Alt+", "\u2325"}, {"Ctrl+", "\u2303"},
};
constexpr HintSpelling OTHER_SPELLINGS[] = {
    {"\u2318", "Ctrl+"}, {"\u21e7", "Shift+"}, {"\u2325", "Alt+"}, {"\u2303", "Ctrl+"},
    {"Cmd+", "Ctrl+"},   {"Option+", "Alt+"},
};

}  // namespace

std::string shortcut_text(std::string_view text, bool mac) {
    const std::span<const HintSpelling> spellings = mac ? std::span<const HintSpelling>(MAC_SPELLINGS) : OTHER_SPELLINGS;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        const HintSpelling* found = nullptr;
        for (const HintSpelling& s : spellings)
            if (rest.starts_with(s.from)) found = &s;
        if (found == nullptr) {
            out += text[i++];
            continue;
        }
        out += found->to;
        i += found->from.size();
    }
    return out;
}

}  // namespace orlith_ui::widgets
