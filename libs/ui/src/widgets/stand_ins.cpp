#include "widgets/stand_ins.h"

#include <algorithm>
#include <set>

#include "orlith_core/utf8.h"

namespace orlith_ui::widgets::detail {

namespace {

constexpr char32_t FIRST_PRIVATE = 0xE000, LAST_PRIVATE = 0xF8FF, LAST_16_BIT = 0xFFFF;

std::u32string decoded(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) out += orlith_core::utf8::decode(text, pos);
    return out;
}

}  // namespace

std::string hide_astral(std::string_view text, StandIns& stand_ins) {
    const std::u32string chars = decoded(text);
    const std::set<char32_t> used(chars.begin(), chars.end());
    char32_t next = FIRST_PRIVATE;
    std::string out;
    for (char32_t c : chars) {
        if (c > LAST_16_BIT) {
            const auto known = std::find_if(stand_ins.pairs.begin(), stand_ins.pairs.end(),
                                            [&](const auto& pair) { return pair.second == c; });
            if (known != stand_ins.pairs.end()) {
                c = known->first;
            } else {
                while (next <= LAST_PRIVATE && used.contains(next)) ++next;
                // With every private-use character taken the rest are left to the editor.
                if (next <= LAST_PRIVATE) {
                    stand_ins.pairs.emplace_back(next, c);
                    c = next++;
                }
            }
        }
        orlith_core::utf8::encode(c, out);
    }
    return out;
}

std::string restore_astral(std::string_view text, const StandIns& stand_ins) {
    std::string out;
    for (char32_t c : decoded(text)) {
        const auto pair = std::find_if(stand_ins.pairs.begin(), stand_ins.pairs.end(),
                                       [&](const auto& p) { return p.first == c; });
        orlith_core::utf8::encode(pair != stand_ins.pairs.end() ? pair->second : c, out);
    }
    return out;
}

}  // namespace orlith_ui::widgets::detail
