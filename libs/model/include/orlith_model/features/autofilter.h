#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_model/style/color.h"

namespace orlith_model::features {

// The variants of a filter criterion; FilterCriterion names them as its members.
namespace filter_criterion {

// (operator, value): "=", "<>", "<", "<=", ">", ">=", "beginsWith", "endsWith",
// "contains" or "notContains", and the text the cell is compared with.
using Condition = std::pair<std::string, std::string>;

struct Values {
    std::vector<std::string> values;
    bool blanks = false;
    bool operator==(const Values&) const = default;
};
struct Custom {
    Condition a;
    std::optional<Condition> b;
    bool and_ = false;  // "and" in documents
    bool operator==(const Custom&) const = default;
};
struct Top10 {
    bool bottom = false;
    bool percent = false;
    std::uint32_t count = 0;
    bool operator==(const Top10&) const = default;
};
struct AboveAverage {
    bool above = false;  // false keeps the numbers below the average
    bool operator==(const AboveAverage&) const = default;
};
struct FillColor {
    style::Color color;
    bool operator==(const FillColor&) const = default;
};
struct FontColor {
    style::Color color;
    bool operator==(const FontColor&) const = default;
};
struct Icon {
    std::string set;
    std::optional<std::uint32_t> id;  // absent: no icon
    bool operator==(const Icon&) const = default;
};

}  // namespace filter_criterion

// One column's filter criterion, shared by autofilters, tables and slicers.
struct FilterCriterion : std::variant<filter_criterion::Values, filter_criterion::Custom, filter_criterion::Top10,
                                      filter_criterion::AboveAverage, filter_criterion::FillColor,
                                      filter_criterion::FontColor, filter_criterion::Icon> {
    using Condition = filter_criterion::Condition;
    using Values = filter_criterion::Values;
    using Custom = filter_criterion::Custom;
    using Top10 = filter_criterion::Top10;
    using AboveAverage = filter_criterion::AboveAverage;
    using FillColor = filter_criterion::FillColor;
    using FontColor = filter_criterion::FontColor;
    using Icon = filter_criterion::Icon;

    using variant::variant;

    bool operator==(const FilterCriterion&) const = default;
};

// Criteria keyed by column offset, counted from 0 at the range's first column.
// Kept in list order; nothing here checks offsets or repeats.
using ColumnCriteria = std::vector<std::pair<std::uint32_t, FilterCriterion>>;

// The sheet's autofilter: the range's first row shows the drop-down buttons.
struct AutoFilter {
    orlith_core::addr::RangeRef range;
    ColumnCriteria criteria;

    bool operator==(const AutoFilter&) const = default;
};

}  // namespace orlith_model::features
