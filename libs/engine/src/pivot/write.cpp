#include "orlith_engine/pivot/write.h"

#include <string>
#include <utility>
#include <vector>

#include "orlith_engine/pivot/chart_link.h"
#include "placement.h"
#include "report_cells.h"

namespace orlith_engine::pivot {
namespace {

using orlith_core::fail;
using orlith_model::sheet::Sheet;

// Widths only grow; a hidden column stays hidden, with the width it shows again at.
void widen(Sheet& sheet, std::uint32_t left, const std::vector<float>& needs) {
    for (std::uint32_t c = 0; c < needs.size(); ++c) {
        if (needs[c] <= 0.0f) continue;
        const std::uint32_t col = left + c;
        const auto found = sheet.cols->find(col);
        const auto* info = found == sheet.cols->end() ? nullptr : &found->second;
        const float present = info && info->hidden ? 0.0f : info && info->size ? *info->size : sheet.default_col_width;
        if (needs[c] <= present) continue;
        auto& line = sheet.cols.make_mut()[col];
        line.size = needs[c];
        line.custom = true;
    }
}

}  // namespace

orlith_core::Result<RangeRef> refresh(orlith_model::workbook::Workbook& wb, std::size_t sheet, std::size_t pivot,
                                      bool replace) {
    const Sheet* held = wb.sheet(sheet);
    if (!held || pivot >= held->pivots.size()) return fail("There's no such PivotTable.");
    const auto def = held->pivots[pivot];
    auto output = compute(wb, def, sheet);
    if (!output) return fail(output.error());
    const auto target = target_range(def, *output);
    if (!target) return fail(target.error());
    if (auto placed = check_place(wb, sheet, pivot, *target, replace); !placed) return fail(placed.error());

    ReportCells report = report_cells(wb, *output, def.style, target->start);
    Sheet* s = wb.sheet_mut(sheet);
    if (!s) return fail("There's no such sheet.");
    if (const auto own = trusted_extent(def)) (void)s->take_cells(*own);
    (void)s->take_cells(*target);
    for (auto& [at, cell] : report.cells) s->set_cell(at.row, at.col, std::move(cell));
    widen(*s, target->start.col, report.needs);
    s->pivots[pivot].last_range = *target;
    const std::string sheet_name = s->name;
    rebind_charts(wb, sheet_name, def.name, target->start.row, target->start.col, *output);
    return *target;
}

void clear_output(orlith_model::workbook::Workbook& wb, std::size_t sheet, std::size_t pivot) {
    const Sheet* held = wb.sheet(sheet);
    if (!held || pivot >= held->pivots.size()) return;
    // An extent this engine cannot have written counts as none.
    const auto own = trusted_extent(held->pivots[pivot]);
    if (!own) return;
    Sheet* s = wb.sheet_mut(sheet);
    (void)s->take_cells(*own);
    s->pivots[pivot].last_range.reset();
}

}  // namespace orlith_engine::pivot
