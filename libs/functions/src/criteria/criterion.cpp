/*
 * Turns a criterion argument into an operator with a typed operand and tests cell values against
 * it. parse_arg and parse_arg_truncated reduce the argument to its top-left value; text then goes
 * through parse_text, which splits off the operator and settles the operand's kind, and other
 * values become an equality in of_value. That kind later decides which comparison matches runs,
 * and a value of another type mostly satisfies <> alone. equality offers the plain operand of
 * criteria that need neither a pattern nor an ordering.
 */
#include "orlith_functions/criterion.h"

#include <cmath>
#include <utility>

#include "orlith_core/compare.h"
#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_functions/util.h"

namespace orlith_functions::criteria {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Ordering;
using orlith_core::value::Value;
using Op = Criterion::Op;

// Needs nothing but operator<, so it serves booleans (false below true) and error codes alike.
template <typename T>
Ordering order_of(T a, T b) noexcept {
    return a < b ? Ordering::Less : b < a ? Ordering::Greater : Ordering::Equal;
}

bool holds(Op op, Ordering o) noexcept {
    switch (op) {
    case Op::Eq: return o == Ordering::Equal;
    case Op::Ne: return o != Ordering::Equal;
    case Op::Lt: return o == Ordering::Less;
    case Op::Le: return o != Ordering::Greater;
    case Op::Gt: return o == Ordering::Greater;
    case Op::Ge: return o != Ordering::Less;
    }
    return false;
}

// The two-character operators are tested first; otherwise ">=5" would split into ">" and "=5".
// Text without an operator is an equality on the whole text.
std::pair<Op, std::string_view> split_operator(std::string_view text) noexcept {
    if (text.starts_with(">=")) return {Op::Ge, text.substr(2)};
    if (text.starts_with("<=")) return {Op::Le, text.substr(2)};
    if (text.starts_with("<>")) return {Op::Ne, text.substr(2)};
    if (text.starts_with('<')) return {Op::Lt, text.substr(1)};
    if (text.starts_with('=')) return {Op::Eq, text.substr(1)};
    if (text.starts_with('>')) return {Op::Gt, text.substr(1)};
    return {Op::Eq, text};
}

struct Cut {
    std::string_view taken;
    std::size_t units = 0;
    bool whole = true;
};

// The longest beginning of the text within MAX_UNITS UTF-16 code units.
Cut cut_units(std::string_view text) noexcept {
    // A UTF-8 byte never stands for more than one UTF-16 unit.
    if (text.size() <= Criterion::MAX_UNITS) return {text, text.size(), true};
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // decode moves pos past the character. One above U+FFFF takes a surrogate pair in UTF-16,
        // hence two units.
        const std::size_t width = orlith_core::utf8::decode(text, pos) > 0xFFFF ? 2 : 1;
        // The cut falls before the character that does not fit, so units ends at MAX_UNITS, or at
        // MAX_UNITS - 1 when a two-unit character met a single free unit.
        if (units + width > Criterion::MAX_UNITS) return {text.substr(0, start), units, false};
        units += width;
    }
    return {text, units, true};
}

// The top-left element, one level down.
const Value& candidate(const Value& value) noexcept {
    // Static, so that the reference returned for an empty array stays valid after the call.
    static const Value blank;
    if (!value.is_array()) return value;
    const auto& data = value.as_array().data;
    return data.empty() ? blank : data.front();
}

}  // namespace

Criterion Criterion::parse_text(std::string_view text) {
    if (text.empty()) {
        Criterion c(Op::Eq, Kind::Blank);
        // The flag separates an empty criterion from "=": both have kind Blank, but the empty one
        // also matches empty texts, while "=" matches blank cells only.
        c.empty_ = true;
        return c;
    }
    const auto [op, rest] = split_operator(text);
    if (rest.empty()) return Criterion(op, Kind::Blank);

    // The order of the attempts decides the kind: number, boolean, error, then text. Only the
    // number attempt trims, so "= 5" is the number 5 while "= TRUE" fails the boolean test because
    // of its space.
    const auto number = orlith_core::parse::parse_numeric(orlith_core::utf8::trim(rest), orlith_core::date::DateSystem::D1900);
    if (number) {
        Criterion c(op, Kind::Number);
        c.number_ = number->number;
        return c;
    }
    const bool is_true = orlith_core::utf8::eq_ignore_ascii_case(rest, "TRUE");
    if (is_true || orlith_core::utf8::eq_ignore_ascii_case(rest, "FALSE")) {
        Criterion c(op, Kind::Bool);
        c.bool_ = is_true;
        return c;
    }
    if (const auto error = CellError::parse(rest)) {
        Criterion c(op, Kind::Error);
        c.error_ = *error;
        return c;
    }
    Criterion c(op, Kind::Text);
    c.text_ = std::string(rest);
    // The tokens serve = and <>; the raw text serves the ordering operators and equality.
    c.tokens_ = tokenize(rest);
    return c;
}

