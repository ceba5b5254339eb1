#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_model/features/autofilter.h"

namespace orlith_model::features {

// The function of a column's totals-row cell. SUBTOTAL numbers: Average 101,
// Count 103, CountNums 102, Max 104, Min 105, Sum 109, StdDev 107, Var 110.
enum class TotalsFn : std::uint8_t { None, Average, Count, CountNums, Max, Min, Sum, StdDev, Var, Custom };

// A column's binding to one of the workbook's XML maps.
struct XmlColumnPr {
    std::uint32_t map_id = 0;
    std::string xpath;
    std::string data_type;
    bool denormalized = false;

    bool operator==(const XmlColumnPr&) const = default;
};

struct TableColumn {
    std::string name;
    TotalsFn totals = TotalsFn::None;
    // With None: the totals cell's text. With Custom: the column's totals-row formula.
    std::optional<std::string> totals_label;
    std::optional<std::string> formula;  // calculated-column formula
    std::optional<std::string> unique_name;
    std::optional<XmlColumnPr> xml;

    bool operator==(const TableColumn&) const = default;
};

struct Table {
    std::uint32_t id = 0;
    std::string name;
    orlith_core::addr::RangeRef range;  // header and totals rows included
    bool header_row = false;
    bool totals_row = false;
    std::vector<TableColumn> columns;
    std::string style;
    bool banded_rows = false;
    bool banded_cols = false;
    bool first_col = false;
    bool last_col = false;
    bool filter_button = false;  // shows only with header_row
    ColumnCriteria filter;
    std::optional<std::string> table_type;  // only "xml" is kept
    std::optional<std::uint32_t> connection_id;

    // The first column whose name equals `name` with A-Z taken as a-z; every
    // other byte, non-ASCII letters included, must match exactly.
    std::optional<std::size_t> column_index(std::string_view name) const noexcept;

    bool operator==(const Table&) const = default;
};

}  // namespace orlith_model::features
