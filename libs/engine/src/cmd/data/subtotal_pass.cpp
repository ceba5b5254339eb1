/*
 * Adds subtotal rows to a sheet in one transaction: it opens a row under each group, adjusts
 * formulas for those insertions, fills and emboldens the new rows, then inserts a grand-total row
 * below them. The plan keeps the row numbers from before any insertion, so once the rows are open
 * group g, counted from zero, sits g rows lower, and the code after that point adds the offset
 * itself. A sheet or label the pass can't handle ends the transaction with an error, which the
 * caller sees as false.
 */
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cmd/data/subtotal_plan.h"
#include "cmd/format/shown_styles.h"
#include "cmd/format/style_memo.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/edit/input.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/row_height.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"
#include "orlith_formula/adjust.h"

namespace orlith_engine::cmd::data {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
namespace adjust = orlith_formula::adjust;

// A reason to leave the work to the nested commands; never shown.
EngineError subtotal_needs_nested() { return EngineError(EngineError::Message{"subtotal: nested commands"}); }

// An insertion inside a multi-cell array formula is refused by the nested commands.
bool holds_array_block(const Sheet& sheet) {
    for (const auto entry : sheet.cells.iter()) {
        const auto& formula = entry.cell.formula;
        // An array formula held by one cell has equal start and end, so it doesn't count as a
        // block and the pass may go on.
        if (formula && formula.array() && formula.array()->start != formula.array()->end) return true;
    }
    return false;
}

bool subtotal_pass_covers(const Sheet& sheet, const SubtotalPlan& plan) {
    if (sheet.protection || !sheet.merges.empty() || !sheet.tables.empty() || !sheet.spill_ranges->empty() ||
        holds_array_block(sheet))
        return false;
    // Inserting rows refuses to push used cells off the sheet.
    const std::uint64_t added = plan.groups.size() + 1;
    const auto used = sheet.used_range();
    // The used range can reach below the data, and those cells are pushed down too, so the lower
    // of the two rows counts. With two groups and the lowest used row at 5, three rows are added
    // and the test reads 5 + 3 + 1 < ROW_COUNT.
    const std::uint64_t lowest = used ? std::max(used->end.row, plan.last) : plan.last;
    return lowest + added + 1 < orlith_model::sheet::ROW_COUNT;
}

// The cells moved down one row under every group, in one walk of the store.
void open_total_rows(Sheet& sheet, const std::vector<SubtotalGroup>& groups) {
    orlith_model::store::CellStore::Builder moved;
    std::size_t passed = 0;
    // The count of groups ending above a cell is the number of rows opened over it. With groups
    // ending at rows 3 and 5, a cell in row 3 stays, row 4 moves to 5 and row 6 moves to 8. The
    // count isn't reset, so this relies on the walk going down the rows in order.
    for (const auto entry : sheet.cells.iter()) {
        while (passed < groups.size() && groups[passed].last < entry.pos.row) ++passed;
        moved.append(static_cast<std::uint32_t>(entry.pos.row + passed), entry.pos.col, entry.cell);
    }
    sheet.cells = moved.finish();
}

// A label that reads as a formula would have moved with the rows inserted
// above it later; only the nested commands get that right.
enum class TotalInput { Label, Formula };

orlith_core::Result<void, EngineError> enter_total_input(Ctx& ctx, std::size_t index, CellRef at,
                                                         const std::string& input, TotalInput kind) {
    auto made = edit::input_to_cell(input, index, at.row, at.col, ctx.wb);
    if (!made) return made.error();
    if (kind == TotalInput::Label && *made && (*made)->formula) return subtotal_needs_nested();
    auto sheet = ctx.sheet_mut(index);
    if (!sheet) return sheet.error();
    // An input that makes no cell clears the place instead, and the position is recorded as
    // changed either way.
    if (*made) {
        (*sheet)->set_cell(at.row, at.col, std::move(**made));
    } else {
        (*sheet)->remove_cell(at.row, at.col);
    }
    ctx.changed.emplace_back(index, at);
    return {};
}

// The label and the formulas of one total row.
orlith_core::Result<void, EngineError> fill_total_row(Ctx& ctx, const SubtotalPlan& plan, std::uint32_t row,
                                                      const std::string& label, std::uint32_t from, std::uint32_t to) {
    if (auto done = enter_total_input(ctx, plan.sheet, CellRef{row, plan.by}, label, TotalInput::Label); !done)
        return done;
    // The formulas go in after the label, so if plan.cols holds plan.by as well, that cell ends up
    // with the formula.
    for (const std::uint32_t col : plan.cols)
        if (auto done = enter_total_input(ctx, plan.sheet, CellRef{row, col},
                                          subtotal_input(plan.number, col, from, to), TotalInput::Formula);
            !done)
            return done;
    return {};
}

void embolden_total_row(Ctx& ctx, const SubtotalPlan& plan, std::uint32_t row, format::StyleMemo& bold) {
    auto sheet = ctx.sheet_mut(plan.sheet);
    if (!sheet) return;
    std::vector<std::pair<std::uint32_t, orlith_model::style::StyleId>> restyled;
    // The new styles are gathered first and set once the walk is over, so the walk doesn't run
    // over a sheet that is being changed. A cell whose style comes back with the same id is left
    // alone.
    format::for_each_shown_style(**sheet, RangeRef{{row, plan.c1}, {row, plan.c2}},
                                 [&](std::uint32_t, std::uint32_t col, orlith_model::style::StyleId old) {
                                     if (const auto style = bold(old); style != old) restyled.emplace_back(col, style);
                                 });
    for (const auto& [col, style] : restyled) (*sheet)->set_style(row, col, style);
    ctx.rows.emplace_back(plan.sheet, row);
}

orlith_core::Result<void, EngineError> run_subtotal_pass(Ctx& ctx, const SubtotalPlan& plan) {
    auto found = ctx.sheet_mut(plan.sheet);
    if (!found) return found.error();
    Sheet& target = **found;
    if (!subtotal_pass_covers(target, plan)) return subtotal_needs_nested();
    const std::string name = target.name;
    const auto& groups = plan.groups;
    const auto n = static_cast<std::uint32_t>(groups.size());

    // Rows open under the groups bottom first, as the nested insertions did.
    std::vector<adjust::Edit> edits;
    // Working upwards keeps the plan's row numbers right: groups ending at rows 3 and 5 insert at
    // 6, then at 4. Downwards, the first insertion would already have moved the second group, and
    // its row would have to be 7.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        sheet::shift_sheet_features(target, false, it->last + 1, 1, true);
        sheet::inherit_line_before(target, sheet::Axis::Rows, it->last + 1, 1);
        edits.push_back(adjust::Edit::InsertLines{.at = it->last + 1, .count = 1, .cols = false});
    }
    open_total_rows(target, groups);
    // The edits are in the order the insertions were made above, since each position counts on the
    // ones below it being done first.
    sheet::rewrite(ctx.wb, name, edits);

