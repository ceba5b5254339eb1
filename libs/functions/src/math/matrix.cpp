#include "orlith_functions/math/matrix.h"

#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::math {
namespace {

using orlith_core::num::checked_mul;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

constexpr std::size_t MAX_MULTIPLY_ADDS = 2'000'000'000;
constexpr double MAX_UNIT = 3163;
// The multiply-adds of a row from which the product looks for a stop before it.
constexpr std::size_t STOP_CHECK_WORK = 65'536;  // the first size whose square is over the array-cell limit

ErrorOr<Value> matrix_product(const Value& first, const Value& second, Ctx& ctx) {
    const ErrorOr<Matrix> a = matrix(first);
    if (!a) return a.error();
    const ErrorOr<Matrix> b = matrix(second);
    if (!b) return b.error();
    const Matrix& A = a.value();
    const Matrix& B = b.value();
    if (A.cols != B.rows) return CellError::Value;

    const std::size_t rows = A.rows;
    const std::size_t cols = B.cols;
    const std::size_t inner = A.cols;
    const auto cells = checked_mul(rows, cols);
    if (!cells || *cells > util::MAX_ARRAY_CELLS) return CellError::Num;
    const auto multiply_adds = checked_mul(*cells, inner);
    if (!multiply_adds || *multiply_adds > MAX_MULTIPLY_ADDS) return CellError::Num;

    // Along rows of B, so every inner loop reads and writes contiguous memory.
    std::vector<double> out(*cells, 0.0);
    for (std::size_t i = 0; i < rows; ++i) {
        // A row of a large product takes a millisecond or so: a stop is looked for between rows.
        if (inner * cols >= STOP_CHECK_WORK && ctx.stop_requested()) return CellError::Calc;
        double* out_row = out.data() + i * cols;
        for (std::size_t t = 0; t < inner; ++t) {
            const double x = A.data[i * inner + t];
            if (x == 0) continue;
            const double* b_row = B.data.data() + t * cols;
            for (std::size_t j = 0; j < cols; ++j) out_row[j] += b_row[j] * x;
        }
    }
    return to_value_array(rows, cols, out);
}

ErrorOr<Value> unit(std::span<const Arg> args) {
    const ErrorOr<double> d = util::num(args, 0);
    if (!d) return d.error();
    const double size = std::trunc(d.value());
    if (!(size >= 1) || !std::isfinite(size)) return CellError::Value;
    if (size >= MAX_UNIT) return CellError::Num;
    const auto n = orlith_core::num::saturating_cast<std::size_t>(size);
    std::vector<Value> cells(n * n, Value::number(0));
    for (std::size_t i = 0; i < n; ++i) cells[i * n + i] = Value::number(1);
    return util::array_val(n, n, std::move(cells));
}

}  // namespace

ErrorOr<Matrix> matrix(const Value& argument) {
    const util::ArrayArg array = util::as_array(argument);
    const std::size_t count = cell_count(*array);
    Matrix m{array->rows, array->cols, {}};
    m.data.reserve(std::min(count, array->data.size()));
    // Past a malformed array's data the elements read as blanks, so this stops there.
    for (std::size_t k = 0; k < count; ++k) {
        const Value& e = element(*array, k);
        if (e.is_error()) return e.as_error();
        if (!e.is_number()) return CellError::Value;
        m.data.push_back(e.as_number());
    }
    return m;
}

ErrorOr<Value> to_value_array(std::size_t rows, std::size_t cols, std::span<const double> numbers) {
    std::vector<Value> cells;
    cells.reserve(numbers.size());
    for (const double x : numbers) cells.push_back(std::isfinite(x) ? Value::number(x) : Value::error(CellError::Num));
    return util::array_val(rows, cols, std::move(cells));
}

Value mmult(std::span<const Arg> args, Ctx& ctx) {
    return util::finish(matrix_product(arg_value(args, 0), arg_value(args, 1), ctx));
}

Value munit(std::span<const Arg> args, Ctx&) { return util::finish(unit(args)); }

}  // namespace orlith_functions::math
