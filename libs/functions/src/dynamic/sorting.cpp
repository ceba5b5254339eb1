/*
 * Sorts arrays by their own columns or by other arrays, and picks out distinct lines. sort, sortby
 * and unique all work on rows: input to be handled by column is transposed first and the result
 * transposed back. The two sorts copy their keys into one flat list, get a line order from
 * sorted_lines and hand it to pick_lines. compare_key and compare_keys hold the ordering rules,
 * and the grouping code uses them too.
 */
#include "orlith_functions/dynamic/sorting.h"

#include <vector>

#include "orlith_core/num.h"
#include "orlith_functions/dynamic/helpers.h"
#include "orlith_functions/dynamic/row_key.h"

namespace orlith_functions::dynamic {
namespace {

using orlith_core::value::Ordering;

// A line's first key travels with it, so the sort reads its keys from where it
// moves them; further keys are read from the copies only on a tie. When every
// first key is a number it travels as a plain double, which moves cheaply.
template <typename Key>
struct Item {
    Key first;
    // The line's number in the input, which is both the way to its further keys and the result of
    // the sort.
    std::size_t line;
};

// Reversing the outcome rather than swapping the operands leaves ties as ties, so a descending
// sort also keeps equal lines in input order.
Ordering number_key(double a, double b, std::int64_t order) noexcept {
    const Ordering o = orlith_core::value::compare_numbers(a, b);
    return order < 0 ? orlith_core::value::reverse(o) : o;
}

// Every comparison reads orders[0], so orders needs at least one entry. keys holds orders.size()
// values per line, line after line.
template <typename Key, typename CompareFirst>
std::vector<std::size_t> sort_items(std::vector<Item<Key>> items, CompareFirst compare_first,
                                    const std::vector<Value>& keys, std::span<const std::int64_t> orders) {
    const std::size_t width = orders.size();
    const std::span<const Value> all(keys);
    orlith_core::value::stable_sort_by_compare(
        std::span<Item<Key>>(items), [&](const Item<Key>& a, const Item<Key>& b) {
            const Ordering o = compare_first(a.first, b.first, orders[0]);
            if (o != Ordering::Equal || width == 1) return o;
            return compare_keys(all.subspan(a.line * width + 1, width - 1), all.subspan(b.line * width + 1, width - 1),
                                orders.subspan(1));
        });
    std::vector<std::size_t> order;
    order.reserve(items.size());
    // Position i of the result names the input line that belongs at output position i.
    for (const Item<Key>& item : items) order.push_back(item.line);
    return order;
}

// Each line's keys copied once, side by side, then the lines sorted by them:
// the sort moves line numbers and first keys, never lines.
std::vector<std::size_t> sorted_lines(std::size_t lines, const std::vector<Value>& keys,
                                      std::span<const std::int64_t> orders) {
    const std::size_t width = orders.size();
    bool numbers = true;
    // Only first keys decide the path, since the others are read from keys in both cases. The scan
    // stops at the first one that is not a number.
    for (std::size_t r = 0; r < lines && numbers; ++r) numbers = keys[r * width].is_number();
    if (numbers) {
        std::vector<Item<double>> items;
        items.reserve(lines);
        for (std::size_t r = 0; r < lines; ++r) items.push_back({keys[r * width].as_number(), r});
        return sort_items(std::move(items), number_key, keys, orders);
    }
    std::vector<Item<Value>> items;
    items.reserve(lines);
    for (std::size_t r = 0; r < lines; ++r) items.push_back({keys[r * width], r});
    return sort_items(std::move(items), compare_key, keys, orders);
}

bool valid_order(std::int64_t order) noexcept { return order == 1 || order == -1; }

// A SORTBY order: truncated, saturating; only 1 and -1 are orders.
ErrorOr<std::int64_t> sortby_order(std::span<const Arg> args, std::size_t i) {
    // An order left out means ascending. Otherwise 1.9 is cut to 1 and accepted, while 0.5 becomes
    // 0 and is refused.
    if (!given(args, i)) return std::int64_t{1};
    const ErrorOr<double> x = util::num(args, i);
    if (!x) return x.error();
    const auto order = orlith_core::num::saturating_cast<std::int64_t>(x.value());
    if (!valid_order(order)) return CellError::Value;
    return order;
}

}  // namespace

// Orders two keys for a sort in the given direction. Empties go last both ways because their
// result is returned before the reversal: 3, empty, 1 sorts to 1, 3, empty ascending and 3, 1,
// empty descending. Two errors tie whatever their codes, so a stable sort leaves them in input
// order.
Ordering compare_key(const Value& a, const Value& b, std::int64_t order) noexcept {
    if (a.is_number() && b.is_number()) return number_key(a.as_number(), b.as_number(), order);
    if (a.is_empty() || b.is_empty()) {
        if (a.is_empty() && b.is_empty()) return Ordering::Equal;
        return a.is_empty() ? Ordering::Greater : Ordering::Less;
    }
    if (a.is_error() && b.is_error()) return Ordering::Equal;
    const Ordering o = orlith_core::value::compare(a, b);
    return order < 0 ? orlith_core::value::reverse(o) : o;
}

// The first unequal key decides. The length of orders sets how many keys are compared, so a and b
// must each hold at least that many.
Ordering compare_keys(std::span<const Value> a, std::span<const Value> b,
                      std::span<const std::int64_t> orders) noexcept {
    for (std::size_t k = 0; k < orders.size(); ++k) {
        const Ordering o = compare_key(a[k], b[k], orders[k]);
        if (o != Ordering::Equal) return o;
    }
    return Ordering::Equal;
}

ErrorOr<Value> sort(std::span<const Arg> args) {
    ErrorOr<Source> input = array_arg(args, 0);
    if (!input) return input.error();
    const ErrorOr<bool> by_col = util::opt_bool(args, 3, false);
    if (!by_col) return by_col.error();
    // input may be moved from here, so everything below reads the array through working.
    const Source working = by_col.value() ? Source(input.value()->transpose()) : std::move(input).value();
    const Array& a = *working;

    std::vector<std::int64_t> indexes{1};
    if (given(args, 1)) {
        ErrorOr<std::vector<std::int64_t>> read = int_list(args[1]);
        if (!read) return read.error();
        indexes = std::move(read).value();
    }
    std::vector<std::int64_t> orders{1};
    if (given(args, 2)) {
        ErrorOr<std::vector<std::int64_t>> read = int_list(args[2]);
        if (!read) return read.error();
        orders = std::move(read).value();
    }
    // Checked against the transposed array, so when sorting by column an index counts the input's
    // rows. The test for values below 1 comes first, which makes the unsigned cast and the later
    // index - 1 sound.
    for (const std::int64_t index : indexes)
        if (index < 1 || static_cast<std::uint64_t>(index) > a.cols) return CellError::Value;
    for (const std::int64_t order : orders)
        if (!valid_order(order)) return CellError::Value;
    // A single order serves every index: indexes 1, 3 with order -1 become orders -1, -1. Any
    // other count must match one for one.
    if (orders.size() != 1 && orders.size() != indexes.size()) return CellError::Value;
    if (orders.size() == 1) orders.assign(indexes.size(), orders.front());

    std::vector<Value> keys;
    keys.reserve(a.rows * indexes.size());
    // Keys are laid out line by line, so key k of line r sits at r * indexes.size() + k, the
    // layout sorted_lines reads.
    for (std::size_t r = 0; r < a.rows; ++r)
        for (const std::int64_t index : indexes) keys.push_back(line(a, r)[static_cast<std::size_t>(index - 1)]);
    const std::vector<std::size_t> order = sorted_lines(a.rows, keys, orders);
    ErrorOr<Value> result = pick_lines(a, order);
    return by_col.value() ? transposed(std::move(result)) : result;
}

ErrorOr<Value> sortby(std::span<const Arg> args) {
    ErrorOr<Source> input = array_arg(args, 0);
    if (!input) return input.error();
    if (args.size() < 2) return CellError::Value;

    std::vector<Source> key_arrays;
    std::vector<std::int64_t> orders;
    // Arguments after the first come in pairs of array and order. The two lists grow together, so
    // orders[k] belongs to key_arrays[k], and a last array without an order sorts ascending.
    for (std::size_t p = 1; p < args.size(); p += 2) {
        ErrorOr<Source> keys = array_arg(args, p);
        if (!keys) return keys.error();
        const ErrorOr<std::int64_t> order = sortby_order(args, p + 1);
        if (!order) return order.error();
        key_arrays.push_back(std::move(keys).value());
        orders.push_back(order.value());
    }

    // The first key array fixes the direction: one column as tall as the input sorts rows, one row
    // as wide as the input sorts columns. When both fit, as with a single cell, rows win. This
    // must be settled before input is moved below.
    const Array& first = *key_arrays.front();
    const bool rows_mode = first.cols == 1 && first.rows == input.value()->rows;
    if (!rows_mode && !(first.rows == 1 && first.cols == input.value()->cols)) return CellError::Value;
    // Every further key array must have the first one's exact shape, so that all of them describe
    // the same lines.
    for (const Source& keys : key_arrays) {
        const bool fits =
            rows_mode ? keys->cols == 1 && keys->rows == first.rows : keys->rows == 1 && keys->cols == first.cols;
        if (!fits) return CellError::Value;
    }
    const Source working = rows_mode ? std::move(input).value() : Source(input.value()->transpose());
    const Array& a = *working;

    std::vector<Value> keys;
    keys.reserve(a.rows * key_arrays.size());
    // Each key array is a single row or column, so element r of its data is the key for line r in
    // either direction.
    for (std::size_t r = 0; r < a.rows; ++r)
        for (const Source& k : key_arrays) keys.push_back(r < k->data.size() ? k->data[r] : Value());
    const std::vector<std::size_t> order = sorted_lines(a.rows, keys, orders);
    ErrorOr<Value> result = pick_lines(a, order);
    return rows_mode ? result : transposed(std::move(result));
}

ErrorOr<Value> unique(std::span<const Arg> args) {
    ErrorOr<Source> input = array_arg(args, 0);
    if (!input) return input.error();
    const ErrorOr<bool> by_col = util::opt_bool(args, 1, false);
    if (!by_col) return by_col.error();
    const ErrorOr<bool> exactly_once = util::opt_bool(args, 2, false);
    if (!exactly_once) return exactly_once.error();
    const Source working = by_col.value() ? Source(input.value()->transpose()) : std::move(input).value();
    const Array& a = *working;

    KeyIndex index(a.rows);
    std::vector<std::size_t> key_of(a.rows);
    std::vector<std::size_t> count;
    for (std::size_t r = 0; r < a.rows; ++r) {
        key_of[r] = index.add(line(a, r));
        // A number equal to count.size() is a key not met before, so it gets a new counter.
        if (key_of[r] == count.size()) count.push_back(0);
        ++count[key_of[r]];
    }
    // Key numbers grow in first-met order, so the first line of each key is
    // the one whose number is the next new one.
    std::vector<std::size_t> kept;
    std::size_t next_new = 0;
    for (std::size_t r = 0; r < a.rows; ++r) {
        if (key_of[r] != next_new) continue;
        ++next_new;
        if (!exactly_once.value() || count[key_of[r]] == 1) kept.push_back(r);
    }
    ErrorOr<Value> result = pick_lines(a, kept);
    return by_col.value() ? transposed(std::move(result)) : result;
}

}  // namespace orlith_functions::dynamic
