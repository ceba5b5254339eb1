#pragma once

#include <cstddef>
#include <string_view>

namespace orlith_engine::cmd::format {

// Calls `each` with every line of a shown text: lines end at line feeds, a
// carriage return before one belongs to the break, a final line feed opens no
// line and an empty text has none.
template <typename Each>
void for_each_line(std::string_view text, Each&& each) {
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);
        if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        each(line);
    }
}

}  // namespace orlith_engine::cmd::format
