/*
 * Finds the median and the most frequent values of a list. The median selects the one or two
 * middle elements instead of sorting, and the modes are counted through a hash table in one pass.
 * The worksheet functions on top gather the arguments, and those for modes turn an empty result
 * into #N/A.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "orlith_functions/stat/collect.h"
#include "orlith_functions/stat/descriptive.h"
#include "rows.h"
#include "select.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;

// Marks a table entry that holds no slot number yet.
constexpr std::size_t NONE = SIZE_MAX;

// splitmix64's finaliser: spreads neighbouring values over the table.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

}  // namespace

ErrorOr<double> median(std::vector<double> list) {
    const std::size_t n = list.size();
    if (n == 0) return CellError::Num;
    const std::size_t half = n / 2;
    // For an even count this is the upper of the two middle values, and the one just below it is
    // fetched afterwards. In {9, 1, 5, 3} half is 2, upper is 5, its neighbour is 3, and the
    // median is 4.
    const double upper = select_at(list, half);
    if (n % 2 == 1) return upper;
    return (upper + before_selected(list, half)) * 0.5;
}

std::vector<double> modes(std::span<const double> list) {
    struct Slot {
        double value;
        std::size_t count;
    };
    // Distinct values in order of first appearance, found through an
    // open-addressing table of slot numbers keyed on the value's bits (-0
    // folded into +0, as they are one number). A NaN equals nothing, so it
    // always opens a slot of its own.
    std::vector<Slot> slots;
    // A power of two lets the mask replace a modulo, and having over twice as many entries as
    // numbers leaves free ones, so probing ends. Five numbers give bit_ceil(11) = 16 entries and
    // mask 15.
    std::vector<std::size_t> table(std::bit_ceil(list.size() * 2 + 1), NONE);
    const std::size_t mask = table.size() - 1;
    std::size_t most = 0;
    for (double x : list) {
        std::size_t* slot = nullptr;
        if (!std::isnan(x)) {
            // Steps on from the hashed position, wrapping at the end, until it meets a free entry
            // or the same number.
            std::size_t at = mix(std::bit_cast<std::uint64_t>(x == 0 ? 0.0 : x)) & mask;
            while (table[at] != NONE && slots[table[at]].value != x) at = (at + 1) & mask;
            slot = &table[at];
        }
        if (!slot || *slot == NONE) {
            // The current size is the index the new slot is about to get, so this must come before
            // push_back.
            if (slot) *slot = slots.size();
            slots.push_back({x, 0});
            most = std::max(most, ++slots.back().count);
        } else {
            most = std::max(most, ++slots[*slot].count);
        }
    }
    std::vector<double> out;
    // A value has to occur at least twice to be a mode; otherwise the result is empty.
    if (most <= 1) return out;
    // Ties come out in order of first appearance: {3, 1, 1, 3} gives {3, 1}, and mode_sngl, which
    // takes the front, returns 3.
    for (const Slot& s : slots)
        if (s.count == most) out.push_back(s.value);
    return out;
}

Value median(std::span<const Arg> args, Ctx&) {
    ErrorOr<std::vector<double>> list = util::numbers(args);
    if (!list) return util::finish(list.error());
    return finish_number(median(std::move(list).value()));
}

Value mode_sngl(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> list = mode_numbers(args);
    if (!list) return util::finish(list.error());
    const std::vector<double> found = modes(list.value());
    if (found.empty()) return util::finish(CellError::NA);
    return finish_number(found.front());
}

Value mode_mult(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> list = mode_numbers(args);
    if (!list) return util::finish(list.error());
    const std::vector<double> found = modes(list.value());
    if (found.empty()) return util::finish(CellError::NA);
    std::vector<Value> cells;
    cells.reserve(found.size());
    for (double x : found) cells.push_back(Value::number(x == 0 ? 0.0 : x));  // no -0 in the cells
    const std::size_t rows = cells.size();
    return util::finish(util::array_val(rows, 1, std::move(cells)));
}

}  // namespace orlith_functions::stat
