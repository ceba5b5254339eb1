/*
 * Inserts the clipboard's cells at a position: room is made first, the paste fills it, and cut
 * lines are then deleted from their old place. insert_copied_cells checks the request and saves
 * the document's state, and insert_copied_steps runs the nested commands through session.execute.
 * Afterwards the undo entries those commands pushed are taken off again, and on failure the saved
 * state and clipboard are put back.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"
#include "cmd/user_message.h"

namespace orlith_engine::cmd::sheet {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;

constexpr std::string_view ID = "home.insertCopiedCells";

bool whole_rows(const RangeRef& r) { return r.start.col == 0 && r.end.col == MAX_COL; }
bool whole_cols(const RangeRef& r) { return r.start.row == 0 && r.end.row == MAX_ROW; }

RangeRef rows_of(std::uint32_t first, std::uint32_t last) {
    return RangeRef{CellRef{first, 0}, CellRef{last, MAX_COL}};
}
RangeRef cols_of(std::uint32_t first, std::uint32_t last) {
    return RangeRef{CellRef{0, first}, CellRef{MAX_ROW, last}};
}

std::string rows_text(const RangeRef& r) {
    return std::to_string(r.start.row + 1) + ":" + std::to_string(r.end.row + 1);
}

std::string cell_text(CellRef at) { return orlith_core::addr::col_to_letters(at.col) + std::to_string(at.row + 1); }

// Documents may move in the session's list while nested steps run.
DocState* doc_with(Session& session, std::uint64_t uid) {
    for (DocState& doc : session.docs)
        if (doc.uid == uid) return &doc;
    return nullptr;
}

std::uint32_t down_by(std::uint32_t line, std::uint64_t by, std::uint32_t last) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{line} + by, last));
}

// The copied block pushed `by` lines further along rows or columns, held at the sheet's edge.
RangeRef pushed(RangeRef r, bool rows, std::uint64_t by) {
    if (rows) {
        r.start.row = down_by(r.start.row, by, MAX_ROW);
        r.end.row = down_by(r.end.row, by, MAX_ROW);
    } else {
        r.start.col = down_by(r.start.col, by, MAX_COL);
        r.end.col = down_by(r.end.col, by, MAX_COL);
    }
    return r;
}

}  // namespace

// Returns the inserted area, in its coordinates after any cut lines are gone, with the result of
// the paste. A failing step returns at once and leaves the earlier steps applied; the caller has
// to roll them back.
orlith_core::Result<std::pair<RangeRef, nlohmann::json>, EngineError> insert_copied_steps(
    Session& session, const Clipboard& clip, std::size_t sheet, CellRef at, std::string_view shift, bool move) {
    const RangeRef& s = clip.first;
    const RangeRef& r = clip.range;
    const bool rows = whole_rows(s);
    const bool lines_copied = rows || whole_cols(s);
    const nlohmann::json target = sheet;

    RangeRef area;
    CellRef paste_at;
    if (rows) {
        const std::uint32_t m = s.end.row - s.start.row + 1;
        area = rows_of(at.row, down_by(at.row, m - 1, MAX_ROW));
        // The end of this text is not clamped as `area` is, so a block too tall for the sheet is
        // not quietly shortened. Three rows at stored row 4 are written as "5:7".
        auto room = session.execute("home.insertRows", {{"rows", std::to_string(at.row + 1) + ":" +
                                                                     std::to_string(std::uint64_t{at.row} + m)},
                                                        {"sheet", target}});
        if (!room) return room.error();
        // clip.range may start below the first copied row, and the same offset is kept inside the
        // new rows: range row 4 with first row 2 pastes at at.row + 2. The min keeps the
        // subtraction from wrapping when the range starts higher.
        paste_at = CellRef{down_by(at.row, r.start.row - std::min(r.start.row, s.start.row), MAX_ROW), r.start.col};
    } else if (lines_copied) {
        area = cols_of(at.col, down_by(at.col, s.end.col - s.start.col, MAX_COL));
        auto room = session.execute("home.insertColumns", {{"cols", area.a1()}, {"sheet", target}});
        if (!room) return room.error();
        paste_at = CellRef{r.start.row, down_by(at.col, r.start.col - std::min(r.start.col, s.start.col), MAX_COL)};
    } else {
        const std::uint64_t last_row = std::uint64_t{at.row} + (r.end.row - r.start.row);
        const std::uint64_t last_col = std::uint64_t{at.col} + (r.end.col - r.start.col);
        // Tested before any command runs, so this refusal leaves nothing to roll back.
        if (last_row > MAX_ROW || last_col > MAX_COL) return user_message("The copied cells don't fit on the sheet at this position.");
        area = RangeRef{at, CellRef{static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}};
        auto room =
            session.execute("home.insertCells", {{"range", area.a1()}, {"shift", std::string(shift)}, {"sheet", target}});
        if (!room) return room.error();
        paste_at = at;
    }

    Clipboard ready = clip;
    // For a plain block this is merely a column count, and it goes unused: the caller sets `move`
    // for whole rows or columns only.
    const std::uint64_t inserted = rows ? area.end.row - area.start.row + 1 : area.end.col - area.start.col + 1;
    if (move) {
        // Lines cut from at or beyond the insertion point were pushed along by it, so the source
        // has to follow. Rows 5 to 6, with two rows inserted at 2, are now rows 7 to 8.
        const bool after = rows ? s.start.row >= at.row : s.start.col >= at.col;
        if (clip.sheet == sheet && after) {
            ready.range = pushed(ready.range, rows, inserted);
            ready.first = pushed(ready.first, rows, inserted);
        }
        // The source ranges now count lines as they stand after the insertion, so the clipboard
        // must refer to the workbook in that state.
        if (const DocState* doc = session.active_doc()) ready.wb = doc->wb;
    }
    const RangeRef source = ready.first;
    session.clipboard = std::move(ready);
    auto pasted = session.execute("edit.pasteSpecial", {{"what", "all"}, {"at", cell_text(paste_at)}, {"sheet", target}});
    if (!pasted) return pasted.error();
    if (!move) return std::pair(area, std::move(*pasted));

    const nlohmann::json from = clip.sheet;
    auto gone = rows ? session.execute("home.deleteRows", {{"rows", rows_text(source)}, {"sheet", from}})
                     : session.execute("home.deleteColumns",
                                       {{"cols", cols_of(source.start.col, source.end.col).a1()}, {"sheet", from}});
    if (!gone) return gone.error();
    if (clip.sheet == sheet) {
        const std::uint32_t first = rows ? source.start.row : source.start.col;
        const std::uint32_t deleted = rows ? source.end.row - source.start.row + 1 : source.end.col - source.start.col + 1;
        std::uint32_t& area_first = rows ? area.start.row : area.start.col;
        std::uint32_t& area_last = rows ? area.end.row : area.end.col;
        // Deleting a source that lies before the area pulls the area back. Rows 1 to 2 inserted at
        // 6 fill rows 6 to 7, and end as rows 4 to 5 once the old ones are gone.
        if (first < area_first) {
            area_first -= std::min(area_first, deleted);
            area_last -= std::min(area_last, deleted);
        }
    }
    return std::pair(area, std::move(*pasted));
}

CommandResult insert_copied_cells(Session& session, const nlohmann::json& params) {
    if (!session.clipboard) return user_message("Nothing to paste.");
    // A copy, because the steps replace session.clipboard and a failure has to restore the first
    // one.
    const Clipboard clip = *session.clipboard;
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    auto doc = session.doc_mut();
    if (!doc) return doc.error();
    auto given = cell_param_on(session, params, "at", *index);
    if (!given) return given.error();
    const selection::Selection& sel = (*doc)->sel;
    // Without "at", the start of the last selected range is used, or the active cell when there is
    // no range.
    const CellRef at = given->value_or(sel.ranges.empty() ? sel.active : sel.ranges.back().start);
    std::string shift = "down";
    if (const auto word = str_param(params, "shift")) {
        if (*word != "down" && *word != "right") return bad(ID, "unknown `shift`: " + std::string(*word) + " (down or right)");
        shift = *word;
    }

    const RangeRef& s = clip.first;
    const bool rows = whole_rows(s);
    const bool cols = whole_cols(s);
    if (rows && cols) return user_message("The copy area is the whole sheet; there is no room to insert it.");
    // A cut from another document is inserted as a copy: `move` stays false and the source keeps
    // its lines.
    const bool same_doc = (*doc)->uid == clip.uid;
    bool move = false;
    if (clip.cut && same_doc) {
        if (!rows && !cols)
            return user_message("Insert Cut Cells works on whole rows or columns; cut whole rows or columns, or use Paste.");
        move = true;
        // The first cut line itself is not inside. With rows 3 to 5 cut, inserting at 4 or 5 is
        // refused, while 3 is accepted.
        const bool inside = rows ? s.start.row < at.row && at.row <= s.end.row : s.start.col < at.col && at.col <= s.end.col;
        if (clip.sheet == *index && inside) return user_message("The cut rows or columns can't be inserted inside themselves.");
    }

    const std::uint64_t uid = (*doc)->uid;
    const std::uint64_t generation = (*doc)->generation;
    const WorkbookHandle wb = (*doc)->wb;
    const selection::Selection kept_sel = (*doc)->sel;
    const std::vector<selection::Selection> kept_sels = (*doc)->sels;

    auto steps = insert_copied_steps(session, clip, *index, at, shift, move);

    DocState* state = doc_with(session, uid);
    // Without the document there is no undo list to trim and no state to restore, so just the
    // outcome is passed on.
    if (state == nullptr) {
        if (!steps) return steps.error();
        return std::move(steps->second);
    }
    // The growth of the generation is taken as the number of undo entries pushed by the steps,
    // capped at what the list holds: a rise from 10 to 13 removes three.
    const std::uint64_t pushed_entries = std::min<std::uint64_t>(state->generation - generation, state->undo.size());
    state->undo.resize(state->undo.size() - pushed_entries);
    if (!steps) {
        state->wb = wb;
        state->sel = kept_sel;
        state->sels = kept_sels;
        state->generation = generation;
        // The calculation state still reflects the half-done steps, so it is rebuilt, and only
        // after the saved workbook is back in place.
        state->calc.rebuild(*state->wb);
        session.clipboard = clip;
        return steps.error();
    }
    const RangeRef area = steps->first;
    state->sel.ranges = {area};
    state->sel.active = area.start;
    state->sel.anchor = area.start;
    cancel_copy_mode(session);
    return std::move(steps->second);
}

}  // namespace orlith_engine::cmd::sheet
