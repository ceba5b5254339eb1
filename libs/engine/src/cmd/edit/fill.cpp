/*
 * Spreads cells over a neighbouring area: fill down, right, up and left, drag-style auto fill, and
 * number or date series. The handlers here settle the source, the target, the direction and the
 * size limit; the writing itself is done by fill::fill and fill::series inside a transaction. The
 * four directions share one routine that takes the source from an edge of the range. Sizes are
 * checked before a transaction opens, so a request that is too large changes nothing.
 */
#include "orlith_engine/cmd/edit/fill.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/fill/fill.h"
#include "orlith_engine/cmd/fill/series.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_core/range_overlap.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;

// The most cells one fill may read or write.
constexpr std::uint64_t FILL_LIMIT = 5'000'000;

// The range the command works on: the first target range, else A1.
orlith_core::Result<RangeRef, EngineError> first_range(const Session& session, const json& params) {
    auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    return ranges.value().empty() ? RangeRef{} : ranges.value().front();
}

// Null when no document is open or the sheet does not exist; both callers test for that.
const orlith_model::sheet::Sheet* sheet_at(const Session& session, std::size_t sheet) {
    const DocState* doc = session.active_doc();
    return doc == nullptr ? nullptr : doc->wb->sheet(sheet);
}

// Whole columns or rows cut to the used range; none when nothing is left.
std::optional<RangeRef> cut_to_used(const Session& session, std::size_t sheet, const RangeRef& r) {
    const bool whole_cols = r.start.row == 0 && r.end.row == MAX_ROW;
    const bool whole_rows = r.start.col == 0 && r.end.col == MAX_COL;
    if (!whole_cols && !whole_rows) return r;
    const orlith_model::sheet::Sheet* s = sheet_at(session, sheet);
    const std::optional<RangeRef> used = s == nullptr ? std::nullopt : s->used_range();
    if (!used) return std::nullopt;
    // The start moves as well as the end: column B with A3:C9 in use becomes B3:B9.
    const RangeRef cut{{std::max(r.start.row, used->start.row), std::max(r.start.col, used->start.col)},
                       {std::min(r.end.row, used->end.row), std::min(r.end.col, used->end.col)}};
    // The range and the used part may not meet. Column F with A1:C9 in use gives start column 5
    // and end column 2, counted from zero, so nothing is left.
    if (cut.start.row > cut.end.row || cut.start.col > cut.end.col) return std::nullopt;
    return cut;
}

fill::FillMode mode_param(const json& params) {
    const std::optional<std::string_view> text = str_param(params, "mode");
    if (text == "copy") return fill::FillMode::Copy;
    if (text == "alternate") return fill::FillMode::Alternate;
    if (text == "formats") return fill::FillMode::Formats;
    if (text == "values") return fill::FillMode::Values;
    // A missing or unknown mode also ends up here, so a misspelt mode fills a series and is not
    // refused.
    return fill::FillMode::Series;
}

// The cells a series would write: lanes that start with a number, times their length less one.
std::uint64_t series_cells(const orlith_model::sheet::Sheet* s, const RangeRef& r, bool rows) {
    if (s == nullptr) return 0;
    // The first cell of a lane is its starting value and is not written, hence the length less
    // one.
    const std::uint64_t length = rows ? std::uint64_t{r.end.col} - r.start.col : std::uint64_t{r.end.row} - r.start.row;
    std::uint64_t total = 0;
    const std::uint32_t to = rows ? r.end.row : r.end.col;
    // Stops as soon as the total passes the limit, since the caller only asks whether it does. For
    // A1:C10 filled down its columns with numbers in A1 and C1, the length is 9 and the total 18.
    for (std::uint32_t lane = rows ? r.start.row : r.start.col; lane <= to && total <= FILL_LIMIT; ++lane) {
        const CellRef origin = rows ? CellRef{lane, r.start.col} : CellRef{r.start.row, lane};
        if (s->value(origin.row, origin.col).is_number()) total += length;
    }
    return total;
}

}  // namespace

