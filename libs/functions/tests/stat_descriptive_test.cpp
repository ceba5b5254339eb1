#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orlith_functions/stat/descriptive.h"
#include "rows.h"

using namespace orlith_functions;
// The system header's struct stat hides the namespace from clang.
namespace stats = orlith_functions::stat;
using namespace test;
using namespace test::given;

namespace {

// A range of 1, "2" and TRUE; the blank cells of a range; the empty text.
Arg mixed_range() { return from_cells(col({number(1), txt("2"), logical(true)})); }
Arg blank_range() { return from_cells(col({blank(), blank(), blank()})); }
Arg blank_cell() { return from_cells(blank()); }

Arg nums(std::vector<double> xs) {
    std::vector<Value> cells;
    for (double x : xs) cells.push_back(number(x));
    return written(row(std::move(cells)));
}

}  // namespace

TEST(StatCollection, WhatEachCollectorTakes) {
    check_calls({
        {"AVERAGE", {mixed_range()}, "1"},
        {"AVERAGE", {n(1), s("2"), b(true)}, show(4.0 / 3)},
        {"AVERAGEA", {mixed_range()}, show(2.0 / 3)},
        {"AVERAGE", {s("abc")}, "#VALUE!"},
        {"AVERAGE", {from_cells(txt("abc"))}, "#DIV/0!"},
        {"LARGE", {from_cells(txt("abc")), n(1)}, "#VALUE!"},
        {"LARGE", {from_cells(txt(" 2 ")), n(1)}, "2"},
        {"AVERAGE", {n(1), e(CellError::NA), e(CellError::Div0)}, "#N/A"},
        {"AVERAGE", {n(1), written(row({number(2), err(CellError::Ref), err(CellError::NA)}))}, "#REF!"},
        {"AVERAGE", {from_cells(col({number(1), number(2), blank(), txt("x")}))}, "1.5"},
        {"AVERAGEA", {from_cells(col({number(1), number(2), blank(), txt("x")}))}, "1"},
        {"MODE", {blank_cell()}, "#VALUE!"},
        {"MODE", {written(blank())}, "#VALUE!"},
        {"MODE", {blank_range()}, "#N/A"},
        {"MODE", {n(1), s("1"), b(true), nums({1})}, "1"},  // text and booleans skipped
        {"MODE", {n(1), n(1), e(CellError::Num)}, "#NUM!"},
    });
}

TEST(StatCollection, RegistryRowsCountAndLift) {
    check_calls({
        {"MIN", {}, "0"},
        {"MAX", {}, "#VALUE!"},
        {"MEDIAN", {}, "#VALUE!"},
        {"COUNTBLANK", {blank_range(), blank_range()}, "#VALUE!"},
        {"STANDARDIZE", {nums({1, 2}), n(0), n(1)}, "{1,2}"},
        {"LARGE", {from_cells(grid(10, 1, {4, 9, 1, 7, 3, 8, 2, 6, 5, 0})), written(grid(3, 1, {1, 2, 3}))},
         "{9;8;7}"},
        {"RANK", {nums({2, 3}), written(grid(1, 4, {1, 2, 2, 3}))}, "{2,1}"},
        {"PERCENTRANK.INC", {nums({1, 2, 3, 4}), n(3), nums({1, 2})}, "{0.6,0.66}"},
    });
}

