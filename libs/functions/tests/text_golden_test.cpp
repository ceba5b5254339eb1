/*
 * Compares text results with tables of expected values pulled in from separate row files. The
 * includes expand inside array initialisers, so each row has to match the field order of its
 * struct. The tests then loop over the tables, and the failure message names the row's input,
 * since one assertion serves many rows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_functions/text/convert.h"
#include "rows.h"
#include "values.h"

using namespace test;

namespace {

// One code point with its lower and upper case forms. These are strings because a mapping can give
// several characters, as sharp s does when it becomes SS.
struct CaseRow {
    std::uint32_t cp;
    const char* lower;
    const char* upper;
};

constexpr CaseRow CASE_ROWS[] = {
#include "golden/text_case.inc"
};

// One number and its decimals with two answers: the bare digits, and the finished text of FIXED.
struct FixedRow {
    double x;
    int decimals;
    const char* format_fixed;
    const char* fixed;
};

constexpr FixedRow FIXED_ROWS[] = {
#include "golden/text_fixed.inc"
};

// Short ways to build a number, text or boolean value, kept local to this file by the unnamed
// namespace.
Value N(double x) { return number(x); }
Value T(const char* s) { return txt(s); }
Value B(bool b) { return logical(b); }

// The vector owns memory, so a table of these is built when the test runs, unlike the constexpr
// tables above.
struct GnumericRow {
    const char* fn;
    std::vector<Value> args;
    const char* want;
};

}  // namespace

TEST(TextGolden, RowsAgreeWithGnumeric) {
    const GnumericRow rows[] = {
#include "golden/text_gnumeric.inc"
    };
    for (const GnumericRow& row : rows) EXPECT_EQ(call_written(row.fn, row.args), row.want) << row.fn;
}

TEST(TextGolden, CaseMappingsOfSingleCharactersMatchPython) {
    for (const CaseRow& row : CASE_ROWS) {
        // Declared inside the loop so that each row starts from an empty string and no earlier
        // character is left in it.
        std::string c;
        orlith_core::utf8::encode(static_cast<char32_t>(row.cp), c);
        const std::vector<Arg> args = {given::s(c)};
        // The display wraps text in quotes, so they are added to the bare table entry before
        // comparing. The code point is printed in hex on failure.
        EXPECT_EQ(show(run("LOWER", args)), '"' + std::string(row.lower) + '"') << std::hex << row.cp;
        EXPECT_EQ(show(run("UPPER", args)), '"' + std::string(row.upper) + '"') << std::hex << row.cp;
    }
}

TEST(TextGolden, FixedDecimalsMatchDecimalExpansions) {
    for (const FixedRow& row : FIXED_ROWS) {
        // Grouping is off, so this compares digits alone.
        EXPECT_EQ(orlith_functions::text::format_fixed(row.x, row.decimals, false), row.format_fixed)
            << row.x << " " << row.decimals;
        // Leaving out the third argument keeps the thousands separators, so this column can differ
        // from the one above even where the digits agree.
        EXPECT_EQ(show(run("FIXED", std::vector<Arg>{given::n(row.x), given::n(row.decimals)})),
                  '"' + std::string(row.fixed) + '"')
            << row.x << " " << row.decimals;
    }
}
