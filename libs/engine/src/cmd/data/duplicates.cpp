/*
 * Removes rows whose key cells show the same text, ignoring case, as an earlier row's.
 * remove_duplicates settles the range, header and key columns, then maps each data row to its new
 * row or to GONE while only reading the sheet. If some row has to go, it opens an edit transaction
 * in which close_gaps moves cells and cell pictures by that map. Only cells within the range's
 * columns move; those beside it stay on their rows.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/data/active_sheet.h"
#include "cmd/data/moved_cells.h"
#include "orlith_core/case_map.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/display.h"
#include "orlith_numfmt/format_value.h"

namespace orlith_engine::cmd::data {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// Larger than any real row number, so it can share the map with true destinations.
constexpr std::uint32_t GONE = std::numeric_limits<std::uint32_t>::max();

// The range cut to the used range; its first cell alone when they do not meet.
RangeRef cut_to_used(const Sheet& sheet, const RangeRef& range) {
    const auto used = sheet.used_range();
    const RangeRef first{range.start, range.start};
    if (!used) return first;
    RangeRef out;
    out.start = {std::max(range.start.row, used->start.row), std::max(range.start.col, used->start.col)};
    out.end = {std::min(range.end.row, used->end.row), std::min(range.end.col, used->end.col)};
    return out.start.row > out.end.row || out.start.col > out.end.col ? first : out;
}

// The key columns; none when "columns" is a list without one usable column.
std::optional<std::vector<std::uint32_t>> key_columns(const json& params, const RangeRef& range) {
    std::vector<std::uint32_t> cols;
    // Without a list every column of the range is part of the key, so rows must agree in all of
    // them.
    if (!params.is_object() || !params.contains("columns") || !params["columns"].is_array()) {
        for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) cols.push_back(col);
        return cols;
    }
    for (const auto& item : params["columns"]) {
        const auto column = column_param(item);
        // Numbers count from the range's first column, letters name a sheet column. An item that
        // cannot be read is skipped, and the call is refused only when none is left.
        const auto col = column ? column->in(range.start.col) : std::nullopt;
        if (col && *col <= orlith_core::addr::MAX_COL) cols.push_back(*col);
    }
    if (cols.empty()) return std::nullopt;
    return cols;
}

// The shown text of each key cell, lower-cased, each with its length in front
// so that no two lists of texts join to the same key.
class RowKeys {
public:
    RowKeys(const Workbook& wb, const Sheet& sheet) : wb_(wb), sheet_(sheet) {}

    std::string key(std::uint32_t row, const std::vector<std::uint32_t>& cols) {
        std::string out;
        for (const std::uint32_t col : cols) {
            // The formatted text is compared, not the stored value: 1.001 and 1.002 both shown as
            // 1.00 give one key, while the same number shown as 0.5 and as 50% gives two.
            const std::string text = orlith_core::case_map::lower(
                orlith_numfmt::format_value(sheet_.value(row, col), format(sheet_.style_id(row, col)), wb_.date_system)
                    .text);
            // The texts a, bc become 1:a2:bc and ab, c become 2:ab1:c, where plain joining would
            // give abc for both.
            out += std::to_string(text.size());
            out += ':';
            out += text;
        }
        return out;
    }

private:
    const orlith_numfmt::NumberFormat& format(orlith_model::style::StyleId id) {
        // Each style's format code is parsed once and reused, as key() asks for a format at every
        // key cell. The returned reference outlives later insertions because unordered_map does
        // not move its elements.
        auto found = formats_.find(id);
        if (found == formats_.end())
            found = formats_.emplace(id, display::parsed(wb_.styles.get(id).num_fmt.code())).first;
        return found->second;
    }

    const Workbook& wb_;
    const Sheet& sheet_;
    std::unordered_map<orlith_model::style::StyleId, orlith_numfmt::NumberFormat> formats_;
};

// Moves the kept rows up over the removed ones; `to[i]` is where data row i goes, or GONE.
void close_gaps(Sheet& sheet, const RangeRef& data, const std::vector<std::uint32_t>& to) {
    // Copied out before any cell is taken or written, so the second loop works from the layout
    // before the move.
    std::vector<std::pair<CellRef, orlith_core::Shared<orlith_model::cell::CellPicture>>> pictures;
    for (const auto& [at, picture] : *sheet.cell_pictures)
        if (at.row >= data.start.row && at.row <= data.end.row && at.col >= data.start.col && at.col <= data.end.col)
            pictures.emplace_back(at, picture);
    for (auto& [from, cell] : sheet.take_cells(data)) {
        // The map is indexed from the first data row: with data starting at row 5, row 7 looks up
        // to[2].
        const std::uint32_t dest = to[from.row - data.start.row];
        if (dest == GONE) continue;
        // The shift is zero or negative, hence the signed type: a cell going from row 7 to row 5
        // passes -2. Columns do not change.
        cell.formula = moved_formula(cell.formula, std::int64_t{dest} - from.row, 0);
        sheet.cells.set(dest, from.col, std::move(cell));
    }
    for (auto& [from, picture] : pictures) {
        const std::uint32_t dest = to[from.row - data.start.row];
        if (dest != GONE) sheet.cell_pictures.make_mut().insert_or_assign(CellRef{dest, from.col}, std::move(picture));
    }
}

}  // namespace

CommandResult remove_duplicates(Session& session, const json& params) {
    const auto found = data_range(session, params);
    if (!found) return found.error();
    const auto index = active_sheet(session);
    if (!index) return index.error();
    const Workbook& wb = *session.active_doc()->wb;
    const Sheet& sheet = *wb.sheet(*index);
    // Keeps a whole-column range from building a key for each empty row down to the sheet's end.
    const RangeRef range = cut_to_used(sheet, *found);
    const bool header = params.is_object() && params.contains("header") && params["header"].is_boolean()
                            ? params["header"].get<bool>()
                            : guess_header(wb.styles, sheet, range);
    const auto cols = key_columns(params, range);
    if (!cols)
        return EngineError(EngineError::InvalidParams{"data.removeDuplicates", "no valid column in `columns`"});
    const std::uint32_t first = range.start.row + (header ? 1 : 0);
    if (first > range.end.row) return json{{"removed", 0}, {"remaining", 0}};

    RowKeys keys(wb, sheet);
    std::unordered_set<std::string> seen;
    std::vector<std::uint32_t> to(range.end.row - first + 1, GONE);
    std::uint32_t kept = 0;
    // insert reports true only for a new key, so the first row of each group stays and takes the
    // next free row. With first 1 and keys a, b, a, c the map becomes 1, 2, GONE, 3, giving kept 3
    // and removed 1.
    for (std::uint32_t row = first; row <= range.end.row; ++row)
        if (seen.insert(keys.key(row, *cols)).second) to[row - first] = first + kept++;
    const std::uint32_t removed = static_cast<std::uint32_t>(to.size()) - kept;
    const json result = {{"removed", removed}, {"remaining", kept}};
    if (removed == 0) return result;

    // Starts below the header, which does not move, and has to start at first because close_gaps
    // indexes the map from data.start.row.
    const RangeRef data{{first, range.start.col}, range.end};
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(*index);
        if (!target) return target.error();
        close_gaps(**target, data, to);
        mark_range_changed(ctx, *index, data);
        return result;
    });
}

}  // namespace orlith_engine::cmd::data
