/*
 * Works out what one target cell receives from one source cell and writes it to the target sheet.
 * transfer starts from the old target cell, replaces its formula, value, picture and style as the
 * paste mode asks, applies any arithmetic and stores the result. Validation rules and the text
 * runs of another document are only gathered on the way and reach the workbook in finish, which
 * therefore has to follow the last transfer. For a move, source cells and pictures come from the
 * lists taken out of the block, and otherwise from the clipboard's snapshot.
 */
#include "cmd/edit/paste_cell.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/edit/paste_arith.h"
#include "orlith_formula/adjust.h"
#include "orlith_formula/printer.h"

#include "cmd/edit/covers.h"

namespace orlith_engine::cmd::edit {
namespace {

using orlith_core::Shared;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_formula::ast::Expr;
using orlith_model::cell::Cell;
using orlith_model::cell::CellPicture;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::style::StyleId;

struct Word {
    std::string_view text;
    PasteWhat what;
};
constexpr Word WORDS[] = {
    {"all", PasteWhat::All},
    {"formulas", PasteWhat::Formulas},
    {"values", PasteWhat::Values},
    {"formats", PasteWhat::Formats},
    {"comments", PasteWhat::Comments},
    {"notes", PasteWhat::Comments},
    {"validation", PasteWhat::Validation},
    {"allExceptBorders", PasteWhat::AllExceptBorders},
    {"columnWidths", PasteWhat::ColumnWidths},
    {"formulasAndNumberFormats", PasteWhat::FormulasAndNumberFormats},
    {"valuesAndNumberFormats", PasteWhat::ValuesAndNumberFormats},
};

// These modes carry a formula where the source has one; the carries_values modes write the value
// in its place.
bool carries_contents(PasteWhat w) {
    return w == PasteWhat::All || w == PasteWhat::AllExceptBorders || w == PasteWhat::Formulas ||
           w == PasteWhat::FormulasAndNumberFormats;
}
bool carries_values(PasteWhat w) { return w == PasteWhat::Values || w == PasteWhat::ValuesAndNumberFormats; }
// AllExceptBorders and FormulasAndNumberFormats are left out, so with them a requested operation
// is ignored and the contents simply replace the target's.
bool combines(PasteWhat w) {
    return w == PasteWhat::All || w == PasteWhat::Formulas || w == PasteWhat::Values ||
           w == PasteWhat::ValuesAndNumberFormats;
}
bool carries_validation(PasteWhat w) {
    return w == PasteWhat::All || w == PasteWhat::AllExceptBorders || w == PasteWhat::Validation;
}
// Comments and column widths live outside the cell, so those modes leave it alone. Validation does
// store, but writes the old cell back unchanged unless the paste is a link.
bool stores_cell(PasteWhat w) { return w != PasteWhat::Comments && w != PasteWhat::ColumnWidths; }

// References that name no sheet name the sheet the cell came from.
Expr qualify(Expr tree, const orlith_core::SharedStr& sheet) {
    return std::move(tree).map([&](Expr node) {
        if (!node.is(Expr::Kind::Ref) || node.as_ref().sheet.kind() != orlith_formula::ast::SheetSel::Current)
            return node;
        orlith_formula::ast::Reference ref = node.as_ref();
        ref.sheet = orlith_formula::ast::SheetSel::one(sheet);
        return Expr::ref(std::move(ref));
    });
}

// Signed 64-bit sums let a shift go below zero without wrapping. Moving B2:C3 up by 2 rows gives
// r0 = 1 - 2 = -1, and the result is empty.
std::optional<RangeRef> moved_range(const RangeRef& range, std::int64_t dr, std::int64_t dc) {
    const std::int64_t r0 = std::int64_t{std::min(range.start.row, range.end.row)} + dr;
    const std::int64_t r1 = std::int64_t{std::max(range.start.row, range.end.row)} + dr;
    const std::int64_t c0 = std::int64_t{std::min(range.start.col, range.end.col)} + dc;
    const std::int64_t c1 = std::int64_t{std::max(range.start.col, range.end.col)} + dc;
    if (r0 < 0 || c0 < 0 || r1 > MAX_ROW || c1 > MAX_COL) return std::nullopt;
    return RangeRef{{static_cast<std::uint32_t>(r0), static_cast<std::uint32_t>(c0)},
                    {static_cast<std::uint32_t>(r1), static_cast<std::uint32_t>(c1)}};
}

}  // namespace

std::optional<PasteWhat> paste_what(std::string_view word) {
    for (const Word& w : WORDS)
        if (w.text == word) return w.what;
    return std::nullopt;
}

// The style cache has at least one slot, because mapped_style falls back to slot 0 for an id past
// the table.
CellTransfer::CellTransfer(const PasteOptions& options, PasteSource& source, Ctx& ctx, std::size_t target_index,
                           orlith_model::sheet::Sheet& target)
    : options_(options), source_(source), ctx_(ctx), target_index_(target_index), target_(target),
      style_cache_(std::max<std::size_t>(1, source.wb.styles.size())) {}

const Cell* CellTransfer::source_cell(CellRef from) const {
    if (!source_.move) return source_.sheet.cells.get(from.row, from.col);
    // The binary search relies on `taken` staying in row-major order. It finds the first entry not
    // before `from`, so equality must still be checked: with A1 and C1 taken, a search for B1
    // stops at C1 and has to return null.
    const auto at = std::lower_bound(source_.taken.begin(), source_.taken.end(), from,
                                     [](const auto& entry, CellRef pos) { return entry.first < pos; });
    return at != source_.taken.end() && at->first == from ? &at->second : nullptr;
}

const Shared<CellPicture>* CellTransfer::source_picture(CellRef from) const {
    const auto& pictures = source_.move ? source_.taken_pictures : *source_.sheet.cell_pictures;
    const auto at = pictures.find(from);
    return at == pictures.end() ? nullptr : &at->second;
}

// The sheet name is left out only when the link stays on the copied sheet of the same document.
// Positions count from 0 and the text from 1, so row 4, column 1 is written as =B5, without dollar
// signs, and the link is relative.
FormulaRef CellTransfer::link_formula(CellRef from) const {
    std::string text = "=";
    if (!source_.same_doc || target_index_ != source_.index)
        text += orlith_formula::printer::quote_sheet(source_.sheet.name) + "!";
    text += orlith_core::addr::col_to_letters(from.col) + std::to_string(std::uint64_t{from.row} + 1);
    return FormulaRef(Formula::make(text));
}

// A copy shifts its relative references by the distance travelled: =A1 copied two rows down
// becomes =A3. A move must not shift them, since its formulas keep pointing at the same cells;
// references into the moved block itself are turned later by the rewrite in paste_special.
FormulaRef CellTransfer::adjusted(const FormulaRef& formula, CellRef from, CellRef to) const {
    const std::int64_t dr = std::int64_t{to.row} - std::int64_t{from.row};
    const std::int64_t dc = std::int64_t{to.col} - std::int64_t{from.col};
    const bool other_sheet = target_index_ != source_.index;
    // A move within its sheet keeps the formula as it is.
    if (source_.move && !other_sheet && !formula.array())
        return formula.tree() || formula.expr() ? formula : FormulaRef();
    std::optional<Expr> tree = formula.expr();
    if (!tree) return {};
    if (!source_.move)
        return FormulaRef(Formula::from_expr(orlith_formula::adjust::shift_relative(std::move(*tree), dr, dc)));
    Formula moved = formula.formula();
    // On another sheet a reference without a sheet name would read that sheet instead, so the
    // source's name is written in.
    if (other_sheet) moved = Formula::from_expr(qualify(std::move(*tree), orlith_core::SharedStr(source_.sheet.name)));
    // Set after the line above, which replaces the whole formula. An array range that would leave
    // the sheet is dropped.
    moved.array = formula.array() ? moved_range(*formula.array(), dr, dc) : std::nullopt;
    return FormulaRef(std::move(moved));
}

StyleId CellTransfer::mapped_style(StyleId id) {
    if (source_.same_doc) return id;
    // An id past the source table reads as style 0 there.
    std::optional<StyleId>& slot = style_cache_[id < style_cache_.size() ? id : 0];
    if (!slot) slot = ctx_.wb.styles.intern(source_.wb.styles.get(id));
    return *slot;
}

// The target's own validation goes first, even when the source cell has none, so pasting an
// unvalidated cell clears it. Of several source rules covering the cell, the first one counts.
void CellTransfer::paste_validation(CellRef from, CellRef to) {
    const auto& rules = source_.sheet.validations;
    const auto holds = [](CellRef at) {
        return [at](const orlith_model::features::Validation& rule) {
            return std::ranges::any_of(rule.ranges, [&](const RangeRef& r) { return covers(r, at); });
        };
    };
    const RangeRef target_cell{to, to};
    if (std::ranges::any_of(target_.validations, holds(to)))
        data::remove_validation_cells(target_.validations, {target_cell});
    const auto found = std::ranges::find_if(rules, holds(from));
    if (found == rules.end()) return;
    orlith_model::features::Validation rule = *found;
    // The rule's formulas are moved from the start of its first range, not from the copied cell.
    // For a rule on A1:A10 pasted from A5 to C7, the move is from A1 to C7, or 6 rows and 2
    // columns.
    const CellRef anchor = rule.ranges.empty() ? from : rule.ranges.front().start;
    rule.ranges = {target_cell};
    rule.f1 = data::move_rule_formula(rule.f1, anchor.row, anchor.col, to.row, to.col);
    if (rule.f2) *rule.f2 = data::move_rule_formula(*rule.f2, anchor.row, anchor.col, to.row, to.col);
    pasted_rules_.push_back(std::move(rule));
}

void CellTransfer::finish() {
    target_.validations.insert(target_.validations.end(), std::make_move_iterator(pasted_rules_.begin()),
                               std::make_move_iterator(pasted_rules_.end()));
    // Cleared so that a second call would not add the same rules again.
    pasted_rules_.clear();
    if (runs_) ctx_.wb.rich_texts = std::move(runs_);
}

// Within one document the runs follow a text by itself; another document's
// table knows nothing of them.
void CellTransfer::carry_runs(const Value& pasted) {
    if (source_.same_doc || !source_.wb.rich_texts || !pasted.is_text()) return;
    const auto* runs = source_.wb.rich_texts->find(pasted.as_text());
    if (runs == nullptr) return;
    // The workbook's table is copied once and the copy added to; the workbook keeps its own until
    // finish swaps them.
    if (!runs_)
        runs_ = ctx_.wb.rich_texts ? std::make_shared<orlith_model::features::RichTexts>(*ctx_.wb.rich_texts)
                                   : std::make_shared<orlith_model::features::RichTexts>();
    runs_->add(pasted.as_text(), *runs);
}

// A source column without an entry leaves the target column as it is, rather than resetting it to
// a default width.
void CellTransfer::paste_column(CellRef from, CellRef to) {
    const auto found = source_.sheet.cols->find(from.col);
    if (found == source_.sheet.cols->end()) return;
    orlith_model::features::LineInfo& line = target_.cols.make_mut()[to.col];
    line.size = found->second.size;
    line.hidden = found->second.hidden;
    line.outline = found->second.outline;
}

// A source cell without a comment leaves the target's comment in place.
void CellTransfer::paste_comment(CellRef from, CellRef to) {
    const auto found = source_.sheet.comments->find(from);
    if (found != source_.sheet.comments->end()) target_.comments.make_mut().insert_or_assign(to, found->second);
}

void CellTransfer::transfer(CellRef from, CellRef to) {
    const PasteWhat what = options_.what;
    const Cell* src = source_cell(from);
    const Shared<CellPicture>* src_picture = source_picture(from);
    // Read from the snapshot's sheet even for a move, when source_cell looks in the taken list.
    const Value src_value = source_.sheet.value(from.row, from.col);
    // A picture or a formula makes a cell count as filled, even if the formula's value is empty.
    // Returning here leaves everything about the target alone, its comment and validation
    // included, and does not mark it as changed.
    if (options_.skip_blanks && !src_picture && src_value.is_empty() && (!src || !src->formula)) return;

    const Cell* stored = target_.cells.get(to.row, to.col);
    // A copy of the old cell, because its formula, value and style are still needed after `cell`
    // has been overwritten. A position with nothing stored starts from a default cell.
    const Cell old_cell = stored ? *stored : Cell{};
    const auto old_at = target_.cell_pictures->find(to);
    const Shared<CellPicture>* old_picture = old_at == target_.cell_pictures->end() ? nullptr : &old_at->second;
    Cell cell = old_cell;
    const Shared<CellPicture>* picture = old_picture;
    // Takes the number format alone from the source and leaves the rest of the given style. The
    // source's id is looked up in the source workbook's table, since it may mean another style in
    // the target's.
    const auto number_format_of = [&](StyleId id) {
        return ctx_.wb.styles.derive(id, [&](orlith_model::style::Style& s) {
            s.num_fmt = source_.wb.styles.get(src ? src->style : 0).num_fmt;
        });
    };

    // A link keeps the target's style and takes no part in arithmetic or validation.
    if (options_.link) {
        cell.formula = link_formula(from);
        cell.value = Value();
        picture = nullptr;
        if (what == PasteWhat::All || what == PasteWhat::Comments) paste_comment(from, to);
        if (what == PasteWhat::ColumnWidths) paste_column(from, to);
    } else {
        if (carries_contents(what)) {
            cell.formula = src && src->formula ? adjusted(src->formula, from, to) : FormulaRef();
            // The value is taken only when no formula came through, so a source formula that does
            // not parse still leaves its last value. A missing source cell gives neither, which
            // empties the target.
            cell.value = src && !cell.formula ? src->value : Value();
            picture = src_picture;
        } else if (carries_values(what)) {
            cell.formula = {};
            cell.value = src_value;
            picture = src_picture;
        }
        const StyleId src_style = src ? src->style : 0;
        if (what == PasteWhat::All || what == PasteWhat::Formats) {
            cell.style = mapped_style(src_style);
        } else if (what == PasteWhat::AllExceptBorders) {
            // Copied out first, because mapped_style and derive may add to the style table this is
            // read from.
            const auto borders = ctx_.wb.styles.get(old_cell.style).borders;
            cell.style = ctx_.wb.styles.derive(mapped_style(src_style),
                                               [&](orlith_model::style::Style& s) { s.borders = borders; });
        } else if (what == PasteWhat::FormulasAndNumberFormats || what == PasteWhat::ValuesAndNumberFormats) {
            cell.style = number_format_of(old_cell.style);
        }
        // Arithmetic needs a plain pasted value; a pasted formula replaces the target outright. An
        // old formula under a pasted number is still combined, inside paste_operation.
        if (options_.operation != "none" && combines(what) && !cell.formula) {
            const bool pictures = picture != nullptr || old_picture != nullptr;
            cell = paste_operation(options_.operation, old_cell, std::move(cell), pictures, ctx_.wb.date_system);
            // The combined result is an error value here, so neither side's picture is kept with
            // it.
            if (pictures) picture = nullptr;
        }
        if (carries_validation(what)) paste_validation(from, to);
        if (what == PasteWhat::ColumnWidths) paste_column(from, to);
        if (what == PasteWhat::All || what == PasteWhat::Comments) paste_comment(from, to);
    }
    if (stores_cell(what)) {
        // Has to come before set_cell, which is given the cell by move and leaves its value
        // unusable.
        carry_runs(cell.value);
        // The picture may be the target's own, which set_cell removes.
        std::optional<Shared<CellPicture>> kept;
        if (picture) kept = *picture;
        target_.set_cell(to.row, to.col, std::move(cell));
        if (kept) target_.cell_pictures.make_mut().insert_or_assign(to, std::move(*kept));
    }
    // Recorded for modes that store no cell as well, such as comments and column widths.
    ctx_.changed.emplace_back(target_index_, to);
}

}  // namespace orlith_engine::cmd::edit
