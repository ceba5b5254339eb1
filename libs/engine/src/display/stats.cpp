/*
 * Computes count, sum, minimum, maximum and average over a selection of ranges that may overlap.
 * The ranges are first cut to the sheet's used range, then the stored cells of each cut are fed to
 * a Tally, followed by spilled values that have no stored cell. The Tally drops repeats, hidden
 * rows and empty values, and its totals become the result.
 */
#include "orlith_engine/stats.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace orlith_engine::display {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;

namespace {

// The later start and the earlier end on each axis: A1:B3 and B2:C5 give B2:B3. Ranges that only
// touch, such as A1:A2 and A3:A4, end up with start after end and give nothing.
std::optional<RangeRef> overlap(const RangeRef& a, const RangeRef& b) {
    const RangeRef cut{{std::max(a.start.row, b.start.row), std::max(a.start.col, b.start.col)},
                       {std::min(a.end.row, b.end.row), std::min(a.end.col, b.end.col)}};
    if (cut.start.row > cut.end.row || cut.start.col > cut.end.col) return std::nullopt;
    return cut;
}

bool holds(const RangeRef& range, CellRef at) {
    return at.row >= range.start.row && at.row <= range.end.row && at.col >= range.start.col &&
           at.col <= range.end.col;
}

struct Tally {
    const orlith_model::sheet::Sheet& sheet;
    // The selected ranges cut to the used range; only a cell that two of them
    // share can come round again, so only such cells go into `seen`.
    std::vector<RangeRef> cuts;
    std::unordered_set<CellRef> seen;
    Stats stats;
    // Starting from the infinities lets the first number replace both bounds without a special
    // case.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    // With cuts A1:B2 and B2:C3, B2 enters the set on its first visit and is refused on its
    // second. All cuts must be in place before the first call, or that first visit would go
    // unrecorded and B2 would count twice.
    bool first_visit(std::size_t cut, CellRef at) {
        for (std::size_t other = 0; other < cuts.size(); ++other) {
            if (other != cut && holds(cuts[other], at)) return seen.insert(at).second;
        }
        return true;
    }

    // A value that is not a number raises count alone; a number also raises numeric and feeds the
    // sum and bounds.
    void add(std::size_t cut, CellRef at, const Value& value) {
        if (!first_visit(cut, at) || sheet.is_row_hidden(at.row) || value.is_empty()) return;
        ++stats.count;
        if (!value.is_number()) return;
        const double x = value.as_number();
        ++stats.numeric;
        stats.sum += x;
        low = std::min(low, x);
        high = std::max(high, x);
    }
};

}  // namespace

nlohmann::json Stats::serialize() const {
    nlohmann::json out = nlohmann::json::object();
    // Without an average the key is still written, as null.
    out["average"] = average ? nlohmann::json(*average) : nlohmann::json();
    out["count"] = count;
    out["max"] = max;
    out["min"] = min;
    out["numeric"] = numeric;
    out["sum"] = sum;
    return out;
}

Stats stats(const orlith_model::sheet::Sheet& sheet, std::span<const RangeRef> ranges) {
    Tally tally{sheet, {}, {}, {}};
    // Cutting first keeps a selection of whole columns down to the cells in use. A sheet with no
    // used range leaves no cuts, so nothing is tallied.
    if (const std::optional<RangeRef> used = sheet.used_range()) {
        for (const RangeRef& range : ranges) {
            if (const auto cut = overlap(range, *used)) tally.cuts.push_back(*cut);
        }
    }
    for (std::size_t i = 0; i < tally.cuts.size(); ++i) {
        const RangeRef& cut = tally.cuts[i];
        for (const auto& entry : sheet.cells.iter_range(cut)) tally.add(i, entry.pos, entry.cell.value);
        // iter_range gives stored cells only, so spilled values are looked up through the spill
        // ranges that reach into this cut.
        for (const auto& [anchor, spill_range] : *sheet.spill_ranges) {
            const std::optional<RangeRef> inside = overlap(spill_range, cut);
            if (!inside) continue;
            for (const CellRef at : inside->iter()) {
                // A stored cell here was visited just now, as a cell of this range.
                if (sheet.cells.get(at.row, at.col)) continue;
                if (const Value* value = sheet.spill_ranges->value_at(at.row, at.col)) tally.add(i, at, *value);
            }
        }
    }
    Stats out = tally.stats;
    // With no numbers the bounds are still infinite and the division would be by zero, so neither
    // is carried out.
    if (out.numeric > 0) {
        out.min = tally.low;
        out.max = tally.high;
        out.average = out.sum / static_cast<double>(out.numeric);
    } else {
        out.sum = 0;
    }
    return out;
}

}  // namespace orlith_engine::display
