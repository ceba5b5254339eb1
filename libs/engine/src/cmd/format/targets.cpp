/*
 * Turns command parameters into the sheet index and ranges that a format change may touch. Ranges
 * are put in order and clamped before anything is decided by their shape. They are then cut down
 * to their unfiltered parts, except for whole columns.
 */
#include "cmd/format/targets.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/shown_rows.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::format {
namespace {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;

constexpr const char* PROTECTED_SHEET = "The cell or chart you're trying to change is on a protected sheet.";

}  // namespace

// Each axis is ordered first and clamped after, so rows 9 to 2 become 2 to 9. A range wholly past
// the last row collapses onto that row instead of becoming empty.
RangeRef within_sheet(const RangeRef& range) {
    const auto clamp_row = [](std::uint32_t row) { return std::min(row, MAX_ROW); };
    const auto clamp_col = [](std::uint32_t col) { return std::min(col, MAX_COL); };
    return RangeRef{{clamp_row(std::min(range.start.row, range.end.row)),
                     clamp_col(std::min(range.start.col, range.end.col))},
                    {clamp_row(std::max(range.start.row, range.end.row)),
                     clamp_col(std::max(range.start.col, range.end.col))}};
}

orlith_core::Result<FormatTargets, EngineError> format_targets(const Session& session, const nlohmann::json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    const DocState* doc = session.active_doc();
    if (doc == nullptr) return EngineError(EngineError::NoWorkbook{});
    // Protection blocks the change only if its `format_cells` flag is off. A missing sheet passes
    // this test and is handled further down.
    if (const auto* sheet = doc->wb->sheet(*index); sheet && sheet->protection && !sheet->protection->format_cells)
        return EngineError(EngineError::Message{PROTECTED_SHEET});
    // This must come before the whole-column test, which compares the end row with MAX_ROW
    // exactly.
    for (RangeRef& range : *ranges) range = within_sheet(range);
    const auto* sheet = doc->wb->sheet(*index);
    // Without a sheet there are no rows to check for filtering, so the clamped ranges are returned
    // unsplit.
    if (sheet == nullptr) return FormatTargets{*index, std::move(*ranges)};
    // Whole columns keep their shape, so that their own format changes as well.
    std::vector<RangeRef> parts;
    for (const RangeRef& range : *ranges) {
        if (range.start.row == 0 && range.end.row == MAX_ROW) parts.push_back(range);
        else std::ranges::copy(unfiltered_parts(*sheet, std::span(&range, 1)), std::back_inserter(parts));
    }
    return FormatTargets{*index, std::move(parts)};
}

}  // namespace orlith_engine::cmd::format
