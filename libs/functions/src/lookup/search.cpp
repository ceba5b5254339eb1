/*
 * Finds the 0-based position of a key in a Line of values by equality, by nearest value or by
 * bisection, and copies single rows and columns out of an Array. xsearch checks its two mode
 * numbers, then hands over to linear_search or binary_search; find_exact and bsearch_last are
 * entries of their own. The linear scans test equality through a Matcher, which prepares the key
 * once. An empty optional means not found. The bisections rely on the list being sorted in the
 * stated direction and do not check it.
 */
#include <cstring>
#include <vector>

#include "orlith_core/compare.h"
#include "orlith_core/utf8.h"
#include "orlith_functions/lookup_family.h"
#include "orlith_functions/wildcard.h"

namespace orlith_functions::lookup_family {
namespace {

using orlith_core::value::compare;
using orlith_core::value::Ordering;

bool searchable(const Value& key) noexcept { return key.is_number() || key.is_text() || key.is_bool(); }

bool is_ascii(std::string_view text) noexcept {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The multiplication copies b into each of the eight bytes: BYTES(0x80) is 0x8080808080808080, the
// mask of all top bits.
constexpr std::uint64_t BYTES(std::uint8_t b) { return 0x0101010101010101ULL * b; }

// Eight ASCII bytes with A-Z lowered; no byte carries into the next.
std::uint64_t lower8(std::uint64_t w) noexcept {
    // 'A' (0x41) + 0x3F is 0x80, so the top bit marks bytes from 'A' up; the largest ASCII byte
    // gives 0x7F + 0x3F = 0xBE and still fits.
    const std::uint64_t at_least_a = w + BYTES(0x80 - 'A');
    // 'Z' (0x5A) + 0x25 is 0x7F, so '[' is the first byte whose top bit gets set here.
    const std::uint64_t beyond_z = w + BYTES(0x80 - 'Z' - 1);
    // The mark 0x80 shifted right by two is 0x20, the ASCII case bit: 'A' 0x41 becomes 'a' 0x61.
    return w | (((at_least_a & ~beyond_z) & BYTES(0x80)) >> 2);
}

std::uint64_t load8(const char* p) noexcept {
    // memcpy allows any alignment. Byte order does not matter, since loaded words are only
    // compared with each other.
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Case-blind equality to an ASCII key. Lower-casing maps each character to one
// character (the extra mark of a dotted capital I is not ASCII), so a value with
// fewer bytes never equals the key, and a value of only ASCII bytes equals it only
// at the same length; other values go to compare_text.
bool equals_ascii_key(std::string_view key, std::string_view value) noexcept {
    // This also keeps the reads below in bounds, as both loops run only up to key.size().
    if (value.size() < key.size()) return false;
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        const std::uint64_t v = load8(value.data() + i);
        // lower8 needs ASCII bytes, so the byte loop takes over at the same i and compares what
        // stands before the first non-ASCII byte.
        if (v & BYTES(0x80)) break;
        if (lower8(v) != lower8(load8(key.data() + i))) return false;
    }
    for (; i < key.size(); ++i) {
        const char c = value[i];
        if (static_cast<unsigned char>(c) >= 0x80) break;
        if (orlith_core::utf8::ascii_lower(c) != orlith_core::utf8::ascii_lower(key[i])) return false;
    }
    if (i == key.size() && value.size() == key.size()) return true;
    return orlith_core::value::compare_text(key, value) == Ordering::Equal;
}

// Exact equality to one key; a wildcard pattern is read once, not per value.
class Matcher {
public:
    // Only a reference to the key is kept, so the key must outlive the matcher.
    Matcher(const Value& key, bool wildcards) : key_(key), wildcards_(wildcards && key.is_text()) {
        if (wildcards_) tokens_ = criteria::tokenize(key.as_text().view());
        ascii_text_ = key.is_text() && !wildcards_ && is_ascii(key.as_text().view());
    }

    bool operator()(const Value& v) const {
        if (ascii_text_) return v.is_text() && equals_ascii_key(key_.as_text().view(), v.as_text().view());
        if (wildcards_) return v.is_text() && criteria::wildcard_match(tokens_, v.as_text().view());
        return criteria::lookup_equal(key_, v, false);
    }

private:
    const Value& key_;
    bool wildcards_;
    bool ascii_text_ = false;
    std::vector<criteria::Tok> tokens_;
};

// The count of leading values passing `test`, for values partitioned by it.
template <typename Test>
std::size_t partition_point(const Line& values, Test test) {
    // Values before lo pass and values from hi on fail; mid stays below hi, so an empty list is
    // never read and gives 0.
    std::size_t lo = 0;
    std::size_t hi = values.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (test(values[mid])) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

std::optional<std::size_t> binary_search(const Value& key, const Line& values, std::int64_t match_mode,
                                         bool descending) {
    const std::size_t n = values.size();
    // For key 25, mode -1 takes 20 and mode 1 takes 30. In 30, 20, 10 the first value not above
    // the key is at 1; in 10, 20, 30 two values are up to the key, so the answer is 2 - 1 = 1.
    if (match_mode == -1 && descending) {
        const std::size_t p = bsearch_first(key, values, true);
        return p < n ? std::optional(p) : std::nullopt;
    }
    if (match_mode == -1) {
        const std::size_t p = bsearch_upto(key, values, false);
        return p >= 1 ? std::optional(p - 1) : std::nullopt;
    }
    if (match_mode == 1 && descending) {
        const std::size_t p = bsearch_upto(key, values, true);
        return p >= 1 ? std::optional(p - 1) : std::nullopt;
    }
    const std::size_t p = bsearch_first(key, values, descending);
    if (p >= n) return std::nullopt;
    if (match_mode == 1) return p;
    // Exact and wildcard modes: binary search never reads wildcards.
    if (values[p].is_empty() || compare(values[p], key) != Ordering::Equal) return std::nullopt;
    return p;
}

std::optional<std::size_t> linear_search(const Value& key, const Line& values, std::int64_t match_mode,
                                         bool backward) {
    const std::size_t n = values.size();
    const auto at = [&](std::size_t step) { return backward ? n - 1 - step : step; };

    const Matcher equal(key, match_mode == 2 && key.is_text() && criteria::has_wildcards(key.as_text().view()));
    // Equality is tried over the whole list first, so in the nearest modes an equal value wins
    // wherever it lies.
    for (std::size_t step = 0; step < n; ++step)
        if (equal(values[at(step)])) return at(step);
    if (match_mode == 0 || match_mode == 2 || !searchable(key)) return std::nullopt;

    // The nearest below (-1) or above (1); the first of equal nearest values wins.
    const Ordering side = match_mode == -1 ? Ordering::Less : Ordering::Greater;
    std::optional<std::size_t> best;
    for (std::size_t step = 0; step < n; ++step) {
        const Value& v = values[at(step)];
        if (v.kind() != key.kind() || compare(v, key) != side) continue;
        // Only a strictly nearer value replaces the best: for key 25 and mode -1, the values 10,
        // 20, 20 leave position 1, or 2 when scanning backward.
        if (!best || compare(v, values[*best]) == orlith_core::value::reverse(side)) best = at(step);
    }
    return best;
}

}  // namespace

const Value Line::BLANK;

std::vector<Value> row(const Array& array, std::size_t r) {
    std::vector<Value> out;
    out.reserve(array.cols);
    for (std::size_t c = 0; c < array.cols; ++c) {
        const Value* v = array.at(r, c);
        out.push_back(v ? *v : Value());
    }
    return out;
}

std::vector<Value> column(const Array& array, std::size_t c) {
    std::vector<Value> out;
    out.reserve(array.rows);
    for (std::size_t r = 0; r < array.rows; ++r) {
        const Value* v = array.at(r, c);
        out.push_back(v ? *v : Value());
    }
    return out;
}

std::optional<std::size_t> find_exact(const Value& key, const Line& values) {
    const Matcher equal(key, key.is_text() && criteria::has_wildcards(key.as_text().view()));
    for (std::size_t i = 0; i < values.size(); ++i)
        if (equal(values[i])) return i;
    return std::nullopt;
}

std::optional<std::size_t> bsearch_last(const Value& key, const Line& values, bool descending) {
    // An empty list must leave here, because size() - 1 below would wrap around.
    if (!searchable(key) || values.empty()) return std::nullopt;
    const Ordering target = descending ? Ordering::Greater : Ordering::Less;
    const auto same_type = [&](std::size_t i) { return values[i].kind() == key.kind(); };

    std::optional<std::size_t> answer;
    std::size_t lo = 0;
    std::size_t hi = values.size() - 1;
    while (true) {
        const std::size_t mid = lo + (hi - lo) / 2;
        // The nearest value of the key's type at or left of mid.
        std::size_t i = mid;
        while (i > lo && !same_type(i)) --i;
        // No value of the key's type lies in lo..mid, so only the right part is left to search.
        if (!same_type(i)) {
            if (mid >= hi) break;
            lo = mid + 1;
            continue;
        }
        const Ordering order = compare(values[i], key);
        // Moves to the last of a run of equals, even beyond hi: key 20 in 10, 20, 20, 20, 30 is
        // met at 2 and answered as 3.
        if (order == Ordering::Equal) {
            while (i + 1 < values.size() && same_type(i + 1) && compare(values[i + 1], key) == Ordering::Equal) ++i;
            return i;
        }
        if (order == target) {
            answer = i;
            lo = mid + 1;
            if (lo > hi) break;
        } else {
            // hi moves left of i rather than mid, since the cells between them are of other types;
            // at i == 0 the subtraction would wrap.
            if (i == 0) break;
            hi = i - 1;
            if (lo > hi) break;
        }
    }
    return answer;
}

// Counts the leading values not beyond the key, equal ones included: 3 for key 20 in 10, 20, 20,
// 30, where bsearch_first gives 1. A blank ends the count.
std::size_t bsearch_upto(const Value& key, const Line& values, bool descending) {
    const Ordering beyond = descending ? Ordering::Less : Ordering::Greater;
    return partition_point(values, [&](const Value& v) { return !v.is_empty() && compare(v, key) != beyond; });
}

std::size_t bsearch_first(const Value& key, const Line& values, bool descending) {
    const Ordering before = descending ? Ordering::Greater : Ordering::Less;
    return partition_point(values, [&](const Value& v) { return !v.is_empty() && compare(v, key) == before; });
}

ErrorOr<std::optional<std::size_t>> xsearch(const Value& key, const Line& values, std::int64_t match_mode,
                                            std::int64_t search_mode) {
    // A bad mode is an error, while a failed search is a successful result holding an empty
    // optional.
    if (match_mode < -1 || match_mode > 2 || search_mode < -2 || search_mode > 2 || search_mode == 0)
        return orlith_core::value::CellError::Value;
    if (search_mode == 2 || search_mode == -2) return binary_search(key, values, match_mode, search_mode == -2);
    return linear_search(key, values, match_mode, search_mode == -1);
}

}  // namespace orlith_functions::lookup_family
