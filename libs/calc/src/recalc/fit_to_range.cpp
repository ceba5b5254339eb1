/*
 * Gives an array formula's result the exact shape of the range it was entered over, repeating,
 * cutting or padding it as needed.
 */
#include "orlith_calc/recalc/fit_to_range.h"

#include <cstdint>
#include <vector>

#include "orlith_calc/eval/evaluator.h"

namespace orlith_calc::recalc {

using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::Value;

Value fit_to_range(const Value& value, const orlith_core::addr::RangeRef& range) {
    // Widened before the subtraction so that adding one cannot wrap; the corners must already be
    // in order.
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    const std::uint64_t cells = rows * cols;
    if (cells > eval::MAX_AREA_CELLS) return Value::error(CellError::Num);
    if (!value.is_array()) {
        if (cells == 1) return value;
        std::optional<Array> filled = Array::make(rows, cols, std::vector<Value>(cells, value));
        return filled ? Value::from(std::move(*filled)) : Value::error(CellError::Value);
    }
    const Array& source = value.as_array();
    // A one-cell range shows the first element, or an empty value when the array has none.
    if (cells == 1) return source.data.empty() ? Value() : source.data.front();
    std::vector<Value> data;
    data.reserve(cells);
    for (std::uint64_t i = 0; i < rows; ++i) {
        for (std::uint64_t j = 0; j < cols; ++j) {
            // A single row or column repeats along its short side. A 1x3 source over 2x4 cells
            // gives two equal rows, each ending in a not-available error because column 3 is
            // outside the source.
            const std::uint64_t si = source.rows == 1 ? 0 : i;
            const std::uint64_t sj = source.cols == 1 ? 0 : j;
            const Value* e = si < source.rows && sj < source.cols ? source.at(si, sj) : nullptr;
            data.push_back(e ? *e : Value::error(CellError::NA));
        }
    }
    std::optional<Array> fitted = Array::make(rows, cols, std::move(data));
    return fitted ? Value::from(std::move(*fitted)) : Value::error(CellError::Value);
}

}  // namespace orlith_calc::recalc