// Only the signs of the steps count, not their size, and a row step other than 0 takes precedence.
// The source is the edge row or column that the fill moves away from: the top for down, the left
// for right, the bottom for up and the right for left.
orlith_core::Result<json, EngineError> fill_dir(Session& session, const json& params, int row_step, int col_step) {
    auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    auto given = first_range(session, params);
    if (!given) return given.error();
    const std::optional<RangeRef> cut = cut_to_used(session, sheet.value(), given.value());
    if (!cut) return json(nullptr);
    RangeRef range = *cut;
    if (cell_count(range) > FILL_LIMIT) return bad("edit.fill", "range too large");

    RangeRef source = range;
    if (row_step > 0) {
        // A single selected row is filled from the row above it: B5 alone becomes the range B4:B5
        // with B4 as source. In the first row there is nothing above, so source and range stay
        // equal and the command ends below without a change.
        if (range.start.row == range.end.row && range.start.row > 0) --range.start.row;
        source.start.row = source.end.row = range.start.row;
    } else if (col_step > 0) {
        if (range.start.col == range.end.col && range.start.col > 0) --range.start.col;
        source.start.col = source.end.col = range.start.col;
    } else if (row_step < 0) {
        // Up and left do not widen a single row or column, so for these the source equals the
        // range and nothing happens.
        source.start.row = range.end.row;
    } else {
        source.start.col = range.end.col;
    }
    // Built from the start settled above, so the source is exactly one row or one column thick and
    // spans the full other side of the range.
    source.end = row_step != 0 ? CellRef{source.start.row, range.end.col} : CellRef{range.end.row, source.start.col};
    // Nothing to copy onto: no transaction, so no undo step either.
    if (source == range) return json(nullptr);

    auto done = edit_txn(session, [&](Ctx& ctx) {
        return fill::fill(ctx, sheet.value(), source, range, fill::FillMode::Copy);
    });
    if (!done) return done.error();
    return json(nullptr);
}

orlith_core::Result<json, EngineError> fill_down(Session& session, const json& params) {
    return fill_dir(session, params, 1, 0);
}
orlith_core::Result<json, EngineError> fill_right(Session& session, const json& params) {
    return fill_dir(session, params, 0, 1);
}
orlith_core::Result<json, EngineError> fill_up(Session& session, const json& params) {
    return fill_dir(session, params, -1, 0);
}
orlith_core::Result<json, EngineError> fill_left(Session& session, const json& params) {
    return fill_dir(session, params, 0, -1);
}

orlith_core::Result<json, EngineError> auto_fill(Session& session, const json& params) {
    auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    const std::optional<std::string_view> source_text = str_param(params, "source");
    // A source that is missing or cannot be parsed falls back to the first target range. The
    // target has no such fallback and gives an error in both cases.
    std::optional<RangeRef> source = source_text ? RangeRef::parse(*source_text) : std::nullopt;
    if (!source) {
        auto selected = first_range(session, params);
        if (!selected) return selected.error();
        source = selected.value();
    }
    const std::optional<std::string_view> target_text = str_param(params, "target");
    const std::optional<RangeRef> target = target_text ? RangeRef::parse(*target_text) : std::nullopt;
    if (!target) return bad("edit.autoFill", "missing `target`");
    const fill::FillMode mode = mode_param(params);
    if (cell_count(*target) > FILL_LIMIT || cell_count(*source) > FILL_LIMIT) {
        return bad("edit.autoFill", "range too large");
    }

    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        if (auto filled = fill::fill(ctx, sheet.value(), *source, *target, mode); !filled) return filled.error();
        // After the fill the selection covers source and target together: A1:A2 filled into A3:A10
        // selects A1:A10, with A1 active. A failed fill returns before this, so it does not touch
        // the selection.
        const CellRef top_left{std::min(source->start.row, target->start.row),
                               std::min(source->start.col, target->start.col)};
        const CellRef bottom_right{std::max(source->end.row, target->end.row),
                                   std::max(source->end.col, target->end.col)};
        const RangeRef both{top_left, bottom_right};
        ctx.sel = selection::Selection{.active = source->start, .anchor = source->start, .ranges = {both}};
        return {};
    });
    if (!done) return done.error();
    return json(nullptr);
}

orlith_core::Result<json, EngineError> fill_series(Session& session, const json& params) {
    auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    auto given = first_range(session, params);
    if (!given) return given.error();
    const RangeRef range = given.value();
    const std::optional<std::string_view> direction = str_param(params, "direction");
    // Without a direction the series runs along the longer side, and a square range goes down its
    // columns. A1:E2 compares 4 with 1 and fills along rows. A given direction other than "rows"
    // means columns.
    const bool rows = direction ? *direction == "rows"
                                : range.end.col - range.start.col > range.end.row - range.start.row;
    const std::string_view type = str_param(params, "type").value_or("linear");
    const double step = f64_param(params, "step").value_or(1);
    // Has no default, unlike the step: an absent stop is passed on as empty.
    const std::optional<double> stop = f64_param(params, "stop");
    const std::string_view unit = str_param(params, "dateUnit").value_or("day");
    // Counts only lanes that start with a number, so whole columns can pass when few have a
    // starting value. Four such columns come to 4 × 1,048,575 = 4,194,300 cells and are accepted;
    // five come to 5,242,875 and are refused.
    if (series_cells(sheet_at(session, sheet.value()), range, rows) > FILL_LIMIT) {
        return bad("edit.fillSeries", "range too large");
    }

    auto done = edit_txn(session, [&](Ctx& ctx) {
        return fill::series(ctx, sheet.value(), range, rows, type, step, stop, unit);
    });
    if (!done) return done.error();
    return json(nullptr);
}

}  // namespace orlith_engine::cmd::edit
