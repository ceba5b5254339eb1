#include "orlith_ui/theme/cell_family.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "orlith_core/utf8.h"
#include "orlith_ui/fonts.h"

namespace orlith_ui::theme {
namespace {

constexpr std::size_t KEY_BUFFER = 256;

CellFamily by_name(std::string_view lower, bool bold, bool italic) {
    const auto has = [&](std::string_view part) { return lower.find(part) != std::string_view::npos; };
    if (has("courier") || has("mono") || has("consolas")) return CellFamily(std::string_view("mono"));
    if (has("times") || has("georgia") || has("cambria") || (has("serif") && !has("sans")) || has("garamond")) {
        return CellFamily(std::string_view("serif"));
    }
    static constexpr std::string_view CELL[2][2] = {{"cell", "cell-italic"}, {"cell-bold", "cell-bold-italic"}};
    return CellFamily(CELL[bold][italic]);
}

}  // namespace

CellFamily cell_family(std::string_view name, bool bold, bool italic) {
    // "fnt:{name}:{b|n}{i|n}", built on the stack when it fits.
    const std::size_t key_size = 4 + name.size() + 3;
    const char flags[] = {':', bold ? 'b' : 'n', italic ? 'i' : 'n'};
    if (key_size > KEY_BUFFER) {
        std::string key = "fnt:";
        key.append(name).append(flags, 3);
        if (fonts::is_bound(key)) return CellFamily(std::move(key));
        return by_name(orlith_core::utf8::ascii_lowercase(name), bold, italic);
    }
    std::array<char, KEY_BUFFER> buffer;
    std::memcpy(buffer.data(), "fnt:", 4);
    std::memcpy(buffer.data() + 4, name.data(), name.size());
    std::memcpy(buffer.data() + 4 + name.size(), flags, 3);
    const std::string_view key(buffer.data(), key_size);
    if (fonts::is_bound(key)) return CellFamily(std::string(key));
    // The key is done with: its name part becomes the lower-cased name.
    char* lower = buffer.data() + 4;
    std::transform(lower, lower + name.size(), lower, orlith_core::utf8::ascii_lower);
    return by_name(std::string_view(lower, name.size()), bold, italic);
}

}  // namespace orlith_ui::theme
