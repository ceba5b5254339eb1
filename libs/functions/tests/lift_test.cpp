#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_functions/lift.h"
#include "values.h"

using namespace orlith_functions;
using namespace test;

namespace {

int calls = 0;

// The arguments as one text, "1|a", so each cell shows what its call saw.
Value join(std::span<const Arg> args, orlith_functions::Ctx&) {
    ++calls;
    std::string out;
    for (const Arg& a : args) out += (out.empty() ? "" : "|") + (a.value.is_array() ? std::string("arr") : show(a.value));
    return txt(out);
}
// The rows of argument 0 plus argument 1, as LARGE's shape rules would see them.
Value rows_plus(std::span<const Arg> args, orlith_functions::Ctx&) {
    ++calls;
    return number(static_cast<double>(args[0].value.as_array().rows) + args[1].value.as_number());
}
Value call_number(std::span<const Arg>, orlith_functions::Ctx&) { return number(calls++); }
Value array_result(std::span<const Arg> args, orlith_functions::Ctx&) {
    ++calls;
    return arr(1, 2, {args[0].value, number(99)});
}
Value from_ref_flag(std::span<const Arg> args, orlith_functions::Ctx&) {
    ++calls;
    return logical(args[0].from_ref);
}

constexpr std::uint8_t K1[] = {LIFTED};
constexpr std::uint8_t K0[] = {WHOLE};
constexpr std::uint8_t K01[] = {WHOLE, LIFTED};

FnSpec spec(std::span<const std::uint8_t> kinds, Fn func) { return {"T", kinds, "", "", 0, UINT64_MAX, func}; }

Value col(std::vector<Value> v) { return Value::from(Array::column(std::move(v))); }
Value row(std::vector<Value> v) { return Value::from(Array::row(std::move(v))); }

}  // namespace

TEST(Lift, BroadcastsLiftedArguments) {
    struct Case {
        std::string name;
        FnSpec spec;
        std::vector<Arg> args;
        std::string result;
        int calls;
    };
    const Value abcd = row({txt("a"), txt("b"), txt("c"), txt("d")});
    const Value two = arr(2, 2, {number(1), number(2), number(3), number(4)});
    const Value three = arr(3, 3, {txt("a"), txt("b"), txt("c"), txt("d"), txt("e"), txt("f"), txt("g"), txt("h"), txt("i")});
    const Case cases[] = {
        {"column against row", spec(K1, join), {written(col({number(1), number(2), number(3)})), written(abcd)},
         "{\"1|\"a\"\",\"1|\"b\"\",\"1|\"c\"\",\"1|\"d\"\";"
         "\"2|\"a\"\",\"2|\"b\"\",\"2|\"c\"\",\"2|\"d\"\";"
         "\"3|\"a\"\",\"3|\"b\"\",\"3|\"c\"\",\"3|\"d\"\"}",
         12},
        {"smaller array reads #N/A", spec(K1, join), {written(two), written(three)},
         "{\"1|\"a\"\",\"2|\"b\"\",\"#N/A|\"c\"\";"
         "\"3|\"d\"\",\"4|\"e\"\",\"#N/A|\"f\"\";"
         "\"#N/A|\"g\"\",\"#N/A|\"h\"\",\"#N/A|\"i\"\"}",
         9},
        {"scalars stay, 1 x 1 repeats", spec(K1, join), {written(number(7)), written(arr(1, 1, {number(0)})), written(row({number(1), number(2)}))},
         "{\"7|0|1\",\"7|0|2\"}", 2},
        {"whole positions do not widen", spec(K01, rows_plus),
         {written(col({number(1), number(2), number(3), number(4), number(5)})), written(row({number(1), number(2), number(3)}))}, "{6,7,8}", 3},
        {"no lifted argument: one call, arrays whole", spec(K0, join), {written(two), written(number(1))}, "\"arr|1\"", 1},
        {"no kinds: one call", spec({}, join), {written(two)}, "\"arr\"", 1},
        {"1 x 1 result is plain", spec(K1, join), {written(arr(1, 1, {number(5)}))}, "\"5\"", 1},
        {"array results keep their top-left", spec(K1, array_result), {written(row({number(1), number(2)}))}, "{1,2}", 2},
        {"nested elements give their top-left", spec(K1, join), {written(row({arr(1, 2, {number(8), number(9)}), number(2)}))},
         "{\"8\",\"2\"}", 2},
        {"calls go in row order", spec(K1, call_number), {written(two)}, "{0,1;2,3}", 4},
        {"from_ref is kept", spec(K1, from_ref_flag), {from_cells(row({number(1), number(2)}))}, "{TRUE,TRUE}", 2},
        {"too many cells, no call", spec(K1, join),
         {written(arr(4000, 1, std::vector<Value>(4000, number(1)))), written(arr(1, 3000, std::vector<Value>(3000, number(1))))},
         "#NUM!", 0},
        {"empty lifted array", spec(K1, join), {written(arr(0, 0, {}))}, "#CALC!", 0},
    };
    test::Ctx ctx;
    for (const Case& c : cases) {
        calls = 0;
        EXPECT_EQ(show(lift::call_lifted(c.spec, c.args, ctx)), c.result) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}
