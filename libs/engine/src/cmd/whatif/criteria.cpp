/*
 * Decides which rows of a list meet a criteria range. compile_criteria turns each row below the
 * criteria labels into an alternative; all conditions of an alternative must hold, and
 * row_selected needs just one alternative that does. A condition tests a list column against a
 * value or text rule, or is a formula evaluated anew for each list row. Displayed texts are shared
 * between conditions through RowTexts, which has to be moved with start_row before each row is
 * tested, or it would answer with the previous row's texts.
 */
#include "orlith_engine/cmd/whatif/criteria.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_core/case_map.h"
#include "orlith_core/date.h"
#include "orlith_core/parse.h"
#include "orlith_core/text_match.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/display.h"
#include "orlith_formula/adjust.h"

namespace orlith_engine::cmd::whatif {
namespace {

using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

// Equal within a relative 1e-12, numbers near zero within an absolute 1e-12. An
// infinite operand ("0 inf/2" reads as one) would otherwise be near every number.
bool near(double v, double n) {
    if (!std::isfinite(n)) return v == n;
    // For n = 1000 the tolerance is 1e-9; for n = 0.001 it stays at 1e-12.
    return std::abs(v - n) <= std::max(std::abs(n), 1.0) * 1e-12;
}

std::string lowered(std::string_view text) { return orlith_core::case_map::lower(text); }

// Negative, zero or positive; none where the rule gives the two no order.
std::optional<int> order(const Value& cell, std::string_view shown, const std::optional<double>& number,
                         std::string_view operand) {
    if (cell.is_empty()) return std::nullopt;
    if (cell.is_number()) {
        if (!number) return std::nullopt;
        const double v = cell.as_number();
        // Without this a NaN would fail both comparisons below and come out as equal.
        if (std::isnan(v) || std::isnan(*number)) return std::nullopt;
        return v < *number ? -1 : v > *number ? 1 : 0;
    }
    // Text, booleans and errors have no order against a numeric operand.
    if (number) return std::nullopt;
    // char_traits<char> compares as unsigned bytes, which is code point order in UTF-8.
    const int c = lowered(shown).compare(operand);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool column_holds(const ColumnCond& cond, const Value& cell, RowTexts& texts) {
    const Value& want = cond.value;
    switch (want.kind()) {
        // compile_criteria drops empty cells that have no formula, so this is a formula whose
        // value is empty, and it restricts nothing.
        case Value::Kind::Empty: return true;
        // The kinds must agree: a cell holding the text 5 doesn't meet the number 5.
        case Value::Kind::Number: return cell.is_number() && near(cell.as_number(), want.as_number());
        case Value::Kind::Bool: return cell.is_bool() && cell.as_bool() == want.as_bool();
        case Value::Kind::Error: return cell.is_error() && cell.as_error() == want.as_error();
        case Value::Kind::Array: return false;
        // compile_criteria sets `cond.text` whenever the value is text, so it can be dereferenced.
        // The displayed text is requested only here, which saves building it for the other kinds.
        case Value::Kind::Text: return cond.text->holds(cell, texts.at(cond.column));
    }
    return false;
}

bool computed_holds(const ComputedCond& cond, const Workbook& wb, std::uint32_t offset) {
    // The formula is written for the list's first data row, where the offset is 0. Two rows
    // further down a reference to B2 reads B4, while $B$2 stays. The tree is cloned because the
    // same condition is used again for other rows.
    const orlith_formula::ast::Expr moved = orlith_formula::adjust::shift_relative(cond.tree.clone(), offset, 0);
    const Value got = orlith_calc::recalc::evaluate_expr(wb, static_cast<std::uint32_t>(cond.sheet), cond.cell.row,
                                                         cond.cell.col, moved)
                          .scalar();
    const auto truth = got.to_bool();
    // A result that can't be read as a boolean counts as not met.
    return truth.ok() && truth.value();
}

}  // namespace

TextCriterion::TextCriterion(std::string_view criterion) {
    if (criterion.empty()) {
        all_ = true;
        return;
    }
    std::size_t width = 0;
    const std::string_view two = criterion.substr(0, 2);
    // Two-character operators are tried first; otherwise `<>5` would be read as `<` with the
    // operand `>5`.
    if (two == "<>") op_ = Op::Ne, width = 2;
    else if (two == ">=") op_ = Op::Ge, width = 2;
    else if (two == "<=") op_ = Op::Le, width = 2;
    else if (criterion[0] == '<') op_ = Op::Lt, width = 1;
    else if (criterion[0] == '>') op_ = Op::Gt, width = 1;
    else if (criterion[0] == '=') op_ = Op::Eq, width = 1;
    const std::string_view operand = criterion.substr(width);
    if (operand.empty() && op_ != Op::None) {
        // `=` alone asks for blank cells and `<>` alone for non-blank ones. The other operators
        // without an operand accept everything.
        bare_ = op_ == Op::Eq || op_ == Op::Ne;
        all_ = !bare_;
        return;
    }
    // Trimmed for the numeric reading only; the text operand keeps its spaces.
    if (const auto read = orlith_core::parse::parse_numeric(orlith_core::utf8::trim(operand),
                                                            orlith_core::date::DateSystem::D1900))
        number_ = read->number;
    operand_ = lowered(operand);
    has_wildcard_ = operand_.find_first_of("*?") != std::string::npos;
    // Text without an operator matches by beginning, so `ab` also finds `abc`.
    begins_ = operand_ + "*";
}

// Expects text that is already lowercase, like `operand_`.
bool TextCriterion::holds_text_equal(std::string_view text) const {
    return has_wildcard_ ? orlith_core::text::wildcard(text, operand_) : text == operand_;
}

bool TextCriterion::holds(const Value& cell, std::string_view shown) const {
    if (all_) return true;
    if (bare_) {
        // A cell that displays nothing counts as blank too, for instance a formula returning empty
        // text.
        const bool blank = cell.is_empty() || shown.empty();
        return op_ == Op::Eq ? blank : !blank;
    }
    if (op_ == Op::None) {
        // Two numbers are compared by value, so `5` finds 5 but not 50. Other pairings go by the
        // displayed text: `5` finds the text `5 apples`, and `1*` finds a number shown as 12.
        if (cell.is_number() && number_) return near(cell.as_number(), *number_);
        if (cell.is_empty()) return false;
        return orlith_core::text::wildcard(lowered(shown), begins_);
    }
    // Text equality skips order() because that knows no wildcards. It uses the displayed text of
    // any kind of cell, so `<>abc` also holds for an empty one.
    if (!number_ && op_ == Op::Eq) return holds_text_equal(lowered(shown));
    if (!number_ && op_ == Op::Ne) return !holds_text_equal(lowered(shown));
    // After an operator numbers are compared exactly, without the tolerance of near().
    const std::optional<int> o = order(cell, shown, number_, operand_);
    switch (op_) {
        case Op::Lt: return o && *o < 0;
        case Op::Gt: return o && *o > 0;
        case Op::Le: return o && *o <= 0;
        case Op::Ge: return o && *o >= 0;
        case Op::Eq: return o && *o == 0;
        // Having no order counts as different, so `<>5` holds for text and empty cells.
        case Op::Ne: return !(o && *o == 0);
        case Op::None: break;
    }
    return false;
}

// Parses the criterion on each call; to test many cells against one, keep a TextCriterion instead.
bool text_rule(const Value& cell, std::string_view shown, std::string_view criterion) {
    return TextCriterion(criterion).holds(cell, shown);
}

// Gives one entry per column even without a sheet, so an index is always the column's offset in
// the range.
std::vector<std::string> labels_of(const Workbook& wb, const SheetRange& range) {
    std::vector<std::string> labels;
    const auto* sheet = wb.sheet(range.sheet);
    const auto& r = range.range;
    for (std::uint32_t col = r.start.col; col <= r.end.col; ++col)
        labels.push_back(sheet ? lowered(orlith_core::utf8::trim(display::cell_text(wb, *sheet, r.start.row, col)))
                               : std::string());
    return labels;
}

orlith_core::Result<Criteria, EngineError> compile_criteria(const Workbook& wb,
                                                            std::span<const std::string> list_labels,
                                                            const SheetRange& criteria) {
    Criteria out;
    const auto* sheet = wb.sheet(criteria.sheet);
    // No alternatives means that row_selected accepts every row. A criteria range with only its
    // label row ends the same way.
    if (!sheet) return out;
    const auto& r = criteria.range;
    const std::vector<std::string> labels = labels_of(wb, criteria);
    for (std::uint32_t row = r.start.row + 1; row <= r.end.row; ++row) {
        // Added before the cells are looked at, so a blank criteria row leaves an alternative
        // without conditions, which every list row meets.
        std::vector<Cond>& conds = out.alternatives.emplace_back();
        for (std::uint32_t col = r.start.col; col <= r.end.col; ++col) {
            const auto* cell = sheet->cells.get(row, col);
            const bool has_formula = cell && cell->formula;
            Value value = sheet->value(row, col);
            if (!has_formula && value.is_empty()) continue;
            const std::string& label = labels[col - r.start.col];
            // An empty label never matches, even if a list column has an empty label as well.
            // `list_labels` must be trimmed and lowercase, as labels_of returns them; among
            // duplicates the first column wins.
            const auto found = label.empty() ? list_labels.end()
                                             : std::find(list_labels.begin(), list_labels.end(), label);
            if (found != list_labels.end()) {
                // Under a matching label a formula counts by its present value, not as a condition
                // to evaluate for each row.
                ColumnCond cond{static_cast<std::uint32_t>(found - list_labels.begin()), value, std::nullopt};
                if (value.is_text()) cond.text.emplace(value.as_text().view());
                conds.emplace_back(std::move(cond));
                continue;
            }
            if (has_formula) {
                // A formula whose label names no list column becomes a computed condition. A plain
                // value in that place ends in the error below.
                if (auto tree = cell->formula.expr()) {
                    conds.emplace_back(ComputedCond{std::move(*tree), criteria.sheet, {row, col}});
                    continue;
                }
            }
            return EngineError(
                EngineError::Message{"The criteria label `" + label + "` doesn't match a column of the list."});
        }
    }
    return out;
}

// Holds a pointer to the list's sheet, so the workbook has to outlive this object.
RowTexts::RowTexts(const Workbook& wb, const SheetRange& list)
    : wb_(wb), sheet_(wb.sheet(list.sheet)), first_col_(list.range.start.col),
      texts_(std::size_t{list.range.end.col} - list.range.start.col + 1) {}

void RowTexts::start_row(std::uint32_t row) {
    row_ = row;
    for (auto& text : texts_) text.reset();
}

// `column` is the offset within the list, not the sheet column. The text is built on first request
// and kept until start_row, which also ends the use of the returned reference.
const std::string& RowTexts::at(std::uint32_t column) {
    auto& text = texts_[column];
    if (!text) text = sheet_ ? display::cell_text(wb_, *sheet_, row_, first_col_ + column) : std::string();
    return *text;
}

bool row_selected(const Criteria& criteria, const Workbook& wb, const SheetRange& list, std::uint32_t row,
                  RowTexts& texts) {
    if (criteria.alternatives.empty()) return true;
    const auto* sheet = wb.sheet(list.sheet);
    // `row` must lie below the list's label row, or the subtraction wraps around. For a list
    // starting at row 0, row 4 gives 3.
    const std::uint32_t offset = row - (list.range.start.row + 1);
    for (const std::vector<Cond>& conds : criteria.alternatives) {
        // Stops at the first condition that fails, so later formulas and texts aren't computed.
        const bool holds = std::all_of(conds.begin(), conds.end(), [&](const Cond& cond) {
            if (const auto* computed = std::get_if<ComputedCond>(&cond)) return computed_holds(*computed, wb, offset);
            const auto& column = std::get<ColumnCond>(cond);
            const Value cell = sheet ? sheet->value(row, list.range.start.col + column.column) : Value();
            return column_holds(column, cell, texts);
        });
        if (holds) return true;
    }
    return false;
}

}  // namespace orlith_engine::cmd::whatif
