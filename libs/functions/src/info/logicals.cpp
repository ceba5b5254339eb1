/*
 * Implements the logical functions. AND, OR and XOR gather their arguments into one flat list of
 * booleans through logicals, then apply a rule to that list, with combine joining the two steps.
 * NOT reads a single boolean instead, and TRUE and FALSE are constants.
 */
#include <algorithm>

#include "info/rows.h"
#include "orlith_functions/info.h"

namespace orlith_functions::info {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;

Value combine(std::span<const Arg> args, bool (*rule)(const std::vector<bool>&)) {
    const ErrorOr<std::vector<bool>> values = logicals(args);
    if (!values) return util::finish(values.error());
    return util::finish(Value::boolean(rule(values.value())));
}

// True for an empty list, a case that logicals turns into an error before the rule runs.
bool every(const std::vector<bool>& xs) { return std::find(xs.begin(), xs.end(), false) == xs.end(); }
bool some(const std::vector<bool>& xs) { return std::find(xs.begin(), xs.end(), true) != xs.end(); }
// With three true values the count is 3 and the result true; with two it is false.
bool odd_count(const std::vector<bool>& xs) { return std::count(xs.begin(), xs.end(), true) % 2 == 1; }

}  // namespace

// Flattens the arguments in order and stops at the first error met, so later arguments are not
// examined. Numbers count as true unless they are 0.
ErrorOr<std::vector<bool>> logicals(std::span<const Arg> args) {
    std::vector<bool> out;
    for (const Arg& arg : args) {
        const Value& v = arg.value;
        switch (v.kind()) {
        case Value::Kind::Number: out.push_back(v.as_number() != 0); break;
        case Value::Kind::Bool: out.push_back(v.as_bool()); break;
        case Value::Kind::Error: return v.as_error();
        case Value::Kind::Array:
            // Text and blanks inside an array are skipped, even text that spells TRUE.
            for (const Value& e : v.as_array().data) {
                if (e.is_number()) out.push_back(e.as_number() != 0);
                else if (e.is_bool()) out.push_back(e.as_bool());
                else if (e.is_error()) return e.as_error();
            }
            break;
        case Value::Kind::Empty:
        case Value::Kind::Text: {
            // A blank or text read from a cell is ignored, as it would be inside an array.
            if (arg.from_ref) break;
            // Written in the formula: an omitted argument is FALSE, "TRUE" and "FALSE" read as themselves.
            const ErrorOr<bool> b = v.to_bool();
            if (!b) return b.error();
            out.push_back(b.value());
            break;
        }
        }
    }
    // Nothing usable was found, for example when the arguments refer only to text cells.
    if (out.empty()) return CellError::Value;
    return out;
}

Value all_true(std::span<const Arg> args, Ctx&) { return combine(args, every); }
Value any_true(std::span<const Arg> args, Ctx&) { return combine(args, some); }
Value odd_count_true(std::span<const Arg> args, Ctx&) { return combine(args, odd_count); }

Value negation(std::span<const Arg> args, Ctx&) {
    const ErrorOr<bool> b = util::boolean(args, 0);
    if (!b) return util::finish(b.error());
    return util::finish(Value::boolean(!b.value()));
}

Value true_value(std::span<const Arg>, Ctx&) { return util::finish(Value::boolean(true)); }
Value false_value(std::span<const Arg>, Ctx&) { return util::finish(Value::boolean(false)); }

}  // namespace orlith_functions::info
