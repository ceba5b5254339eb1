/*
 * Builds the drop-down list of one filter column: the distinct entries below the filter's first
 * row, sorted, each with a tick. filter_values makes one entry a row, with a Key from key_of,
 * sorts positions by key and merges neighbours whose keys are equal. Ticks follow the column's
 * value list; without a criterion, or with one of another kind, everything is ticked. The list is
 * empty when the sheet or its filter is missing.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cmd/data/criteria.h"
#include "orlith_core/case_map.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/display.h"

namespace orlith_engine::cmd::data {
namespace {

using orlith_core::value::Value;
using orlith_model::features::FilterCriterion;

// A longer filter lists entries from its first 1,000,000 rows below the header only.
constexpr std::uint32_t MAX_SCANNED_ROWS = 1'000'000;
constexpr std::string_view BLANKS = "(Blanks)";

// Numbers first in numeric order, then texts, booleans, errors and arrays, blanks last.
struct Key {
    int kind = 0;
    std::int64_t number = 0;  // millionths, truncated
    std::string text;
    std::string item;  // what the list shows

    // The shown item takes part, so one number shown as 0.5 in one row and as 50% in another makes
    // two entries.
    bool operator==(const Key&) const = default;
    bool operator<(const Key& other) const {
        return std::tie(kind, number, text, item) < std::tie(other.kind, other.number, other.text, other.item);
    }
};

struct Entry {
    Key key;
    bool checked = false;
};

Key key_of(const Value& value, std::string item) {
    switch (value.kind()) {
        case Value::Kind::Number:
            // 1.2345671 and 1.2345678 both become 1234567 and merge if they are also shown alike.
            // Beyond about 9.2e12 the cast saturates, so such numbers tie here and are ordered by
            // their shown text.
            return {0, orlith_core::num::saturating_cast<std::int64_t>(std::trunc(value.as_number() * 1e6)), {},
                    std::move(item)};
        case Value::Kind::Text:
            // Lower-cased for sorting only: Apple and apple land next to each other but stay two
            // entries, because item keeps the case.
            return {1, 0, orlith_core::case_map::lower(value.as_text().view()), std::move(item)};
        case Value::Kind::Bool:
            return {2, value.as_bool() ? 1 : 0, {}, std::move(item)};
        case Value::Kind::Error:
            return {3, 0, std::string(value.as_error().literal()), std::move(item)};
        case Value::Kind::Array: {
            auto text = value.to_text();
            return {3, 0, text ? std::move(text).value() : std::string(), std::move(item)};
        }
        case Value::Kind::Empty:
            break;
    }
    return {9, 0, {}, std::move(item)};
}

}  // namespace

std::vector<std::pair<std::string, bool>> filter_values(const orlith_model::workbook::Workbook& wb,
                                                        std::size_t sheet_index, std::uint32_t col) {
    const auto* sheet = wb.sheet(sheet_index);
    if (sheet == nullptr || !sheet->autofilter || col > orlith_core::addr::MAX_COL) return {};
    const auto& filter = *sheet->autofilter;
    const FilterCriterion::Values* values = nullptr;
    for (const auto& [offset, criterion] : filter.criteria) {
        // An offset past the sheet's last column gives none, which never equals col, so that
        // criterion is passed over.
        if (criterion_col(filter.range, offset) != col) continue;
        values = std::get_if<FilterCriterion::Values>(&criterion);
        break;
    }
    const std::uint32_t first = filter.range.start.row;
    // Taken in 64 bits so that adding the scan limit to the first row cannot wrap.
    const std::uint32_t last =
        static_cast<std::uint32_t>(std::min<std::uint64_t>({filter.range.end.row, orlith_core::addr::MAX_ROW, std::uint64_t{first} + MAX_SCANNED_ROWS}));

    const std::vector<std::uint32_t> totals = totals_rows(*sheet, filter.range);

    // One entry a row.
    std::vector<Entry> entries;
    entries.reserve(last - first);
    for (std::uint64_t row = std::uint64_t{first} + 1; row <= last; ++row) {
        const auto r = static_cast<std::uint32_t>(row);
        if (is_among(totals, r)) continue;
        const Value value = sheet->value(r, col);
        if (value.is_empty()) {
            entries.push_back({key_of(value, std::string(BLANKS)), values == nullptr || values->blanks});
            continue;
        }
        std::string shown = display::cell_text(wb, *sheet, r, col);
        // The criterion holds texts, not values, so the tick depends on how the cell is displayed.
        const bool checked = values == nullptr || listed(*values, shown);
        entries.push_back({key_of(value, std::move(shown)), checked});
    }
    // Sorting positions, not entries: equal keys stay in row order, so the first row's tick wins.
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return entries[a].key < entries[b].key; });
    std::vector<std::pair<std::string, bool>> out;
    for (std::size_t i = 0; i < order.size(); ++i) {
        Entry& entry = entries[order[i]];
        // Equal keys are adjacent after the sort, so looking one position back finds every repeat,
        // even when that position was itself skipped.
        if (i > 0 && entries[order[i - 1]].key == entry.key) continue;
        // The item is copied, not moved, because the next round still compares against this key.
        out.emplace_back(entry.key.item, entry.checked);
    }
    return out;
}

}  // namespace orlith_engine::cmd::data
