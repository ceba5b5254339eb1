#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/compare.h"
#include "orlith_core/utf8.h"

namespace orlith_core::value {
namespace {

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
