#include "cmd/data/sort_ranks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "orlith_core/compare.h"

namespace orlith_engine::cmd::data {
namespace {

using orlith_core::value::Ordering;
using orlith_core::value::Value;

// One key's rank per line, lower first; `count` ranks in use.
struct KeyRanks {
    std::vector<std::uint32_t> rank;
    std::uint32_t count = 0;
};

// A value to rank, with the slot its rank goes to (a line, or a distinct text).
template <typename T>
struct Keyed {
    T key;
    std::uint32_t line;
};

// Ranks from `next` up to the slots of `sorted`, ascending; neighbours that `same`
// finds equal share one. Returns the next rank free.
template <typename T, typename Same>
std::uint32_t give_ranks(std::span<const Keyed<T>> sorted, Same same, std::uint32_t next,
                         std::vector<std::uint32_t>& rank) {
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && !same(sorted[i - 1].key, sorted[i].key)) ++next;
        rank[sorted[i].line] = next;
    }
    return sorted.empty() ? next : next + 1;
}

// Numbers as unsigned integers in the same order, a NaN after every number.
std::uint64_t ordered_bits(double number) {
    if (std::isnan(number)) return UINT64_MAX;
    const auto bits = std::bit_cast<std::uint64_t>(number);
    return bits >> 63 != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Ascending, a byte of ordered_bits at a time from the lowest (a million
// numbers sort several times faster than by comparison); a byte every number
// shares costs no pass.
void sort_numbers(std::vector<Keyed<double>>& numbers) {
    constexpr int BYTES = 8;
    std::array<std::array<std::size_t, 257>, BYTES> start{};
    for (const auto& number : numbers) {
        const std::uint64_t bits = ordered_bits(number.key);
        for (int byte = 0; byte < BYTES; ++byte) ++start[byte][((bits >> (8 * byte)) & 0xFF) + 1];
    }
    std::vector<Keyed<double>> spare(numbers.size());
    for (int byte = 0; byte < BYTES; ++byte) {
        auto& at = start[byte];
        if (std::ranges::find(at, numbers.size()) != at.end()) continue;
        std::partial_sum(at.begin(), at.end(), at.begin());
        for (const auto& number : numbers) spare[at[(ordered_bits(number.key) >> (8 * byte)) & 0xFF]++] = number;
        numbers.swap(spare);
    }
}

Ordering text_order(std::string_view a, std::string_view b, bool match_case) {
    const Ordering o = orlith_core::value::compare_text(a, b);
    return o != Ordering::Equal || !match_case ? o : case_order(a, b);
}

// Numbers < texts < booleans < errors (all equal) < arrays, each distinct text compared
// once; blanks take the rank after all of them in either direction.
KeyRanks value_ranks(const SortKey& key, std::span<const KeyValue> values, std::size_t width, std::size_t k,
                     bool match_case) {
    const std::size_t lines = values.size() / width;
    KeyRanks out{std::vector<std::uint32_t>(lines), 0};
    std::vector<Keyed<double>> numbers;
    std::vector<Keyed<std::uint32_t>> texts;  // by distinct text
    std::vector<std::string_view> distinct;
    std::unordered_map<std::string_view, std::uint32_t> text_ids;
    std::vector<Keyed<bool>> bools;
    std::vector<std::uint32_t> errors;
    std::vector<std::uint32_t> arrays;
    std::vector<std::uint32_t> blanks;
    for (std::uint32_t line = 0; line < lines; ++line) {
        const Value& v = values[line * width + k].value;
        switch (v.kind()) {
            case Value::Kind::Number: numbers.push_back({v.as_number(), line}); break;
            case Value::Kind::Text: {
                const std::string_view text = v.as_text();
                const auto [at, added] = text_ids.try_emplace(text, static_cast<std::uint32_t>(distinct.size()));
                if (added) distinct.push_back(text);
                texts.push_back({at->second, line});
                break;
            }
            case Value::Kind::Bool: bools.push_back({v.as_bool(), line}); break;
            case Value::Kind::Error: errors.push_back(line); break;
            case Value::Kind::Empty: blanks.push_back(line); break;
            case Value::Kind::Array: arrays.push_back(line); break;
        }
    }
    sort_numbers(numbers);
    std::uint32_t next = give_ranks<double>(
        numbers, [](double a, double b) { return orlith_core::value::compare_numbers(a, b) == Ordering::Equal; }, 0,
        out.rank);

    // The distinct texts ranked, then each line's text by its rank.
    std::vector<Keyed<std::string_view>> by_text;
    by_text.reserve(distinct.size());
    for (std::uint32_t id = 0; id < distinct.size(); ++id) by_text.push_back({distinct[id], id});
    const auto texts_order = [&](std::string_view a, std::string_view b) { return text_order(a, b, match_case); };
    orlith_core::value::stable_sort_by_compare(std::span<Keyed<std::string_view>>(by_text),
                                               [&](const auto& a, const auto& b) { return texts_order(a.key, b.key); });
    std::vector<std::uint32_t> text_rank(distinct.size());
    const auto same_text = [&](std::string_view a, std::string_view b) { return texts_order(a, b) == Ordering::Equal; };
    next = give_ranks<std::string_view>(by_text, same_text, next, text_rank);
    for (const auto& text : texts) out.rank[text.line] = text_rank[text.key];

    std::sort(bools.begin(), bools.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    next = give_ranks<bool>(bools, [](bool a, bool b) { return a == b; }, next, out.rank);
    for (const auto* equals : {&errors, &arrays}) {
        for (const std::uint32_t line : *equals) out.rank[line] = next;
        if (!equals->empty()) ++next;
    }
    if (key.descending)
        for (std::uint32_t line = 0; line < lines; ++line) out.rank[line] = next - 1 - out.rank[line];
    for (const std::uint32_t line : blanks) out.rank[line] = next;
    out.count = next + 1;
    return out;
}

// A colour or list position, blanks among them.
std::optional<KeyRanks> number_ranks(const SortKey& key, std::span<const KeyValue> values, std::size_t width,
                                     std::size_t k) {
    const std::size_t lines = values.size() / width;
    std::vector<Keyed<std::uint32_t>> numbers(lines);
    for (std::uint32_t line = 0; line < lines; ++line) {
        const KeyValue& v = values[line * width + k];
        if (key.descending && v.value.is_empty()) return std::nullopt;
        numbers[line] = {v.number, line};
    }
    std::sort(numbers.begin(), numbers.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    KeyRanks out{std::vector<std::uint32_t>(lines), 0};
    out.count = give_ranks<std::uint32_t>(numbers, std::equal_to<>(), 0, out.rank);
    if (key.descending)
        for (auto& rank : out.rank) rank = out.count - 1 - rank;
    return out;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> ranked_order(std::span<const SortKey> keys,
                                                       std::span<const KeyValue> values, bool match_case) {
    const std::size_t width = keys.size();
    const std::size_t lines = width == 0 ? 0 : values.size() / width;
    std::vector<std::uint32_t> order(lines);
    std::iota(order.begin(), order.end(), 0u);
    // The last key first: each stable pass keeps the order of the keys after it among equals.
    for (std::size_t k = width; k-- > 0;) {
        const SortKey& key = keys[k];
        std::optional<KeyRanks> ranks;
        if (key.kind == "values" && !key.custom_list)
            ranks = value_ranks(key, values, width, k, match_case);
        else
            ranks = number_ranks(key, values, width, k);
        if (!ranks) return std::nullopt;
        sort_by_rank(order, ranks->rank, ranks->count);
    }
    return order;
}

void sort_by_rank(std::vector<std::uint32_t>& order, std::span<const std::uint32_t> rank, std::uint32_t count) {
    std::vector<std::uint32_t> start(std::size_t{count} + 1, 0);
    for (const std::uint32_t item : order) ++start[rank[item] + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<std::uint32_t> sorted(order.size());
    for (const std::uint32_t item : order) sorted[start[rank[item]]++] = item;
    order = std::move(sorted);
}

}  // namespace orlith_engine::cmd::data
