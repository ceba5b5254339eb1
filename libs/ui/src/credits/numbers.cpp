#include <algorithm>
#include <charconv>
#include <limits>

#include "orlith_ui/credits/credits.h"

namespace orlith_ui::credits {

std::string group(std::uint64_t n) {
    char digits[20];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    std::string text;
    text.reserve(count + count / 3);
    for (std::size_t i = count; i-- > 0;) {
        text.push_back(digits[i]);
        if (i != 0 && i % 3 == 0) text.push_back(',');
    }
    return text;
}

std::string signed_text(__int128 v) {
    const auto magnitude = v < 0 ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(v)
                                 : static_cast<unsigned __int128>(v);
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t shown = magnitude > most ? most : static_cast<std::uint64_t>(magnitude);
    return (v < 0 ? "\u2212" : "+") + group(shown);
}

std::string date_cell(std::string_view stamp) {
    if (stamp.empty()) return "\u2014";
    constexpr std::size_t DATE = 10;
    // Cut only where a character starts, so the text stays whole UTF-8.
    const bool cut = stamp.size() > DATE && (static_cast<unsigned char>(stamp[DATE]) & 0xC0) != 0x80;
    return std::string(cut ? stamp.substr(0, DATE) : stamp);
}

std::string share(std::uint64_t commits, const Data& data) {
    const std::uint64_t all = std::max(data.models_total_commits, data.total_commits);
    if (all == 0) return "\u2014";
    const double percent = static_cast<double>(commits) * 100.0 / static_cast<double>(all);
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, percent, std::chars_format::fixed, 1).ptr;
    return std::string(text, end) + "%";
}

std::string_view without_scheme(std::string_view address) {
    const std::size_t scheme = address.find("://");
    return scheme == std::string_view::npos ? address : address.substr(scheme + 3);
}

}  // namespace orlith_ui::credits
