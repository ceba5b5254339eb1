/*
 * Turns known ys and optional known xs into flat inputs for a regression: a list of y values and a
 * block of x values stored observation by observation. parse_xy takes the count and orientation
 * from the ys, checks the shape of the xs against them, then has read_observations copy the cells
 * in that order.
 */
#include <algorithm>

#include "../math/rows.h"
#include "observations.h"
#include "orlith_core/num.h"
#include "orlith_functions/math/matrix.h"
#include "orlith_functions/stat/regression.h"
#include "orlith_functions/util.h"

namespace orlith_functions::stat {

using orlith_core::value::Array;
using orlith_core::value::CellError;

ErrorOr<std::vector<double>> read_observations(const Array& x, std::size_t count, std::size_t k, bool by_columns) {
    // A malformed array's cells past its data read as blanks and stop the walk,
    // so nothing beyond the data is reserved.
    const std::size_t cells = orlith_core::num::checked_mul(count, k).value_or(SIZE_MAX);
    std::vector<double> out;
    out.reserve(std::min(cells, x.data.size()));
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < k; ++j) {
            // When observations lie in columns, variable j of observation i is at j * count + i:
            // with count 4, the second variable of the third observation is cell 1 * 4 + 2 = 6.
            const Value& e = math::element(x, by_columns ? j * count + i : i * k + j);
            if (e.is_error()) return e.as_error();
            if (!e.is_number()) return CellError::Value;
            out.push_back(e.as_number());
        }
    }
    return out;
}

ErrorOr<Xy> parse_xy(const Value& known_ys, const Value* known_xs) {
    ErrorOr<math::Matrix> ys = math::matrix(known_ys);
    if (!ys) return ys.error();
    Xy xy;
    xy.y_rows = ys.value().rows;
    xy.y_cols = ys.value().cols;
    xy.horizontal = xy.y_rows == 1 && xy.y_cols >= 2;
    xy.ys = std::move(ys).value().data;
    const std::size_t n = xy.ys.size();
    xy.k = 1;
    if (!known_xs) {
        xy.rows.reserve(n);
        for (std::size_t i = 1; i <= n; ++i) xy.rows.push_back(static_cast<double>(i));
        return xy;
    }

    const util::ArrayArg x = util::as_array(*known_xs);
    bool by_columns = false;
    if (x->rows == xy.y_rows && x->cols == xy.y_cols) {
        // One variable, paired cell by cell.
    } else if (xy.horizontal) {
        // A row of ys needs one x column per observation, so 1x5 ys with 2x5 xs give k = 2.
        if (x->cols != n) return CellError::Ref;
        xy.k = x->rows;
        by_columns = true;
    } else {
        if (x->rows != n) return CellError::Ref;
        xy.k = x->cols;
    }
    // Checked before the copy, so too many variables fail without reading a cell.
    if (xy.k > MAX_VARIABLES) return CellError::Num;
    ErrorOr<std::vector<double>> rows = read_observations(*x, n, xy.k, by_columns);
    if (!rows) return rows.error();
    xy.rows = std::move(rows).value();
    return xy;
}

}  // namespace orlith_functions::stat
