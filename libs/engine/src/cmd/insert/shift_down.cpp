/*
 * Opens a gap one row high in a span of columns by moving everything from that row down by one.
 * shift_down_in_cols first refuses the cases that would lose content or split an array, then moves
 * the cells, then the in-cell pictures, and last adjusts the formulas of the workbook. It works
 * inside the caller's edit context and opens no transaction of its own.
 */
#include <algorithm>
#include <string>

#include "orlith_engine/cmd/checks.h"
#include "orlith_engine/cmd/ctx.h"
#include "orlith_engine/cmd/edit/rewrite.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_model/scan/range.h"

namespace orlith_engine::cmd::insert {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::PictureMap;

// The in-cell pictures of columns c1..c2 at or below `row` one row lower; one
// on the last row has nowhere to go.
void shift_pictures_down(orlith_core::Shared<PictureMap>& pictures, std::uint32_t row, std::uint32_t c1,
                         std::uint32_t c2) {
    const auto moves = [&](CellRef at) { return at.row >= row && at.col >= c1 && at.col <= c2; };
    // With nothing to move, the shared map is left as it is and no copy is made.
    if (std::ranges::none_of(*pictures, [&](const auto& entry) { return moves(entry.first); })) return;
    // A second map avoids collisions: with pictures in A1 and A2, moving A1 in place would meet
    // the one in A2 before that had moved on.
    PictureMap out;
    for (const auto& [from, picture] : *pictures) {
        CellRef at = from;
        if (moves(at)) {
            if (at.row == MAX_ROW) continue;
            ++at.row;
        }
        out.emplace(at, picture);
    }
    pictures = orlith_core::Shared<PictureMap>(std::move(out));
}

}  // namespace

orlith_core::Result<void, EngineError> shift_down_in_cols(Ctx& ctx, std::size_t sheet, std::uint32_t row,
                                                          std::uint32_t c1, std::uint32_t c2) {
    auto target = ctx.sheet_mut(sheet);
    if (!target) return target.error();
    orlith_model::sheet::Sheet& s = **target;
    // Both refusals come before the first change, so a failure leaves cells, pictures and formulas
    // as they were.
    if (orlith_model::scan::bottom_row_has_content(s.cells, c1, c2))
        return EngineError(EngineError::Message{std::string(PUSHED_OFF)});
    // The area tested is the whole part that moves, from `row` to the last row, and not just the
    // row being opened.
    if (tears_an_array(s.cells, RangeRef{CellRef{row, c1}, CellRef{MAX_ROW, c2}}))
        return EngineError(EngineError::Message{std::string(PART_OF_ARRAY)});
    s.cells.shift_rows_in_cols(c1, c2, row, 1);
    shift_pictures_down(s.cell_pictures, row, c1, c2);
    const std::string name = s.name;
    // Describes the inserted strip itself, one row high and c1 to c2 wide, so that references to
    // cells below it follow them down.
    const orlith_formula::adjust::Edit edit =
        orlith_formula::adjust::Edit::InsertCells{.range = {CellRef{row, c1}, CellRef{row, c2}}, .shift_right = false};
    edit::rewrite_all_formulas(ctx.wb, name, edit);
    return {};
}

}  // namespace orlith_engine::cmd::insert
