/*
 * Moves a block of whole columns to stand before another column, in one edit transaction built
 * from three steps: room is inserted at the target, the block is carried into it, and the emptied
 * source columns are deleted. Each step shifts or carries the sheet's contents first and then
 * rewrites the workbook's formulas with the matching edit, so references are always adjusted
 * against the layout of that step. The refusals and protection checks come before the transaction,
 * and the selection is set on the landed block once it has succeeded.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::sheet {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
namespace adjust = orlith_formula::adjust;

constexpr std::string_view MOVE_COLUMNS_ID = "sheet.moveColumns";
constexpr std::string_view COLUMNS_OFF_SHEET =
    "To prevent possible loss of data, columns cannot be shifted off of the worksheet.";

// The end corner is inclusive, so `count` must be at least one: first 1 and count 2 give columns 1
// to 2 over all rows.
RangeRef whole_cols(std::uint32_t first, std::uint32_t count) {
    return RangeRef{CellRef{0, first}, CellRef{MAX_ROW, first + count - 1}};
}

nlohmann::json result_of(std::uint32_t first, std::uint32_t count) {
    return nlohmann::json{{"cols", whole_cols(first, count).a1()}};
}

// Where the columns of the block go.
struct Move {
    // These are positions between the insertion and the deletion, when the sheet holds both the
    // block and its empty room.
    std::uint32_t block = 0;   // the block's first column once the room is made
    std::uint32_t count = 0;
    std::uint32_t before = 0;  // where the room is made
};

template <typename Drawing>
void move_anchors(std::vector<Drawing>& drawings, const Move& move) {
    for (Drawing& drawing : drawings) {
        orlith_model::features::Anchor& anchor = drawing.anchor;
        if (anchor.mode == orlith_model::features::AnchorMode::Absolute) continue;
        // The block is half-open, so a drawing anchored on the column just after it stays. The
        // test also keeps the unsigned subtraction below from wrapping: with block 1, count 2 and
        // before 5, an anchor in column 2 lands in column 6.
        if (anchor.cell.col < move.block || anchor.cell.col >= move.block + move.count) continue;
        anchor.cell.col = anchor.cell.col - move.block + move.before;
    }
}

// The block of whole columns, already beside its room, carried into it with
// its cells, pictures, records, features, drawings and references.
void move_block(Ctx& ctx, std::size_t index, Sheet& sheet, const Move& move) {
    const RangeRef block = whole_cols(move.block, move.count);
    const adjust::Edit edit{adjust::Edit::Move{.from = block, .to = CellRef{0, move.before}}};
    const auto to = [&](CellRef at) { return CellRef{at.row, at.col - move.block + move.before}; };

    // Pictures are held aside with their old addresses and put back through `to` after the cells
    // have landed.
    std::vector<std::pair<CellRef, orlith_core::Shared<orlith_model::sheet::CellPicture>>> pictures;
    for (const auto& [at, picture] : *sheet.cell_pictures)
        if (at.col >= move.block && at.col < move.block + move.count) pictures.emplace_back(at, picture);
    auto cells = sheet.take_cells(block);

    // Column records are keyed by their offset in the block, so they can be put back at any start.
    // Columns without a record are simply absent here and get none at the target.
    std::vector<std::pair<std::uint32_t, orlith_model::features::LineInfo>> records;
    auto& cols = sheet.cols.make_mut();
    for (auto it = cols.lower_bound(move.block); it != cols.end() && it->first < move.block + move.count;) {
        records.emplace_back(it->first - move.block, it->second);
        it = cols.erase(it);
    }

    shift_cell_features(sheet, edit);
    move_anchors(sheet.charts, move);
    move_anchors(sheet.images, move);
    move_anchors(sheet.shapes, move);
    for (auto& [at, cell] : cells) {
        const CellRef landed = to(at);
        sheet.cells.set(landed.row, landed.col, std::move(cell));
        // Both addresses are reported as changed, since the move empties one and fills the other.
        ctx.changed.emplace_back(index, at);
        ctx.changed.emplace_back(index, landed);
    }
    if (!pictures.empty()) {
        auto& map = sheet.cell_pictures.make_mut();
        for (auto& [at, picture] : pictures) map.insert_or_assign(to(at), std::move(picture));
    }
    // Assigning replaces whatever record the inserted columns already have at that position.
    for (auto& [offset, record] : records) cols.insert_or_assign(move.before + offset, std::move(record));
    rewrite(ctx.wb, sheet.name, edit);
}

}  // namespace

CommandResult move_columns(Session& session, const nlohmann::json& params) {
    const auto area = lines(session, params, Axis::Cols);
    if (!area) return area.error();
    const auto before = u32_param(params, "before");
    if (!before) return bad(MOVE_COLUMNS_ID, "missing `before`");
    // The sums are done in 64 bits, so a huge parameter fails the limit checks instead of wrapping
    // around 32 bits and passing them.
    const std::uint64_t c = area->first;
    const std::uint64_t n = area->count;
    const std::uint64_t b = *before;
    const std::uint64_t limit = line_limit(Axis::Cols);
    if (c + n > limit) return bad(MOVE_COLUMNS_ID, "source columns are outside the worksheet");
    if (b >= limit || b + n > limit) return bad(MOVE_COLUMNS_ID, "destination columns are outside the worksheet");
    // A target inside the block or at either of its edges changes nothing, so the current place is
    // reported without a transaction. For columns 1 to 2 that covers `before` 1, 2 and 3.
    if (c <= b && b <= c + n) return result_of(area->first, area->count);

    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    auto doc = session.doc_mut();
    if (!doc) return doc.error();
    if (const Sheet* sheet = (*doc)->wb->sheet(*index)) {
        // The insertion pushes everything from `before` on by n columns, so the last used column
        // must still fit. Its index is zero-based, hence `>=`: a used column at limit - 2 with n =
        // 2 would land on limit, one past the last index.
        if (const auto used = sheet->used_range(); used && used->end.col >= b && used->end.col + n >= limit)
            return EngineError(EngineError::Message{std::string(COLUMNS_OFF_SHEET)});
    }
    const auto count = area->count;
    // The target is checked as an insertion and the source as a deletion, both ahead of the
    // transaction, because its body sets `skip_protection`.
    if (auto allowed = check_lines_protection(session, params, Axis::Cols, *before, count, true); !allowed)
        return allowed.error();
    if (auto allowed = check_lines_protection(session, params, Axis::Cols, area->first, count, false); !allowed)
        return allowed.error();
    // `s` is where the block stands once room is made, `f` where it ends after the source is
    // deleted. Moving columns 1 to 2 before 5 leaves s = 1, and the later deletion pulls the block
    // from 5 back to f = 3. Moving columns 5 to 6 before 1 pushes the block to s = 7, and it stays
    // at f = 1.
    const std::uint64_t s = c < b ? c : c + n;
    const auto f = static_cast<std::uint32_t>(c < b ? b - n : b);
    if (s + n > limit) return bad(MOVE_COLUMNS_ID, "the move is too close to the worksheet boundary");
    const Move move{.block = static_cast<std::uint32_t>(s), .count = count, .before = *before};
    // Read ahead of the transaction, so the cell selected afterwards keeps the row that was active
    // before the edit.
    const std::uint32_t active_row = (*doc)->sel.active.row;

    auto done = edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        ctx.skip_protection = true;
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        const std::string name = (*sheet)->name;
        (*sheet)->cells.shift_cols(move.before, count);
        shift_sheet_features(**sheet, true, move.before, count, true);
        rewrite(ctx.wb, name, adjust::Edit::InsertLines{.at = move.before, .count = count, .cols = true});

        // `rewrite` may write to this sheet through the workbook, so the sheet is fetched anew
        // after it rather than kept from before.
        sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        move_block(ctx, *index, **sheet, move);

        sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        (*sheet)->cells.shift_cols(move.block + count, -std::int64_t{count});
        // The last argument tells the deletion from the insertion above. The gap closes at
        // `move.block`, and columns to its right come back by `count`.
        shift_sheet_features(**sheet, true, move.block, count, false);
        rewrite(ctx.wb, name, adjust::Edit::DeleteLines{.at = move.block, .count = count, .cols = true});
        ctx.recalc_all = true;
        return result_of(f, count);
    });
    if (!done) return done.error();
    if (auto moved = session.doc_mut()) {
        selection::Selection& sel = (*moved)->sel;
        sel.active = CellRef{active_row, f};
        sel.anchor = sel.active;
        sel.ranges = {whole_cols(f, count)};
    }
    cancel_copy_mode(session);
    return done;
}

}  // namespace orlith_engine::cmd::sheet
