// Rule formulas: the parsed tree shifted per cell gives what the rewritten text
// gives when parsed again; and the statistics' numbers come out sorted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "cf_fixture.h"
#include "orlith_calc/recalc/evaluate.h"
#include "orlith_engine/cf/rule_formula.h"

namespace {

using namespace orlith_engine;
using namespace orlith_engine::testing;

// Each formula is evaluated by two routes at 32 cells, and the results must agree, errors
// included. The values mix number, text, error and boolean so that operators meet operands of
// differing types.
TEST_F(CfFixture, ShiftedTreeMatchesRewrittenText) {
    put("A1", Value::number(3));
    put("B1", Value::from("abc"));
    put("C1", Value::error(orlith_core::value::CellError::Div0));
    put("A2", Value::number(-2.5));
    put("B3", Value::boolean(true));
    put("C4", Value::number(1e300));
    const std::vector<std::string> corpus = {
        "=A1>5",
        "A1+B1*2",
        "=$A$1+A$1+$A1",
        "=SUM(A1:B3)",
        "=IF(A1>2,\"big\",B1)",
        "=A1&\"x\"",
        "=COUNTIF($A$1:$A$6,A1)",
        "=ROW()+COLUMN()",
        "=ROW(A1)*10+COLUMN(A1)",
        "=OFFSET(A1,1,0)",
        "=A1:A3",
        "=1+",
        "==A1",
        "=Sheet1!A1*2",
        "=INDIRECT(\"A\"&ROW())",
        "=-A1%",
        "=MAX(A:A)",
        "=SUM(2:2)",
        "=\"a\"=\"A\"",
        "={1,2;3,4}",
        "=ISBLANK(D4)",
        "=A1=MAX($A$1:$C$6)",
        "=500",
        "\"abc\"",
        "=TRUE",
        "=#N/A",
        "=1E+400",
    };
    // Zero-based, like the loops below. At row 0, column 0 the shift is one up and one left, which
    // takes A1 outside the sheet.
    const std::uint32_t anchor_row = 1;
    const std::uint32_t anchor_col = 1;  // B2, so A1 pushes a relative reference off the grid
    std::size_t literals = 0;
    for (const std::string& text : corpus) {
        const auto tree = cf::parse_rule_formula(text);
        // A lone literal is evaluated once for every cell but the anchor.
        const auto literal = cf::literal_value(book, 0, tree);
        literals += literal.has_value();
        for (std::uint32_t row = 0; row < 8; ++row) {
            for (std::uint32_t col = 0; col < 4; ++col) {
                // The slow route serves as the reference: rewrite the text for this cell, then
                // parse and evaluate it from scratch.
                const Value by_text = orlith_calc::recalc::evaluate(
                    book, 0, row, col, cf::relative(text, anchor_row, anchor_col, row, col));
                const Value by_tree = cf::evaluate_relative(book, 0, anchor_row, anchor_col, row, col, text, tree);
                EXPECT_EQ(by_tree, by_text) << text << " at " << row << "," << col;
                if (literal && (row != anchor_row || col != anchor_col)) {
                    EXPECT_EQ(*literal, by_text) << text << " at " << row << "," << col;
                }
            }
        }
    }
    // Without this floor the literal comparison could be skipped for the whole corpus and the test
    // would still pass.
    EXPECT_GE(literals, 4u);
}

// Compares the gathered numbers with a std::sort of the same values, over magnitudes from
// subnormal to 1e308.
TEST_F(CfFixture, GatheredNumbersAreSorted) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-1e6, 1e6);
    std::vector<double> expected;
    for (std::uint32_t row = 0; row < 6000; ++row) {
        double x = spread(random);
        // Values below 1e6 are under 2^20, so scaling by 2^-1060 leaves them under 2^-1040,
        // beneath the smallest normal double, 2^-1022.
        if (row % 5 == 0) x = std::ldexp(x, -1060);  // subnormals and zeros of both signs
        if (row % 7 == 0) x = row % 2 == 0 ? 0.0 : -0.0;
        // The later override wins: row 35 ends as -0.0, while row 77, a multiple of both 7 and 11,
        // ends as -1e308.
        if (row % 11 == 0) x = row % 2 == 0 ? 1e308 : -1e308;
        sheet().set_value(row, 0, Value::number(x));
        expected.push_back(x);
    }
    // Lies inside the gathered range but is not added to expected, so text must be left out of the
    // numbers. The rows after it are empty and must add nothing.
    sheet().set_value(6000, 0, Value::from("text"));
    std::sort(expected.begin(), expected.end());
    const auto stats = cf::gather(sheet(), {*orlith_core::addr::RangeRef::parse("A1:A7000")}, true, false);
    ASSERT_EQ(stats.numbers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Equality treats 0.0 and -0.0 as the same, so the order among zeros is not checked.
        ASSERT_EQ(stats.numbers[i], expected[i]) << i;
    }
    EXPECT_TRUE(stats.counts.empty());
}

}  // namespace
