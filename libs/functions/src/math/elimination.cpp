#include <algorithm>
#include <cmath>

#include "orlith_functions/math/matrix.h"
#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::math {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

constexpr std::size_t MAX_SIZE = 2'000;
// An elimination step over a block this large looks for a stop before it: a
// step then takes a millisecond or so.
constexpr std::size_t STOP_CHECK_CELLS = 65'536;

bool stop_before_step(std::size_t rows, std::size_t width, Ctx& ctx) {
    return rows * width >= STOP_CHECK_CELLS && ctx.stop_requested();
}

ErrorOr<Matrix> square_matrix(const Value& argument) {
    ErrorOr<Matrix> m = matrix(argument);
    if (!m) return m.error();
    if (m.value().rows != m.value().cols) return CellError::Value;
    if (m.value().rows > MAX_SIZE) return CellError::Num;
    return m;
}

struct Pivot {
    std::size_t row;
    double magnitude;
};

// The row j >= col of n with the largest magnitude in column `col` of a row-major
// block `width` wide; a later row wins only when strictly larger.
Pivot find_pivot(const std::vector<double>& w, std::size_t width, std::size_t n, std::size_t col) {
    Pivot best{col, std::fabs(w[col * width + col])};
    for (std::size_t j = col + 1; j < n; ++j) {
        const double v = std::fabs(w[j * width + col]);
        if (v > best.magnitude) best = {j, v};
    }
    return best;
}

void swap_rows(std::vector<double>& w, std::size_t width, std::size_t a, std::size_t b) {
    std::swap_ranges(w.begin() + static_cast<std::ptrdiff_t>(a * width),
                     w.begin() + static_cast<std::ptrdiff_t>((a + 1) * width),
                     w.begin() + static_cast<std::ptrdiff_t>(b * width));
}

ErrorOr<Value> determinant(const Value& argument, Ctx& ctx) {
    ErrorOr<Matrix> m = square_matrix(argument);
    if (!m) return m.error();
    const std::size_t n = m.value().rows;
    std::vector<double> w = std::move(m).value().data;  // the working copy

    double det = 1;
    for (std::size_t a = 0; a < n; ++a) {
        if (stop_before_step(n - a, n - a, ctx)) return CellError::Calc;
        const Pivot pivot = find_pivot(w, n, n, a);
        if (pivot.magnitude == 0) {
            det = 0;
            break;
        }
        if (pivot.row != a) {
            swap_rows(w, n, a, pivot.row);
            det = -det;
        }
        const double* top = w.data() + a * n;
        for (std::size_t j = a + 1; j < n; ++j) {
            double* row = w.data() + j * n;
            const double f = row[a] / top[a];
            if (f == 0) continue;
            for (std::size_t c = a; c < n; ++c) row[c] -= f * top[c];
        }
        det *= top[a];
    }
    // The snap hides the last-bit noise of elimination: 0.1·0.4 − 0.2·0.3 gives −0.02.
    if (std::isfinite(det) && std::fabs(det) > 1e-300) det = util::to_sig_digits(15, det);
    return Value::number(det);
}

ErrorOr<Value> inverse(const Value& argument, Ctx& ctx) {
    ErrorOr<Matrix> m = square_matrix(argument);
    if (!m) return m.error();
    const Matrix& source = m.value();
    const std::size_t n = source.rows;

    double largest = 0;
    for (const double x : source.data)
        if (std::fabs(x) > largest) largest = std::fabs(x);  // NaN never compares larger
    const double tolerance = std::max(largest, 1e-300) * 1e-15;

    // One block: each row holds the matrix's row and then the identity's.
    const std::size_t width = 2 * n;
    std::vector<double> w(n * width, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        std::copy_n(source.data.begin() + static_cast<std::ptrdiff_t>(i * n), n,
                    w.begin() + static_cast<std::ptrdiff_t>(i * width));
        w[i * width + n + i] = 1;
    }

    for (std::size_t col = 0; col < n; ++col) {
        if (stop_before_step(n, width - col, ctx)) return CellError::Calc;
        const Pivot pivot = find_pivot(w, width, n, col);
        if (pivot.magnitude <= tolerance) return CellError::Num;
        swap_rows(w, width, col, pivot.row);
        double* top = w.data() + col * width;
        const double divisor = top[col];
        // The matrix's columns before `col` are never read again, so they are left as they are.
        for (std::size_t c = col; c < width; ++c) top[c] /= divisor;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == col) continue;
            double* row = w.data() + j * width;
            const double f = row[col];
            if (f == 0) continue;
            for (std::size_t c = col; c < width; ++c) row[c] -= f * top[c];
        }
    }

    std::vector<double> out(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t c = 0; c < n; ++c) {
            const double x = w[i * width + n + c];
            out[i * n + c] = std::fabs(x) < 1e-15 ? 0 : x;
        }
    }
    return to_value_array(n, n, out);
}

}  // namespace

Value mdeterm(std::span<const Arg> args, Ctx& ctx) { return util::finish(determinant(arg_value(args, 0), ctx)); }

Value minverse(std::span<const Arg> args, Ctx& ctx) { return util::finish(inverse(arg_value(args, 0), ctx)); }

}  // namespace orlith_functions::math
