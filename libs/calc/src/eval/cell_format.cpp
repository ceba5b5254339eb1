/*
 * Turns a number format code into a short code: a letter or comma picked by the characters it
 * contains, then, except for dates and times, the count of zeros straight after its first point.
 */
#include "orlith_calc/eval/cell_format.h"

#include <string>

#include "orlith_core/utf8.h"

namespace orlith_calc::eval {

std::size_t decimals(std::string_view code) noexcept {
    const std::size_t point = code.find('.');
    if (point == std::string_view::npos) return 0;
    std::size_t n = 0;
    for (std::size_t i = point + 1; i < code.size() && code[i] == '0'; ++i) ++n;
    return n;
}

std::string cell_format_code(std::string_view code) {
    const std::string lower = orlith_core::utf8::ascii_lowercase(code);
    if (lower == "general") return "G";
    const auto has = [&](char c) { return lower.find(c) != std::string::npos; };
    const std::string places = std::to_string(decimals(code));
    // The first match wins, so the order matters: "$#,##0.00" holds a comma too but gives "C2".
    if (has('%')) return "P" + places;
    if (has('e') && has('0')) return "S" + places;
    if (has('$')) return "C" + places;
    if (has('y') || has('d')) return "D1";
    if (has('h')) return "D9";
    if (has(',')) return "," + places;
    return "F" + places;
}

}  // namespace orlith_calc::eval