TEST(StatDescriptive, MeansSpreadsAndShape) {
    check_calls({
        {"GEOMEAN", {n(2), n(8)}, "4"},
        {"GEOMEAN", {n(1), n(0)}, "#NUM!"},
        {"GEOMEAN", {blank_range()}, "#NUM!"},
        {"HARMEAN", {n(1), n(2)}, show(4.0 / 3)},
        {"HARMEAN", {n(-1), n(2)}, "#NUM!"},
        {"TRIMMEAN", {nums({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), n(0.2)}, "5.5"},
        {"TRIMMEAN", {nums({1, 2, 3, 4, 5, 6, 7, 8, 9, 100}), n(0.2)}, "5.5"},
        {"TRIMMEAN", {nums({1, 2, 3, 4, 5, 6, 7, 8, 9, 100}), n(0.19)}, "14.5"},
        {"TRIMMEAN", {nums({1, 2}), n(1)}, "#NUM!"},
        {"TRIMMEAN", {nums({1, 2}), n(-0.1)}, "#NUM!"},
        {"TRIMMEAN", {blank_range(), n(0)}, "#NUM!"},
        {"TRIMMEAN", {written(row({number(1), err(CellError::Ref)})), e(CellError::NA)}, "#REF!"},

        {"VAR.S", {n(5)}, "#DIV/0!"},
        {"STDEV.S", {n(5)}, "#DIV/0!"},
        {"VAR.P", {n(5)}, "0"},
        {"STDEV.P", {n(3), n(3)}, "0"},
        {"VARP", {blank_range()}, "#DIV/0!"},
        {"VAR", {n(1), n(2), n(3), n(4)}, show(5.0 / 3)},
        {"STDEVP", {n(1), n(3)}, "1"},
        {"VARA", {from_cells(col({number(2), txt("x"), logical(true)}))}, "1"},
        {"STDEVPA", {from_cells(col({number(2), txt("x")}))}, "1"},
        {"DEVSQ", {n(1), n(2), n(3), n(4)}, "5"},
        {"DEVSQ", {blank_range()}, "#NUM!"},
        {"AVEDEV", {n(1), n(2), n(3), n(6)}, "1.5"},
        {"AVEDEV", {blank_range()}, "#NUM!"},

        {"SKEW", {n(1), n(2), n(3)}, "0"},
        {"SKEW", {n(1), n(1), n(1)}, "#DIV/0!"},
        {"SKEW", {n(1), n(2)}, "#DIV/0!"},
        {"SKEW.P", {n(4)}, "#DIV/0!"},
        {"KURT", {n(1), n(2), n(3)}, "#DIV/0!"},
        {"KURT", {n(2), n(2), n(2), n(2)}, "#DIV/0!"},
        {"STANDARDIZE", {n(1), n(2), n(0)}, "#NUM!"},
        {"STANDARDIZE", {n(4), n(2), n(0.5)}, "4"},
        {"STANDARDIZE", {s("x"), e(CellError::NA), n(0)}, "#VALUE!"},
    });
}

// scipy 1.10.1 (stats.skew, stats.kurtosis with bias=False for the sample forms).
TEST(StatDescriptive, ShapeAgreesWithScipy) {
    struct Case {
        std::string fn;
        std::vector<double> xs;
        double want;
    };
    const Case cases[] = {
        {"SKEW", {1, 2, 10}, 1.6523167403329908},
        {"SKEW.P", {1, 2, 10}, 0.6745554845457661},
        {"KURT", {1, 2, 3, 10}, 3.2280000000000015},
    };
    for (const Case& c : cases) {
        const Value got = run(c.fn, std::vector<Arg>{nums(c.xs)});
        ASSERT_TRUE(got.is_number()) << c.fn << " " << show(got);
        EXPECT_NEAR(got.as_number(), c.want, 1e-14 * c.want) << c.fn;
    }
}

TEST(StatDescriptive, ExtremesMedianAndModes) {
    check_calls({
        {"MIN", {blank_range()}, "0"},
        {"MAX", {n(-1), n(-5)}, "-1"},
        {"MIN", {n(3), mixed_range(), s("-2")}, "-2"},
        {"MAXA", {from_cells(col({number(-3), txt("x")}))}, "0"},
        {"MINA", {from_cells(col({number(3), logical(true)}))}, "1"},
        {"MAX", {n(1), e(CellError::Null)}, "#NULL!"},

        {"MEDIAN", {n(3), n(1), n(2), n(4)}, "2.5"},
        {"MEDIAN", {n(5)}, "5"},
        {"MEDIAN", {n(7), n(1), n(3)}, "3"},
        {"MEDIAN", {from_cells(col({txt("a"), txt("b")}))}, "#NUM!"},

        {"MODE", {n(1), n(2), n(2), n(3), n(3)}, "2"},
        {"MODE.SNGL", {nums({3, 3, 2, 2, 1})}, "3"},
        {"MODE.MULT", {n(1), n(2), n(2), n(3), n(3)}, "{2;3}"},
        {"MODE", {n(1), n(2), n(3)}, "#N/A"},
        {"MODE.MULT", {n(1), n(2), n(3)}, "#N/A"},
        {"MODE", {n(-0.0), n(0)}, "0"},  // -0 and 0 are one value
    });
}

TEST(StatDescriptive, CountingNeverFails) {
    check_calls({
        {"COUNT", {n(1), s("2"), s("x"), b(true), e(CellError::NA)}, "3"},
        {"COUNT", {mixed_range(), from_cells(txt("3")), from_cells(logical(true))}, "1"},
        {"COUNTA", {n(1), written(blank()), s("x")}, "3"},
        {"COUNTA", {blank_cell()}, "0"},
        {"COUNTA", {from_cells(col({blank(), txt(""), err(CellError::NA), number(0)}))}, "3"},
        {"COUNTA", {e(CellError::Div0)}, "1"},
        {"COUNTBLANK", {from_cells(col({blank(), txt(""), number(0), err(CellError::NA)}))}, "2"},
        {"COUNTBLANK", {blank_cell()}, "1"},
        {"COUNTBLANK", {from_cells(txt(""))}, "1"},
        {"COUNTBLANK", {e(CellError::NA)}, "0"},
    });
}

// NIST StRD univariate sets; the certified values follow from their construction.
TEST(StatDescriptive, TwoPassVarianceHoldsItsDigits) {
    auto numacc = [](double first, double low, double high) {
        std::vector<double> xs{first};
        for (int i = 0; i < 500; ++i) {
            xs.push_back(low);
            xs.push_back(high);
        }
        return xs;
    };
    auto stdev = [](const std::vector<double>& xs) {
        const ErrorOr<double> v = stats::var_s(xs);
        return v ? std::sqrt(v.value()) : NAN;
    };
    check_calls({
        {"AVERAGE", {n(10000001), n(10000003), n(10000002)}, "10000002"},
        {"STDEV.S", {n(10000001), n(10000003), n(10000002)}, "1"},
    });
    EXPECT_NEAR(stdev(numacc(1000000.2, 1000000.1, 1000000.3)), 0.1, 0.1e-9);
    EXPECT_NEAR(stdev(numacc(10000000.2, 10000000.1, 10000000.3)), 0.1, 0.1e-8);
}
