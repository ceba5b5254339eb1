/*
 * Turns a function argument into an aggregate code and reduces a list of values to one value by
 * that code. The argument is resolved once, by number or by name, so that the code can then be
 * applied to many lists, as GROUPBY does for each column of each group. Reduction first gathers
 * the numbers, letting errors through where the code asks for it, and then computes; what an empty
 * list gives depends on the code.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_functions/dynamic/grouping.h"
#include "orlith_functions/util.h"

namespace orlith_functions::dynamic {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

struct Name {
    std::string_view text;
    Agg code;
};

// Old and dotted names share a code, so STDEV and STDEV.S give the same result.
constexpr Name NAMES[] = {
    {"SUM", Agg::Sum},         {"AVERAGE", Agg::Average}, {"COUNT", Agg::Count},     {"COUNTA", Agg::CountA},
    {"MAX", Agg::Max},         {"MIN", Agg::Min},         {"PRODUCT", Agg::Product}, {"MEDIAN", Agg::Median},
    {"STDEV", Agg::Stdev},     {"STDEV.S", Agg::Stdev},   {"STDEVP", Agg::StdevP},   {"STDEV.P", Agg::StdevP},
    {"VAR", Agg::Var},         {"VAR.S", Agg::Var},       {"VARP", Agg::VarP},       {"VAR.P", Agg::VarP},
};

// Indexed by function number - 1.
constexpr Agg BY_NUMBER[] = {Agg::Average, Agg::Count,  Agg::CountA, Agg::Max, Agg::Min,  Agg::Product,
                             Agg::Stdev,   Agg::StdevP, Agg::Sum,    Agg::Var, Agg::VarP, Agg::Median};

// Sum of squared deviations from the mean, taken in a second pass.
double squared_deviations(const std::vector<double>& xs) {
    // The size is a divisor here, so callers must reject an empty list first.
    double sum = 0;
    for (const double x : xs) sum += x;
    const double mean = sum / static_cast<double>(xs.size());
    double squares = 0;
    for (const double x : xs) squares += (x - mean) * (x - mean);
    return squares;
}

// Overflow and NaN become #NUM!. Negative zero equals 0 and so is replaced by plain 0.
Value result(double x) {
    if (!std::isfinite(x)) return Value::error(CellError::Num);
    return Value::number(x == 0 ? 0.0 : x);
}

}  // namespace

ErrorOr<Agg> parse_agg(const Value& function) {
    const Value& v = util::top_left(function);
    switch (v.kind()) {
    case Value::Kind::Error: return v.as_error();
    case Value::Kind::Number: {
        // The fraction is dropped before the range test: 9.7 becomes 9 and picks entry 8, Sum.
        const double n = std::trunc(v.as_number());
        if (!(n >= 1 && n <= 12)) return CellError::Value;  // NaN included
        return BY_NUMBER[static_cast<std::size_t>(n) - 1];
    }
    case Value::Kind::Text: {
        std::string name = orlith_core::utf8::ascii_uppercase(orlith_core::utf8::trim(v.as_text().view()));
        // The prefix is removed after uppercasing, so it matches in any letter case:
        // "_xlfn.stdev.s" ends up as "STDEV.S".
        if (name.starts_with("_XLFN.")) name.erase(0, 6);
        for (const Name& known : NAMES)
            if (known.text == name) return known.code;
        return CellError::Value;
    }
    default: return CellError::Value;
    }
}

// Values that are neither numbers nor errors are left out, except under CountA. The first error in
// list order becomes the result, but Count passes over errors and CountA counts them.
Value aggregate(Agg code, std::span<const Value> values) {
    // Handled before the numbers are gathered, because text and errors count here as well.
    if (code == Agg::CountA)
        return Value::number(static_cast<double>(std::count_if(values.begin(), values.end(),
                                                               [](const Value& v) { return !v.is_empty(); })));
    std::vector<double> xs;
    for (const Value& v : values) {
        if (v.is_number()) xs.push_back(v.as_number());
        else if (v.is_error() && code != Agg::Count) return v;
    }
    const auto n = static_cast<double>(xs.size());
    switch (code) {
    case Agg::Count: return Value::number(n);
    case Agg::Sum: {
        double sum = 0;
        for (const double x : xs) sum += x;
        return result(sum);
    }
    case Agg::Average: {
        if (xs.empty()) return Value::error(CellError::Div0);
        double sum = 0;
        for (const double x : xs) sum += x;
        return result(sum / n);
    }
    // With no numbers, Max, Min and Product give 0, while Average gives #DIV/0! and Median #NUM!.
    case Agg::Max: return result(xs.empty() ? 0 : *std::max_element(xs.begin(), xs.end()));
    case Agg::Min: return result(xs.empty() ? 0 : *std::min_element(xs.begin(), xs.end()));
    case Agg::Product: {
        if (xs.empty()) return Value::number(0);
        double product = 1;
        for (const double x : xs) product *= x;
        return result(product);
    }
    case Agg::Median: {
        // A NaN would leave the sort without an order.
        if (xs.empty() || std::any_of(xs.begin(), xs.end(), [](double x) { return std::isnan(x); }))
            return Value::error(CellError::Num);
        // xs is a local copy, so sorting leaves the caller's values in order.
        std::sort(xs.begin(), xs.end());
        const std::size_t mid = xs.size() / 2;
        // For 1, 3, 4, 10, mid is 2 and the result is (3 + 4) / 2 = 3.5.
        return result(xs.size() % 2 == 1 ? xs[mid] : (xs[mid - 1] + xs[mid]) / 2);
    }
    case Agg::Var:
    case Agg::Stdev: {
        // The sample forms divide by n - 1, so one number is not enough. The population forms
        // below divide by n and give 0 for a single number.
        if (xs.size() < 2) return Value::error(CellError::Div0);
        const double var = squared_deviations(xs) / (n - 1);
        return result(code == Agg::Stdev ? std::sqrt(var) : var);
    }
    case Agg::VarP:
    case Agg::StdevP: {
        if (xs.empty()) return Value::error(CellError::Div0);
        const double var = squared_deviations(xs) / n;
        return result(code == Agg::StdevP ? std::sqrt(var) : var);
    }
    // CountA has already returned above, so this case is not reached.
    case Agg::CountA: break;
    }
    return Value::error(CellError::Value);
}

}  // namespace orlith_functions::dynamic
