/*
 * Exercises the functions that cut, find and replace parts of a text, one table of calls per group
 * of related functions. Positions count characters from 1, never bytes, so an emoji or an accented
 * letter moves a result by one. Many rows sit on either side of a limit, and others place an error
 * behind an invalid argument to show which is noticed first.
 */
#include <gtest/gtest.h>

#include <string>

#include "rows.h"

using namespace test;
using namespace test::given;

namespace {
// As a count or an instance this reads as 0, which differs from leaving the argument out.
const Arg BLANK_CELL = from_cells(blank());
const Arg NA = e(CellError::NA);
}  // namespace

// Omitting the count of LEFT means 1, while a blank cell means 0. A count of -0.5 is refused even
// though cutting off its fraction would give 0, so the sign must be tested before truncating or
// the number rounded down.
TEST(TextExtract, LeftRightMid) {
    // Counts of 1e300 don't fit any integer type and have to be clamped before conversion; the
    // result is then the whole text, or empty when the start of MID lies past the end.
    check_calls({
        {"LEFT", {s("abc")}, "\"a\""},
        {"LEFT", {s("abc"), n(0)}, "\"\""},
        {"LEFT", {s("abc"), n(10)}, "\"abc\""},
        {"LEFT", {s("abc"), n(-0.5)}, "#VALUE!"},
        {"LEFT", {s("abc"), n(2.9)}, "\"ab\""},
        {"LEFT", {s("abc"), n(1e300)}, "\"abc\""},
        {"LEFT", {s("abc"), BLANK_CELL}, "\"\""},
        {"LEFT", {NA, e(CellError::Ref)}, "#N/A"},
        {"LEFT", {s("abc"), s("x")}, "#VALUE!"},
        {"RIGHT", {s("abc"), n(2)}, "\"bc\""},
        {"RIGHT", {s("abc"), n(5)}, "\"abc\""},
        {"RIGHT", {s("abc"), n(0)}, "\"\""},
        {"RIGHT", {s(""), n(0)}, "\"\""},
        {"RIGHT", {s("abc"), n(-1)}, "#VALUE!"},
        {"RIGHT", {s("abc"), n(1e300)}, "\"abc\""},
        {"MID", {s("abcdef"), n(3), n(2)}, "\"cd\""},
        {"MID", {s("abc"), n(0.9), n(1)}, "#VALUE!"},
        {"MID", {s("abc"), n(1.9), n(1)}, "\"a\""},
        {"MID", {s("abc"), n(10), n(2)}, "\"\""},
        {"MID", {s("abc"), n(1e300), n(1e300)}, "\"\""},
        {"MID", {s("abc"), n(2), n(-1)}, "#VALUE!"},
        {"MID", {s("abc"), n(0), NA}, "#VALUE!"},  // the start is checked before the count is read
    });
}

// A start past the end appends and a count of 0 inserts. Start and count are checked before the
// replacement is read, so its #N/A shows only when both are valid. The last row builds 32,768
// characters, one over the limit.
TEST(TextExtract, Replace) {
    check_calls({
        {"REPLACE", {s("abcdef"), n(2), n(3), s("X")}, "\"aXef\""},
        {"REPLACE", {s("abc"), n(10), n(2), s("X")}, "\"abcX\""},
        {"REPLACE", {s("abc"), n(2), n(0), s("X")}, "\"aXbc\""},
        {"REPLACE", {s("abc"), n(0), n(1), s("X")}, "#VALUE!"},
        {"REPLACE", {s("abc"), n(1), n(-1), s("X")}, "#VALUE!"},
        {"REPLACE", {s("abc"), n(0), n(1), NA}, "#VALUE!"},
        {"REPLACE", {s("abc"), n(1), n(1), NA}, "#N/A"},
        {"REPLACE", {s(std::string(32767, 'a')), n(1), n(0), s("b")}, "#VALUE!"},
    });
}