    const format::StyleChange make_bold = [](orlith_model::style::Style& style) { style.font.bold = true; };
    format::StyleMemo bold(ctx.wb.styles, make_bold);
    // With groups at rows 1-3 and 4-5, group 0 keeps its data rows and gets its total in row 4.
    // Group 1 now has its data in rows 5-6 and its total in row 5 + 1 + 1 = 7.
    for (std::uint32_t g = n; g-- > 0;) {
        const SubtotalGroup& group = groups[g];
        const std::uint32_t row = group.last + g + 1;
        if (auto done = fill_total_row(ctx, plan, row, group.label + " " + std::string(plan.word), group.first + g,
                                       group.last + g);
            !done)
            return done;
        embolden_total_row(ctx, plan, row, bold);
    }

    // The grand-total row takes the height the last total row was fitted to.
    const std::uint32_t grand = plan.last + n + 1;
    // With the last data row at 5 and two groups, grand is 8 and grand - 1 is the total row of the
    // last group. The height is fitted before the insertion because the new row takes it over.
    auto_row_height(ctx.wb, plan.sheet, grand - 1);
    auto again = ctx.sheet_mut(plan.sheet);
    if (!again) return again.error();
    (*again)->cells.shift_rows(grand, 1);
    sheet::shift_sheet_features(**again, false, grand, 1, true);
    sheet::inherit_line_before(**again, sheet::Axis::Rows, grand, 1);
    sheet::rewrite(ctx.wb, name, adjust::Edit::InsertLines{.at = grand, .count = 1, .cols = false});
    // The range runs from below the header through the last group total. SUBTOTAL leaves out cells
    // that hold SUBTOTAL themselves, so the group totals aren't counted twice.
    if (auto done = fill_total_row(ctx, plan, grand, "Grand " + std::string(plan.word), plan.header + 1, grand - 1);
        !done)
        return done;

    auto last_sheet = ctx.sheet_mut(plan.sheet);
    if (!last_sheet) return last_sheet.error();
    auto& lines = (*last_sheet)->rows.make_mut();
    // The ranges cover the data rows at their final places and leave the total rows out: 1-3 and
    // 5-6 in the example above, with 4 and 7 skipped.
    for (std::uint32_t g = 0; g < n; ++g) deepen_lines(lines, groups[g].first + g, groups[g].last + g);
    ctx.recalc_all = true;
    return {};
}

}  // namespace

bool subtotal_in_one_pass(Session& session, const SubtotalPlan& plan) {
    if (plan.groups.empty()) return false;
    // Each error inside the pass, including the one that asks for the nested commands, becomes
    // false here, and its text is dropped. Copy mode is cancelled after a success, so a pass that
    // gave up leaves it to the caller's next step.
    const auto done = edit_txn(session, [&](Ctx& ctx) { return run_subtotal_pass(ctx, plan); });
    if (!done) return false;
    sheet::cancel_copy_mode(session);
    return true;
}

// Rows and columns are zero-based here and one-based in the text: number 9, column 2 and rows 1 to
// 4 give "=SUBTOTAL(9,C2:C5)".
std::string subtotal_input(int number, std::uint32_t col, std::uint32_t from, std::uint32_t to) {
    return "=SUBTOTAL(" + std::to_string(number) + "," + RangeRef{{from, col}, {to, col}}.a1() + ")";
}

}  // namespace orlith_engine::cmd::data