// Both callers handle text themselves and have already passed the value through top_left, so the
// default branch is there for blanks. A text given here would be treated like a blank.
Criterion Criterion::of_value(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Bool: {
        Criterion c(Op::Eq, Kind::Bool);
        c.bool_ = value.as_bool();
        return c;
    }
    case Value::Kind::Error: {
        Criterion c(Op::Eq, Kind::Error);
        c.error_ = value.as_error();
        return c;
    }
    case Value::Kind::Number: {
        Criterion c(Op::Eq, Kind::Number);
        c.number_ = value.as_number();
        return c;
    }
    default:  // a blank criterion cell stands for 0
        return Criterion(Op::Eq, Kind::Number);
    }
}

ErrorOr<Criterion> Criterion::parse_arg(const Value& value) {
    const Value& v = util::top_left(value);
    if (!v.is_text()) return of_value(v);
    if (!cut_units(v.as_text().view()).whole) return CellError::Value;
    return parse_text(v.as_text().view());
}

Criterion Criterion::parse_arg_truncated(const Value& value) {
    const Value& v = util::top_left(value);
    if (!v.is_text()) return of_value(v);
    const Cut cut = cut_units(v.as_text().view());
    // A cut of exactly MAX_UNITS is parsed as if it were the whole criterion, so it can still
    // become a number or a pattern.
    if (cut.whole || cut.units == MAX_UNITS) return parse_text(cut.taken);
    // A two-unit character straddles the limit: only a prefix is known.
    const auto [op, rest] = split_operator(cut.taken);
    Criterion c(op, Kind::LongText);
    c.text_ = std::string(rest);
    return c;
}

// No result means only that one plain operand cannot express the criterion, not that nothing
// matches. A Number equality is narrower than matches, which also accepts text that reads as the
// same number.
std::optional<Criterion::Equality> Criterion::equality() const noexcept {
    if (op_ != Op::Eq || empty_) return std::nullopt;
    switch (kind_) {
    case Kind::Number:
        if (std::isnan(number_)) return std::nullopt;
        return Equality{Kind::Number, number_, false, {}};
    case Kind::Bool: return Equality{Kind::Bool, 0, bool_, {}};
    case Kind::Text:
        if (has_wildcards(text_)) return std::nullopt;
        return Equality{Kind::Text, 0, false, text_};
    default: return std::nullopt;
    }
}

bool Criterion::matches_text(std::string_view value) const {
    switch (op_) {
    case Op::Eq: return wildcard_match(tokens_, value);
    case Op::Ne: return !wildcard_match(tokens_, value);
    // The cell's value is the left operand, so "<m" keeps the texts that sort below m.
    default: return holds(op_, orlith_core::value::compare_text(value, text_));
    }
}

bool Criterion::matches(const Value& value) const {
    const Value& v = candidate(value);
    if (empty_) return v.is_empty() || (v.is_text() && v.as_text().empty());
    switch (kind_) {
    case Kind::Number:
        if (v.is_number()) return holds(op_, orlith_core::value::compare_numbers(v.as_number(), number_));
        // Text that reads as a number takes part in = and <> only: the text "5" meets "=5" and
        // fails "<>5", but it does not meet ">4".
        if ((op_ == Op::Eq || op_ == Op::Ne) && v.is_text()) {
            if (const auto n = orlith_core::parse::parse_number_text(v.as_text().view()))
                return holds(op_, orlith_core::value::compare_numbers(*n, number_));
        }
        return op_ == Op::Ne;
    case Kind::Bool:
        return v.is_bool() ? holds(op_, order_of(v.as_bool(), bool_)) : op_ == Op::Ne;
    case Kind::Error:
        return v.is_error() ? holds(op_, order_of(v.as_error().code(), error_.code())) : op_ == Op::Ne;
    case Kind::Text:
        return v.is_text() ? matches_text(v.as_text().view()) : op_ == Op::Ne;
    case Kind::LongText:
        // With its tail unknown, the operand equals nothing, so = fails and <> holds for every
        // value. For the orderings, a text equal to the prefix meets < and <= but not > or >=.
        if (!v.is_text() || op_ == Op::Eq || op_ == Op::Ne) return op_ == Op::Ne;
        // Only the prefix is known: a value up to it counts as below, one past it as above.
        return (orlith_core::value::compare_text(v.as_text().view(), text_) == Ordering::Greater) ==
               (op_ == Op::Gt || op_ == Op::Ge);
    case Kind::Blank:
        if (v.is_empty()) return op_ == Op::Eq;
        if (op_ == Op::Ne) return true;
        // Against a blank operand, > and >= accept any non-empty text, while < and <= accept
        // nothing.
        return (op_ == Op::Gt || op_ == Op::Ge) && v.is_text() && !v.as_text().empty();
    }
    return false;
}

}  // namespace orlith_functions::criteria
