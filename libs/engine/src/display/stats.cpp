#include "orlith_engine/stats.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace orlith_engine::display {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;

namespace {

std::optional<RangeRef> overlap(const RangeRef& a, const RangeRef& b) {
    const RangeRef cut{{std::max(a.start.row, b.start.row), std::max(a.start.col, b.start.col)},
                       {std::min(a.end.row, b.end.row), std::min(a.end.col, b.end.col)}};
    if (cut.start.row > cut.end.row || cut.start.col > cut.end.col) return std::nullopt;
    return cut;
}

struct Tally {
    const orlith_model::sheet::Sheet& sheet;
    std::unordered_set<CellRef> seen;
    Stats stats;
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void add(CellRef at, const Value& value) {
        if (!seen.insert(at).second || sheet.is_row_hidden(at.row) || value.is_empty()) return;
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
    out["average"] = average ? nlohmann::json(*average) : nlohmann::json();
    out["count"] = count;
    out["max"] = max;
    out["min"] = min;
    out["numeric"] = numeric;
    out["sum"] = sum;
    return out;
}

Stats stats(const orlith_model::sheet::Sheet& sheet, std::span<const RangeRef> ranges) {
    Tally tally{sheet, {}, {}};
    const std::optional<RangeRef> used = sheet.used_range();
    for (const RangeRef& range : ranges) {
        const std::optional<RangeRef> cut = used ? overlap(range, *used) : std::nullopt;
        if (!cut) continue;
        for (const auto& entry : sheet.cells.iter_range(*cut)) tally.add(entry.pos, entry.cell.value);
        for (const auto& [anchor, spill_range] : *sheet.spill_ranges) {
            const std::optional<RangeRef> inside = overlap(spill_range, *cut);
            if (!inside) continue;
            for (const CellRef at : inside->iter()) {
                if (const Value* value = sheet.spill_ranges->value_at(at.row, at.col)) tally.add(at, *value);
            }
        }
    }
    Stats out = tally.stats;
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
