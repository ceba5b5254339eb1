/*
 * Counts the data numbers per bin and returns the counts as one column, in the order the bins were
 * given. Both arrays are read first, data before bins, so an error in data wins.
 */
#include <algorithm>
#include <cmath>
#include <compare>
#include <numeric>

#include "orlith_functions/stat/order.h"
#include "rows.h"

namespace orlith_functions::stat {

std::vector<std::size_t> frequency(std::span<const double> data, std::span<const double> bins) {
    std::vector<std::size_t> order(bins.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // strong_order ranks NaN too, which plain < cannot do consistently. Stability keeps identical
    // bins in argument order, so the first of them takes the counts and the later ones stay 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return std::strong_order(bins[a], bins[b]) < 0; });
    // The bins a number can fall into, ascending; a NaN bin is at least no number.
    std::vector<double> limits;
    std::vector<std::size_t> slots;
    for (std::size_t at : order) {
        if (std::isnan(bins[at])) continue;
        limits.push_back(bins[at]);
        slots.push_back(at);
    }
    // The extra last count takes NaN and numbers above the highest limit. Bins {10, 5} give limits
    // {5, 10} and slots {1, 0}, so 7 lands in counts[0] and 12 in counts[2].
    std::vector<std::size_t> counts(bins.size() + 1, 0);
    for (double x : data) {
        // The first limit >= x in ascending order, as a scan would find it.
        const auto it = std::isnan(x) ? limits.end() : std::lower_bound(limits.begin(), limits.end(), x);
        ++counts[it == limits.end() ? bins.size() : slots[static_cast<std::size_t>(it - limits.begin())]];
    }
    return counts;
}

Value frequency(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> data = util::array_numbers(args[0].value);
    if (!data) return util::finish(data.error());
    const ErrorOr<std::vector<double>> bins = util::array_numbers(args[1].value);
    if (!bins) return util::finish(bins.error());
    const std::vector<std::size_t> counts = frequency(data.value(), bins.value());
    std::vector<Value> cells;
    cells.reserve(counts.size());
    for (std::size_t c : counts) cells.push_back(Value::number(static_cast<double>(c)));
    const std::size_t rows = cells.size();
    return util::finish(util::array_val(rows, 1, std::move(cells)));
}

}  // namespace orlith_functions::stat
