#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "orlith_functions/stat/paired.h"
#include "orlith_functions/stat/regression.h"
#include "values.h"

using namespace orlith_functions;
// The system header's struct stat hides the namespace from clang.
namespace stats = orlith_functions::stat;
using namespace test;

namespace {

Value numbers(std::size_t rows, std::size_t cols, std::vector<double> xs) {
    std::vector<Value> cells;
    for (double x : xs) cells.push_back(number(x));
    return arr(rows, cols, std::move(cells));
}

// k, the shape flags and the observation rows, or the error.
std::string parsed(const ErrorOr<stats::Xy>& r) {
    if (!r) return std::string(r.error().literal());
    const stats::Xy& xy = r.value();
    return "k" + std::to_string(xy.k) + (xy.horizontal ? " horizontal " : " ") + show(xy.rows);
}

TEST(ParseXy, OrientsTheData) {
    const Value y3 = numbers(3, 1, {1, 5, 2});
    const Value row3 = numbers(1, 3, {1, 5, 2});
    struct Case {
        const char* what;
        Value ys;
        std::optional<Value> xs;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"omitted x counts 1..n", y3, std::nullopt, "k1 [1 2 3]"},
        {"omitted x beside a block", numbers(2, 2, {4, 3, 2, 1}), std::nullopt, "k1 [1 2 3 4]"},
        {"same shape pairs cell by cell", numbers(2, 2, {4, 3, 2, 1}), numbers(2, 2, {7, 8, 9, 6}), "k1 [7 8 9 6]"},
        {"columns beside a column", y3, numbers(3, 2, {1, 2, 3, 4, 5, 6}), "k2 [1 2 3 4 5 6]"},
        {"rows beside a row", row3, numbers(2, 3, {1, 2, 3, 4, 5, 6}), "k2 horizontal [1 4 2 5 3 6]"},
        {"a single y takes a row of variables", numbers(1, 1, {3}), numbers(1, 3, {1, 2, 3}), "k3 [1 2 3]"},
        {"rows beside a column", y3, numbers(2, 3, {1, 2, 3, 4, 5, 6}), "#REF!"},
        {"columns beside a row", row3, numbers(3, 2, {1, 2, 3, 4, 5, 6}), "#REF!"},
        {"a blank x beside one y", numbers(1, 1, {3}), blank(), "#VALUE!"},
        {"a blank x beside three", y3, blank(), "#REF!"},
        {"text among the ys", arr(1, 2, {number(1), txt("2")}), std::nullopt, "#VALUE!"},
        {"the first y error wins", arr(1, 3, {number(1), err(CellError::NA), txt("a")}), std::nullopt, "#N/A"},
        {"x read observation by observation", row3,
         arr(2, 3, {number(1), err(CellError::NA), number(3), logical(true), number(5), number(6)}), "#VALUE!"},
        {"a y array shorter than its shape", arr(3, 1, {number(1), number(2)}), std::nullopt, "#VALUE!"},
        {"an x array shorter than its shape", y3, arr(3, 2, {number(1), number(2)}), "#VALUE!"},
    };
    for (const Case& c : cases) {
        const ErrorOr<stats::Xy> r = stats::parse_xy(c.ys, c.xs ? &*c.xs : nullptr);
        EXPECT_EQ(parsed(r), c.want) << c.what;
    }
}

// More variables than a fit takes is refused before any x is read: the error
// in the block is never reached.
TEST(ParseXy, RefusesTooManyVariablesBeforeReadingThem) {
    const std::size_t k = stats::MAX_VARIABLES + 1;
    const Value too_many = arr(3, k, std::vector<Value>(3 * k, err(CellError::NA)));
    EXPECT_EQ(parsed(stats::parse_xy(numbers(3, 1, {1, 2, 3}), &too_many)), "#NUM!");
    const Value most = arr(3, k - 1, std::vector<Value>(3 * (k - 1), number(0)));
    EXPECT_EQ(parsed(stats::parse_xy(numbers(3, 1, {1, 2, 3}), &most)).substr(0, 6), "k1024 ");
}

// Coefficients in variable order, then the constant and the residual degrees of freedom.
std::string fitted(const ErrorOr<stats::Fit>& r) {
    if (!r) return std::string(r.error().literal());
    std::vector<double> out = r.value().coefs;
    out.push_back(r.value().intercept);
    out.push_back(r.value().df);
    return show(out);
}

