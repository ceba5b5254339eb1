/*
 * Handles the commands that set, move, cycle and widen the selection of the active sheet. Each
 * command resolves the document and sheet first, changes the selection stored in the document and
 * returns its A1 text as JSON. A selection consists of an anchor that stays put while extending,
 * an active cell, and a list of ranges whose last entry is the one that later commands work on.
 * Moves are held to the sheet, carried over hidden lines and widened to whole merged areas.
 */
#include "orlith_engine/cmd/edit/select.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using selection::Selection;

// Past this many extra steps over hidden lines the move stops where it is.
constexpr int HIDDEN_STEP_LIMIT = 100'000;

// Both pointers are borrowed from the session; neither is owned here.
struct Active {
    DocState* doc;
    const Sheet* sheet;
};

// Looks up the active sheet at the time of the call, so it has to run after any sheet switch. On
// success the sheet pointer is not null.
orlith_core::Result<Active, EngineError> active(Session& session) {
    auto doc = session.doc_mut();
    if (!doc) return doc.error();
    const Sheet* sheet = (*doc)->wb->sheet(static_cast<std::size_t>((*doc)->wb->active_sheet));
    if (sheet == nullptr) return EngineError{EngineError::Message{"no such sheet"}};
    return Active{*doc, sheet};
}

json selection_result(const Selection& sel) { return json{{"selection", sel.a1()}}; }

json selection_and_active(const Selection& sel) {
    return json{{"active", sel.active.a1()}, {"selection", sel.a1()}};
}

// Accepts corners in either order: (5,1) and (2,4) give the range (2,1) to (5,4).
RangeRef rectangle(CellRef a, CellRef b) {
    return {{std::min(a.row, b.row), std::min(a.col, b.col)}, {std::max(a.row, b.row), std::max(a.col, b.col)}};
}

// Without ranges the active cell stands in as a one-cell range, so callers need no empty case.
RangeRef last_range(const Selection& sel) {
    return sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back();
}

// `from` moved by `by`, held to 0..max without ever overflowing.
std::uint32_t moved(std::uint32_t from, std::int64_t by, std::uint32_t max) {
    // Both limits are tested before adding, since a caller's step can be as large as 64 bits
    // allow. From 3, a step of -5 ends at 0.
    if (by >= static_cast<std::int64_t>(max) - from) return max;
    if (by <= -static_cast<std::int64_t>(from)) return 0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(from) + by);
}

// The first merged area holding the cell, corners put in order as a document may not give them.
std::optional<RangeRef> merge_at(const Sheet& sheet, CellRef at) {
    for (const RangeRef& merge : sheet.merges) {
        const RangeRef area = rectangle(merge.start, merge.end);
        if (at.row >= area.start.row && at.row <= area.end.row && at.col >= area.start.col && at.col <= area.end.col)
            return area;
    }
    return std::nullopt;
}

// Reduces a distance to its direction: -1, 0 or 1.
int sign(std::int64_t n) { return (n > 0) - (n < 0); }

bool col_hidden(const Sheet& sheet, std::uint32_t col) {
    const auto it = sheet.cols->find(col);
    return it != sheet.cols->end() && it->second.hidden;
}

// A step that lands on a hidden row or column keeps going the same way.
CellRef step_over_hidden(const Sheet& sheet, CellRef at, int dr, int dc) {
    // With rows 4 and 5 hidden, a move down from row 3 lands on 4 and goes on to 6. A diagonal
    // move advances both coordinates on each step.
    for (int steps = 0; steps < HIDDEN_STEP_LIMIT && (sheet.is_row_hidden(at.row) || col_hidden(sheet, at.col));
         ++steps) {
        const CellRef next{moved(at.row, dr, MAX_ROW), moved(at.col, dc, MAX_COL)};
        // At the sheet edge, or with no direction, the position stops changing; it is then
        // returned even if it is hidden.
        if (next == at) break;
        at = next;
    }
    return at;
}

// The corner of the last range that an extended selection moves: the one away from the anchor.
CellRef moving_corner(const Selection& sel) {
    if (sel.ranges.empty()) return sel.active;
    const RangeRef& r = sel.ranges.back();
    // Each coordinate is chosen by itself. With the range (2,2) to (5,4), an anchor at (2,2) gives
    // (5,4) and an anchor at (2,4) gives (5,2).
    return {sel.anchor.row == r.start.row ? r.end.row : r.start.row,
            sel.anchor.col == r.start.col ? r.end.col : r.start.col};
}

