#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orlith_functions/stat/aggregate.h"
#include "values.h"

using namespace orlith_functions;
// The system header's struct stat hides the namespace from clang.
namespace stats = orlith_functions::stat;
using namespace test;

namespace {

struct Case {
    std::uint32_t function;
    std::vector<Value> values;
    std::optional<Value> k;
    std::string result;
};

std::vector<Value> numbers(std::initializer_list<double> xs) {
    std::vector<Value> out;
    for (double x : xs) out.push_back(number(x));
    return out;
}

}  // namespace

TEST(StatAggregate, FunctionNumbers) {
    const std::vector<Value> mixed{number(1), txt("2"), logical(true)};
    const std::vector<Value> spread = numbers({2, 4, 4, 4, 5, 5, 7, 9});
    const std::vector<Value> five_nine_seven = numbers({5, 9, 7});
    const Value with_error = arr(1, 3, {number(1), err(CellError::Div0), number(2)});
    const std::vector<Case> cases = {
        {9, mixed, {}, "1"},
        {2, mixed, {}, "1"},
        {3, mixed, {}, "3"},
        {3, {blank(), txt(""), arr(1, 2, {blank(), logical(false)})}, {}, "2"},
        {9, {}, {}, "0"},
        {6, {}, {}, "0"},
        {1, {}, {}, "#DIV/0!"},
        {4, {}, {}, "0"},
        {109, numbers({1, 2}), {}, "3"},
        {111, numbers({1, 2}), {}, "0.25"},
        {1, {number(1), arr(2, 1, {number(2), number(6)})}, {}, "3"},
        {4, numbers({-1, -5}), {}, "-1"},
        {5, numbers({-1, -5}), {}, "-5"},
        {6, numbers({2, 3, 4}), {}, "24"},
        {6, numbers({1e300, 1e300}), {}, "#NUM!"},
        {7, spread, {}, show(2.138089935299395)},
        {8, spread, {}, "2"},
        {10, spread, {}, show(32.0 / 7)},
        {11, spread, {}, "4"},
        {7, numbers({3}), {}, "#DIV/0!"},
        {8, {}, {}, "#DIV/0!"},
        {12, numbers({3, 1, 2, 4}), {}, "2.5"},
        {12, {}, {}, "#NUM!"},
        {13, numbers({1, 2, 2, 3, 3}), {}, "2"},
        {13, numbers({1, 2}), {}, "#N/A"},
        {14, five_nine_seven, number(2), "7"},
        {14, five_nine_seven, number(1.5), "7"},
        {14, five_nine_seven, number(4), "#NUM!"},
        {14, five_nine_seven, {}, "#VALUE!"},
        {15, five_nine_seven, txt(" 1 "), "5"},
        {15, five_nine_seven, txt("x"), "#VALUE!"},
        {15, five_nine_seven, err(CellError::Ref), "#REF!"},
        {15, five_nine_seven, arr(1, 2, {logical(true), number(3)}), "5"},
        {16, numbers({1, 2, 3, 4}), number(0.5), "2.5"},
        {17, five_nine_seven, number(4.7), "9"},
        {17, five_nine_seven, number(5), "#NUM!"},
        {18, numbers({1, 2, 3, 4}), number(0.1), "#NUM!"},
        {19, numbers({1, 2, 3, 4, 5, 6, 7}), number(1), "2"},
        {19, numbers({1, 2, 3}), number(0), "#NUM!"},
        {20, numbers({1}), {}, "#VALUE!"},
        {0, numbers({1}), {}, "#VALUE!"},
        {112, numbers({1}), {}, "#VALUE!"},
        {20, {number(1), err(CellError::NA)}, {}, "#N/A"},
        {14, {err(CellError::Num)}, {}, "#NUM!"},  // the error before the missing k
    };
    for (std::uint32_t f = 1; f <= 19; ++f) {
        const Value k = number(1);
        EXPECT_EQ(show(stats::aggregate_values_k(f, {&with_error, 1}, k)), "#DIV/0!") << f;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Value got = c.k ? stats::aggregate_values_k(c.function, c.values, *c.k)
                              : stats::aggregate_values(c.function, c.values);
        EXPECT_EQ(show(got), c.result) << "function " << c.function << ", case " << i;
    }
}
