/*
 * Gathers the numbers of an argument list in argument order, and makes sorted copies of number
 * lists.
 */
#include <algorithm>
#include <compare>

#include "orlith_functions/stat/collect.h"

namespace orlith_functions::stat {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

ErrorOr<std::vector<double>> mode_numbers(std::span<const Arg> args) {
    std::vector<double> out;
    for (const Arg& arg : args) {
        const Value& v = arg.value;
        switch (v.kind()) {
        // A blank argument fails the whole call, while a blank element inside an array is passed
        // over.
        case Value::Kind::Empty: return CellError::Value;
        case Value::Kind::Number: out.push_back(v.as_number()); break;
        case Value::Kind::Error: return v.as_error();
        case Value::Kind::Array:
            for (const Value& e : v.as_array().data) {
                if (e.is_number()) out.push_back(e.as_number());
                else if (e.is_error()) return e.as_error();
            }
            break;
        case Value::Kind::Text:
        // Skipped even when written directly in the formula.
        case Value::Kind::Bool: break;
        }
    }
    return out;
}

std::vector<double> sorted(std::span<const double> list) {
    std::vector<double> out(list.begin(), list.end());
    // strong_order ranks NaN too, where a plain < would break the ordering the sort requires; it
    // also puts -0 before +0.
    std::stable_sort(out.begin(), out.end(), [](double a, double b) { return std::strong_order(a, b) < 0; });
    return out;
}

}  // namespace orlith_functions::stat
