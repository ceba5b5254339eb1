/*
 * Calls the matrix and array-sum implementations directly, without going through the registry, and
 * compares printed results with expected texts. The cases fix the results, which error wins when
 * several are present, the size limits and the rounding. A last test runs products, determinants
 * and inverses against reference numbers compiled in from a golden file, within a tolerance rather
 * than digit by digit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "orlith_functions/math/array_sums.h"
#include "orlith_functions/math/matrix.h"
#include "rows.h"

using namespace orlith_functions;
using namespace test;

namespace {

const double INF = std::numeric_limits<double>::infinity();

Value row_of(std::vector<Value> data) {
    // The size is read before the move, because the order in which arguments are evaluated is
    // unspecified and a moved-from vector may already be empty.
    const std::size_t n = data.size();
    return arr(1, n, std::move(data));
}
// An n x n block of zeros, or a column of n numbers.
Value zeros(std::size_t rows, std::size_t cols) { return arr(rows, cols, std::vector<Value>(rows * cols, number(0))); }

}  // namespace

// The first product is 1 * 5 + 2 * 6 = 17 over 3 * 5 + 4 * 6 = 39. The inner sizes must agree, and
// a text or a blank in either matrix fails the whole product, unlike in SUMPRODUCT.
TEST(Matrix, Products) {
    // Overflow is reported cell by cell: 1e300 * 1e300 becomes #NUM! while its neighbour keeps
    // 1e+300. The size limits fail the whole call instead. 3162 x 3162 cells pass the cell limit,
    // so the case with 201 steps each fails on its 2,009,647,044 multiply-adds alone. MUNIT
    // truncates its size, so 2.9 gives 2 x 2 and 0.9 gives 0, which is refused.
    expect_outcomes({
        {run_written(math::mmult, {grid(2, 2, {1, 2, 3, 4}), grid(2, 1, {5, 6})}), "{17;39}"},
        {run_written(math::mmult, {grid(1, 2, {1, 2}), grid(1, 2, {1, 2})}), "#VALUE!"},
        {run_written(math::mmult, {row_of({number(1), txt("a")}), grid(2, 1, {1, 2})}), "#VALUE!"},
        {run_written(math::mmult, {row_of({number(1), blank()}), grid(2, 1, {1, 2})}), "#VALUE!"},
        // The first matrix's failure comes first, in row-major order.
        {run_written(math::mmult, {row_of({err(CellError::NA), txt("a")}), grid(2, 1, {1, 2})}), "#N/A"},
        {run_written(math::mmult, {grid(1, 1, {1}), arr(1, 2, {txt("a"), err(CellError::Ref)})}), "#VALUE!"},
        {run_written(math::mmult, {number(3), number(4)}), "{12}"},
        // A zero of the first matrix skips its row of the second: no 0 * inf.
        {run_written(math::mmult, {grid(1, 2, {0, 1}), grid(2, 1, {INF, 2})}), "{2}"},
        {run_written(math::mmult, {grid(1, 1, {1e300}), grid(1, 2, {1e300, 1})}), "{#NUM!,1e+300}"},
        {run_written(math::mmult, {zeros(3163, 1), zeros(1, 3163)}), "#NUM!"},  // 10,004,569 cells
        // 3162 x 3162 cells, each of 201 multiply-adds: just past 2,000,000,000.
        {run_written(math::mmult, {zeros(3162, 201), zeros(201, 3162)}), "#NUM!"},

        {run_written(math::munit, {number(2.9)}), "{1,0;0,1}"},
        {run_written(math::munit, {number(0.9)}), "#VALUE!"},
        {run_written(math::munit, {number(-1)}), "#VALUE!"},
        {run_written(math::munit, {txt("x")}), "#VALUE!"},
        {run_written(math::munit, {number(3163)}), "#NUM!"},
    });
    // The other side of the limit: 3162 x 3162 is 9,998,244 cells and must succeed. It is called
    // directly and only its shape is checked, which avoids printing millions of cells.
    test::Ctx ctx;
    const std::vector<Arg> size = {written(number(3162))};
    const Value largest = math::munit(size, ctx);
    // Stops here on an error value, since as_array below needs an array.
    ASSERT_TRUE(largest.is_array());
    EXPECT_EQ(largest.as_array().rows, 3162u);
    EXPECT_EQ(largest.as_array().cols, 3162u);
}

// A singular matrix has determinant 0 but no inverse, so {1,2;2,4} gives 0 from one function and
// #NUM! from the other. {0,1;1,0} starts with a zero pivot, and its determinant of -1 shows that
// the sign follows a row exchange.
TEST(Matrix, DeterminantsAndInverses) {
    // 1 + 2^-50 and 1 + 2^-49: the last pivot of {1,1;1,x} is x - 1, against a tolerance of 1e-15.
    const double eps = std::numeric_limits<double>::epsilon();
    // Epsilon is 2^-52, so 4 * eps is about 8.9e-16, under the tolerance and taken as singular,
    // while 8 * eps is about 1.8e-15 and inverts. With d = 2^-49 the inverse is {1+d,-1;-1,1} / d,
    // whose entries are 2^49 = 562949953421312 and one more than that. Blocks of 2001 x 2001 are
    // past the size limit, and a determinant of 1e400 overflows to #NUM!.
    expect_outcomes({
        {run_written(math::mdeterm, {grid(2, 2, {1, 2, 3, 4})}), "-2"},
        // Elimination gives -0.019999999999999993; the 15-digit snap gives -0.02.
        {run_written(math::mdeterm, {grid(2, 2, {0.1, 0.2, 0.3, 0.4})}), "-0.02"},
        {run_written(math::mdeterm, {grid(2, 2, {1, 2, 2, 4})}), "0"},
        {run_written(math::mdeterm, {grid(2, 2, {0, 1, 1, 0})}), "-1"},
        {run_written(math::mdeterm, {grid(2, 2, {1e200, 0, 0, 1e200})}), "#NUM!"},
        {run_written(math::mdeterm, {grid(1, 3, {1, 2, 3})}), "#VALUE!"},
        {run_written(math::mdeterm, {arr(2, 2, {number(1), err(CellError::Div0), number(1), number(1)})}), "#DIV/0!"},
        {run_written(math::mdeterm, {zeros(2001, 2001)}), "#NUM!"},
        {run_written(math::mdeterm, {number(-3)}), "-3"},

        {run_written(math::minverse, {grid(1, 1, {2})}), "{0.5}"},
        {run_written(math::minverse, {grid(2, 2, {1, 2, 2, 4})}), "#NUM!"},
        {run_written(math::minverse, {grid(2, 2, {4, 7, 2, 6})}), "{0.6000000000000001,-0.7000000000000001;-0.2,0.4}"},
        {run_written(math::minverse, {grid(2, 2, {1, 1, 1, 1 + 4 * eps})}), "#NUM!"},
        {run_written(math::minverse, {grid(2, 2, {1, 1, 1, 1 + 8 * eps})}),
         "{562949953421313,-562949953421312;-562949953421312,562949953421312}"},
        // Elimination leaves -1.1102230246251565e-16 where the exact inverse has 0.
        {run_written(math::minverse, {grid(3, 3, {3, 0.2, 0.3, 0.3, 2, 1, 0.7, 2, 1})}),
         "{0,-2.5000000000000013,2.500000000000001;-2.5000000000000004,-17.43750000000001,18.187500000000007;"
         "5.000000000000001,36.62500000000002,-37.125000000000014}"},
        {run_written(math::minverse, {grid(1, 2, {1, 2})}), "#VALUE!"},
        {run_written(math::minverse, {zeros(2001, 2001)}), "#NUM!"},
    });
}

// SUMPRODUCT counts a text or logical inside an array as 0, so {1,"x",3} against ones gives 4, but
// a scalar text is #VALUE!. Its arguments must agree in shape. The SUMX functions only need equal
// counts, answer #N/A otherwise, and drop a pair unless both cells are numbers; with no pair left
// they give #DIV/0!.
TEST(Matrix, ElementwiseSums) {
    // Worked values: SUMX2MY2 of {2,3} and {1,1} is 3 + 8 = 11, and SUMXMY2 of 1 to 6 against ones
    // is 0 + 1 + 4 + 9 + 16 + 25 = 55. SERIESSUM starts at the second argument's power and steps
    // by the third: 2^0 + 2^1 + 2^2 = 7, and -2 + 4 = 2. Zero to the power 0 is #NUM!, zero to a
    // negative power #DIV/0!, and a fractional power of a negative base or an overflow #NUM!.
    expect_outcomes({
        {run_written(math::sumproduct, {grid(1, 3, {1, 2, 3}), grid(1, 3, {4, 5, 6})}), "32"},
        {run_written(math::sumproduct, {row_of({number(1), txt("x"), number(3)}), grid(1, 3, {1, 1, 1})}), "4"},
        {run_written(math::sumproduct, {row_of({logical(true), number(2)}), grid(1, 2, {5, 5})}), "10"},
        {run_written(math::sumproduct, {txt("x")}), "#VALUE!"},
        {run_written(math::sumproduct, {grid(1, 2, {1, 2}), grid(1, 3, {1, 2, 3})}), "#VALUE!"},
        {run_written(math::sumproduct, {grid(1, 2, {1, 2}), grid(2, 1, {1, 2})}), "#VALUE!"},
        {run_written(math::sumproduct, {row_of({number(1), err(CellError::NA)}), grid(1, 2, {0, 1})}), "#N/A"},
        // A product already 0 still meets a later error or scalar text.
        {run_written(math::sumproduct, {grid(1, 2, {0, 1}), row_of({err(CellError::Div0), number(1)})}), "#DIV/0!"},
        {run_written(math::sumproduct, {number(0), txt("x")}), "#VALUE!"},
        {run_written(math::sumproduct, {row_of({txt("x")}), number(2)}), "0"},
        {run_written(math::sumproduct, {}), "#VALUE!"},
        {run_written(math::sumproduct, {arr(0, 0, {})}), "0"},
        // Numbers after a text are paired again, up to an error further on.
        {run_written(math::sumproduct, {row_of({number(2), txt("x"), number(3), number(4)}), grid(1, 4, {1, 1, 1, 1})}), "9"},
        {run_written(math::sumproduct, {grid(1, 4, {1, 1, 1, 1}), row_of({number(2), txt("x"), number(3), err(CellError::Num)})}),
         "#NUM!"},
        // Products are added in order: 1e16 + 1 rounds back to 1e16.
        {run_written(math::sumproduct, {grid(1, 3, {1e16, 1, -1e16}), grid(1, 3, {1, 1, 1})}), "0"},

        {run_written(math::sumx2my2, {grid(1, 2, {2, 3}), grid(1, 2, {1, 1})}), "11"},
        {run_written(math::sumx2py2, {number(3), number(4)}), "25"},
        {run_written(math::sumxmy2, {grid(1, 3, {1, 2, 3}), grid(1, 2, {1, 2})}), "#N/A"},
        // Only the counts must agree: 2 x 3 pairs with 3 x 2 in row-major order.
        {run_written(math::sumxmy2, {grid(2, 3, {1, 2, 3, 4, 5, 6}), grid(3, 2, {1, 1, 1, 1, 1, 1})}), "55"},
        {run_written(math::sumx2py2, {row_of({txt("a")}), grid(1, 1, {1})}), "#DIV/0!"},
        {run_written(math::sumx2py2, {row_of({number(1), blank()}), row_of({txt("a"), number(2)})}), "#DIV/0!"},
        {run_written(math::sumx2py2, {row_of({err(CellError::NA), number(1)}), row_of({err(CellError::Ref), number(1)})}), "#N/A"},
        {run_written(math::sumx2py2, {grid(1, 2, {1, 1}), row_of({number(1), err(CellError::Ref)})}), "#REF!"},

        {run_written(math::seriessum, {number(2), number(0), number(1), grid(1, 3, {1, 1, 1})}), "7"},
        {run_written(math::seriessum, {number(-2), number(1), number(1), grid(1, 2, {1, 1})}), "2"},
        {run_written(math::seriessum, {number(2), number(0), number(1), number(3)}), "3"},
        {run_written(math::seriessum, {number(2), number(0), number(1), arr(0, 0, {})}), "0"},
        {run_written(math::seriessum, {number(0), number(0), number(1), grid(1, 2, {1, 2})}), "#NUM!"},
        {run_written(math::seriessum, {number(0), number(1), number(1), grid(1, 2, {1, 2})}), "0"},
        {run_written(math::seriessum, {number(0), number(-1), number(1), grid(1, 1, {1})}), "#DIV/0!"},
        {run_written(math::seriessum, {number(-2), number(0.5), number(1), grid(1, 1, {1})}), "#NUM!"},
        {run_written(math::seriessum, {number(10), number(400), number(1), grid(1, 1, {1})}), "#NUM!"},
        {run_written(math::seriessum, {number(2), number(0), number(1), row_of({number(1), txt("a")})}), "#VALUE!"},
        {run_written(math::seriessum, {number(2), number(0), number(1), row_of({number(1), err(CellError::NA)})}), "#N/A"},
        {run_written(math::seriessum, {txt("a"), err(CellError::NA), number(1), grid(1, 1, {1})}), "#VALUE!"},
    });
}

// Expectations from NumPy (tools/matrix_golden.py).
TEST(Matrix, AgreesWithNumpy) {
    // The included golden rows initialise these fields by position, so reordering them here means
    // regenerating the include. The b fields are read for MMULT alone.
    struct Row {
        std::string_view fn;
        std::size_t a_rows;
        std::size_t a_cols;
        std::vector<double> a;
        std::size_t b_rows;
        std::size_t b_cols;
        std::vector<double> b;
        std::vector<double> want;
    };
    // The preprocessor pastes the rows in at compile time, so changed expectations take effect
    // after a rebuild.
    const Row rows[] = {
#include "golden/matrix.inc"
    };
    // Takes the numbers row by row; there must be r * c of them.
    const auto as_value = [](std::size_t r, std::size_t c, const std::vector<double>& xs) {
        std::vector<Value> data;
        for (const double x : xs) data.push_back(number(x));
        return arr(r, c, std::move(data));
    };
    test::Ctx ctx;
    for (const Row& r : rows) {
        std::vector<Arg> args = {written(as_value(r.a_rows, r.a_cols, r.a))};
        if (r.fn == "MMULT") args.push_back(written(as_value(r.b_rows, r.b_cols, r.b)));
        // Any name other than MMULT and MDETERM runs as MINVERSE.
        const Fn fn = r.fn == "MMULT" ? math::mmult : r.fn == "MDETERM" ? math::mdeterm : math::minverse;
        const Value got = fn(args, ctx);
        // Wraps a scalar, such as a determinant, as one cell so that the loop below handles both
        // forms.
        const Array single{1, 1, {got}};
        const Array& cells = got.is_array() ? got.as_array() : single;
        // Must come before the loop, which reads the result at every wanted position.
        ASSERT_EQ(cells.data.size(), r.want.size()) << r.fn << " " << show(args[0].value);
        // The tolerance follows the largest wanted entry but never drops below 1e-12: with a
        // largest entry of 500 each cell may be off by 5e-10. Small cells next to large ones are
        // thus not held to their own relative precision.
        double scale = 1;
        for (const double w : r.want) scale = std::max(scale, std::fabs(w));
        for (std::size_t i = 0; i < r.want.size(); ++i) {
            // Stops at an error cell before as_number is asked for its value.
            ASSERT_TRUE(cells.data[i].is_number()) << r.fn << " " << show(got);
            EXPECT_NEAR(cells.data[i].as_number(), r.want[i], 1e-12 * scale) << r.fn << " " << show(args[0].value);
        }
    }
}
