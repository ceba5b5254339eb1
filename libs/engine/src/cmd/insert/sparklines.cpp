/*
 * Puts a sparkline for a source range into a cell of the active sheet. insert_sparkline checks the
 * parameters, fills in the Sparkline and swaps it in within one edit transaction.
 */
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_model::features::Sparkline;
using orlith_model::features::SparklineKind;

// The accent colour the sparklines of a new workbook take.
constexpr std::uint8_t SPARKLINE_THEME_COLOR = 4;

// Any other type, the empty one included, gives a line.
SparklineKind sparkline_kind(std::string_view type) {
    if (type == "column") return SparklineKind::Column;
    if (type == "winLoss") return SparklineKind::WinLoss;
    return SparklineKind::Line;
}

}  // namespace

CommandResult insert_sparkline(Session& session, const json& params) {
    const auto source = str_param(params, "range");
    if (!source) return bad("insert.sparkline", "missing `range`");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    // The index is optional: with no active sheet the command stops here with an error.
    const auto sheet = (*doc)->wb->active_sheet_index();
    if (!sheet) return EngineError(EngineError::NoWorkbook{});
    const auto location = cell_param_on(session, params, "location", *sheet);
    if (!location) return location.error();
    // An address that can't be used has already failed above; an empty value means `location` was
    // left out, and unlike a shape a sparkline has no fallback to the active cell.
    if (!*location) return bad("insert.sparkline", "missing `location`");

    Sparkline sparkline;
    sparkline.cell = **location;
    // The range is kept as text and is not parsed here.
    sparkline.source = std::string(*source);
    sparkline.kind = sparkline_kind(str_param(params, "type").value_or(""));
    sparkline.color = orlith_model::style::Color::Theme(SPARKLINE_THEME_COLOR, 0);
    sparkline.markers = bool_param(params, "markers").value_or(false);
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(*sheet);
        if (!target) return target.error();
        auto& sparklines = (*target)->sparklines;
        // A cell holds one sparkline at most, so inserting into an occupied cell replaces the old
        // one.
        std::erase_if(sparklines, [&](const Sparkline& s) { return s.cell == sparkline.cell; });
        sparklines.push_back(sparkline);
        return json();
    });
}

}  // namespace orlith_engine::cmd::insert
