/*
 * Clears contents, formats, comments, hyperlinks or everything from the target ranges, by way of
 * one shared routine that takes a ClearKind. That routine settles the sheet, the ranges without
 * filtered-out rows and the checkbox question first, then opens one transaction and clears range
 * after range in it. For each range the code works out what there is to remove before it asks for
 * a writable sheet. Rewritten cells are listed in ctx.changed, up to a limit.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/shown_rows.h"
#include "orlith_engine/session.h"
#include "orlith_model/scan/clear.h"

#include "cmd/edit/covers.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::sheet::Sheet;

// Recalculation hears of at most this many positions of one range.
constexpr std::uint64_t REPORT_LIMIT = 1'000'000;

bool removes_comments(ClearKind kind) { return kind == ClearKind::All || kind == ClearKind::Comments; }
bool removes_links(ClearKind kind) { return kind == ClearKind::All || kind == ClearKind::Hyperlinks; }
// Merging counts as formatting here: clearing formats splits merged areas, while clearing contents
// leaves them merged.
bool removes_merges(ClearKind kind) { return kind == ClearKind::All || kind == ClearKind::Formats; }
bool rewrites_cells(ClearKind kind) {
    return kind == ClearKind::All || kind == ClearKind::Formats || kind == ClearKind::Contents;
}

// Contents go; a checkbox is unticked when some target was ticked, else it
// becomes a plain cell that keeps the rest of its format.
void clear_contents_of(Sheet& sheet, orlith_model::style::StyleTable& styles, const RangeRef& area, bool ticked) {
    // Each cell is changed in its copy, so nothing reaches the sheet until the set_cell at the end
    // of the loop body.
    for (orlith_model::scan::CellCopy& copy : orlith_model::scan::cell_copies(sheet.cells, area)) {
        orlith_model::cell::Cell& cell = copy.cell;
        const bool checkbox = styles.get(cell.style).num_fmt.code() == format::CHECKBOX_FORMAT;
        cell.formula = {};
        // `ticked` speaks for the whole command, not for this cell. With one ticked and one
        // unticked checkbox among the targets, the first clear leaves both as unticked checkboxes;
        // a second clear finds none ticked and turns both into blank plain cells.
        cell.value = checkbox && ticked ? Value::boolean(false) : Value();
        if (checkbox && !ticked)
            cell.style = styles.derive(cell.style, [](orlith_model::style::Style& s) { s.num_fmt = {}; });
        sheet.set_cell(copy.pos.row, copy.pos.col, std::move(cell));
    }
}

// A style of 0 straight into the store, so an in-cell picture stays.
void clear_formats_of(Sheet& sheet, const RangeRef& area) {
    for (orlith_model::scan::CellCopy& copy : orlith_model::scan::cell_copies(sheet.cells, area)) {
        copy.cell.style = 0;
        sheet.cells.set(copy.pos.row, copy.pos.col, std::move(copy.cell));
    }
}

void report(Ctx& ctx, std::size_t sheet, const RangeRef& area) {
    std::uint64_t left = REPORT_LIMIT;
    for (const CellRef at : area.iter()) {
        // The test looks at the value before the decrement, so exactly REPORT_LIMIT positions are
        // added. Cells past the limit have been cleared all the same; they are just not listed.
        if (left-- == 0) return;
        ctx.changed.emplace_back(sheet, at);
    }
}

// Works for maps keyed by cell position, which is how both comments and hyperlinks are stored.
template <typename Map>
bool any_within(const Map& map, const RangeRef& range) {
    return std::ranges::any_of(map, [&](const auto& entry) { return covers(range, entry.first); });
}

// Cells are rewritten only within the used range. Comments, links and merged
// areas go by the range itself, since they may sit on cells that hold nothing.
orlith_core::Result<void, EngineError> clear_range(Ctx& ctx, std::size_t index, const RangeRef& range, ClearKind kind,
                                                   bool ticked) {
    const Sheet* shown = ctx.wb.sheet(index);
    // A sheet that does not exist counts as nothing to clear, not as an error.
    if (shown == nullptr) return {};
    const std::optional<RangeRef> area = orlith_model::scan::cut_to_used(range, shown->used_range());
    const bool cells = area && rewrites_cells(kind);
    // A merged area goes only when it lies wholly in the range, and for a rectangle two corners
    // prove that. With A1:B2 cleared, a merge over B2:C3 starts inside but ends outside, so it
    // stays.
    const auto merged_inside = [&](const RangeRef& merge) {
        return covers(range, merge.start) && covers(range, merge.end);
    };
    const bool merges = removes_merges(kind) && std::ranges::any_of(shown->merges, merged_inside);
    const bool comments = removes_comments(kind) && any_within(*shown->comments, range);
    const bool links = removes_links(kind) && any_within(*shown->hyperlinks, range);
    // All four checks read the sheet without changing it, so a range with nothing to remove never
    // asks for a writable sheet.
    if (!cells && !merges && !comments && !links) return {};

    auto taken = ctx.sheet_mut(index);
    if (!taken) return taken.error();
    Sheet& sheet = **taken;
    if (cells) {
        // Clearing everything drops the cells themselves, with no per-cell rewrite; the other two
        // kinds must keep part of each cell and so go through copies.
        if (kind == ClearKind::All)
            sheet.take_cells(*area);
        else if (kind == ClearKind::Formats)
            clear_formats_of(sheet, *area);
        else
            clear_contents_of(sheet, ctx.wb.styles, *area, ticked);
        report(ctx, index, *area);
    }
    // The same test as in any_within, so the flags worked out above and the entries erased here
    // always agree.
    const auto within = [&](const auto& entry) { return covers(range, entry.first); };
    if (comments) std::erase_if(sheet.comments.make_mut(), within);
    if (links) std::erase_if(sheet.hyperlinks.make_mut(), within);
    if (merges) std::erase_if(sheet.merges, merged_inside);
    return {};
}

}  // namespace

orlith_core::Result<json, EngineError> clear(Session& session, const json& params, ClearKind kind) {
    const auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    const auto given = target_ranges(session, params);
    if (!given) return given.error();
    const DocState* doc = session.active_doc();
    if (doc == nullptr) return EngineError(EngineError::NoWorkbook{});
    const Sheet* shown = doc->wb->sheet(*sheet);
    // Rows hidden by a filter are taken out of the ranges here, so their cells, comments and links
    // survive the clear.
    const std::vector<RangeRef> ranges = shown == nullptr ? *given : unfiltered_parts(*shown, *given);
    bool ticked = false;
    // Decided once over all ranges and before any edit. Decided range by range, one command could
    // untick the checkboxes in one range and strip them from the next.
    if (kind == ClearKind::Contents)
        ticked = orlith_model::scan::has_ticked_checkbox(*doc->wb, *sheet, ranges, format::is_checkbox_cell);
    return edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<json, EngineError> {
        // The first range that fails ends the loop, and its error becomes the result of the
        // transaction.
        for (const RangeRef& range : ranges)
            if (auto done = clear_range(ctx, *sheet, range, kind, ticked); !done) return done.error();
        return json(nullptr);
    });
}

orlith_core::Result<json, EngineError> clear_all(Session& session, const json& params) {
    return clear(session, params, ClearKind::All);
}
orlith_core::Result<json, EngineError> clear_formats(Session& session, const json& params) {
    return clear(session, params, ClearKind::Formats);
}
orlith_core::Result<json, EngineError> clear_contents(Session& session, const json& params) {
    return clear(session, params, ClearKind::Contents);
}
orlith_core::Result<json, EngineError> clear_comments(Session& session, const json& params) {
    return clear(session, params, ClearKind::Comments);
}
orlith_core::Result<json, EngineError> clear_hyperlinks(Session& session, const json& params) {
    return clear(session, params, ClearKind::Hyperlinks);
}

}  // namespace orlith_engine::cmd::edit
