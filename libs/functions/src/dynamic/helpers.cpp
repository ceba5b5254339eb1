/*
 * Reads arguments and assembles results for the dynamic array functions. Input arrays pass through
 * Source, which offers any value as a full, non-empty grid, so callers can index cells without
 * checking for gaps. Results are built from ragged lines or from picked line numbers, and both
 * ways refuse empty results and hold to the cell limit before reserving memory.
 */
#include "orlith_functions/dynamic/helpers.h"

#include <cmath>

#include "orlith_core/date.h"
#include "orlith_core/num.h"

namespace orlith_functions::dynamic {
namespace {

// Whole numbers up to this bound are exact in a double.
constexpr double MAX_COUNT = 1e15;

// True for a non-empty grid whose cell count matches its shape. A product that overflows counts as
// a mismatch.
bool rectangular(const Array& a) noexcept {
    std::size_t cells = 0;
    return !__builtin_mul_overflow(a.rows, a.cols, &cells) && cells == a.data.size() && cells > 0;
}

}  // namespace

// A blank written in the call counts as left out, but a reference to a blank cell counts as given.
bool given(std::span<const Arg> args, std::size_t i) noexcept {
    return i < args.size() && (args[i].from_ref || !args[i].value.is_empty());
}

// A full array is borrowed and not copied, so the value must outlive the Source. A single value,
// an array with gaps or an empty one gets an owned replacement; the empty one becomes a single
// #CALC! cell.
Source::Source(const Value& value) {
    if (!value.is_array()) {
        owned_ = Array{1, 1, {value}};
        return;
    }
    const Array& a = value.as_array();
    if (rectangular(a)) {
        borrowed_ = &a;
        return;
    }
    // Transposing reads missing cells as blanks; twice gives the same shape, filled.
    if (a.rows > 0 && a.cols > 0) owned_ = a.transpose().transpose();
    else owned_ = Array{1, 1, {Value::error(CellError::Calc)}};
}

// Lines may differ in length: each is filled with pad up to the longest. The cells are moved out,
// as the lines are taken by value.
ErrorOr<Value> from_rows(std::vector<Line> rows, const Value& pad) {
    if (rows.empty()) return CellError::Calc;
    std::size_t width = 0;
    for (const Line& row : rows) width = std::max(width, row.size());
    if (width == 0) return CellError::Calc;
    std::size_t cells = 0;
    if (__builtin_mul_overflow(rows.size(), width, &cells) || cells > util::MAX_ARRAY_CELLS) return CellError::Num;
    std::vector<Value> data;
    data.reserve(cells);
    for (Line& row : rows) {
        const std::size_t short_by = width - row.size();
        for (Value& v : row) data.push_back(std::move(v));
        data.insert(data.end(), short_by, pad);
    }
    return util::array_val(rows.size(), width, std::move(data));
}

std::vector<Line> rows_of(const Array& array) {
    std::vector<Line> rows;
    rows.reserve(array.rows);
    for (std::size_t r = 0; r < array.rows; ++r) {
        Line row;
        row.reserve(array.cols);
        for (std::size_t c = 0; c < array.cols; ++c) {
            // A missing cell comes back as null and is read as blank.
            const Value* v = array.at(r, c);
            row.push_back(v ? *v : Value());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// One bad element fails the whole list. NaN, infinity and values beyond MAX_COUNT are #VALUE!
// here, whereas opt_count reports #NUM! for them.
ErrorOr<std::vector<std::int64_t>> int_list(const Arg& arg) {
    const Source array(arg.value);
    std::vector<std::int64_t> out;
    out.reserve(array->data.size());
    for (const Value& v : array->data) {
        const ErrorOr<double> x = v.to_number_in(orlith_core::date::DateSystem::D1900);
        if (!x) return x.error();
        if (!std::isfinite(x.value()) || std::fabs(x.value()) > MAX_COUNT) return CellError::Value;
        out.push_back(orlith_core::num::saturating_cast<std::int64_t>(x.value()));
    }
    return out;
}

ErrorOr<std::optional<std::int64_t>> opt_count(std::span<const Arg> args, std::size_t i) {
    // An empty optional tells the caller that nothing was given, so that it can choose its own
    // default.
    if (!given(args, i)) return std::optional<std::int64_t>();
    const ErrorOr<double> x = util::num(args, i);
    if (!x) return x.error();
    if (!std::isfinite(x.value()) || std::fabs(x.value()) > MAX_COUNT) return CellError::Num;
    return std::optional<std::int64_t>(orlith_core::num::saturating_cast<std::int64_t>(x.value()));
}

ErrorOr<std::optional<Source>> opt_arr(std::span<const Arg> args, std::size_t i) {
    if (!given(args, i)) return std::optional<Source>();
    if (args[i].value.is_error()) return args[i].value.as_error();
    // The Source may borrow from the argument, so args must stay alive while it is used.
    return std::optional<Source>(Source(args[i].value));
}

ErrorOr<Source> array_arg(std::span<const Arg> args, std::size_t i) {
    if (i >= args.size()) return CellError::Value;
    // An argument that is itself an error ends the call. Errors inside an array are left in their
    // cells for the caller.
    if (args[i].value.is_error()) return args[i].value.as_error();
    return Source(args[i].value);
}

// Lines may repeat and come in any order, but each must be below array.rows, and the column range
// must lie within array.cols, as neither is checked here.
ErrorOr<Value> pick_lines(const Array& array, std::span<const std::size_t> lines, std::size_t col_begin,
                          std::size_t col_end) {
    const std::size_t width = col_end - col_begin;
    if (lines.empty() || width == 0) return CellError::Calc;
    std::size_t cells = 0;
    if (__builtin_mul_overflow(lines.size(), width, &cells) || cells > util::MAX_ARRAY_CELLS) return CellError::Num;
    std::vector<Value> data;
    data.reserve(cells);
    for (const std::size_t r : lines) {
        const std::span<const Value> whole = line(array, r);
        data.insert(data.end(), whole.begin() + static_cast<std::ptrdiff_t>(col_begin),
                    whole.begin() + static_cast<std::ptrdiff_t>(col_end));
    }
    return util::array_val(lines.size(), width, std::move(data));
}

// Errors and single values pass through unchanged, so callers can wrap a result without testing it
// first.
ErrorOr<Value> transposed(ErrorOr<Value> result) {
    if (!result || !result.value().is_array()) return result;
    return Value::from(result.value().as_array().transpose());
}

}  // namespace orlith_functions::dynamic