CellRef plain_move_target(const Sheet& sheet, CellRef from, std::int64_t dr, std::int64_t dc, bool extend) {
    CellRef to{moved(from.row, dr, MAX_ROW), moved(from.col, dc, MAX_COL)};
    // The full distance is taken first; only the landing place is checked, so hidden lines passed
    // on the way count as steps.
    to = step_over_hidden(sheet, to, sign(dr), sign(dc));
    if (extend) return to;
    // Down or right out of a merged area starts below or beside the whole area.
    if (const auto area = merge_at(sheet, from)) {
        // With an area over rows 2 to 4, one step down from row 2 gives row 5. Row 3 would still
        // be inside the area, and selection_move would snap it back to the start, so the selection
        // could never leave.
        if (dr > 0) return {moved(area->end.row, dr, MAX_ROW), from.col};
        if (dc > 0) return {from.row, moved(area->end.col, dc, MAX_COL)};
    }
    return to;
}

// One coordinate of a walk through a range that wraps into the next line.
struct Wrapped {
    std::int64_t along;
    std::int64_t across;
};

Wrapped next_in(std::int64_t along, std::int64_t across, int d, std::int64_t first, std::int64_t last,
                std::int64_t across_first, std::int64_t across_last) {
    const std::int64_t to = along + d;
    Wrapped out{};
    if (to > last) {
        out = {first, across + 1};
    } else if (to < first) {
        out = {last, across - 1};
    } else {
        out = {to, across};
    }
    // Leaving the last line leads to the first one and the reverse, so the walk is a closed loop.
    if (out.across > across_last) out.across = across_first;
    if (out.across < across_first) out.across = across_last;
    return out;
}

std::uint32_t clamped(std::int64_t n, std::uint32_t max) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(n, 0, max));
}

}  // namespace

orlith_core::Result<json, EngineError> selection_set(Session& session, const json& params) {
    auto doc = session.doc_mut();
    if (!doc) return doc.error();
    std::optional<std::string_view> reference = str_param(params, "range");
    if (!reference) reference = str_param(params, "cell");
    const bool names_sheet = (params.is_object() && params.contains("sheet")) ||
                             (reference && split_sheet(*reference).sheet.has_value());
    // The switch comes before the active sheet is looked up, so that the \"active\" cell and the
    // merges below belong to the newly shown sheet. A sheet named inside the reference counts as
    // well as a \"sheet\" parameter.
    if (names_sheet) {
        auto sheet = target_sheet(session, params);
        if (!sheet) return sheet.error();
        (*doc)->wb_switch_sheet(sheet.value());
    }
    auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    auto place = active(session);
    if (!place) return place.error();
    auto given = cell_param_on(session, params, "active", static_cast<std::size_t>(place->doc->wb->active_sheet));
    if (!given) return given.error();

    Selection sel;
    sel.ranges = std::move(ranges).value();
    // The last range supplies the anchor, and the anchor serves as the active cell when none is
    // given.
    sel.anchor = sel.ranges.empty() ? given.value().value_or(CellRef{}) : sel.ranges.back().start;
    sel.active = given.value().value_or(sel.anchor);
    sel.expand_merges(*place->sheet);
    place->doc->sel = sel;
    return selection_and_active(sel);
}

