// IF, IFS, IFERROR, IFNA, CHOOSE and SWITCH: only the branch taken is evaluated,
// and a branch that is a reference stays one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/eval/fn_ctx.h"
#include "orlith_calc/eval/operators.h"
#include "orlith_core/compare.h"
#include "orlith_core/num.h"
#include "orlith_functions/registry.h"

namespace orlith_calc::eval {

namespace {

bool is_missing(const Expr& node) { return node.is(Expr::Kind::Missing); }

// Whether a condition's value picks the true branch; an error stands for itself.
Value condition(const Value& v) {
    // A value that cannot be read as a boolean yields the conversion's error, which callers test
    // for before as_bool.
    const auto b = v.to_bool();
    if (!b) return Value::error(b.error());
    return Value::boolean(b.value());
}

}  // namespace

// A single condition evaluates one branch with eval, so a reference survives. An array condition
// takes the other path and yields values.
Ev Evaluator::if_form(std::span<const Expr> args) {
    if (args.empty() || args.size() > 3) return CellError::Value;
    const Value c = value(args[0]);
    if (c.is_array()) {
        // Different elements may pick different branches, so both are evaluated up front. An error
        // in the condition fills its own position and leaves the others alone.
        const Value t = args.size() > 1 ? value(args[1]) : Value::boolean(true);
        const Value f = args.size() > 2 ? value(args[2]) : Value::boolean(false);
        return zip3(c.as_array(), t, f, [](const Value& cond, const Value& a, const Value& b) {
            const Value pick = condition(cond);
            if (pick.is_error()) return pick;
            return pick.as_bool() ? a : b;
        });
    }
    const Value pick = condition(c);
    if (pick.is_error()) return pick;
    // The condition is argument 0, so the branch number is also the argument's index. IF(FALSE,5)
    // wants index 2 of two arguments and gives FALSE.
    const std::size_t branch = pick.as_bool() ? 1 : 2;
    if (branch >= args.size()) return Value::boolean(pick.as_bool());
    // A branch written but left blank, as in IF(TRUE,), gives 0, unlike one left out altogether,
    // which gives the condition.
    if (is_missing(args[branch])) return Value::number(0);
    return eval(args[branch]);
}

Ev Evaluator::ifs(std::span<const Expr> args) {
    if (args.size() < 2) return CellError::Value;
    // A last test without its value: #N/A, as the registered IFS gives.
    if (args.size() % 2 != 0) return CellError::NA;
    // Tests run left to right and stop at the first true one or the first error, so later tests
    // and values are not evaluated.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const Value pick = condition(value(args[i]).scalar());
        if (pick.is_error()) return pick;
        if (pick.as_bool()) return eval(args[i + 1]);
    }
    return CellError::NA;
}

Ev Evaluator::if_error(std::span<const Expr> args, bool na_only) {
    if (args.size() != 2) return CellError::Value;
    const auto matches = [na_only](const Value& v) {
        return v.is_error() && (!na_only || v.as_error() == CellError::NA);
    };
    Ev r = eval(args[0]);
    // A lambda has to leave here: deref would turn it into #CALC!.
    if (r.is_lambda()) return r;
    const Value v = r.is_ref() ? deref(r) : r.as_value();
    if (matches(v)) return eval(args[1]);
    // Returns r rather than v, so a reference without a matching error is still a reference to the
    // caller.
    if (!v.is_array()) return r;
    const Array& a = v.as_array();
    // With nothing to replace, the fallback stays unevaluated and the result keeps its form.
    if (std::none_of(a.data.begin(), a.data.end(), matches)) return r;
    // Evaluated once and reused for each matching element; the array keeps its shape.
    const Value fallback = value(args[1]);
    std::vector<Value> out;
    out.reserve(a.data.size());
    for (const Value& e : a.data) out.push_back(matches(e) ? fallback : e);
    auto replaced = Array::make(a.rows, a.cols, std::move(out));
    if (!replaced) return CellError::Value;
    return Value::from(std::move(*replaced));
}

Ev Evaluator::choose(std::span<const Expr> args) {
    if (args.size() < 2) return CellError::Value;
    Value index = value(args[0]);
    if (index.is_array()) {
        // Element by element over the index: the registered CHOOSE's work.
        const orlith_functions::FnSpec* spec = orlith_functions::lookup("CHOOSE");
        if (!spec) return CellError::Name;
        std::vector<orlith_functions::Arg> prepared;
        prepared.reserve(args.size());
        prepared.push_back({std::move(index), false});
        // Any choice may be picked by some element, so all of them are evaluated here, unlike the
        // single index below.
        for (std::size_t i = 1; i < args.size(); ++i) prepared.push_back({value(args[i]), false});
        FnCtx ctx(*this);
        return orlith_functions::call(*spec, prepared, ctx);
    }
    const auto x = index.to_number();
    if (!x) return x.error();
    // The fraction is dropped, so 2.9 picks the second choice and 0.5 becomes 0, which is refused.
    // Saturating keeps a huge index defined until the range check rejects it.
    const auto n = orlith_core::num::saturating_cast<std::int64_t>(std::trunc(x.value()));
    // The count includes the index itself: with three arguments, 1 and 2 are valid and 3 is not.
    if (n < 1 || static_cast<std::uint64_t>(n) >= args.size()) return CellError::Value;
    return eval(args[static_cast<std::size_t>(n)]);
}

// Cases are matched by `compare`, and only between values of one kind unless
// either side is blank; a case that is an error never matches.
Ev Evaluator::switch_form(std::span<const Expr> args) {
    if (args.size() < 3) return CellError::Value;
    const Value x = value(args[0]).scalar();
    if (x.is_error()) return x;
    std::size_t i = 1;
    // Runs while a case still has a result after it. With four arguments the pair at 1 and 2 is
    // tried and the loop stops at 3, leaving that one as the default.
    for (; i + 1 < args.size(); i += 2) {
        const Value c = value(args[i]).scalar();
        if (c.is_error()) continue;
        // Keeps the number 1 from matching the text "1" or TRUE.
        const bool comparable = x.is_empty() || c.is_empty() || x.kind() == c.kind();
        if (comparable && orlith_core::value::compare(x, c) == orlith_core::value::Ordering::Equal)
            return eval(args[i + 1]);
    }
    // Subject plus pairs make an odd count, so an even count means a default is present.
    if (args.size() % 2 == 0) return eval(args.back());
    return CellError::NA;
}

}  // namespace orlith_calc::eval
