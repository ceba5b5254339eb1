/*
 * Inserts or deletes a band of cells and moves the neighbouring cells to open or close the gap.
 * Both commands enter cells(), which reads the shift word and the band, then either widens the
 * band to whole rows or columns for the line commands or goes on to shift_band. shift_band makes
 * its refusals first (tables, data pushed off the sheet, torn arrays), so a refusal there leaves
 * the sheet untouched. One edit_txn then moves the stored cells, the features around them and the
 * formula texts, all described by the same Edit.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/checks.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::sheet {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
namespace adjust = orlith_formula::adjust;

// What a "shift" word asks for; any word not named shifts down (insert) or up (delete).
enum class Shift : std::uint8_t { Along, Across, Rows, Cols };

// `across` is the one sideways word the current command accepts, "right" for an insertion and
// "left" for a deletion. A deletion asked to shift "right" therefore ends as Along and moves cells
// up.
Shift shift_of(const nlohmann::json& params, std::string_view across) {
    const std::string_view word = str_param(params, "shift").value_or("");
    if (word == across) return Shift::Across;
    if (word == "row" || word == "entireRow") return Shift::Rows;
    if (word == "column" || word == "entireColumn") return Shift::Cols;
    return Shift::Along;
}

// Only the first target range becomes the band, however many there are; with none at all the band
// is the single cell at row 0, column 0.
orlith_core::Result<RangeRef, EngineError> band_of(const Session& session, const nlohmann::json& params) {
    auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    if (ranges->empty()) return RangeRef{CellRef{0, 0}, CellRef{0, 0}};
    return ranges->front();
}

// The whole rows or columns through the band, handed to the line commands with
// nothing else of the given parameters.
CommandResult whole_lines(Session& session, const RangeRef& band, Shift shift, bool insert) {
    const Axis axis = shift == Shift::Rows ? Axis::Rows : Axis::Cols;
    nlohmann::json params = nlohmann::json::object();
    if (axis == Axis::Rows) {
        // Lines count from 0 in the band and from 1 in the text: stored rows 2 to 4 are written as
        // "3:5".
        params["rows"] = std::to_string(band.start.row + 1) + ":" + std::to_string(band.end.row + 1);
    } else {
        params["cols"] = RangeRef{CellRef{0, band.start.col}, CellRef{MAX_ROW, band.end.col}}.a1();
    }
    return insert ? insert_lines(session, params, axis) : delete_lines(session, params, axis);
}

// A stored cell that the insertion would push past the sheet's last column or row.
bool pushes_off_sheet(const orlith_model::sheet::Sheet& sheet, const RangeRef& band, bool right) {
    RangeRef strip;
    if (right) {
        const std::uint32_t width = band.end.col - band.start.col + 1;
        // A cell in column c lands in c + width, so the ones lost sit in the last `width` columns.
        // For a width of 3 the strip runs from MAX_COL - 2 to MAX_COL.
        const std::uint32_t from = std::max(band.start.col, MAX_COL + 1 - width);
        strip = RangeRef{CellRef{band.start.row, from}, CellRef{band.end.row, MAX_COL}};
    } else {
        const std::uint32_t height = band.end.row - band.start.row + 1;
        const std::uint32_t from = std::max(band.start.row, MAX_ROW + 1 - height);
        strip = RangeRef{CellRef{from, band.start.col}, CellRef{MAX_ROW, band.end.col}};
    }
    const auto cells = sheet.cells.iter_range(strip);
    return cells.begin() != cells.end();
}

// Whether shifting (or deleting) the band would tear a multi-cell array: the
// cells that move run from the band to the sheet's edge, and a deletion also
// drops the band itself.
bool tears_an_array_by_shift(const orlith_model::sheet::Sheet& sheet, const RangeRef& band, bool across, bool insert) {
    const RangeRef moving = across ? RangeRef{band.start, CellRef{band.end.row, MAX_COL}}
                                   : RangeRef{band.start, CellRef{MAX_ROW, band.end.col}};
    // The band needs its own test on a deletion: an array that starts in the band and ends beyond
    // it can lie whole inside `moving` and still lose the part that is deleted.
    return tears_an_array(sheet.cells, moving) || (!insert && tears_an_array(sheet.cells, band));
}

CommandResult shift_band(Session& session, const nlohmann::json& params, const RangeRef& band, bool across,
                         bool insert) {
    const adjust::Edit edit = insert ? adjust::Edit{adjust::Edit::InsertCells{.range = band, .shift_right = across}}
                                     : adjust::Edit{adjust::Edit::DeleteCells{.range = band, .shift_left = across}};
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const orlith_model::sheet::Sheet* target = session.active_doc()->wb->sheet(*index);
    if (target == nullptr) return EngineError(EngineError::Message{"no such sheet"});
    if (auto allowed = check_table_shift(target->tables, edit); !allowed) return allowed.error();
    // A deletion pulls cells towards the band, so only an insertion can run out of sheet.
    if (insert && pushes_off_sheet(*target, band, across))
        return EngineError(EngineError::Message{std::string(LOSS_OF_DATA)});
    if (tears_an_array_by_shift(*target, band, across, insert))
        return EngineError(EngineError::Message{std::string(PART_OF_ARRAY)});
    // Signed and 64 bits wide, because a deletion passes the negated size to move cells back.
    const std::int64_t width = std::int64_t{band.end.col} - band.start.col + 1;
    const std::int64_t height = std::int64_t{band.end.row} - band.start.row + 1;
    auto done = edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        orlith_model::sheet::Sheet& s = **sheet;
        const std::string name = s.name;
        if (insert && across) {
            s.cells.shift_cols_in_rows(band.start.row, band.end.row, band.start.col, width);
        } else if (insert) {
            s.cells.shift_rows_in_cols(band.start.col, band.end.col, band.start.row, height);
        } else {
            // The band is emptied before the cells beyond it move in, so its old contents cannot
            // mix with the arriving ones.
            s.take_cells(band);
            // A band that ends on the last column has nothing beyond it to pull back. Otherwise,
            // deleting columns 1 to 2 moves the cells from column 3 on by -2, so column 3 lands in
            // column 1.
            if (across && band.end.col < MAX_COL) {
                s.cells.shift_cols_in_rows(band.start.row, band.end.row, band.end.col + 1, -width);
            } else if (!across && band.end.row < MAX_ROW) {
                s.cells.shift_rows_in_cols(band.start.col, band.end.col, band.end.row + 1, -height);
            }
        }
        shift_cell_features(s, edit);
        rewrite(ctx.wb, name, edit);
        ctx.recalc_all = true;
        return nlohmann::json();
    });
    if (!done) return done.error();
    // Reached only once the transaction has succeeded; after a failed edit the copied range stays
    // available.
    cancel_copy_mode(session);
    return nlohmann::json();
}

CommandResult cells(Session& session, const nlohmann::json& params, bool insert) {
    const Shift shift = shift_of(params, insert ? "right" : "left");
    const auto band = band_of(session, params);
    if (!band) return band.error();
    // Whole-line requests leave here, before the table, edge and array checks of shift_band; the
    // line commands make their own refusals.
    if (shift == Shift::Rows || shift == Shift::Cols) return whole_lines(session, *band, shift, insert);
    return shift_band(session, params, *band, shift == Shift::Across, insert);
}

}  // namespace

CommandResult insert_cells(Session& session, const nlohmann::json& params) { return cells(session, params, true); }
CommandResult delete_cells(Session& session, const nlohmann::json& params) { return cells(session, params, false); }

}  // namespace orlith_engine::cmd::sheet
