#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/addr.h"

namespace orlith_model::preserved {
// The parts a pivot table was read from, for a save that cannot rebuild it; the
// package reader defines it.
struct PreservedPivot;
}  // namespace orlith_model::preserved

namespace orlith_model::features {

enum class PivotSort : std::uint8_t { Asc, Desc, None };
enum class PivotDateGroup : std::uint8_t { None, Years, Quarters, Months, Days };
enum class PivotFunc : std::uint8_t {
    Sum,
    Count,
    Average,
    Max,
    Min,
    Product,
    CountNumbers,
    StdDev,
    StdDevP,
    Var,
    VarP
};
enum class PivotShowAs : std::uint8_t {
    Normal,
    PercentOfGrandTotal,
    PercentOfColumnTotal,
    PercentOfRowTotal,
    RunningTotal,
    Rank,
};
enum class PivotLayout : std::uint8_t { Compact, Outline, Tabular };

// A row or column field; source columns are named by header text.
struct PivotField {
    std::string source_col;
    PivotSort sort = PivotSort::Asc;
    PivotDateGroup date_group = PivotDateGroup::None;
    std::vector<std::string> collapsed_items;
    // Labels in the order a file listed them. With `sort` None the report shows them
    // first; those the source no longer holds drop and new ones follow as first met.
    std::vector<std::string> item_order{};

    bool operator==(const PivotField&) const = default;
};

struct PivotValue {
    std::string source_col;  // a source column, else a calculated field
    PivotFunc func = PivotFunc::Sum;
    std::string name;  // caption
    PivotShowAs show_as = PivotShowAs::Normal;
    std::optional<std::string> number_format;

    bool operator==(const PivotValue&) const = default;
};

struct PivotFilter {
    std::string source_col;
    std::optional<std::vector<std::string>> selected;  // absent: every row passes
    // A report filter's labels in the order a file listed them, kept for the save.
    std::vector<std::string> item_order{};

    bool operator==(const PivotFilter&) const = default;
};

struct PivotCalcField {
    std::string name;
    std::string formula;

    bool operator==(const PivotCalcField&) const = default;
};

// A pivot report's definition. PivotTable{} is the default record.
struct PivotTable {
    std::uint32_t id = 0;
    std::string name = "PivotTable1";
    std::string source;  // a table name, or an A1 range optionally sheet-qualified
    orlith_core::addr::CellRef anchor;
    std::vector<PivotField> rows;
    std::vector<PivotField> columns;
    std::vector<PivotValue> values;
    std::vector<PivotFilter> filters;
    PivotLayout layout = PivotLayout::Compact;
    bool grand_totals_rows = true;
    bool grand_totals_cols = true;
    bool subtotals = true;
    bool subtotals_top = true;
    std::string style = "PivotStyleLight16";
    bool show_headers = true;
    std::optional<orlith_core::addr::RangeRef> last_range;  // where the report was last written
    std::vector<PivotCalcField> calculated_fields;
    bool values_on_rows = false;
    std::optional<std::uint64_t> values_position;  // index among the row fields
    // Set by the package reader when the source was missing: saved back while the table stays as read.
    std::shared_ptr<const preserved::PreservedPivot> kept;

    bool operator==(const PivotTable&) const = default;
};

}  // namespace orlith_model::features
