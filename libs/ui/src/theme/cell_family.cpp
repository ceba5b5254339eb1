#include "orlith_ui/theme/cell_family.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "orlith_core/utf8.h"
#include "orlith_ui/fonts.h"

namespace orlith_ui::theme {
namespace {

// `needle` is lower case ASCII.
bool contains_ascii_folded(std::string_view text, std::string_view needle) noexcept {
    const auto folded_equal = [](char a, char b) { return orlith_core::utf8::ascii_lower(a) == b; };
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(), folded_equal) != text.end();
}

constexpr std::size_t KEY_BUFFER = 256;

}  // namespace

CellFamily cell_family(std::string_view name, bool bold, bool italic) {
    // "fnt:{name}:{b|n}{i|n}", built on the stack when it fits.
    const std::size_t key_size = 4 + name.size() + 3;
    const char flags[] = {':', bold ? 'b' : 'n', italic ? 'i' : 'n'};
    if (key_size <= KEY_BUFFER) {
        std::array<char, KEY_BUFFER> buffer;
        std::memcpy(buffer.data(), "fnt:", 4);
        std::memcpy(buffer.data() + 4, name.data(), name.size());
        std::memcpy(buffer.data() + 4 + name.size(), flags, 3);
        const std::string_view key(buffer.data(), key_size);
        if (fonts::is_bound(key)) return CellFamily(std::string(key));
    } else {
        std::string key = "fnt:";
        key.append(name).append(flags, 3);
        if (fonts::is_bound(key)) return CellFamily(std::move(key));
    }

    if (contains_ascii_folded(name, "courier") || contains_ascii_folded(name, "mono") ||
        contains_ascii_folded(name, "consolas")) {
        return CellFamily(std::string_view("mono"));
    }
    if (contains_ascii_folded(name, "times") || contains_ascii_folded(name, "georgia") ||
        contains_ascii_folded(name, "cambria") ||
        (contains_ascii_folded(name, "serif") && !contains_ascii_folded(name, "sans")) ||
        contains_ascii_folded(name, "garamond")) {
        return CellFamily(std::string_view("serif"));
    }
    static constexpr std::string_view CELL[2][2] = {{"cell", "cell-italic"}, {"cell-bold", "cell-bold-italic"}};
    return CellFamily(CELL[bold][italic]);
}

}  // namespace orlith_ui::theme
