/*
 * Decides whether a typed entry breaks the validation rule of its cell. check_validation finds the
 * governing rule and asks a RuleCheck, which parses the entry and tests it by the rule's kind,
 * against bounds, a list or a custom formula. Formulas must see the sheet as if the entry were
 * already in the cell, which is what Trial provides, copying the workbook when it has to. Results
 * that can't depend on the cell or the entry are kept in the RuleCheck, so the workbook must not
 * change while one is in use.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cf/rule_formula.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_formula/adjust.h"
#include "orlith_formula/ast.h"
#include "rule_check.h"

namespace orlith_engine::cmd::data {
namespace {

using orlith_core::value::Value;
using orlith_formula::ast::Expr;
using orlith_model::features::CfOperator;
using orlith_model::features::Validation;
using orlith_model::features::ValidationKind;
using orlith_model::workbook::Workbook;

constexpr std::string_view DEFAULT_MESSAGE =
    "This value doesn't match the data validation restrictions defined for this cell.";

// Whether a tree reads differently at another cell: a relative reference, or
// ROW or COLUMN of the cell itself.
bool reads_its_cell(const Expr& tree) {
    // Moves the tree one row and one column and compares: A1 becomes B2 and differs, while $A$1
    // stays the same. Both directions are moved at once, so $A1 and A$1 are caught too.
    if (!(orlith_formula::adjust::shift_relative(tree.clone(), 1, 1) == tree)) return true;
    bool own = false;
    tree.walk([&](const Expr& node) {
        // ROW(A1) has an argument and was already caught by the shift above. ROW() holds no
        // reference, so it has to be found by name.
        if (!node.is(Expr::Kind::Call) || !node.args().empty()) return;
        own = own || orlith_core::utf8::eq_ignore_ascii_case(node.call_name(), "ROW") ||
              orlith_core::utf8::eq_ignore_ascii_case(node.call_name(), "COLUMN");
    });
    return own;
}

// A formula result as a bound: no bound for errors and unreadable text.
std::optional<double> bound_of(const Value& value, orlith_core::date::DateSystem system) {
    // An empty result counts as 0 and TRUE as 1, and a text is trimmed and read as a number or
    // date. An array stands for its first element, or 0 if it has none, and an array nested inside
    // it gives no bound.
    switch (value.kind()) {
        case Value::Kind::Empty: return 0.0;
        case Value::Kind::Number: return value.as_number();
        case Value::Kind::Bool: return value.as_bool() ? 1.0 : 0.0;
        case Value::Kind::Text: {
            const auto read =
                orlith_core::parse::parse_numeric(orlith_core::utf8::trim(value.as_text().view()), system);
            if (!read) return std::nullopt;
            return read->number;
        }
        case Value::Kind::Error: return std::nullopt;
        case Value::Kind::Array: {
            const auto& data = value.as_array().data;
            if (data.empty()) return 0.0;
            if (data.front().is_array()) return std::nullopt;
            return bound_of(data.front(), system);
        }
    }
    return std::nullopt;
}

// A Custom rule's result: a non-zero number, TRUE or the text "TRUE".
bool truthy(const Value& value) {
    // Text other than TRUE in any case fails, so the text "1" doesn't pass although the number 1
    // does. Empty results and errors fail as well.
    switch (value.kind()) {
        case Value::Kind::Number: return value.as_number() != 0;
        case Value::Kind::Bool: return value.as_bool();
        case Value::Kind::Text: return orlith_core::utf8::eq_ignore_ascii_case(value.as_text().view(), "TRUE");
        case Value::Kind::Array: {
            const auto& data = value.as_array().data;
            return !data.empty() && !data.front().is_array() && truthy(data.front());
        }
        case Value::Kind::Empty:
        case Value::Kind::Error: return false;
    }
    return false;
}

// Cuts a typed list such as "Yes, No,,Maybe" into Yes, No and Maybe: the outer quotes go, each
// item is trimmed and empty ones are dropped.
std::vector<std::string> literal_items(std::string_view source) {
    while (source.starts_with('"')) source.remove_prefix(1);
    while (source.ends_with('"')) source.remove_suffix(1);
    std::vector<std::string> items;
    while (true) {
        const std::size_t comma = source.find(',');
        // When there is no comma left, the count is npos and substr takes the whole remainder as
        // the last item.
        const std::string_view piece = orlith_core::utf8::trim(source.substr(0, comma));
        if (!piece.empty()) items.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        source.remove_prefix(comma + 1);
    }
    return items;
}

void add_item(std::vector<std::string>& items, const Value& value) {
    if (value.is_empty() || value.is_array()) return;
    if (value.is_error()) {
        // An error in the source cells is offered by its written form, such as #N/A, so that an
        // entry can match it.
        items.emplace_back(value.as_error().literal());
        return;
    }
    if (auto text = value.to_text(); text) items.push_back(std::move(text).value());
}

}  // namespace

// The workbook an entry is tested on: the document's own while the entry
// equals the cell's present value, else a copy holding the entry, made the
// first time a formula needs it.
class RuleCheck::Trial {
public:
    // Keeps references to the workbook and the entry, so both must outlive the Trial. The sheet
    // must exist, as the result of the lookup is used without a test.
    Trial(const Workbook& wb, std::size_t sheet, std::uint32_t row, std::uint32_t col, const Value& entry)
        : wb_(wb), sheet_(sheet), row_(row), col_(col), entry_(entry),
          unchanged_(wb.sheet(sheet)->value(row, col) == entry) {}

    bool unchanged() const noexcept { return unchanged_; }

    const Workbook& book() {
        // A copy of the whole workbook is costly, so it is avoided when the entry changes nothing
        // and otherwise made once and kept for later formulas of the same test.
        if (unchanged_) return wb_;
        if (!copy_) {
            copy_.emplace(wb_);
            copy_->sheet_mut(sheet_)->set_value(row_, col_, entry_);
        }
        return *copy_;
    }

private:
    const Workbook& wb_;
    std::size_t sheet_;
    std::uint32_t row_;
    std::uint32_t col_;
    const Value& entry_;
    bool unchanged_;
    std::optional<Workbook> copy_;
};

// The first matching rule in list order wins. The pointer leads into the sheet's own list and is
// valid just as long as that list isn't changed.
const Validation* governing_rule(const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    for (const Validation& rule : sheet.validations)
        for (const auto& range : rule.ranges)
            if (range.start.row <= row && row <= range.end.row && range.start.col <= col && col <= range.end.col)
                return &rule;
    return nullptr;
}

std::string refusal_text(const Validation& rule) {
    return rule.error_message.empty() ? std::string(DEFAULT_MESSAGE) : rule.error_message;
}

RuleCheck::RuleCheck(const Workbook& wb, std::size_t sheet, const Validation& rule)
    : wb_(wb), sheet_(sheet), rule_(rule), f1_(formula(wb, sheet, rule.f1)) {
    // The second formula is prepared only if the rule has one. bounds_hold tests f2_ in the same
    // way and passes no upper bound when it is missing.
    if (rule.f2) f2_ = formula(wb, sheet, *rule.f2);
}

RuleCheck::Formula RuleCheck::formula(const Workbook& wb, std::size_t sheet, std::string_view text) {
    Formula out;
    out.text = text;
    out.tree = cf::parse_rule_formula(text);
    // At the anchor the text is read with one "=" dropped, elsewhere with all:
    // only a text without a doubled "=" reads alike at every cell.
    out.fixed = !text.starts_with("==") && out.tree && !reads_its_cell(*out.tree);
    // A literal is looked for only in a fixed formula. When there is one, value_of returns it
    // without touching the trial and so without copying the workbook.
    if (out.fixed) out.literal = cf::literal_value(wb, static_cast<std::uint32_t>(sheet), out.tree);
    return out;
}

// Tries the cheapest source first: the literal, then a remembered result, then an evaluation.
// Relative references move with the cell: for a rule whose first range starts at B2, the formula
// A2 reads A5 when B5 is tested.
Value RuleCheck::value_of(Formula& formula, Trial& trial, std::uint32_t row, std::uint32_t col) {
    if (formula.literal) return *formula.literal;
    // A result may be kept only if it is the same for each cell and was computed on the document's
    // own workbook. One from a trial copy could depend on the entry and would be wrong for the
    // next test.
    const bool reuse = formula.fixed && trial.unchanged();
    if (reuse && formula.memo) return *formula.memo;
    const auto anchor = rule_.ranges.empty() ? orlith_core::addr::CellRef{} : rule_.ranges.front().start;
    Value value = cf::evaluate_relative(trial.book(), static_cast<std::uint32_t>(sheet_), anchor.row, anchor.col,
                                        row, col, formula.text, formula.tree);
    if (reuse) formula.memo = value;
    return value;
}

// A first formula that gives no bound, for example an error, makes the test fail, so the entry is
// refused. An unusable second one fails just the two operators that need it.
bool RuleCheck::bounds_hold(double x, Trial& trial, std::uint32_t row, std::uint32_t col) {
    const auto lo = bound_of(value_of(f1_, trial, row, col), wb_.date_system);
    if (!lo) return false;
    std::optional<double> hi;
    if (f2_) hi = bound_of(value_of(*f2_, trial, row, col), wb_.date_system);
    return compare_op(rule_.op, x, lo, hi);
}

bool RuleCheck::listed(std::string_view input, Trial& trial) {
    // The list may be read from cells that include the one being edited, so a changed entry gets a
    // fresh list from the trial workbook and leaves the cached one alone.
    if (!trial.unchanged()) {
        const auto items = list_items(trial.book(), sheet_, rule_);
        return std::ranges::any_of(
            items, [&](const std::string& item) { return orlith_core::utf8::eq_ignore_ascii_case(item, input); });
    }
    if (!items_) {
        items_.emplace();
        // Items are stored in lower case, so that the lookup ignores ASCII case as the comparison
        // above does.
        for (const std::string& item : list_items(wb_, sheet_, rule_))
            items_->insert(orlith_core::utf8::ascii_lowercase(item));
    }
    return items_->contains(orlith_core::utf8::ascii_lowercase(input));
}

// Returns true if the entry must be rejected. A rule of kind Any, a rule with show_error off, and
// an empty input where blanks are allowed all pass before anything is parsed or evaluated.
bool RuleCheck::refuses(std::uint32_t row, std::uint32_t col, std::string_view input) {
    if (rule_.kind == ValidationKind::Any || !rule_.show_error) return false;
    if (input.empty() && rule_.allow_blank) return false;
    const Value entry = orlith_core::parse::parse_input(input, wb_.date_system).value;
    Trial trial(wb_, sheet_, row, col, entry);
    switch (rule_.kind) {
        case ValidationKind::Whole:
            // 3.0 has no fractional part and goes on to the bounds, while 2.5 leaves 0.5 and is
            // refused at once.
            if (!entry.is_number() || entry.as_number() - std::trunc(entry.as_number()) != 0) return true;
            return !bounds_hold(entry.as_number(), trial, row, col);
        case ValidationKind::Decimal:
        case ValidationKind::Date:
        case ValidationKind::Time:
            // Dates and times are tested as numbers, so an input that parse_input can't read as
            // one is refused whatever the bounds are.
            return !entry.is_number() || !bounds_hold(entry.as_number(), trial, row, col);
        case ValidationKind::TextLength:
            // The length is that of the typed text in characters, not of the parsed value: 1.50
            // counts as 4, though its value is 1.5.
            return !bounds_hold(static_cast<double>(orlith_core::utf8::count_chars(input)), trial, row, col);
        case ValidationKind::List: return !listed(input, trial);
        case ValidationKind::Custom: return !truthy(value_of(f1_, trial, row, col));
        case ValidationKind::Any: return false;
    }
    return false;
}

// Nothing is returned when the entry is allowed, and also when the sheet doesn't exist or no rule
// covers the cell.
std::optional<Refusal> check_validation(const Workbook& wb, std::size_t sheet, std::uint32_t row, std::uint32_t col,
                                        std::string_view input) {
    const auto* governed = wb.sheet(sheet);
    if (governed == nullptr) return std::nullopt;
    const Validation* rule = governing_rule(*governed, row, col);
    if (rule == nullptr) return std::nullopt;
    RuleCheck check(wb, sheet, *rule);
    if (!check.refuses(row, col, input)) return std::nullopt;
    return Refusal{*rule, refusal_text(*rule)};
}

// Gives the choices of a List rule, either typed into the rule or read from the cells it names.
// The source is evaluated at the start of the rule's first range, whichever cell is being edited,
// so each cell of the rule gets the same list.
std::vector<std::string> list_items(const Workbook& wb, std::size_t sheet, const Validation& rule) {
    const std::string_view source = orlith_core::utf8::trim(rule.f1);
    if (!orlith_model::features::list_names_cells(source)) return literal_items(source);
    if (wb.sheet(sheet) == nullptr) return {};
    const auto anchor = rule.ranges.empty() ? orlith_core::addr::CellRef{} : rule.ranges.front().start;
    const Value value =
        orlith_calc::recalc::evaluate(wb, static_cast<std::uint32_t>(sheet), anchor.row, anchor.col, source);
    std::vector<std::string> items;
    // An array adds its elements in order, without removing duplicates, and a single value makes a
    // list of one. If the source itself is an error the list is empty, and listed then matches
    // nothing.
    if (value.is_array()) {
        for (const Value& element : value.as_array().data) add_item(items, element);
    } else if (!value.is_error()) {
        add_item(items, value);
    }
    return items;
}

// A missing lower bound fails every operator, NotEqual and NotBetween included, so an unusable
// bound doesn't let an entry through.
bool compare_op(CfOperator op, double x, std::optional<double> lo, std::optional<double> hi) {
    if (!lo) return false;
    switch (op) {
        // The two bounds may come in either order: with 10 and 1, the value 5 is between. The ends
        // belong to Between, so for the same bounds 1 and 10 fail NotBetween and 11 passes it.
        case CfOperator::Between: return hi && std::min(*lo, *hi) <= x && x <= std::max(*lo, *hi);
        case CfOperator::NotBetween: return hi && (x < std::min(*lo, *hi) || x > std::max(*lo, *hi));
        case CfOperator::Equal: return x == *lo;
        case CfOperator::NotEqual: return x != *lo;
        case CfOperator::Greater: return x > *lo;
        case CfOperator::Less: return x < *lo;
        case CfOperator::GreaterOrEqual: return x >= *lo;
        case CfOperator::LessOrEqual: return x <= *lo;
    }
    return false;
}

}  // namespace orlith_engine::cmd::data
