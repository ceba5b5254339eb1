/*
 * Checks SEQUENCE and RANDARRAY through printed results, and uses a countable random source to
 * show the order and number of draws.
 */
#include <gtest/gtest.h>

#include <vector>

#include "orlith_functions/registry.h"
#include "rows.h"

using namespace test;
using namespace test::given;

namespace {

const Arg omitted = written(blank());

// Yields 0, 0.25, 0.5, ... so each cell shows which draw filled it.
struct Counting : test::Ctx {
    double next = 0;
    double random() override {
        const double r = next;
        next += 0.25;
        return r;
    }
};

}  // namespace

TEST(DynamicGenerators, Sequence) {
    // Sizes are cut toward zero before the sign test, so -0.5 is an empty array and -1 a bad
    // argument. Overflow spoils just its own cell: 1e308 + 1e308 gives #NUM! in the second row.
    check_calls({
        {"SEQUENCE", {n(3)}, "{1;2;3}"},
        {"SEQUENCE", {n(2), n(3)}, "{1,2,3;4,5,6}"},
        {"SEQUENCE", {n(2), n(2), n(0), n(0.5)}, "{0,0.5;1,1.5}"},
        {"SEQUENCE", {n(1), n(3), n(10), n(-5)}, "{10,5,0}"},
        {"SEQUENCE", {omitted, n(3)}, "{1,2,3}"},
        {"SEQUENCE", {n(2.9)}, "{1;2}"},
        {"SEQUENCE", {n(0)}, "#CALC!"},
        {"SEQUENCE", {n(-0.5)}, "#CALC!"},
        {"SEQUENCE", {n(-1)}, "#VALUE!"},
        {"SEQUENCE", {n(-1), n(0)}, "#VALUE!"},
        {"SEQUENCE", {from_cells(blank())}, "#CALC!"},
        {"SEQUENCE", {n(1), omitted, n(5)}, "{5}"},
        {"SEQUENCE", {n(1048577)}, "#NUM!"},
        {"SEQUENCE", {n(1), n(16385)}, "#NUM!"},
        {"SEQUENCE", {n(5000), n(5000)}, "#NUM!"},
        {"SEQUENCE", {n(2), n(1), n(1e308), n(1e308)}, "{1e+308;#NUM!}"},
        {"SEQUENCE", {s("x")}, "#VALUE!"},
    });
    // These sizes sit exactly on the limits, a full column and ten million cells, and the last
    // value equals the cell count.
    for (const auto& [rows, cols] : {std::pair{1048576.0, 1.0}, std::pair{1000.0, 10000.0}}) {
        const Value big = run("SEQUENCE", std::vector<Arg>{n(rows), n(cols)});
        ASSERT_TRUE(big.is_array());
        EXPECT_EQ(big.as_array().data.back(), number(rows * cols));
    }
}

TEST(DynamicGenerators, Randarray) {
    // The fixed draw of 0.5 makes results predictable: whole numbers from 1 to 6 give 4. The upper
    // bound defaults to 1, so a lower bound of 5 alone is refused.
    check_calls({
        {"RANDARRAY", {}, "{0.5}"},
        {"RANDARRAY", {n(2), n(2), n(5), n(1)}, "#VALUE!"},
        {"RANDARRAY", {n(1), n(1), n(5)}, "#VALUE!"},
        {"RANDARRAY", {n(1), n(1), n(1.5), n(1.7), b(true)}, "#VALUE!"},
        {"RANDARRAY", {n(1), n(1), n(1.5), n(2.7), b(true)}, "{2}"},
        {"RANDARRAY", {n(1), n(2), n(1), n(6), b(true)}, "{4,4}"},
        {"RANDARRAY", {n(0)}, "#CALC!"},
    });
    Counting ctx;
    const orlith_functions::FnSpec* spec = orlith_functions::lookup("RANDARRAY");
    ASSERT_NE(spec, nullptr);
    const std::vector<Arg> args = {n(2), n(2), n(0), n(4)};
    EXPECT_EQ(show(orlith_functions::call(*spec, args, ctx)), "{0,1;2,3}");
    // Every check comes before the first draw.
    const std::vector<Arg> refused = {n(2), n(2), n(5), n(1)};
    orlith_functions::call(*spec, refused, ctx);
    // The four draws of the accepted call left next at 4 × 0.25; the refused call must not move
    // it.
    EXPECT_EQ(ctx.next, 1.0);
}
