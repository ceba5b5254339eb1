#include "orlith_core/compare.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "lower_cursor.h"
#include "orlith_core/utf8.h"

namespace orlith_core::value {
namespace {

template <typename T>
Ordering order_of(const T& a, const T& b) noexcept {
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
        default: return order_of(rank(Value::Kind::Empty), rank(other.kind()));
    }
}

// Close enough that the 15-digit texts decide; a NaN falls through to Equal.
[[gnu::noinline]] Ordering compare_rounded(double a, double b) noexcept {
    const double ra = round15(a);
    const double rb = round15(b);
    return ra < rb ? Ordering::Less : rb < ra ? Ordering::Greater : Ordering::Equal;
}

// A text's first 8 bytes, lower-cased and zero-padded, big-endian: when two
// texts both have one and they differ, they order the texts as compare_text does.
std::optional<std::uint64_t> text_prefix_key(std::string_view text) noexcept {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const auto byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        // Beyond ASCII a lower-case mapping may fall back into ASCII (KELVIN SIGN is k).
        if (byte >= 0x80) return std::nullopt;
        key = key << 8 | static_cast<unsigned char>(utf8::ascii_lower(static_cast<char>(byte)));
    }
    return key;
}

// What a sort needs of one value, kept contiguous and trivially copyable so most
// comparisons touch neither the value nor its text.
struct SortEntry {
    union {
        double number;
        std::uint64_t prefix;
    };
    std::uint32_t index;
    bool is_number;
    bool has_prefix;
};

SortEntry sort_entry(const Value& v, std::uint32_t index) noexcept {
    SortEntry e{};
    e.index = index;
    if (v.is_number()) {
        e.number = v.as_number();
        e.is_number = true;
    } else if (v.is_text()) {
        if (const auto key = text_prefix_key(v.as_text().view())) {
            e.prefix = *key;
            e.has_prefix = true;
        }
    }
    return e;
}

}  // namespace

double round15(double x) noexcept {
    if (x == 0 || !std::isfinite(x)) return x;
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    if (written.ec != std::errc()) return x;
    double back = 0;
    const auto read = std::from_chars(buf, written.ptr, back);
    // Only the largest finite numbers can round past the range: their text reads as infinity.
    if (read.ec == std::errc::result_out_of_range && std::fabs(x) > 1)
        return std::copysign(std::numeric_limits<double>::infinity(), x);
    return read.ec == std::errc() ? back : x;
}

Ordering compare_numbers(double a, double b) noexcept {
    if (a == b) return Ordering::Equal;
    const double fa = std::fabs(a);
    const double fb = std::fabs(b);
    const double larger = fa > fb ? fa : fb;
    if (std::fabs(a - b) > larger * 1e-13) return a < b ? Ordering::Less : Ordering::Greater;
    return compare_rounded(a, b);
}

Ordering compare_text(std::string_view a, std::string_view b) noexcept {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i < common; ++i) {
        const char ca = a[i];
        const char cb = b[i];
        if (static_cast<unsigned char>(ca | cb) >= 0x80) break;
        if (ca == cb) continue;
        const char la = utf8::ascii_lower(ca);
        const char lb = utf8::ascii_lower(cb);
        if (la != lb) return la < lb ? Ordering::Less : Ordering::Greater;
    }
    orlith_core::detail::LowerCursor ca(a, i);
    orlith_core::detail::LowerCursor cb(b, i);
    while (!ca.done() && !cb.done()) {
        const char32_t la = ca.next();
        const char32_t lb = cb.next();
        if (la != lb) return la < lb ? Ordering::Less : Ordering::Greater;
    }
    return order_of(!ca.done(), !cb.done());
}

Ordering compare(const Value& a, const Value& b) noexcept {
    using K = Value::Kind;
    if (a.kind() == b.kind()) {
        switch (a.kind()) {
            case K::Number: return compare_numbers(a.as_number(), b.as_number());
            case K::Text: return compare_text(a.as_text().view(), b.as_text().view());
            case K::Bool: return order_of(a.as_bool(), b.as_bool());
            case K::Error: return order_of(a.as_error().code(), b.as_error().code());
            case K::Empty:
            case K::Array: return Ordering::Equal;
        }
    }
    if (a.is_empty()) return blank_against(b);
    if (b.is_empty()) return reverse(blank_against(a));
    return order_of(rank(a.kind()), rank(b.kind()));
}

namespace {

// A column of numbers sorts as bare doubles: each double is the whole value.
void sort_numbers(std::span<Value> values) {
    std::vector<double> numbers;
    numbers.reserve(values.size());
    for (const Value& v : values) numbers.push_back(v.as_number());
    stable_sort_by_compare(std::span<double>(numbers), [](double a, double b) { return compare_numbers(a, b); });
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = Value::number(numbers[i]);
}

// Texts live behind pointers, so these sorts order small entries holding an
// 8-byte prefix of each text and place the values once at the end. The
// comparisons are the same as on the values themselves.
void sort_through_entries(std::span<Value> values) {
    std::vector<SortEntry> entries;
    entries.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) entries.push_back(sort_entry(values[i], static_cast<std::uint32_t>(i)));
    stable_sort_by_compare(std::span<SortEntry>(entries), [&](const SortEntry& a, const SortEntry& b) {
        if (a.is_number && b.is_number) return compare_numbers(a.number, b.number);
        if (a.has_prefix && b.has_prefix && a.prefix != b.prefix)
            return a.prefix < b.prefix ? Ordering::Less : Ordering::Greater;
        return compare(values[a.index], values[b.index]);
    });
    // Place each value by following the permutation's cycles; a placed entry points at itself.
    for (std::uint32_t start = 0; start < entries.size(); ++start) {
        if (entries[start].index == start) continue;
        Value carried = std::move(values[start]);
        std::uint32_t to = start;
        for (;;) {
            const std::uint32_t from = std::exchange(entries[to].index, to);
            if (from == start) break;
            values[to] = std::move(values[from]);
            to = from;
        }
        values[to] = std::move(carried);
    }
}

}  // namespace

void sort_values(std::span<Value> values) {
    const auto is_number = [](const Value& v) { return v.is_number(); };
    const auto is_text = [](const Value& v) { return v.is_text(); };
    if (std::all_of(values.begin(), values.end(), is_number))
        sort_numbers(values);
    else if (std::any_of(values.begin(), values.end(), is_text) && values.size() <= std::numeric_limits<std::uint32_t>::max())
        sort_through_entries(values);
    else
        stable_sort_by_compare(values, [](const Value& a, const Value& b) { return compare(a, b); });
}

}  // namespace orlith_core::value
