/*
 * Checks the engineering functions: number bases, bit operations, comparisons and complex numbers
 * kept as text. Hand-written cases compare displayed results, and two tests compare against stored
 * reference values. Base conversions must match those exactly, while complex results are parsed
 * back into numbers and compared within a tolerance. Two further tests read the function table
 * itself, checking its order, category and the way arguments are passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "golden_file.h"
#include "orlith_functions/engineering.h"
#include "rows.h"

using namespace test;
using namespace test::given;

namespace {

// An argument left empty in the call text, as in DEC2BIN(5,).
Arg omitted() { return written(blank()); }
// As the places argument of DEC2BIN this reads as 0 and gives #NUM!, whereas an omitted one means
// no padding.
Arg blank_cell() { return from_cells(blank()); }

}  // namespace

// Ten-digit texts are two's complement. Ten binary ones are 1023 less 1024, or -1, but nine ones
// are plain 511. In hexadecimal, 8000000000 is 2 to the power 39 less 2 to the power 40, or
// -549755813888, while the nine-digit 800000000 stays positive.
TEST(Engineering, BaseConversion) {
    // The target base sets the range: binary holds -512 to 511, so hexadecimal FFFFFFFE00 (-512)
    // converts and 200 (512) does not. A negative number ignores the places count, even 0, but an
    // error passed as places still comes through. For other numbers, places must be from 1 to 10
    // and leave room for the digits; 4.9 counts as 4.
    check_calls({
        {"BIN2DEC", {s("1111111111")}, "-1"},
        {"BIN2DEC", {s("111111111")}, "511"},
        {"BIN2DEC", {s("")}, "0"},
        {"BIN2HEX", {s("")}, "\"0\""},
        {"BIN2DEC", {n(1010)}, "10"},
        {"BIN2DEC", {n(10.5)}, "#NUM!"},
        {"BIN2DEC", {n(-1)}, "#NUM!"},
        {"BIN2DEC", {s("12")}, "#NUM!"},
        {"BIN2DEC", {s("11111111111")}, "#NUM!"},
        {"BIN2DEC", {b(true)}, "#VALUE!"},
        {"BIN2DEC", {e(CellError::Ref)}, "#REF!"},
        {"BIN2DEC", {from_cells(blank())}, "0"},
        {"HEX2DEC", {s(" ff ")}, "255"},
        {"HEX2DEC", {s("F F")}, "#NUM!"},
        {"HEX2DEC", {s("+1F")}, "#NUM!"},
        {"HEX2DEC", {s("-1F")}, "#NUM!"},
        {"HEX2DEC", {s("8000000000")}, "-549755813888"},
        {"HEX2DEC", {s("800000000")}, "34359738368"},
        {"HEX2DEC", {s("G")}, "#NUM!"},
        {"HEX2BIN", {s("FFFFFFFE00")}, "\"1000000000\""},
        {"HEX2BIN", {s("FFFFFFFDFF")}, "#NUM!"},
        {"HEX2BIN", {s("200")}, "#NUM!"},
        {"HEX2BIN", {s("F"), n(8)}, "\"00001111\""},
        {"HEX2BIN", {s("F"), s("x")}, "#VALUE!"},
        {"HEX2BIN", {s("FFFFFFFFFF"), e(CellError::NA)}, "#N/A"},
        {"OCT2HEX", {s("7777777777")}, "\"FFFFFFFFFF\""},
        {"OCT2DEC", {s("4000000000")}, "-536870912"},
        {"OCT2DEC", {s("8")}, "#NUM!"},
        {"OCT2BIN", {s("17")}, "\"1111\""},
        {"BIN2OCT", {s("1000000000")}, "\"7777777000\""},

        {"DEC2BIN", {n(-1)}, "\"1111111111\""},
        {"DEC2BIN", {n(-1), n(0)}, "\"1111111111\""},
        {"DEC2BIN", {n(5), n(0)}, "#NUM!"},
        {"DEC2BIN", {n(5), n(11)}, "#NUM!"},
        {"DEC2BIN", {n(5), n(2)}, "#NUM!"},
        {"DEC2BIN", {n(5), n(4.9)}, "\"0101\""},
        {"DEC2BIN", {n(5), n(10)}, "\"0000000101\""},
        {"DEC2BIN", {n(5), omitted()}, "\"101\""},
        {"DEC2BIN", {n(5), blank_cell()}, "#NUM!"},
        {"DEC2BIN", {n(512)}, "#NUM!"},
        {"DEC2BIN", {n(-513)}, "#NUM!"},
        {"DEC2BIN", {s(" 12 ")}, "\"1100\""},
        {"DEC2BIN", {s("twelve")}, "#VALUE!"},
        {"DEC2BIN", {from_cells(blank())}, "\"0\""},
        {"DEC2HEX", {n(-0.7)}, "\"0\""},
        {"DEC2HEX", {b(true)}, "#VALUE!"},
        {"DEC2HEX", {n(549755813887)}, "\"7FFFFFFFFF\""},
        {"DEC2HEX", {n(549755813888)}, "#NUM!"},
        {"DEC2HEX", {n(1e15 + 2)}, "#NUM!"},
        {"DEC2HEX", {n(-549755813888)}, "\"8000000000\""},
        {"DEC2OCT", {n(536870912)}, "#NUM!"},
        {"DEC2OCT", {n(-536870912)}, "\"4000000000\""},
        {"DEC2OCT", {e(CellError::Div0), n(3)}, "#DIV/0!"},
    });
}

TEST(Engineering, BitsAndComparisons) {
    // The first value too large for the bit functions; one less is the largest operand and the
    // largest result.
    const double TWO_48 = 281474976710656.0;
    // A negative shift goes the other way, so BITRSHIFT(1,-48) is a left shift that reaches 2 to
    // the power 48 and fails. Shifts are cut to whole numbers and may go up to 53. The first
    // argument is fully checked before the second is read, which is why BITAND(-1,"x") is #NUM!.
    // DELTA compares exactly: 0.1 + 0.2 is not the double 0.3.
    check_calls({
        {"BITAND", {n(5), n(3)}, "1"},
        {"BITOR", {n(5), n(3)}, "7"},
        {"BITXOR", {n(5), n(3)}, "6"},
        {"BITAND", {n(-1), s("x")}, "#NUM!"},
        {"BITAND", {n(1), s("x")}, "#VALUE!"},
        {"BITAND", {n(1.5), n(1)}, "#NUM!"},
        {"BITOR", {n(TWO_48 - 1), n(TWO_48 - 1)}, "281474976710655"},
        {"BITOR", {n(TWO_48), n(0)}, "#NUM!"},
        {"BITLSHIFT", {n(1), n(47)}, "140737488355328"},
        {"BITLSHIFT", {n(1), n(48)}, "#NUM!"},
        {"BITRSHIFT", {n(1), n(-48)}, "#NUM!"},
        {"BITRSHIFT", {n(5), n(54)}, "#NUM!"},
        {"BITRSHIFT", {n(5), n(53)}, "0"},
        {"BITRSHIFT", {n(5), n(1)}, "2"},
        {"BITLSHIFT", {n(4), n(-1.9)}, "2"},
        {"BITLSHIFT", {n(0), n(53)}, "0"},
        {"DELTA", {n(0.1 + 0.2), n(0.3)}, "0"},
        {"DELTA", {n(0)}, "1"},
        {"DELTA", {n(2), omitted()}, "0"},
        {"GESTEP", {n(-1)}, "0"},
        {"GESTEP", {n(0)}, "1"},
        {"GESTEP", {n(2), n(3)}, "0"},
        {"GESTEP", {s("x")}, "#VALUE!"},
    });
}

TEST(Engineering, TableRows) {
    const auto rows = orlith_functions::engineering::specs();
    for (const auto& row : rows) {
        EXPECT_EQ(row.category, orlith_functions::Category::Engineering) << row.name;
        EXPECT_FALSE(row.volatile_) << row.name;
    }
}

// Every conversion between the four bases against Python's formatting; an empty
// text marks a value outside that base's range.
TEST(Engineering, BaseRoundTrips) {
    struct Row {
        double x;
        // The order must match names below, because one index picks both the text and the function
        // name.
        std::string text[3];  // binary, octal, hexadecimal
    };
    std::vector<Row> rows;
    for (const golden::Row& row : golden::read("golden/based.jsonl"))
        rows.push_back({row.number("x"), {row.text("bin"), row.text("oct"), row.text("hex")}});
    // Without this, a reference file that yields no rows would let the loops run zero times and
    // the test pass.
    ASSERT_FALSE(rows.empty());
    const char* names[] = {"BIN", "OCT", "HEX"};
    // Results show text in quotes, so 101 is expected as "101" with the quotes, and an empty
    // reference text as #NUM!.
    auto want = [](const std::string& t) { return t.empty() ? std::string("#NUM!") : "\"" + t + "\""; };
    for (const Row& r : rows) {
        for (int to = 0; to < 3; ++to) {
            const std::string fn = std::string("DEC2") + names[to];
            EXPECT_EQ(show(run(fn, {{n(r.x)}})), want(r.text[to])) << fn << "(" << r.x << ")";
        }
        for (int from = 0; from < 3; ++from) {
            // An empty text marks no number here, yet the functions read it as 0, so using it as a
            // source would fail against r.x.
            if (r.text[from].empty()) continue;
            const std::string source = names[from];
            // Reading back must restore the sign as well: the binary text 1111111111 has to give
            // -1, not 1023.
            EXPECT_EQ(show(run(source + "2DEC", {{s(r.text[from])}})), show(r.x)) << source << " " << r.text[from];
            for (int to = 0; to < 3; ++to) {
                // There is no function from a base to itself, such as BIN2BIN.
                if (to == from) continue;
                const std::string fn = source + "2" + names[to];
                // The source may fit where the target does not: hexadecimal 200 is 512, which has
                // no binary form, so HEX2BIN is expected to give #NUM!.
                EXPECT_EQ(show(run(fn, {{s(r.text[from])}})), want(r.text[to])) << fn << "(" << r.text[from] << ")";
            }
        }
    }
}

// Written results leave out a zero part and a coefficient of 1, so (0, -1) becomes -i and (0, 0)
// becomes 0. The unit is a lower-case i or j, and an empty or omitted suffix means i.
TEST(Engineering, ComplexTextInAndOut) {
    // When text is read, a sign right after an exponent's e belongs to the number: 1e+5i is a
    // single imaginary part, and 2e-3-4i splits into 0.002 and -4. Spaces are refused, even at the
    // front. A number too large for a double is #NUM!, but one too small becomes 0.
    check_calls({
        {"COMPLEX", {n(3), n(4)}, "\"3+4i\""},
        {"COMPLEX", {n(3), n(-4), s("j")}, "\"3-4j\""},
        {"COMPLEX", {n(0), n(1)}, "\"i\""},
        {"COMPLEX", {n(0), n(-1)}, "\"-i\""},
        {"COMPLEX", {n(1), n(0)}, "\"1\""},
        {"COMPLEX", {n(0), n(0)}, "\"0\""},
        {"COMPLEX", {n(2), n(1)}, "\"2+i\""},
        {"COMPLEX", {n(0), n(2.5)}, "\"2.5i\""},
        {"COMPLEX", {n(-2), n(0)}, "\"-2\""},
        {"COMPLEX", {n(1), n(1), s("")}, "\"1+i\""},
        {"COMPLEX", {n(1), n(1), omitted()}, "\"1+i\""},
        {"COMPLEX", {n(1), n(1), blank_cell()}, "\"1+i\""},
        {"COMPLEX", {n(1), n(1), s("I")}, "#VALUE!"},
        {"COMPLEX", {n(1), n(1), s("k")}, "#VALUE!"},
        {"COMPLEX", {s("x"), e(CellError::NA)}, "#VALUE!"},

        {"IMREAL", {s("")}, "0"},
        {"IMREAL", {s("3 + 4i")}, "#NUM!"},
        {"IMREAL", {s("3+4I")}, "#NUM!"},
        {"IMREAL", {s(" 3")}, "#NUM!"},
        {"IMREAL", {s("+3")}, "3"},
        {"IMREAL", {s("+-3")}, "#NUM!"},
        {"IMREAL", {s(".")}, "#NUM!"},
        {"IMREAL", {s("1e999")}, "#NUM!"},
        {"IMREAL", {s("1e-999")}, "0"},
        {"IMREAL", {b(true)}, "#VALUE!"},
        {"IMREAL", {n(7)}, "7"},
        {"IMAGINARY", {s("i")}, "1"},
        {"IMAGINARY", {s("-j")}, "-1"},
        {"IMAGINARY", {s("+i")}, "1"},
        {"IMAGINARY", {s("4i")}, "4"},
        {"IMAGINARY", {s("3-i")}, "-1"},
        {"IMAGINARY", {s("1e+5i")}, "1e+05"},
        {"IMREAL", {s("2e-3-4i")}, "0.002"},
        {"IMAGINARY", {s("2e-3-4i")}, "-4"},
        {"IMREAL", {s("--2i")}, "#NUM!"},
        {"IMREAL", {s("3+xi")}, "#NUM!"},
        {"IMCONJUGATE", {s("3+4j")}, "\"3-4j\""},
        {"IMCONJUGATE", {n(5)}, "\"5\""},
    });
}

TEST(Engineering, ComplexFunctions) {
    // The blank in the middle is skipped when the range is read, so the product is (1+i) times 2,
    // or 2+2i. An omitted argument counts as 0 instead and makes a product 0.
    const Value range = arr(3, 1, {txt("1+i"), blank(), txt("2")});
    // Two arguments with different units give #VALUE!, but a plain number has no unit and takes
    // the other's, so 3 less 1+j is 2-j. Results are written with 15 significant digits, which
    // turns 0.1 + 0.2 into 0.3. IMDIV of -238+240i by 10+24i divides 3380 and 8112 by 676, giving
    // 5+12i.
    check_calls({
        {"IMSUM", {s("0.1"), s("0.2")}, "\"0.3\""},
        {"IMSUM", {s("1+i"), s("2+j")}, "#VALUE!"},
        {"IMSUM", {s("1+i"), n(2)}, "\"3+i\""},
        {"IMSUM", {n(2), s("1+j")}, "\"3+j\""},
        {"IMSUM", {from_cells(range)}, "\"3+i\""},
        {"IMSUM", {omitted(), s("1+i")}, "\"1+i\""},
        {"IMSUM", {from_cells(arr(1, 2, {txt("1"), err(CellError::NA)}))}, "#N/A"},
        {"IMPRODUCT", {s("1+i"), s("1-i")}, "\"2\""},
        {"IMPRODUCT", {from_cells(range)}, "\"2+2i\""},
        {"IMPRODUCT", {omitted(), s("1+i")}, "\"0\""},
        {"IMSUB", {s("3+4j"), s("1+j")}, "\"2+3j\""},
        {"IMSUB", {s("3+4j"), s("1+i")}, "#VALUE!"},
        {"IMSUB", {n(3), s("1+j")}, "\"2-j\""},
        {"IMDIV", {n(1), n(0)}, "#NUM!"},
        {"IMDIV", {s("-238+240i"), s("10+24i")}, "\"5+12i\""},
        {"IMARGUMENT", {n(0)}, "#DIV/0!"},
        {"IMARGUMENT", {s("i")}, "1.5707963267948966"},
        {"IMABS", {s("3+4i")}, "5"},
        {"IMSQRT", {n(-4)}, "\"1.22464679914735E-16+2i\""},  // the polar form's cos(pi/2) residue is kept
        {"IMSQRT", {n(0)}, "\"0\""},
        {"IMPOWER", {s("i"), n(2)}, "\"-1\""},
        {"IMPOWER", {n(0), n(2)}, "\"0\""},
        {"IMPOWER", {n(0), n(0)}, "#NUM!"},
        {"IMPOWER", {n(2), n(-2)}, "\"0.25\""},
        {"IMPOWER", {n(2), n(65)}, "\"3.68934881474191E+19\""},
        {"IMPOWER", {s("2j"), n(0.5)}, "\"1+j\""},
        {"IMPOWER", {s("x"), e(CellError::NA)}, "#NUM!"},
        {"IMCOT", {n(0)}, "#NUM!"},
        {"IMCSC", {n(0)}, "#NUM!"},
        {"IMCSCH", {n(0)}, "#NUM!"},
        {"IMTAN", {n(0)}, "\"0\""},
        {"IMSEC", {n(0)}, "\"1\""},
        {"IMSECH", {n(0)}, "\"1\""},
        {"IMCOS", {n(0)}, "\"1\""},
        {"IMCOSH", {s("j")}, "\"0.54030230586814\""},
        {"IMSIN", {s("1+i")}, "\"1.29845758141598+0.634963914784736i\""},
        {"IMSINH", {s("1+i")}, "\"0.634963914784736+1.29845758141598i\""},
        {"IMEXP", {n(1000)}, "#NUM!"},
        {"IMEXP", {s("1j")}, "\"0.54030230586814+0.841470984807897j\""},
        {"IMLN", {n(0)}, "#NUM!"},
        {"IMLN", {s("-1")}, "\"3.14159265358979i\""},
        {"IMLOG10", {n(100)}, "\"2\""},
        {"IMLOG2", {n(8)}, "\"3\""},
    });
}

TEST(Engineering, TableOrder) {
    // Lists the expected table in order. Adding, removing or moving a function in the table means
    // changing this list to match.
    const char* names[] = {"BIN2DEC",     "BIN2HEX",     "BIN2OCT",   "DEC2BIN",    "DEC2HEX",     "DEC2OCT",
                           "HEX2BIN",     "HEX2DEC",     "HEX2OCT",   "OCT2BIN",    "OCT2DEC",     "OCT2HEX",
                           "BITAND",      "BITOR",       "BITXOR",    "BITLSHIFT",  "BITRSHIFT",   "CONVERT",
                           "DELTA",       "GESTEP",      "ERF",       "ERF.PRECISE", "ERFC",       "ERFC.PRECISE",
                           "COMPLEX",     "IMABS",       "IMAGINARY", "IMREAL",     "IMARGUMENT",  "IMCONJUGATE",
                           "IMCOS",       "IMCOSH",      "IMCOT",     "IMCSC",      "IMCSCH",      "IMDIV",
                           "IMEXP",       "IMLN",        "IMLOG10",   "IMLOG2",     "IMPOWER",     "IMPRODUCT",
                           "IMSEC",       "IMSECH",      "IMSIN",     "IMSINH",     "IMSQRT",      "IMSUB",
                           "IMSUM",       "IMTAN",       "BESSELJ",   "BESSELY",    "BESSELI",     "BESSELK"};
    const auto rows = orlith_functions::engineering::specs();
    // Has to stop the test on a mismatch, because the loop uses one index for both lists and could
    // run past the end of names.
    ASSERT_EQ(rows.size(), std::size(names));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, names[i]);
        // These two combine any number of arguments into one result, so they take a range whole.
        // The others are lifted, and their argument limit is not checked here.
        const bool fold = rows[i].name == "IMSUM" || rows[i].name == "IMPRODUCT";
        EXPECT_EQ(rows[i].kind(0), fold ? orlith_functions::WHOLE : orlith_functions::LIFTED) << names[i];
        if (fold) {
            EXPECT_EQ(rows[i].max, UINT64_MAX);
        }
    }
}

// The IM functions against cmath on a grid; the written result has 15 significant
// digits and our formulas differ from cmath's in the last bits, so parts are
// compared relative to the result's modulus.
TEST(Engineering, ComplexAgainstCmath) {
    struct Row {
        const char* fn;
        const char* z;
        double re;
        double im;
    };
    // The included text lands inside this initializer, so it must consist of rows with their
    // fields in the order of Row.
    const Row rows[] = {
#include "golden/complex.inc"
    };
    for (const Row& r : rows) {
        const Value got = run(r.fn, {{s(r.z)}});
        // Parses the written text back into its two parts with the engineering code's own reader,
        // so a result in a form that reader refuses fails too.
        const auto read = orlith_functions::engineering::cx_of(got);
        // Both conditions must hold before read.value() is used below: an error result is not
        // text, and a text may fail to parse.
        ASSERT_TRUE(got.is_text() && read) << r.fn << "(" << r.z << ") = " << show(got);
        // The modulus counts as at least 1. A result of 3+4i, modulus 5, may be off by 5e-13 in
        // each part, and one of modulus 0.2 by 1e-13. Using the modulus keeps a part close to 0
        // from needing accuracy that 15 digits of the whole cannot give.
        const double tolerance = 1e-13 * std::max(1.0, std::hypot(r.re, r.im));
        EXPECT_NEAR(read.value().z.re, r.re, tolerance) << r.fn << "(" << r.z << ") = " << show(got);
        EXPECT_NEAR(read.value().z.im, r.im, tolerance) << r.fn << "(" << r.z << ") = " << show(got);
    }
}
