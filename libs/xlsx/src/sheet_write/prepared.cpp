#include "prepared.h"

#include <algorithm>
#include <cstdint>

#include "orlith_xlsx/sheet_write/table_columns.h"

namespace orlith_xlsx::sheet_write {

namespace {

constexpr std::uint64_t MAX_SPILL_VISITS = 1'000'000;

bool one_cell(const orlith_core::addr::RangeRef& r) noexcept { return r.start == r.end; }

void take_spill(const orlith_model::sheet::Sheet& sheet, CellRef anchor, const orlith_model::sheet::Spill& spill,
                std::vector<SpilledValue>& out) {
    std::uint64_t visited = 0;
    for (const CellRef pos : spill.range.iter()) {
        if (++visited > MAX_SPILL_VISITS) break;
        if (pos == anchor) continue;
        const auto* value = spill.values->at(pos.row - spill.range.start.row, pos.col - spill.range.start.col);
        if (value == nullptr) continue;
        if (const auto* stored = sheet.cells.get(pos.row, pos.col); stored && stored->has_content()) continue;
        out.push_back({pos, value});
    }
}

}  // namespace

Prepared prepare(const orlith_model::sheet::Sheet& sheet) {
    Prepared p;
    for (const auto& table : sheet.tables) {
        if (table.range.start.row == table.range.end.row && table.totals_row) continue;
        p.tables.emplace_back(&table, table_columns(table));
    }
    for (const auto& [table, names] : p.tables) {
        if (!table->header_row) continue;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const CellRef pos{table->range.start.row, static_cast<std::uint32_t>(table->range.start.col + i)};
            p.header_names.insert_or_assign(pos, names[i]);
        }
    }
    const auto& spills = *sheet.spill_ranges;
    for (const auto& [anchor, range] : spills) {
        if (one_cell(range)) continue;
        if (const auto* spill = spills.find(anchor)) take_spill(sheet, anchor, *spill, p.spilled);
    }
    // Spills never overlap, so no position comes twice.
    std::sort(p.spilled.begin(), p.spilled.end(),
              [](const SpilledValue& a, const SpilledValue& b) { return a.pos < b.pos; });
    return p;
}

}  // namespace orlith_xlsx::sheet_write
