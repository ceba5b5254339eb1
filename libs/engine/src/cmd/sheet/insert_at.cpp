/*
 * Adds sheets to a workbook and matching entries to the document's list of selections, moving the
 * indexes that point at later sheets.
 */
#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/doc_state.h"

namespace orlith_engine::cmd::sheet {

void insert_sheet_at(orlith_model::workbook::Workbook& wb, std::size_t at, orlith_model::sheet::Sheet sheet) {
    at = std::min(at, wb.sheets.size());
    wb.sheets.emplace(wb.sheets.begin() + static_cast<std::ptrdiff_t>(at), std::move(sheet));
    // A name scoped to sheet 2 must read 3 after an insertion at 1, or it would belong to its
    // neighbour.
    for (auto& name : wb.names)
        if (name.scope && *name.scope >= at) ++*name.scope;
    if (wb.active_sheet >= at) ++wb.active_sheet;
}

void insert_sheet_selections(DocState& doc, std::span<const std::size_t> positions) {
    // Each position is applied to the list as the earlier insertions left it.
    for (const std::size_t at : positions) {
        const std::size_t place = std::min(at, doc.sels.size());
        doc.sels.insert(doc.sels.begin() + static_cast<std::ptrdiff_t>(place), selection::Selection{});
    }
}

void keep_selection(DocState& doc, std::size_t index, selection::Selection sel) {
    // Growing the list fills skipped indexes with default selections.
    if (doc.sels.size() <= index) doc.sels.resize(index + 1);
    doc.sels[index] = std::move(sel);
}

}  // namespace orlith_engine::cmd::sheet