orlith_core::Result<json, EngineError> selection_move(Session& session, const json& params) {
    auto place = active(session);
    if (!place) return place.error();
    const std::int64_t dr = i64_param(params, "dr").value_or(0);
    const std::int64_t dc = i64_param(params, "dc").value_or(0);
    const bool extend = bool_param(params, "extend").value_or(false);
    const Sheet& sheet = *place->sheet;
    Selection& sel = place->doc->sel;

    // An extending move starts from the free corner, not from the active cell, so repeated moves
    // keep growing or shrinking the same range.
    const CellRef from = extend ? moving_corner(sel) : sel.active;
    CellRef to = bool_param(params, "jump").value_or(false)
                     ? selection::jump(sheet, from.row, from.col, sign(dr), sign(dc))
                     : plain_move_target(sheet, from, dr, dc, extend);

    if (extend) {
        // The range is rebuilt between the fixed anchor and the new corner, so it can shrink and
        // turn over to the other side. Earlier ranges and the active cell stay.
        const RangeRef grown = rectangle(sel.anchor, to);
        if (sel.ranges.empty()) {
            sel.ranges.push_back(grown);
        } else {
            sel.ranges.back() = grown;
        }
        sel.expand_merges(sheet);
    } else {
        // Landing anywhere in a merged area selects the whole area and puts the active cell and
        // the anchor on its start.
        const std::optional<RangeRef> area = merge_at(sheet, to);
        if (area) to = area->start;
        sel.active = sel.anchor = to;
        sel.ranges = {area.value_or(RangeRef{to, to})};
    }
    return selection_and_active(sel);
}

orlith_core::Result<json, EngineError> selection_next(Session& session, const json& params) {
    auto place = active(session);
    if (!place) return place.error();
    Selection& sel = place->doc->sel;
    const RangeRef area = last_range(sel);
    // A lone cell has nowhere to go. With several ranges, only the last one is walked.
    if (sel.ranges.size() == 1 && area.start == area.end) return json{{"active", sel.active.a1()}};

    const int d = bool_param(params, "forward").value_or(true) ? 1 : -1;
    const std::int64_t r = sel.active.row, c = sel.active.col;
    CellRef next;
    // By row the column runs along the line and the row across; otherwise the roles are swapped.
    // The results are swapped back in the same way.
    if (bool_param(params, "byRow").value_or(false)) {
        const Wrapped w = next_in(c, r, d, area.start.col, area.end.col, area.start.row, area.end.row);
        next = {clamped(w.across, MAX_ROW), clamped(w.along, MAX_COL)};
    } else {
        const Wrapped w = next_in(r, c, d, area.start.row, area.end.row, area.start.col, area.end.col);
        next = {clamped(w.along, MAX_ROW), clamped(w.across, MAX_COL)};
    }
    sel.active = next;
    return json{{"active", next.a1()}};
}

orlith_core::Result<json, EngineError> select_all(Session& session, const json&) {
    auto place = active(session);
    if (!place) return place.error();
    Selection& sel = place->doc->sel;
    RangeRef region = selection::current_region(*place->sheet, sel.active.row, sel.active.col);
    // The first call selects the region around the active cell; a repeated call finds it already
    // selected and takes the whole sheet. A region of one cell goes to the whole sheet at once.
    if (region.start == region.end || region == last_range(sel)) region = RangeRef{{0, 0}, {MAX_ROW, MAX_COL}};
    sel.ranges = {region};
    sel.anchor = region.start;
    return selection_result(sel);
}

orlith_core::Result<json, EngineError> select_region(Session& session, const json&) {
    auto place = active(session);
    if (!place) return place.error();
    Selection& sel = place->doc->sel;
    const RangeRef region = selection::current_region(*place->sheet, sel.active.row, sel.active.col);
    sel.ranges = {region};
    sel.anchor = region.start;
    return selection_result(sel);
}

orlith_core::Result<json, EngineError> select_row(Session& session, const json&) {
    auto place = active(session);
    if (!place) return place.error();
    Selection& sel = place->doc->sel;
    const RangeRef r = last_range(sel);
    // Only the rows of the last range are kept, stretched over all columns; other ranges are
    // dropped and the active cell does not move.
    sel.ranges = {RangeRef{{r.start.row, 0}, {r.end.row, MAX_COL}}};
    sel.anchor = {r.start.row, 0};
    return selection_result(sel);
}

orlith_core::Result<json, EngineError> select_col(Session& session, const json&) {
    auto place = active(session);
    if (!place) return place.error();
    Selection& sel = place->doc->sel;
    const RangeRef r = last_range(sel);
    // The counterpart of select_row: the columns of the last range over all rows.
    sel.ranges = {RangeRef{{0, r.start.col}, {MAX_ROW, r.end.col}}};
    sel.anchor = {0, r.start.col};
    return selection_result(sel);
}

}  // namespace orlith_engine::cmd::edit
