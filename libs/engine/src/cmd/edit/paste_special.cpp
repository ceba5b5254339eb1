/*
 * Pastes the session's clipboard block as a copy, a move or a set of links, optionally transposed
 * or repeated to fill the selection. The parameters are read, the block is laid out and a paste
 * that cannot land is refused before the transaction opens. Inside it, a move first lifts its
 * cells out of the source; CellTransfer then fills the target one position at a time, and merged
 * areas and the formulas pointing at moved cells follow. The order matters, as the formula rewrite
 * has to find the moved cells in their new place. A move that succeeds empties the clipboard.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/edit/rewrite.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

#include "cmd/edit/covers.h"
#include "cmd/edit/paste_cell.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;

constexpr std::string_view COMMAND = "edit.pasteSpecial";
// A selection tiles only up to this many cells.
constexpr std::uint64_t TILING_LIMIT = 4'000'000;
// Positions the cell loop may visit, as for the fill commands.
constexpr std::uint64_t POSITION_LIMIT = 5'000'000;

// How the block lands: where, transposed or not, and how often it repeats.
struct PasteLayout {
    CellRef anchor;
    std::uint32_t height = 1;  // the block as copied
    std::uint32_t width = 1;
    bool transpose = false;
    std::uint32_t tiles_down = 1;
    std::uint32_t tiles_across = 1;

    // The size as it lands: a block of 2 rows and 3 columns lands transposed as 3 rows and 2
    // columns.
    std::uint32_t rows() const { return transpose ? width : height; }
    std::uint32_t cols() const { return transpose ? height : width; }
    // Widened before the first multiplication, so a huge block cannot wrap around in 32 bits and
    // slip under POSITION_LIMIT.
    std::uint64_t positions() const { return std::uint64_t{height} * width * tiles_down * tiles_across; }
    // The area written when no row is hidden, cut off at the sheet's edge. A block 3 rows high,
    // repeated twice from row 4, ends at row 4 + 3 * 2 - 1 = 9.
    RangeRef pasted() const {
        const std::uint64_t last_row = anchor.row + std::uint64_t{rows()} * tiles_down - 1;
        const std::uint64_t last_col = anchor.col + std::uint64_t{cols()} * tiles_across - 1;
        return {anchor, {static_cast<std::uint32_t>(std::min<std::uint64_t>(last_row, MAX_ROW)),
                         static_cast<std::uint32_t>(std::min<std::uint64_t>(last_col, MAX_COL))}};
    }
    // Looks at one tile only, since repeats are laid out just to fill the selection exactly.
    bool fits() const {
        return anchor.row + std::uint64_t{rows()} - 1 <= MAX_ROW && anchor.col + std::uint64_t{cols()} - 1 <= MAX_COL;
    }
};

// `block` is ordered and lies on the sheet, so neither side is 0.
PasteLayout lay_out(const RangeRef& block, bool transpose, const RangeRef& selected, std::optional<CellRef> at) {
    PasteLayout layout{at.value_or(selected.start), block.end.row - block.start.row + 1,
                  block.end.col - block.start.col + 1, transpose};
    const std::uint64_t sel_rows = std::uint64_t{selected.end.row} - selected.start.row + 1;
    const std::uint64_t sel_cols = std::uint64_t{selected.end.col} - selected.start.col + 1;
    const bool whole_cols = selected.start.row == 0 && selected.end.row == MAX_ROW;
    const bool whole_rows = selected.start.col == 0 && selected.end.col == MAX_COL;
    // The selection must be a whole multiple of the block both ways. A block of 2 rows by 1 column
    // in a selection of 6 by 3 repeats 3 times down and 3 across; in 5 by 3 it lands once. An
    // explicit `at` or a selection of whole rows or columns also gives a single copy.
    const bool tiles = sel_rows % layout.rows() == 0 && sel_cols % layout.cols() == 0 && sel_rows * sel_cols > 1 &&
                       !at && !whole_cols && !whole_rows && sel_rows * sel_cols <= TILING_LIMIT;
    if (tiles) {
        layout.tiles_down = static_cast<std::uint32_t>(sel_rows / layout.rows());
        layout.tiles_across = static_cast<std::uint32_t>(sel_cols / layout.cols());
    }
    return layout;
}

RangeRef ordered(const RangeRef& r) {
    return {{std::min(r.start.row, r.end.row), std::min(r.start.col, r.end.col)},
            {std::max(r.start.row, r.end.row), std::max(r.start.col, r.end.col)}};
}

// With several ranges selected, the last one decides; with none, the active cell stands for a
// range of one cell.
RangeRef selection_range(const selection::Selection& sel) {
    return sel.ranges.empty() ? RangeRef{sel.active, sel.active} : ordered(sel.ranges.back());
}

// The merged areas wholly inside the block, moved to the anchor; they
// replace whatever merged areas they overlap.
void paste_merges(const orlith_model::sheet::Sheet& source, const RangeRef& block, CellRef anchor,
                  orlith_model::sheet::Sheet& target) {
    // The distance may be negative when pasting upwards, so it is kept signed. With block B2:D4
    // and anchor F10 it is 8 rows and 4 columns, and a merge on B2:C2 lands on F10:G10.
    const std::int64_t dr = std::int64_t{anchor.row} - block.start.row;
    const std::int64_t dc = std::int64_t{anchor.col} - block.start.col;
    for (const RangeRef& merge : source.merges) {
        if (!covers(block, merge.start) || !covers(block, merge.end)) continue;
        const std::int64_t r0 = merge.start.row + dr, r1 = merge.end.row + dr;
        const std::int64_t c0 = merge.start.col + dc, c1 = merge.end.col + dc;
        // Only the far edges need a test: the merge lies inside the block, so its offset from the
        // block's start is not negative and neither are r0 and c0.
        if (std::max(r0, r1) > MAX_ROW || std::max(c0, c1) > MAX_COL) continue;
        const RangeRef moved{{static_cast<std::uint32_t>(r0), static_cast<std::uint32_t>(c0)},
                             {static_cast<std::uint32_t>(r1), static_cast<std::uint32_t>(c1)}};
        // Two areas overlap when, on both axes, the later start is not past the earlier end. B2:C3
        // and C3:D4 share C3, so the old one would go.
        std::erase_if(target.merges, [&](const RangeRef& m) {
            return std::max(m.start.row, moved.start.row) <= std::min(m.end.row, moved.end.row) &&
                   std::max(m.start.col, moved.start.col) <= std::min(m.end.col, moved.end.col);
        });
        target.merges.push_back(moved);
    }
}

// The sheet rows the block's rows land on, from the anchor down: the rows a filter
// hides are passed over, so nothing out of sight is written. None past the sheet.
std::vector<std::uint32_t> landing_rows(const orlith_model::sheet::Sheet& sheet, std::uint32_t anchor,
                                        std::uint64_t count) {
    std::vector<std::uint32_t> rows;
    rows.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, POSITION_LIMIT)));
    // The result may be shorter than `count` at the bottom of the sheet, or empty. From row 4 with
    // count 3 and row 5 filtered out, it holds 4, 6 and 7.
    for (std::uint64_t row = anchor; rows.size() < count && row <= MAX_ROW; ++row)
        if (!sheet.is_row_filtered(static_cast<std::uint32_t>(row))) rows.push_back(static_cast<std::uint32_t>(row));
    return rows;
}

}  // namespace

orlith_core::Result<json, EngineError> paste_special(Session& session, const json& params) {
    if (!session.clipboard) return EngineError(EngineError::Message{"Nothing to paste."});
    PasteOptions options;
    if (const auto word = str_param(params, "what")) {
        const auto what = paste_what(*word);
        if (!what) return bad(COMMAND, "unknown `what`: " + std::string(*word));
        options.what = *what;
    }
    options.operation = std::string(str_param(params, "operation").value_or("none"));
    options.skip_blanks = bool_param(params, "skipBlanks").value_or(false);
    options.link = bool_param(params, "link").value_or(false);
    const bool transpose = bool_param(params, "transpose").value_or(false);
    const Clipboard& clip = *session.clipboard;
    if (options.link && !clip.areas.empty())
        return EngineError(EngineError::Message{"This action won't work on multiple selections."});
    const auto target_index = target_sheet(session, params);
    if (!target_index) return target_index.error();
    const DocState* doc = session.active_doc();
    if (doc == nullptr) return EngineError(EngineError::NoWorkbook{});
    const RangeRef selected = selection_range(doc->sel);
    const auto at = cell_param_on(session, params, "at", *target_index);
    if (!at) return at.error();

    const RangeRef block = ordered(clip.range);
    const PasteLayout layout = lay_out(block, transpose, selected, *at);
    if (layout.positions() > POSITION_LIMIT) return bad(COMMAND, "range too large");
    const auto found = session.doc_mut();
    if (!found) return found.error();
    // Cut cells move only within their own document and when everything is pasted. Otherwise the
    // paste is a copy: the source cells stay and so does the clipboard.
    const bool move = clip.cut && (*found)->uid == clip.uid && options.what == PasteWhat::All;
    // Cells moved past the sheet's edge would be lost.
    if (move && !layout.fits()) return EngineError(EngineError::Message{"The paste area doesn't fit on the sheet."});
    // This handle keeps the copied workbook at hand for the whole paste, as `copied` and the
    // PasteSource below refer into it.
    const WorkbookHandle snapshot = clip.wb;
    const orlith_model::sheet::Sheet* copied = snapshot->sheet(clip.sheet);
    if (copied == nullptr) return EngineError(EngineError::Message{"The copied sheet no longer exists."});
    const std::size_t source_index = clip.sheet;
    const orlith_model::sheet::Sheet* landing = (*found)->wb->sheet(*target_index);
    if (landing == nullptr) return EngineError(EngineError::NoWorkbook{});
    const std::vector<std::uint32_t> rows =
        landing_rows(*landing, layout.anchor.row, std::uint64_t{layout.rows()} * layout.tiles_down);
    // Without gaps the distance from the anchor to the last landing row matches the count. Rows 4,
    // 6 and 7 from anchor 4 span 4 but count 3, so a row was passed over; a hidden anchor row
    // shows up the same way.
    const bool skips_rows = !rows.empty() && rows.back() - layout.anchor.row + 1 != rows.size();
    // Moved cells keep their shape, which the hidden rows would break.
    if (move && skips_rows) return EngineError(EngineError::Message{"This action won't work on multiple selections."});

    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        PasteSource source{*snapshot, *copied, source_index, move, (*found)->uid == clip.uid, {}, {}};
        if (move) {
            auto taken_from = ctx.sheet_mut(source_index);
            if (!taken_from) return taken_from.error();
            orlith_model::sheet::Sheet& from = **taken_from;
            for (const auto& [pos, picture] : *from.cell_pictures)
                if (covers(block, pos)) source.taken_pictures.emplace(pos, picture);
            // The whole block is lifted before the first cell is written, so a move onto an area
            // overlapping its own source, such as A1:A3 to A2, does not read cells it has just
            // overwritten.
            source.taken = from.take_cells(block);
            // The emptied positions count as changed too, beside the ones transfer records.
            for (const auto& entry : source.taken) ctx.changed.emplace_back(source_index, entry.first);
        }
        auto target = ctx.sheet_mut(*target_index);
        if (!target) return target.error();
        CellTransfer transfer(options, source, ctx, *target_index, **target);
        for (std::uint32_t ti = 0; ti < layout.tiles_down; ++ti)
            for (std::uint32_t tj = 0; tj < layout.tiles_across; ++tj)
                for (std::uint32_t dr = 0; dr < layout.height; ++dr)
                    for (std::uint32_t dc = 0; dc < layout.width; ++dc) {
                        // Transposing swaps the offsets: the cell in the block's first row and
                        // third column lands two rows below the anchor, in its column.
                        const std::uint32_t a = transpose ? dc : dr;
                        const std::uint32_t b = transpose ? dr : dc;
                        // An index into `rows` and not a sheet row, so repeats also pass over
                        // filtered rows. With 2 rows per tile, the second row of the second tile
                        // is 2 * 1 + 1 = 3, the fourth landing row.
                        const std::uint64_t down = std::uint64_t{layout.rows()} * ti + a;
                        const std::uint64_t col = layout.anchor.col + std::uint64_t{layout.cols()} * tj + b;
                        // A copy running past the bottom or right edge loses the cells that fall
                        // outside; a move was already refused for that.
                        if (down >= rows.size() || col > MAX_COL) continue;
                        const std::uint32_t row = rows[static_cast<std::size_t>(down)];
                        transfer.transfer({block.start.row + dr, block.start.col + dc},
                                          {row, static_cast<std::uint32_t>(col)});
                    }
        transfer.finish();
        // Merged areas go along with formats, but a transposed paste leaves them out because their
        // shape would no longer match.
        if ((options.what == PasteWhat::All || options.what == PasteWhat::Formats) && !transpose)
            paste_merges(*copied, block, layout.anchor, **target);
        // Turns references to the block towards its new place. The transfers left the references
        // inside moved formulas on their old cells for this step, so it must not run before them
        // or be left out.
        if (move) {
            const std::string source_name = ctx.wb.sheet(source_index)->name;
            if (*target_index == source_index)
                rewrite_all_formulas(ctx.wb, source_name, orlith_formula::adjust::Edit::Move{block, layout.anchor});
            else
                rewrite_all_formulas(ctx.wb, source_name,
                                     orlith_formula::adjust::Edit::MoveToSheet{
                                         orlith_core::SharedStr(ctx.wb.sheet(*target_index)->name), block,
                                         layout.anchor});
            // The rewrite can reach formulas in cells that ctx.changed does not list.
            ctx.recalc_all = true;
        }
        RangeRef pasted = layout.pasted();
        // Passed-over rows push the end further down than the layout reckons: for landing rows 4,
        // 6 and 7 the layout says 6 and the selection must reach 7.
        if (!rows.empty()) pasted.end.row = rows.back();
        ctx.sel = selection::Selection{layout.anchor, layout.anchor, {pasted}};
        return {};
    });
    if (!done) return done.error();
    // Done only after success, so a failed move can be tried again. `clip` refers into the
    // clipboard and must not be used from here on.
    if (move) session.clipboard.reset();
    return json{{"pasted", session.active_doc()->sel.a1()}};
}

}  // namespace orlith_engine::cmd::edit
