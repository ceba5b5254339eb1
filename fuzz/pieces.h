#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace orlith_fuzz {

// The input cut at 0x01 bytes into exactly `count` pieces, missing ones empty; what
// follows the last piece is dropped.
inline std::vector<std::string_view> pieces(std::string_view input, std::size_t count) {
    std::vector<std::string_view> out;
    for (std::size_t from = 0; out.size() < count;) {
        const std::size_t cut = std::min(input.find('\x01', from), input.size());
        out.push_back(input.substr(from, cut - from));
        if (cut == input.size()) break;
        from = cut + 1;
    }
    out.resize(count);
    return out;
}

}  // namespace orlith_fuzz
