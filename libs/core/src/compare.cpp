/*
 * Orders two cell values of any kind. Values of the same kind compare by content, a blank takes on
 * the other side's zero value, and remaining mixed pairs go by a fixed rank of kinds. Numbers can
 * be compared after rounding to 15 significant digits, and text is compared without regard to
 * case.
 */
#include "orlith_core/compare.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "orlith_core/lower_cursor.h"
#include "orlith_core/utf8.h"

namespace orlith_core::value {
namespace {

template <typename T>
Ordering order_of(const T& a, const T& b) noexcept {
    // Needs only operator<, and also serves booleans, where false comes before true.
    return a < b ? Ordering::Less : b < a ? Ordering::Greater : Ordering::Equal;
}

// Number < Text < Bool < Error < Empty < Array.
int rank(Value::Kind kind) noexcept {
    switch (kind) {
        case Value::Kind::Number: return 0;
        case Value::Kind::Text: return 1;
        case Value::Kind::Bool: return 2;
        case Value::Kind::Error: return 3;
        case Value::Kind::Empty: return 4;
        case Value::Kind::Array: return 5;
    }
    return 5;
}

// A blank on the left against a number, text or boolean: it stands for 0, "" or FALSE.
Ordering blank_against(const Value& other) noexcept {
    switch (other.kind()) {
        case Value::Kind::Number: return compare_numbers(0.0, other.as_number());
        case Value::Kind::Text: return other.as_text().view().empty() ? Ordering::Equal : Ordering::Less;
        case Value::Kind::Bool: return other.as_bool() ? Ordering::Less : Ordering::Equal;
        // Only errors and arrays get here: a blank ranks after an error and before an array.
        default: return order_of(rank(Value::Kind::Empty), rank(other.kind()));
    }
}

}  // namespace

double round15(double x) noexcept {
    if (x == 0 || !std::isfinite(x)) return x;
    char buf[32];
    // One digit before the point and 14 after make 15: 0.1 + 0.2, held as 0.30000000000000004,
    // reads back as 0.3.
    const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    if (written.ec != std::errc()) return x;
    double back = 0;
    const auto read = std::from_chars(buf, written.ptr, back);
    // Only the largest finite numbers can round past the range: their text reads as infinity.
    if (read.ec == std::errc::result_out_of_range && std::fabs(x) > 1)
        return std::copysign(std::numeric_limits<double>::infinity(), x);
    return read.ec == std::errc() ? back : x;
}

Ordering detail::compare_close_numbers(double a, double b) noexcept {
    const double ra = round15(a);
    const double rb = round15(b);
    return ra < rb ? Ordering::Less : rb < ra ? Ordering::Greater : Ordering::Equal;
}

Ordering compare_text(std::string_view a, std::string_view b) noexcept {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i < common; ++i) {
        const char ca = a[i];
        const char cb = b[i];
        // The OR has its high bit set if either byte is not ASCII. Everything before i is ASCII in
        // both texts, so i is a character boundary where the cursors can start.
        if (static_cast<unsigned char>(ca | cb) >= 0x80) break;
        if (ca == cb) continue;
        const char la = utf8::ascii_lower(ca);
        const char lb = utf8::ascii_lower(cb);
        if (la != lb) return la < lb ? Ordering::Less : Ordering::Greater;
    }
    orlith_core::LowerCursor ca(a, i);
    orlith_core::LowerCursor cb(b, i);
    while (!ca.done() && !cb.done()) {
        const char32_t la = ca.next();
        const char32_t lb = cb.next();
        if (la != lb) return la < lb ? Ordering::Less : Ordering::Greater;
    }
    // The text that ran out first is less: "ab" against "abc" compares false with true.
    return order_of(!ca.done(), !cb.done());
}

// A blank equals 0, "" and FALSE, yet those three differ among themselves by rank, so equality is
// not transitive once blanks are involved.
Ordering compare(const Value& a, const Value& b) noexcept {
    using K = Value::Kind;
    if (a.kind() == b.kind()) {
        switch (a.kind()) {
            case K::Number: return compare_numbers(a.as_number(), b.as_number());
            case K::Text: return compare_text(a.as_text().view(), b.as_text().view());
            case K::Bool: return order_of(a.as_bool(), b.as_bool());
            // Errors order by their numeric code, not by their text.
            case K::Error: return order_of(a.as_error().code(), b.as_error().code());
            case K::Empty:
            // Arrays are not looked into: any two compare as equal.
            case K::Array: return Ordering::Equal;
        }
    }
    if (a.is_empty()) return blank_against(b);
    // blank_against expects the blank on the left, so the result is turned round.
    if (b.is_empty()) return reverse(blank_against(a));
    return order_of(rank(a.kind()), rank(b.kind()));
}

}  // namespace orlith_core::value
