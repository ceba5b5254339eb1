#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orlith_ui::widgets::detail {

// ImGui's text edit holds 16-bit characters and turns any above U+FFFF into
// U+FFFD. While a text is edited, each such character stands in it as a
// private-use character the text does not use, and comes back on commit.
struct StandIns {
    std::vector<std::pair<char32_t, char32_t>> pairs;  // stand-in, original
};

std::string hide_astral(std::string_view text, StandIns& stand_ins);
std::string restore_astral(std::string_view text, const StandIns& stand_ins);

}  // namespace orlith_ui::widgets::detail
