#include "orlith_engine/cmd/analysis/grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "orlith_functions/fn_spec.h"
#include "orlith_functions/math/accurate_mean.h"
#include "orlith_functions/lift.h"
#include "orlith_functions/registry.h"
#include "orlith_functions/stat/descriptive.h"

namespace orlith_engine::cmd::analysis {

using orlith_core::value::CellError;

namespace {

// Beyond this many arguments no worksheet function is called.
constexpr std::size_t MAX_ARGS = 255;

}  // namespace

Value report_number(double x, CellError failed) {
    if (!std::isfinite(x)) return Value::error(failed);
    return Value::number(x == 0 ? 0.0 : x);
}

void Grid::txt(std::uint32_t row, std::uint32_t col, std::string_view text) { put(row, col, Value::from(text)); }

void Grid::num(std::uint32_t row, std::uint32_t col, double x) { put(row, col, report_number(x)); }

void Grid::put(std::uint32_t row, std::uint32_t col, Value value) {
    if (value.is_empty()) return;
    max_row_ = stored_ ? std::max(max_row_, row) : row;
    max_col_ = stored_ ? std::max(max_col_, col) : col;
    stored_ = true;
    cells_.push_back(GridCell{row, col, std::move(value)});
}

void Grid::labels(std::uint32_t row, std::uint32_t col, std::span<const std::string> names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty()) txt(row, col + static_cast<std::uint32_t>(i), names[i]);
}

std::vector<GridCell> Grid::finish() {
    std::vector<GridCell> cells = std::move(cells_);
    cells_.clear();
    std::stable_sort(cells.begin(), cells.end(), [](const GridCell& a, const GridCell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    // Equal offsets stand in store order after the stable sort: keep the last.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (kept > 0 && cells[kept - 1].row == cells[i].row && cells[kept - 1].col == cells[i].col) {
            cells[kept - 1].value = std::move(cells[i].value);
        } else {
            if (kept != i) cells[kept] = std::move(cells[i]);
            ++kept;
        }
    }
    cells.resize(kept);
    return cells;
}

Value call(std::string_view name, std::span<const Value> values) {
    const orlith_functions::FnSpec* spec = orlith_functions::lookup(name);
    if (!spec) return Value::error(CellError::Name);
    for (const Value& value : values)
        if (value.is_number() && !std::isfinite(value.as_number())) return Value::error(CellError::Num);
    if (values.size() > MAX_ARGS || values.size() < spec->min || values.size() > spec->max)
        return Value::error(CellError::Value);
    std::vector<orlith_functions::Arg> args;
    args.reserve(values.size());
    for (const Value& value : values) args.push_back(orlith_functions::Arg{value, false});
    FnHost host;
    return orlith_functions::lift::call_lifted(*spec, args, host);
}

Value callf(std::string_view name, std::span<const double> xs) {
    const std::size_t n = std::min<std::size_t>(xs.size() >= 3 ? 3 : 2, xs.size());
    std::vector<Value> values;
    for (std::size_t i = 0; i < n; ++i) values.push_back(Value::number(xs[i]));
    return call(name, values);
}

double mean(std::span<const double> xs) {
    if (xs.empty()) return std::nan("");
    return orlith_functions::math::accurate_mean(xs).value();
}

double var_s(std::span<const double> xs) {
    const auto variance = orlith_functions::stat::var_s(xs);
    return variance ? variance.value() : std::nan("");
}

}  // namespace orlith_engine::cmd::analysis
