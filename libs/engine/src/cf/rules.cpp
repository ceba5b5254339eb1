/*
 * Decides whether a style rule matches a cell and merges the styles of those that do. Before
 * testing, needs_of tells which statistics to gather and parse_formulas prepares the trees;
 * matches then dispatches on the rule's kind, using the site's value or text, its formulas or the
 * statistics. The order of the trees is a contract between parse_formulas and evaluate_at. Styles
 * are expected in priority order, since combine_style lets the earlier one win.
 */
#include "cf/rules.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "cf/lower.h"
#include "orlith_core/compare.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cf/rule_formula.h"

namespace orlith_engine::cf {

using orlith_core::value::Ordering;
using orlith_core::value::Value;
using orlith_model::features::CfOperator;
namespace rule = orlith_model::features::cf_rule;

namespace {

// The index is the formula's slot from parse_formulas: 0 for the first or only one, 1 for the
// second bound of CellIs. At the anchor the stored literal is passed over and the text itself
// evaluated. The slot must exist even there, because at() throws otherwise.
Value evaluate_at(const RuleSite& site, std::size_t index, std::string_view formula) {
    const bool at_anchor = site.row == site.anchor_row && site.col == site.anchor_col;
    const auto& literals = site.formulas.literals;
    if (!at_anchor && index < literals.size() && literals[index]) return *literals[index];
    return evaluate_relative(site.book, site.sheet, site.anchor_row, site.anchor_col, site.row, site.col, formula,
                             site.formulas.trees.at(index));
}

bool cell_is(const rule::CellIs& r, const RuleSite& site) {
    // A cell holding an error matches no comparison, not even NotEqual.
    if (site.v.is_error()) return false;
    const Value a = evaluate_at(site, 0, r.a);
    const auto vs = [&](const Value& x) { return orlith_core::value::compare(site.v, x); };
    switch (r.op) {
        case CfOperator::Equal: return vs(a) == Ordering::Equal;
        case CfOperator::NotEqual: return vs(a) != Ordering::Equal;
        case CfOperator::Greater: return vs(a) == Ordering::Greater;
        case CfOperator::Less: return vs(a) == Ordering::Less;
        case CfOperator::GreaterOrEqual: return vs(a) != Ordering::Less;
        case CfOperator::LessOrEqual: return vs(a) != Ordering::Greater;
        case CfOperator::Between:
        case CfOperator::NotBetween: break;
    }
    // A missing second bound counts as an empty value. Bounds may come in either order: 10 and 1
    // are swapped to 1 and 10, so 5 is inside, as are both ends.
    const Value b = r.b ? evaluate_at(site, 1, *r.b) : Value();
    const bool swap = orlith_core::value::compare(a, b) == Ordering::Greater;
    const Value& lo = swap ? b : a;
    const Value& hi = swap ? a : b;
    const bool inside = vs(lo) != Ordering::Less && vs(hi) != Ordering::Greater;
    return r.op == CfOperator::Between ? inside : !inside;
}

bool expression(const rule::Expression& r, const RuleSite& site) {
    // A result that cannot be read as true or false is no match.
    const auto truth = evaluate_at(site, 0, r.formula).to_bool();
    return truth && truth.value();
}

std::uint32_t count_of(const RuleStats& stats, const RuleSite& site) {
    // The key must be folded exactly as gather folds it. Counting goes by text, so values of
    // different types with the same text count together.
    const auto found = stats.counts.find(lower(site.text));
    return found == stats.counts.end() ? 0 : found->second;
}

bool top10(const rule::Top10& r, const RuleSite& site, const RuleStats& stats) {
    if (!site.v.is_number() || stats.numbers.empty()) return false;
    const std::size_t n = stats.numbers.size();
    std::size_t k = r.rank;
    if (r.percent) {
        // The share is rounded down but is at least one: 10 percent of 25 numbers is 2.5, so k is
        // 2; of 5 numbers it is 1.
        k = std::max<std::size_t>(
            orlith_core::num::saturating_cast<std::size_t>(std::floor(static_cast<double>(n) * r.rank / 100.0)), 1);
    }
    k = std::clamp<std::size_t>(k, 1, n);
    const double x = site.v.as_number();
    // Relies on ascending order: with 25 numbers and k = 2, the top limit is numbers[23]. Ties
    // with the limit match too, so more than k cells can qualify.
    return r.bottom ? x <= stats.numbers[k - 1] : x >= stats.numbers[n - k];
}

bool above_average(const rule::AboveAverage& r, const RuleSite& site, const RuleStats& stats) {
    if (!site.v.is_number()) return false;
    // With mean 50, deviation 10 and std_dev 1, the limit is 60 above or 40 below; std_dev 0
    // leaves the plain mean.
    const double spread = r.std_dev * stats.deviation;
    const double limit = r.below ? stats.mean - spread : stats.mean + spread;
    const double x = site.v.as_number();
    if (r.equal && x == limit) return true;
    return r.below ? x < limit : x > limit;
}

// Text made only of blanks that trim removes counts as blank, not just an empty cell.
bool blank(const RuleSite& site) { return site.v.is_empty() || orlith_core::utf8::trim(site.text).empty(); }

}  // namespace

bool matches(const orlith_model::features::CfRule& rule, const RuleSite& site, const RuleStats& stats) {
    return std::visit(
        [&](const auto& r) -> bool {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, rule::CellIs>) {
                return cell_is(r, site);
            } else if constexpr (std::is_same_v<R, rule::Expression>) {
                return expression(r, site);
            } else if constexpr (std::is_same_v<R, rule::ContainsText>) {
                // Both sides are lowered, so case is ignored. An empty search text is found in
                // every cell, which makes this kind match everywhere and its negation nowhere.
                return lower(site.text).find(lower(r.text)) != std::string::npos;
            } else if constexpr (std::is_same_v<R, rule::NotContainsText>) {
                return lower(site.text).find(lower(r.text)) == std::string::npos;
            } else if constexpr (std::is_same_v<R, rule::BeginsWith>) {
                return lower(site.text).starts_with(lower(r.text));
            } else if constexpr (std::is_same_v<R, rule::EndsWith>) {
                return lower(site.text).ends_with(lower(r.text));
            } else if constexpr (std::is_same_v<R, rule::Blanks>) {
                return blank(site);
            } else if constexpr (std::is_same_v<R, rule::NoBlanks>) {
                return !blank(site);
            } else if constexpr (std::is_same_v<R, rule::Errors>) {
                return site.v.is_error();
            } else if constexpr (std::is_same_v<R, rule::NoErrors>) {
                return !site.v.is_error();
            } else if constexpr (std::is_same_v<R, rule::Duplicate>) {
                // The cell's own occurrence is part of the count, hence 2 here and 1 for Unique.
                // Empty cells are not counted by gather, and a text it never reached has count 0
                // and is neither.
                return !site.v.is_empty() && count_of(stats, site) >= 2;
            } else if constexpr (std::is_same_v<R, rule::Unique>) {
                return !site.v.is_empty() && count_of(stats, site) == 1;
            } else if constexpr (std::is_same_v<R, rule::Top10>) {
                return top10(r, site, stats);
            } else if constexpr (std::is_same_v<R, rule::AboveAverage>) {
                return above_average(r, site, stats);
            } else if constexpr (std::is_same_v<R, rule::TimePeriod>) {
                return site.v.is_number() && in_time_period(r.period, site.v.as_number(), site.book.date_system);
            } else {
                return false;
            }
        },
        static_cast<const orlith_model::features::CfRule::variant&>(rule));
}

