#include <unordered_map>

#include "orlith_functions/stat/collect.h"
#include "orlith_functions/stat/descriptive.h"
#include "rows.h"
#include "select.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;

}  // namespace

ErrorOr<double> median(std::vector<double> list) {
    const std::size_t n = list.size();
    if (n == 0) return CellError::Num;
    const std::size_t half = n / 2;
    const double upper = select_at(list, half);
    if (n % 2 == 1) return upper;
    return (upper + before_selected(list, half)) * 0.5;
}

std::vector<double> modes(std::span<const double> list) {
    struct Slot {
        double value;
        std::size_t count;
    };
    // Slots in order of first appearance; the map finds a value's slot, with -0
    // and +0 one key as they are one number.
    std::vector<Slot> slots;
    std::unordered_map<double, std::size_t> slot_of;
    slot_of.reserve(list.size());
    std::size_t most = 0;
    for (double x : list) {
        const auto [at, fresh] = slot_of.try_emplace(x == 0 ? 0.0 : x, slots.size());
        if (fresh) slots.push_back({x, 0});
        most = std::max(most, ++slots[at->second].count);
    }
    std::vector<double> out;
    if (most <= 1) return out;
    for (const Slot& s : slots)
        if (s.count == most) out.push_back(s.value);
    return out;
}

Value median(std::span<const Arg> args, Ctx&) {
    ErrorOr<std::vector<double>> list = util::numbers(args);
    if (!list) return util::finish(list.error());
    return number_result(median(std::move(list).value()));
}

Value mode_sngl(std::span<const Arg> args, Ctx&) {
    const ErrorOr<std::vector<double>> list = mode_numbers(args);
    if (!list) return util::finish(list.error());
    const std::vector<double> found = modes(list.value());
    if (found.empty()) return util::finish(CellError::NA);
    return number_result(found.front());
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