TEST(Regress, SolvesAndDropsInVariableOrder) {
    struct Case {
        const char* what;
        std::vector<double> ys, rows;
        std::size_t k;
        bool constant;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"a line", {2, 4, 6}, {1, 2, 3}, 1, true, "[2 0 1]"},
        {"through the origin", {2, 4, 6}, {1, 2, 3}, 1, false, "[2 0 2]"},
        {"one observation: the variable is dropped, b is the mean", {5}, {1}, 1, true, "[0 5 0]"},
        // 1.1 is no double; the exact fit's constant is 0 all the same.
        {"a multiple of the first is dropped", {1, 3, 2, 5}, {1, 2, 2, 4, 3, 6, 4, 8}, 2, true, "[1.1 0 0 2]"},
        {"the first of two copies is kept", {1, 3, 2, 5}, {2, 1, 4, 2, 6, 3, 8, 4}, 2, true, "[0.55 0 0 2]"},
        // 0.1 x leaves only rounding noise beside x.
        {"collinear up to rounding", {1, 2, 4}, {1, 0.1, 2, 0.2, 3, 0.30000000000000004}, 2, true,
         "[1.5 0 -0.6666666666666666 1]"},
        {"a constant column is dropped with the constant", {1, 2, 4}, {7, 1, 7, 2, 7, 3}, 2, true,
         "[0 1.5 -0.6666666666666666 1]"},
        {"kept without the constant", {1, 2, 4}, {7, 1, 7, 2, 7, 3}, 2, false, "[-0.09523809523809523 1.5 0 1]"},
        {"no observations", {}, {}, 1, true, "#VALUE!"},
        {"rows not matching the ys", {1, 2}, {1, 2, 3}, 1, true, "#VALUE!"},
        {"no variables", {1, 2}, {}, 0, true, "#VALUE!"},
    };
    for (const Case& c : cases) EXPECT_EQ(fitted(stats::regress(c.ys, c.rows, c.k, c.constant)), c.want) << c.what;
}

TEST(Regress, RefusesTooManyVariables) {
    const std::size_t k = stats::MAX_VARIABLES + 1;
    const std::vector<double> ys{1};
    const std::vector<double> rows(k, 1.0);
    EXPECT_EQ(fitted(stats::regress(ys, rows, k, true)), "#NUM!");
}

// The statistics that turn into errors, and the standard errors of a dropped
// variable and of an exact fit.
TEST(Regress, StatisticsAtTheEdges) {
    const ErrorOr<stats::Fit> exact = stats::regress(std::vector<double>{2, 4, 6}, std::vector<double>{1, 2, 3}, 1, true);
    ASSERT_TRUE(exact);
    EXPECT_EQ(show(exact.value().r2), "1");
    EXPECT_EQ(show(exact.value().std_err_y), "0");
    EXPECT_EQ(show(exact.value().f_stat), "#NUM!");
    EXPECT_EQ(show(exact.value().std_errs), "[0]");

    const ErrorOr<stats::Fit> none_left =
        stats::regress(std::vector<double>{1, 3}, std::vector<double>{1, 2}, 1, true);
    ASSERT_TRUE(none_left);
    EXPECT_TRUE(std::isnan(none_left.value().std_errs[0]));
    EXPECT_TRUE(std::isnan(*none_left.value().intercept_std_err));
    EXPECT_EQ(show(none_left.value().std_err_y), "#NUM!");
    EXPECT_EQ(show(none_left.value().f_stat), "#NUM!");

    const ErrorOr<stats::Fit> flat = stats::regress(std::vector<double>{3, 3, 3}, std::vector<double>{1, 2, 4}, 1, true);
    ASSERT_TRUE(flat);
    EXPECT_EQ(show(flat.value().r2), "#NUM!");

    const ErrorOr<stats::Fit> origin =
        stats::regress(std::vector<double>{1, 3, 2}, std::vector<double>{1, 2, 3}, 1, false);
    ASSERT_TRUE(origin);
    EXPECT_FALSE(origin.value().intercept_std_err);
}

// Cells a malformed array claims but does not hold are blanks: skipped in
// pairs, never read past the data.
TEST(ArgPairs, ShortArraysReadAsBlanks) {
    const std::vector<Arg> args = {written(arr(2, 2, {number(1), number(2)})),
                                   written(numbers(2, 2, {4, 5, 6, 7}))};
    const ErrorOr<stats::Pairs> p = stats::arg_pairs(args, 0, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(show(p.value().first), "[1 2]");
    EXPECT_EQ(show(p.value().second), "[4 5]");
    EXPECT_FALSE(stats::arg_pairs(args, 0, 2));
}

}  // namespace
