/*
 * Decides whether one cell passes a custom filter condition. The comparison operators share an
 * ordering that is numeric when the cell is a number and the operand reads as one, and textual
 * otherwise. Equality and inequality switch to wildcard matching when the operand holds * or ?,
 * and the prefix, suffix and substring operators compare lowered text.
 */
#include <cmath>
#include <optional>
#include <string>

#include "orlith_core/compare.h"
#include "orlith_core/lower_cursor.h"
#include "orlith_core/parse.h"
#include "orlith_core/text_match.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/data.h"

namespace orlith_engine::cmd::data {
namespace {

using orlith_core::value::Ordering;

std::string lowered(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    orlith_core::LowerCursor cursor(text, 0);
    while (!cursor.done()) orlith_core::utf8::encode(cursor.next(), out);
    return out;
}

// None when the two numbers are unordered (a NaN).
std::optional<Ordering> ordering(bool is_number, std::string_view text, std::string_view operand, double number,
                                 orlith_core::date::DateSystem system) {
    // A number cell whose operand does not parse falls through to the text comparison, and so does
    // a cell that is not a number.
    if (is_number) {
        if (const auto read = orlith_core::parse::parse_numeric(orlith_core::utf8::trim(operand), system)) {
            const double other = read->number;
            if (std::isnan(number) || std::isnan(other)) return std::nullopt;
            if (number < other) return Ordering::Less;
            if (number > other) return Ordering::Greater;
            return Ordering::Equal;
        }
    }
    return orlith_core::value::compare_text(text, operand);
}

bool has_wildcard(std::string_view operand) { return operand.find_first_of("*?") != std::string_view::npos; }

bool wildcard_match(std::string_view text, std::string_view operand) {
    return orlith_core::text::wildcard(lowered(text), lowered(operand));
}

}  // namespace

bool custom_ok(bool is_number, std::string_view text, std::string_view op, std::string_view operand, double number,
               orlith_core::date::DateSystem system) {
    // Run on demand, so wildcard and substring conditions do not parse the operand as a number.
    const auto order = [&] { return ordering(is_number, text, operand, number, system); };
    // The wildcard test comes first, so a number cell with operand 1* is matched by its text, not
    // its value.
    if (op == "=") return has_wildcard(operand) ? wildcard_match(text, operand) : order() == Ordering::Equal;
    // With a NaN the order is none, which differs from Equal: <> passes while =, <, >, <= and >=
    // fail.
    if (op == "<>") return has_wildcard(operand) ? !wildcard_match(text, operand) : order() != Ordering::Equal;
    if (op == ">") return order() == Ordering::Greater;
    if (op == "<") return order() == Ordering::Less;
    if (op == ">=") {
        const auto o = order();
        return o == Ordering::Greater || o == Ordering::Equal;
    }
    if (op == "<=") {
        const auto o = order();
        return o == Ordering::Less || o == Ordering::Equal;
    }
    // These four take * and ? literally. An empty operand passes the first three and fails
    // notContains.
    if (op == "beginsWith") return lowered(text).starts_with(lowered(operand));
    if (op == "endsWith") return lowered(text).ends_with(lowered(operand));
    if (op == "contains") return lowered(text).find(lowered(operand)) != std::string::npos;
    if (op == "notContains") return lowered(text).find(lowered(operand)) == std::string::npos;
    return true;
}

}  // namespace orlith_engine::cmd::data
