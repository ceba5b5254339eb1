// SUBTOTAL and AGGREGATE: the values of their data arguments, gathered without
// hidden rows, nested subtotals or errors as the call asks, then reduced by
// function number.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "../recalc/range_overlap.h"
#include "orlith_calc/eval/evaluator.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_functions/stat/aggregate.h"

namespace orlith_calc::eval {

namespace {

using orlith_model::sheet::Sheet;

enum class Hidden : std::uint8_t { None, Filtered, Every };

struct Switches {
    Hidden hidden = Hidden::None;
    bool skip_nested = true;
    bool skip_errors = false;
};

// Options 0 to 7: bit 0 skips hidden rows, bit 1 errors, bit 2 keeps nested
// subtotals; any other option skips nothing.
Switches aggregate_switches(std::uint32_t option) noexcept {
    if (option > 7) return {Hidden::None, false, false};
    return {(option & 1) != 0 ? Hidden::Every : Hidden::None, (option & 4) == 0, (option & 2) != 0};
}

bool contains_upper(std::string_view text, std::string_view upper) noexcept {
    const auto same = [](char a, char b) { return orlith_core::utf8::ascii_upper(a) == b; };
    return std::search(text.begin(), text.end(), upper.begin(), upper.end(), same) != text.end();
}

bool is_nested(const orlith_model::cell::Cell& cell) noexcept {
    if (!cell.formula) return false;
    // Functions are what is looked for, so a group's text serves its members.
    const std::string_view text = cell.formula.stored_text();
    return contains_upper(text, "SUBTOTAL(") || contains_upper(text, "AGGREGATE(");
}

// The rows between first and last that the mode skips, ascending; looked up
// once per area so that a cell's test is a step along this list.
std::vector<std::uint32_t> skipped_rows(const Sheet& sheet, Hidden mode, std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> out;
    if (mode == Hidden::None) return out;
    for (auto it = sheet.rows->lower_bound(first); it != sheet.rows->end() && it->first <= last; ++it)
        if (it->second.hidden && (mode == Hidden::Every || sheet.is_row_filtered(it->first)))
            out.push_back(it->first);
    return out;
}

// Answers for rows asked in ascending order.
class RowSkip {
public:
    explicit RowSkip(const std::vector<std::uint32_t>& rows) noexcept : rows_(rows) {}
    bool operator()(std::uint32_t row) noexcept {
        while (at_ < rows_.size() && rows_[at_] < row) ++at_;
        return at_ < rows_.size() && rows_[at_] == row;
    }

private:
    const std::vector<std::uint32_t>& rows_;
    std::size_t at_ = 0;
};

class Gather {
public:
    Gather(Host& host, Switches switches) noexcept : host_(host), switches_(switches) {}

    std::vector<Value> values;

    void keep(const Value& v) {
        // Every aggregation passes over empty values.
        if (v.is_empty() || (switches_.skip_errors && v.is_error())) return;
        values.push_back(v);
    }

    void array(const Value& v) {
        if (!switches_.skip_errors) {
            values.push_back(v);
            return;
        }
        for (const Value& e : v.as_array().data) keep(e);
    }

    // Only positions that can hold a value are visited, row by row: stored cells
    // and cells under a spill. Any other position reads as empty.
    void area(const Area& area) {
        const Sheet* sheet = host_.workbook().sheet(area.sheet);
        if (!sheet) return;
        const RangeRef& range = area.range;
        const std::vector<std::uint32_t> hidden =
            skipped_rows(*sheet, switches_.hidden, range.start.row, range.end.row);
        const auto skipped = [&](RowSkip& skip, CellRef pos, const orlith_model::cell::Cell* cell) {
            return skip(pos.row) || (switches_.skip_nested && cell && is_nested(*cell));
        };

        // The stored cells, formulas computed as they come; this also lays out
        // the spills those formulas make.
        const std::size_t mark = values.size();
        // Room for every stored cell the area may hold, growing geometrically
        // so that many small areas do not copy the values each time.
        const std::size_t room = mark + static_cast<std::size_t>(std::min(area.cells(), sheet->cells.len()));
        if (room > values.capacity()) values.reserve(std::max(room, 2 * values.capacity()));
        RowSkip skip(hidden);
        for (const auto entry : sheet->cells.iter_range(range)) {
            if (!entry.cell.formula) {
                if (hidden.empty() || !skip(entry.pos.row)) keep(entry.cell.value);
            } else if (!skipped(skip, entry.pos, &entry.cell)) {
                keep(host_.cell_value(area.sheet, entry.pos.row, entry.pos.col));
            }
        }
        std::vector<RangeRef> spilled;
        host_.for_each_spill(area.sheet, [&](const RangeRef& r) {
            if (const auto both = recalc::intersection(r, range)) spilled.push_back(*both);
        });
        if (spilled.empty()) return;

        // Spilled values join the stored cells in row order; formula cells were
        // computed above, so reading them again costs a look-up.
        values.resize(mark);
        std::vector<CellRef> positions;
        for (const auto entry : sheet->cells.iter_range(range)) positions.push_back(entry.pos);
        for (const RangeRef& r : spilled)
            for (std::uint32_t row = r.start.row; row <= r.end.row; ++row)
                for (std::uint32_t col = r.start.col; col <= r.end.col; ++col) positions.push_back({row, col});
        std::sort(positions.begin(), positions.end(), [](CellRef a, CellRef b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        });
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        RowSkip again(hidden);
        for (const CellRef pos : positions) {
            if (skipped(again, pos, sheet->cells.get(pos.row, pos.col))) continue;
            keep(host_.cell_value(area.sheet, pos.row, pos.col));
        }
    }

private:
    Host& host_;
    Switches switches_;
};

std::uint32_t clamped(const Value& number) noexcept {
    return orlith_core::num::saturating_cast<std::uint32_t>(number.as_number());
}

}  // namespace

Ev Evaluator::subtotal(std::span<const Expr> args, bool with_options) {
    if (args.size() < (with_options ? 3u : 2u)) return CellError::Value;
    const Value number = arg_num(args, 0, 0);
    if (number.is_error()) return number;
    std::uint32_t function = clamped(number);
    Switches switches;
    std::size_t first = 1;
    if (with_options) {
        if (function < 1 || function > 19) return CellError::Value;
        const Value option = arg_num(args, 1, 0);
        if (option.is_error()) return option;
        switches = aggregate_switches(clamped(option));
        first = 2;
    } else {
        switches.hidden = Hidden::Filtered;
        if (function >= 101) {
            function -= 100;
            switches.hidden = Hidden::Every;
        }
        if (function < 1 || function > 11) return CellError::Value;
    }

    // Functions 14 to 19 aggregate one argument; the next is k.
    const bool takes_k = with_options && function >= 14;
    const std::size_t end = takes_k ? std::min(args.size(), first + 1) : args.size();
    Gather gather(host, switches);
    for (std::size_t i = first; i < end; ++i) {
        const Ev e = eval(args[i]);
        if (e.is_lambda()) return CellError::Value;
        if (e.is_ref()) {
            const Areas& areas = e.as_areas();
            for (std::size_t a = 0; a < areas.size(); ++a) gather.area(clip_to_used(areas[a]));
        } else if (e.as_value().is_array()) {
            gather.array(e.as_value());
        } else {
            gather.values.push_back(e.as_value());
        }
    }
    if (takes_k && args.size() > end)
        return orlith_functions::stat::aggregate_values_k(function, gather.values, value(args[end]));
    return orlith_functions::stat::aggregate_values(function, gather.values);
}

}  // namespace orlith_calc::eval
