/*
 * Keeps the rows or columns of an array that a one-line array of flags marks. The shape of the
 * flags decides the direction, and the numbers of the kept lines go to pick_lines, on a transposed
 * copy when columns are filtered.
 */
#include "orlith_functions/dynamic/filter.h"

#include <vector>

#include "orlith_functions/dynamic/helpers.h"

namespace orlith_functions::dynamic {

// Blank means drop. Text is refused outright and not converted to a boolean.
ErrorOr<bool> truthy(const Value& flag) {
    if (flag.is_empty()) return false;
    if (flag.is_text()) return CellError::Value;
    return flag.to_bool();
}

ErrorOr<Value> filter(std::span<const Arg> args) {
    const ErrorOr<Source> input = array_arg(args, 0);
    if (!input) return input.error();
    if (args.size() < 2) return CellError::Value;
    const ErrorOr<Source> include = array_arg(args, 1);
    if (!include) return include.error();
    const Array& a = *input.value();
    const Array& flags = *include.value();

    // Flags form a single line either way, so an index into their data is also a line number.
    const bool by_rows = flags.cols == 1 && flags.rows == a.rows;
    if (!by_rows && !(flags.rows == 1 && flags.cols == a.cols)) return CellError::Value;

    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < flags.data.size(); ++i) {
        const ErrorOr<bool> keep = truthy(flags.data[i]);
        if (!keep) return keep.error();
        if (keep.value()) kept.push_back(i);
    }
    if (kept.empty()) {
        // The fallback is returned whole, so it may itself be an array.
        if (!given(args, 2)) return CellError::Calc;
        return args[2].value;
    }
    if (by_rows) return pick_lines(a, kept);
    const Array columns = a.transpose();
    return transposed(pick_lines(columns, kept));
}

}  // namespace orlith_functions::dynamic
