#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/error.h"
#include "orlith_engine/selection.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd {

// What a command body edits: a working copy of the document's workbook and
// selection, and what the transaction must do after the body.
struct Ctx {
    // Shares every sheet with the document until the body asks for one.
    orlith_model::workbook::Workbook wb;
    // (sheet index, cell) of every cell whose value, formula or style changed, once each.
    std::vector<std::pair<std::size_t, orlith_core::addr::CellRef>> changed;
    // (sheet index, row) to refit even when none of its cells is in `changed`.
    std::vector<std::pair<std::size_t, std::uint32_t>> rows;
    selection::Selection sel;
    // Recalculate everything and skip the array check.
    bool recalc_all = false;
    // The body checked protection for its whole change itself.
    bool skip_protection = false;

    // The sheet for change, copied first while the document still shares it.
    orlith_core::Result<orlith_model::sheet::Sheet*, EngineError> sheet_mut(std::size_t index);
};

}  // namespace orlith_engine::cmd