// FIND is case-sensitive and takes * literally; SEARCH ignores case, accepts * and ? as wildcards
// and uses ~ to escape them. Results count from the beginning of the text, not from the start
// position.
TEST(TextExtract, FindAndSearch) {
    // A fractional start is rounded up: 2.9 becomes 3 and finds the c, while 3.5 becomes 4 and
    // lies past the end. A start of 0.5 is refused and not raised to 1, so the lower bound is
    // tested before rounding. Empty search text matches at the start position, which must still
    // lie within the text, except that empty in empty gives 1.
    check_calls({
        {"FIND", {s(""), s("abc")}, "1"},
        {"FIND", {s(""), s("abc"), n(3)}, "3"},
        {"FIND", {s(""), s("abc"), n(4)}, "#VALUE!"},
        {"FIND", {s(""), s("")}, "1"},
        {"FIND", {s("a"), s("")}, "#VALUE!"},
        {"FIND", {s("c"), s("abc"), n(3.5)}, "#VALUE!"},
        {"FIND", {s("c"), s("abc"), n(2.9)}, "3"},
        {"FIND", {s("c"), s("abc"), n(0.5)}, "#VALUE!"},
        {"FIND", {s("B"), s("abc")}, "#VALUE!"},
        {"FIND", {s("bc"), s("abcbc"), n(3)}, "4"},
        {"FIND", {s("*"), s("a*b")}, "2"},
        {"FIND", {s("\U0001F600b"), s("a\U0001F600b")}, "2"},
        {"SEARCH", {s("B"), s("abc")}, "2"},
        {"SEARCH", {s("b*"), s("abcd")}, "2"},
        {"SEARCH", {s("?c"), s("abc")}, "2"},
        {"SEARCH", {s("~*"), s("a*b")}, "2"},
        {"SEARCH", {s("x*"), s("abc")}, "#VALUE!"},
        {"SEARCH", {s("\u00C4"), s("x\u00E4")}, "2"},
        {"SEARCH", {s("a"), s("aba"), n(2)}, "3"},
    });
}

// Matches are taken left to right without overlap: "aaa" holds one "aa", so it becomes "ba" and
// has no second instance to replace.
TEST(TextExtract, Substitute) {
    const Arg block = written(col({txt("aXa"), blank(), txt("a")}));
    // Empty search text returns the input before the instance is even read, which is why its #N/A
    // doesn't show. Two limits apply to the result: 32,767 letters growing to five bytes each make
    // 163,835 bytes and pass the byte limit, while 10,000 growing to four stay under it at 40,000
    // bytes but exceed 32,767 characters.
    check_calls({
        {"SUBSTITUTE", {s("aaa"), s("aa"), s("b")}, "\"ba\""},
        {"SUBSTITUTE", {s("aaa"), s("aa"), s("b"), n(2)}, "\"aaa\""},
        {"SUBSTITUTE", {s("abcabc"), s("b"), s("X"), n(2)}, "\"abcaXc\""},
        {"SUBSTITUTE", {s("abc"), s(""), s("X"), NA}, "\"abc\""},
        {"SUBSTITUTE", {s("abc"), s("b"), s("X"), n(0.5)}, "#VALUE!"},
        {"SUBSTITUTE", {s("abc"), s("b"), s("X"), NA}, "#N/A"},
        // A reference to an empty cell is an instance of 0; an omitted one means all.
        {"SUBSTITUTE", {s("abab"), s("b"), s("X"), BLANK_CELL}, "#VALUE!"},
        {"SUBSTITUTE", {s("abab"), s("b"), s("X"), written(blank())}, "\"aXaX\""},
        // Lifted over a 3 x 1 block: the blank element of a range counts as given.
        {"SUBSTITUTE", {s("abab"), s("b"), s("X"), from_cells(col({number(2), blank(), number(1)}))},
         "{\"abaX\";#VALUE!;\"aXab\"}"},
        {"SUBSTITUTE", {block, s("a"), s("")}, "{\"X\";\"\";\"\"}"},
        {"SUBSTITUTE", {s("\u00E9\u00E9"), s("\u00E9"), s("e")}, "\"ee\""},
        // 16,384 single bytes growing by three each pass 131,068 bytes at once.
        {"SUBSTITUTE", {s(std::string(32767, 'a')), s("a"), s("abcde")}, "#VALUE!"},
        {"SUBSTITUTE", {s(std::string(10000, 'a')), s("a"), s("aaaa")}, "#VALUE!"},  // 40,000 characters
    });
}

// Arguments are compared as text, so the number 1 equals "1" and a blank cell equals empty text.
// Case and the way an accent is encoded both matter.
TEST(TextExtract, Exact) {
    check_calls({
        {"EXACT", {s("a"), s("A")}, "FALSE"},
        {"EXACT", {n(1), s("1")}, "TRUE"},
        {"EXACT", {BLANK_CELL, s("")}, "TRUE"},
        {"EXACT", {s("e\u0301"), s("\u00E9")}, "FALSE"},  // no normalisation
    });
}
