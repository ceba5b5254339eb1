/*
 * Puts the target ranges on the session's clipboard as plain text plus a workbook snapshot, and
 * returns the text, with HTML on request. Whole columns and rows are shortened first, filtered-out
 * rows are dropped next, and whatever is left in several pieces is slid together into one block in
 * a workbook of its own. Copy and cut share this path; cut only sets a flag and refuses more than
 * one piece, and no cell is changed here.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/edit/slide_together.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/shown_rows.h"
#include "orlith_engine/display.h"
#include "orlith_engine/io/html.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::workbook::Workbook;

EngineError multiple_selections() { return EngineError::Message{"This action won't work on multiple selections."}; }

// Whole columns or whole rows keep their first cell and end where the used
// part of the sheet ends; any other range stays as it is.
RangeRef cut_down(const RangeRef& range, const std::optional<RangeRef>& used) {
    const bool whole_cols = range.start.row == 0 && range.end.row == MAX_ROW;
    const bool whole_rows = range.start.col == 0 && range.end.col == MAX_COL;
    if (!whole_cols && !whole_rows) return range;
    // On a sheet with no used part, a whole column or row shrinks to its first cell, so there is
    // still something to copy.
    if (!used) return {range.start, range.start};
    // The inner max keeps the end from falling before the start. Columns C:D with A1:B10 in use
    // give end row min(MAX_ROW, max(0, 9)) = 9 and end column min(3, max(2, 1)) = 2, counted from
    // zero, so C1:C10 is copied.
    return {range.start,
            {std::min(range.end.row, std::max(range.start.row, used->end.row)),
             std::min(range.end.col, std::max(range.start.col, used->end.col))}};
}

}  // namespace

orlith_core::Result<json, EngineError> copy_impl(Session& session, const json& params, bool cut) {
    const auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    const auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    if (cut && ranges->size() > 1) return multiple_selections();
    // Kept as selected, before any shortening, and stored on the clipboard beside the shortened
    // range.
    const RangeRef first = ranges->empty() ? RangeRef{} : ranges->front();
    const DocState* doc = session.active_doc();
    if (doc == nullptr || doc->wb->sheet(*sheet) == nullptr) return EngineError(EngineError::NoWorkbook{});

    const orlith_model::sheet::Sheet& shown = *doc->wb->sheet(*sheet);
    const std::optional<RangeRef> used = shown.used_range();
    std::vector<RangeRef> pieces;
    for (const RangeRef& piece : *ranges) pieces.push_back(cut_down(piece, used));
    // The rows a filter hides stay behind: the shown ones come as one block.
    if (std::vector<RangeRef> parts = unfiltered_parts(shown, pieces); !parts.empty()) pieces = std::move(parts);
    // A cut would move the hidden rows between the shown ones as well.
    if (cut && pieces.size() > 1) return multiple_selections();
    // `snapshot` and `range` belong together: the range is a place in that workbook. When pieces
    // are combined, both must be replaced, as the block's position holds only in the combined
    // workbook.
    WorkbookHandle snapshot = doc->wb;
    RangeRef range = pieces.empty() ? cut_down(first, used) : pieces.front();
    std::vector<RangeRef> areas;
    // `areas` is filled only for several pieces; for a single piece the clipboard gets an empty
    // list.
    if (pieces.size() > 1) {
        areas = pieces;
        auto combined = slide_together(*doc->wb, *sheet, areas);
        if (!combined) return multiple_selections();
        snapshot = WorkbookHandle(std::move(combined->first));
        range = combined->second;
    }

    // Read from the snapshot, not from the document, so that several pieces come out as one block
    // of text.
    std::string text = display::range_text(*snapshot, *sheet, range);
    json result = {{"range", range.a1()}, {"text", text}};
    if (bool_param(params, "html").value_or(false)) {
        // The styled table for the system clipboard, when the range is small enough.
        if (auto html = io::range_html(*snapshot, *sheet, range, text.size())) result["html"] = std::move(*html);
    }
    // Must stay last, since it moves the text, areas and snapshot away. The reply already holds
    // its own copy of the text, and the HTML above needed both the snapshot and the text's size.
    session.clipboard = Clipboard{std::move(text), std::move(areas), std::move(snapshot), *sheet, range, first,
                                  doc->uid, cut};
    return result;
}

orlith_core::Result<json, EngineError> copy(Session& session, const json& params) {
    return copy_impl(session, params, false);
}

orlith_core::Result<json, EngineError> cut(Session& session, const json& params) {
    return copy_impl(session, params, true);
}

orlith_core::Result<json, EngineError> clear_clipboard(Session& session, const json&) {
    session.clipboard.reset();
    session.painter.reset();
    return json(nullptr);
}

}  // namespace orlith_engine::cmd::edit