StatsNeeds needs_of(const orlith_model::features::CfRule& rule) {
    // Kinds absent from both lists need no pass over the cells. The graphical kinds ask for
    // numbers even when their limits are fixed.
    const bool numbers = std::holds_alternative<rule::Top10>(rule) || std::holds_alternative<rule::AboveAverage>(rule) ||
                         std::holds_alternative<rule::ColorScale>(rule) || std::holds_alternative<rule::DataBar>(rule) ||
                         std::holds_alternative<rule::IconSet>(rule);
    const bool counts = std::holds_alternative<rule::Duplicate>(rule) || std::holds_alternative<rule::Unique>(rule);
    return {numbers, counts};
}

CfCache::Formulas parse_formulas(const orlith_model::features::CfRule& rule) {
    CfCache::Formulas formulas;
    if (const auto* cell = std::get_if<rule::CellIs>(&rule)) {
        formulas.trees.push_back(parse_rule_formula(cell->a));
        // The second slot is filled even without a second bound, keeping the positions fixed.
        formulas.trees.push_back(cell->b ? parse_rule_formula(*cell->b) : std::nullopt);
    } else if (const auto* expression = std::get_if<rule::Expression>(&rule)) {
        formulas.trees.push_back(parse_rule_formula(expression->formula));
    }
    return formulas;
}

void combine_style(CfLook& look, const orlith_model::style::Style& style) {
    using namespace orlith_model::style;
    if (!look.style) {
        look.style = style;
        return;
    }
    Style& to = *look.style;
    // From here each property is filled only if still at its neutral value: a red font from the
    // first rule stays red, while a later rule can still supply the missing fill.
    if (to.fill.pattern == PatternType::None) to.fill = style.fill;
    if (to.font.color.kind() == Color::Kind::Auto) to.font.color = style.font.color;
    // These flags only accumulate; a later rule can add bold but not remove it.
    to.font.bold = to.font.bold || style.font.bold;
    to.font.italic = to.font.italic || style.font.italic;
    to.font.strike = to.font.strike || style.font.strike;
    if (to.font.underline == Underline::None) to.font.underline = style.font.underline;
    for (auto side : {&Borders::left, &Borders::right, &Borders::top, &Borders::bottom, &Borders::diag_down,
                      &Borders::diag_up}) {
        if ((to.borders.*side).style == BorderStyle::None) to.borders.*side = style.borders.*side;
    }
    // The General format stands for no number format chosen yet.
    if (to.num_fmt.code() == "General") to.num_fmt = style.num_fmt;
}

}  // namespace orlith_engine::cf
