/*
 * Spells a number as an amount of money in Thai words. bahttext rounds it to two decimals, splits
 * the formatted digits at the point and passes each side to thai_number. That cuts the digits into
 * groups of six, which write_group spells one at a time.
 */
#include <array>
#include <cmath>
#include <string>

#include "orlith_functions/text/convert.h"
#include "orlith_functions/util.h"

namespace orlith_functions::text {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

namespace {

// UTF-8 source text; a test checks the bytes.
constexpr std::array<std::string_view, 10> DIGIT = {"ศูนย์", "หนึ่ง", "สอง", "สาม", "สี่", "ห้า", "หก", "เจ็ด", "แปด", "เก้า"};
// The place names within a group of six digits; the units have none.
constexpr std::array<std::string_view, 6> PLACE = {"", "สิบ", "ร้อย", "พัน", "หมื่น", "แสน"};
constexpr std::string_view MILLION = "ล้าน";
constexpr std::string_view TWENTY = "ยี่สิบ";
constexpr std::string_view ONE_AFTER = "เอ็ด";
constexpr std::string_view MINUS = "ลบ";
constexpr std::string_view BAHT = "บาท";
constexpr std::string_view SATANG = "สตางค์";
constexpr std::string_view EXACT = "ถ้วน";

constexpr std::size_t GROUP = 6;

bool all_zeros(std::string_view digits) { return digits.find_first_not_of('0') == std::string_view::npos; }

void write_group(std::string_view group, std::string& out) {
    for (std::size_t i = 0; i < group.size(); ++i) {
        const int d = group[i] - '0';
        const std::size_t place = group.size() - 1 - i;
        if (d == 0) continue;
        // Looks only inside the group: the last 1 of 11 takes ONE_AFTER, but 1000001 splits into 1
        // and 000001, so its last 1 keeps the plain digit word.
        const bool other_nonzero = !all_zeros(group.substr(0, i)) || !all_zeros(group.substr(i + 1));
        if (place == 1 && d == 1) {
            out.append(PLACE[1]);
        } else if (place == 1 && d == 2) {
            out.append(TWENTY);
        } else if (place == 0 && d == 1 && other_nonzero) {
            out.append(ONE_AFTER);
        } else {
            out.append(DIGIT[static_cast<std::size_t>(d)]).append(PLACE[place]);
        }
    }
}

}  // namespace

std::string thai_number(std::string_view digits) {
    std::string kept;
    // Drops leading zeros and whatever is not a digit, so satang of "05" read as 5.
    for (const char c : digits)
        if (c >= '0' && c <= '9' && !(kept.empty() && c == '0')) kept.push_back(c);
    if (kept.empty()) return std::string(DIGIT[0]);
    std::string out;
    // Only the first group may be short: seven digits split as 1 and 6. Each later group is full,
    // so a digit's place is its distance from the end of its group.
    const std::size_t first = kept.size() % GROUP == 0 ? GROUP : kept.size() % GROUP;
    const std::string_view all = kept;
    for (std::size_t at = 0, len = first; at < all.size(); at += len, len = GROUP) {
        write_group(all.substr(at, len), out);
        // Follows a group of zeros too, so 1 with twelve zeros is spelled as one and MILLION
        // twice.
        if (at + len < all.size()) out.append(MILLION);
    }
    return out;
}

Result bahttext(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    const double r = util::round_half_away(2, x.value());
    if (!std::isfinite(r)) return CellError::Num;
    const std::string digits = format_fixed(r, 2, false);
    const std::size_t point = digits.find('.');
    const std::string_view baht = std::string_view(digits).substr(0, point);
    const std::string_view satang = std::string_view(digits).substr(point + 1);
    std::string out;
    // Tests the rounded value, so -0.001 gets no minus.
    if (r < 0) out.append(MINUS);
    // Zero baht are spelled only when the satang are zero as well: 0 gives the zero word, BAHT and
    // EXACT, while 0.25 gives satang alone.
    if (!all_zeros(baht) || all_zeros(satang)) out.append(thai_number(baht)).append(BAHT);
    if (all_zeros(satang))
        out.append(EXACT);
    else
        out.append(thai_number(satang)).append(SATANG);
    return Value::from(out);
}

}  // namespace orlith_functions::text
