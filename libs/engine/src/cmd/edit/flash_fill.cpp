/*
 * Fills cells by a pattern in the data beside the selection and reports how many were filled. The
 * sheet and start cell are settled first, then fill::flash_fill works inside an edit transaction.
 */
#include "orlith_engine/cmd/edit/flash_fill.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/fill/flash.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::edit {
namespace {

constexpr std::string_view NO_PATTERN =
    "We looked at all the data next to your selection and didn't see a pattern for filling in values for you.";

}  // namespace

orlith_core::Result<nlohmann::json, EngineError> flash_fill(Session& session, const nlohmann::json& params) {
    auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    // The start corner of the first range is all that is passed on; further ranges and the range's
    // size have no effect. Without ranges a default CellRef stands in.
    const orlith_core::addr::CellRef start = ranges.value().empty() ? orlith_core::addr::CellRef{}
                                                                    : ranges.value().front().start;
    // Nothing filled fails inside the transaction, so the document keeps its workbook.
    auto filled = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<std::size_t, EngineError> {
        auto count = fill::flash_fill(ctx, sheet.value(), start.row, start.col);
        // The `count &&` test comes first so that a failed fill keeps its own error instead of
        // being read as a zero.
        if (count && count.value() == 0) return EngineError(EngineError::Message{std::string(NO_PATTERN)});
        return count;
    });
    if (!filled) return filled.error();
    return nlohmann::json{{"filled", filled.value()}};
}

}  // namespace orlith_engine::cmd::edit
