#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_chart/data.h"
#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_chart::resolve {

using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;

// Every evaluated list keeps at most this many values.
inline constexpr std::size_t MAX_VALUES = 100'000;

// The chart's series, names, categories and colours read against the workbook;
// `sheet` holds the chart, and unqualified references are read on it.
ChartData resolve(const Workbook& workbook, std::size_t sheet, const orlith_model::features::Chart& chart);

// A plain reference, "Sheet1!$B$2:$B$9" or "'My ''x'''!A1" or "B2", as a sheet index
// and range; none when the sheet is unknown or the text is not a reference.
std::optional<std::pair<std::size_t, RangeRef>> parse_ref(std::string_view text, std::span<const SheetHandle> sheets,
                                                          std::size_t sheet);

// The values of a reference, a formula or a parenthesised list, at most MAX_VALUES;
// callers pass depth 0.
std::vector<Value> eval_list_in(const Workbook& workbook, std::size_t sheet, std::string_view text, int depth);

// eval_list_in's finite numbers; everything else is a gap.
std::vector<std::optional<double>> nums(const Workbook& workbook, std::size_t sheet, std::string_view text);

// The display text of a value without a number format.
std::string value_text(const Value& value);

// Where a categories list was read from, to format numbers as their cells do.
struct Source {
    const Workbook* workbook = nullptr;
    std::size_t sheet = 0;
    RangeRef range;
};

std::vector<std::string> category_texts(std::span<const Value> values, const std::optional<Source>& source);

}  // namespace orlith_chart::resolve
