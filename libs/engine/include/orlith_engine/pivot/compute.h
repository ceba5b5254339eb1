#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_core/value.h"
#include "orlith_engine/pivot/layout.h"

namespace orlith_model::features {
struct PivotTable;
}
namespace orlith_model::workbook {
class Workbook;
}

// A pivot table definition computed into its report: the source read afresh,
// filtered, every total accumulated in one pass over the rows, and the grid
// laid out. Nothing is cached between calls.
namespace orlith_engine::pivot {

// Where a value field's numbers come from.
struct ValSrc {
    enum class Kind : std::uint8_t { Column, Calculated };
    Kind kind = Kind::Column;
    std::size_t index = 0;  // the source column, or the calculated field in the CalcSet
};

// One value over one set of source rows. `product`, `min` and `max` start at
// the first number; `mean` and `m2` are Welford's running mean and sum of squared deviations.
struct Acc {
    std::uint64_t count = 0;    // non-empty values
    std::uint64_t numbers = 0;  // numbers among them
    double sum = 0;
    double product = 0;
    double min = 0;
    double max = 0;
    double mean = 0;
    double m2 = 0;
    std::optional<orlith_core::value::CellError> error;  // the first one seen

    void add(const orlith_core::value::Value& value) noexcept;
};

// A data column a chart can show: its grid column, its series name, and the
// header row whose one cell holds that whole name, where one does.
struct ChartCol {
    std::uint32_t col = 0;
    std::string caption;
    std::optional<std::uint32_t> name_row;

    bool operator==(const ChartCol&) const = default;
};

// A computed report. `cells` holds the grid row after row, `width` cells each.
struct Output {
    std::vector<OutCell> cells;
    std::vector<RowKind> kinds;                                     // one per grid row
    std::vector<std::uint32_t> chart_rows;                          // grid rows of detail lines
    std::vector<ChartCol> chart_cols;                               // the item columns
    std::optional<std::uint32_t> label_col;                         // the innermost row labels' column
    std::uint32_t header_row = 0;                                   // the first row after the report filters
    std::uint32_t width = 0;

    std::span<const OutCell> row(std::size_t i) const noexcept {
        return std::span<const OutCell>(cells).subspan(i * width, width);
    }
};

// The bounds of a report, as parameters so that each can be met with small inputs.
struct Limits {
    std::size_t fields = 32;                // row and column fields together
    std::size_t values = 256;               // value fields
    std::size_t columns = 16'384;           // data columns
    std::size_t keys = 5'000'000;           // distinct (row prefix, column prefix) pairs
    std::size_t accumulators = 20'000'000;  // keys × (value fields + referenced columns)
    std::size_t grid_cells = MAX_GRID_CELLS;
};

// The report of `pivot`, a definition held by sheet `sheet`, or the user's message.
orlith_core::Result<Output> compute(const orlith_model::workbook::Workbook& wb,
                                    const orlith_model::features::PivotTable& pivot, std::size_t sheet,
                                    const Limits& limits = {});

}  // namespace orlith_engine::pivot
