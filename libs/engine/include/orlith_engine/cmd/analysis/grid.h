#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"

// A statistical report before it is placed, and the worksheet functions the
// tools call to fill it.
namespace orlith_engine::cmd::analysis {

using orlith_core::value::Value;

// A report number as a cell shows it: -0 as 0, NaN or an infinity as the
// error `failed`.
Value report_number(double x, orlith_core::value::CellError failed = orlith_core::value::CellError::Num);

struct GridCell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    Value value;
};

// Offsets are zero-based from the report's top-left cell. Stores are kept in
// a flat list and ordered once by finish(), the last store at an offset
// winning, so a report of millions of cells needs no node per cell.
class Grid {
public:
    // (row, column) offsets of the cells shown as percentages.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> percent;

    void txt(std::uint32_t row, std::uint32_t col, std::string_view text);
    void num(std::uint32_t row, std::uint32_t col, double x);
    // An Empty value stores nothing.
    void put(std::uint32_t row, std::uint32_t col, Value value);
    // Name i at (row, col + i); an empty name leaves its cell alone.
    void labels(std::uint32_t row, std::uint32_t col, std::span<const std::string> names);

    // Room for `cells` more stores without moving the ones made.
    void reserve(std::size_t cells) { cells_.reserve(cells_.size() + cells); }

    // One past the largest row and column offset stored, at least 1 each.
    std::uint64_t height() const noexcept { return stored_ ? std::uint64_t{max_row_} + 1 : 1; }
    std::uint64_t width() const noexcept { return stored_ ? std::uint64_t{max_col_} + 1 : 1; }

    // The cells ordered by row, then column, one per offset; leaves the grid
    // empty.
    std::vector<GridCell> finish();

private:
    std::vector<GridCell> cells_;
    std::uint32_t max_row_ = 0;
    std::uint32_t max_col_ = 0;
    bool stored_ = false;
};

// The tools' function context: fixed answers, so that a report is reproducible.
class FnHost final : public orlith_functions::Ctx {
public:
    orlith_core::date::DateSystem date_system() override { return orlith_core::date::DateSystem::D1900; }
    double now_serial() override { return 0; }
    double random() override { return 0.5; }
};

// The worksheet function `name` on plain values: #NAME? when unknown, #NUM! for
// a NaN or infinite number argument, #VALUE! for a count it does not take.
Value call(std::string_view name, std::span<const Value> values);
// `call` with the first two numbers of xs, and the third when there are three.
Value callf(std::string_view name, std::span<const double> xs);

// The mean to the last digit (a compensated sum, then a correction pass);
// NaN for no numbers.
double mean(std::span<const double> xs);
// The sample variance; NaN below two numbers.
double var_s(std::span<const double> xs);

}  // namespace orlith_engine::cmd::analysis
