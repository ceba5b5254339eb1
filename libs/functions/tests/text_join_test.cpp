/*
 * Covers the functions that build text by joining, repeating, mapping case, trimming and
 * converting character codes. Two limits run through the tables: a finished text may hold 32,767
 * characters, and joining stops early once it passes 131,068 bytes, four for each of those
 * characters. Where the early stop comes before a later error argument, #VALUE! hides that error,
 * so the order of reading and joining is part of the expected behaviour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rows.h"

using namespace test;
using namespace test::given;

namespace {

const Arg NA = e(CellError::NA);

// n cells each holding the same text, in one column.
Arg cells(std::size_t n, std::string_view text) {
    return from_cells(arr(n, 1, std::vector<Value>(n, txt(text))));
}

}  // namespace

// CONCATENATE works element by element over a range and gives an array, while CONCAT runs through
// the cells and gives a single text.
TEST(TextJoin, ConcatenateConcatAndTextjoin) {
    const Arg three = from_cells(col({txt("a"), number(1), blank()}));
    // 32,768 cells of four bytes make 131,072, just over the byte limit. A row of delimiters is
    // used in turn and starts again: a,b;c,d takes comma, semicolon, comma. With ignore_empty off,
    // an empty item still gets its delimiter. An error among the delimiters comes before one in
    // ignore_empty.
    check_calls({
        {"CONCATENATE", {n(1), b(true), s("x")}, "\"1TRUEx\""},
        {"CONCATENATE", {three, s("-")}, "{\"a-\";\"1-\";\"-\"}"},
        {"CONCATENATE", {s("a"), NA, e(CellError::Ref)}, "#N/A"},
        {"CONCAT", {three, s("-")}, "\"a1-\""},
        {"CONCAT", {three, from_cells(row({err(CellError::Div0), err(CellError::NA)}))}, "#DIV/0!"},
        // 131,072 bytes are joined before the error argument is reached.
        {"CONCAT", {cells(32768, "\u00E9\u00E9"), NA}, "#VALUE!"},
        {"CONCATENATE", {s(std::string(70000, 'a')), s(std::string(70000, 'a')), NA}, "#VALUE!"},
        {"CONCAT", {cells(32768, "a")}, "#VALUE!"},
        {"CONCAT", {cells(32767, "a")}, '"' + std::string(32767, 'a') + '"'},
        {"TEXTJOIN", {s("-"), b(true), s("a"), s(""), s("b")}, "\"a-b\""},
        {"TEXTJOIN", {s("-"), b(false), s("a"), s(""), s("b")}, "\"a--b\""},
        {"TEXTJOIN", {written(row({txt(","), txt(";")})), b(true), written(row({txt("a"), txt("b"), txt("c"), txt("d")}))},
         "\"a,b;c,d\""},
        {"TEXTJOIN", {s("-"), b(true), s(""), from_cells(col({blank(), blank()}))}, "\"\""},
        {"TEXTJOIN", {s("-"), b(false), from_cells(col({blank(), txt("x")}))}, "\"-x\""},
        {"TEXTJOIN", {s("-"), s("yes"), s("a")}, "#VALUE!"},
        {"TEXTJOIN", {written(row({txt(","), err(CellError::Ref)})), NA, s("a")}, "#REF!"},
        {"TEXTJOIN", {s("-"), b(true), s("a"), NA}, "#N/A"},
        // The ignore_empty position is lifted: an array there gives one result per element.
        {"TEXTJOIN", {s("-"), written(row({logical(true), logical(false)})), s("a"), s(""), s("b")},
         "{\"a-b\",\"a--b\"}"},
    });
}

// The count is truncated, so 2.9 repeats twice. "ab" 16,384 times makes 32,768 characters and
// fails by one. Empty text stays empty for a count as large as 1e300, so the size can't be judged
// by the count alone.
TEST(TextJoin, Rept) {
    check_calls({
        {"REPT", {s("ab"), n(2.9)}, "\"abab\""},
        {"REPT", {s("a"), n(32767)}, '"' + std::string(32767, 'a') + '"'},
        {"REPT", {s("ab"), n(16384)}, "#VALUE!"},
        {"REPT", {s("a"), n(-1)}, "#VALUE!"},
        {"REPT", {s(""), n(1e300)}, "\"\""},
        {"REPT", {s("a"), n(1e300)}, "#VALUE!"},
        {"REPT", {NA, s("x")}, "#N/A"},
    });
}

TEST(TextJoin, CaseMappings) {
    // PROPER starts a new word after anything that isn't a letter, hence Don'T and 2Nd. LOWER sees
    // the whole word and picks the final sigma, which PROPER can't do.
    check_calls({
        {"PROPER", {s("hello WORLD")}, "\"Hello World\""},
        {"PROPER", {s("don't")}, "\"Don'T\""},
        {"PROPER", {s("2nd place")}, "\"2Nd Place\""},
        {"PROPER", {s("\u00DFa \u01C6x")}, "\"SSa \u01C4x\""},  // full upper case, not title case
        {"PROPER", {s("\u039F\u03A3")}, "\"\u039F\u03C3\""},    // no final sigma one character at a time
        {"LOWER", {s("\u039F\u03A3 x")}, "\"\u03BF\u03C2 x\""},
        {"LOWER", {s("\u0130I")}, "\"i\u0307i\""},  // root locale: no Turkish tailoring
        {"UPPER", {s("\u00DF")}, "\"SS\""},
        {"UPPER", {s("i\u00E9")}, "\"I\u00C9\""},
        {"UPPER", {n(1e100)}, "\"1E+100\""},
    });
    // The input is within the limit at 20,000 characters; the result isn't, because each sharp s
    // becomes two letters. The length must be checked after mapping.
    std::string sharp;
    for (int i = 0; i < 20000; ++i) sharp += "\u00DF";
    check_calls({{"UPPER", {s(sharp)}, "#VALUE!"}});  // 40,000 characters once mapped
}

// TRIM handles the ordinary space alone: a tab or a no-break space stays and even protects the
// space before it. CLEAN drops the newline but keeps U+007F and U+0085. T gives empty text for
// numbers and booleans but passes errors on.
TEST(TextJoin, TrimCleanAndT) {
    check_calls({
        {"TRIM", {s("  a   b ")}, "\"a b\""},
        {"TRIM", {s("a\tb \u00A0")}, "\"a\tb \u00A0\""},
        {"TRIM", {s("   ")}, "\"\""},
        {"CLEAN", {s("a\nb\x7F\u0085")}, "\"ab\x7F\u0085\""},
        {"T", {n(5)}, "\"\""},
        {"T", {b(true)}, "\"\""},
        {"T", {s("x")}, "\"x\""},
        {"T", {NA}, "#N/A"},
        {"ASC", {n(12.5)}, "\"12.5\""},
        {"DBCS", {b(false)}, "\"FALSE\""},
        {"PHONETIC", {NA}, "#N/A"},
    });
}

// CHAR and CODE follow Windows-1252: 128 is the euro sign, and the unassigned 129 maps to the
// control character U+0081 and back. CODE gives 63, a question mark, for a character outside that
// set.
TEST(TextJoin, CharactersAndCodes) {
    // 55296 is U+D800, a surrogate and not a character, so UNICHAR gives #N/A there but #VALUE!
    // for numbers out of range. The highest code point, 1114111, is still valid.
    check_calls({
        {"CHAR", {n(65)}, "\"A\""},
        {"CHAR", {n(65.7)}, "\"A\""},
        {"CHAR", {n(128)}, "\"\u20AC\""},
        {"CHAR", {n(129)}, "\"\u0081\""},
        {"CHAR", {n(159)}, "\"\u0178\""},
        {"CHAR", {n(160)}, "\"\u00A0\""},
        {"CHAR", {n(0.9)}, "#VALUE!"},
        {"CHAR", {n(256)}, "#VALUE!"},
        {"CODE", {s("A")}, "65"},
        {"CODE", {s("\u20AC")}, "128"},
        {"CODE", {s("\u0081")}, "129"},
        {"CODE", {s("\u00FF")}, "255"},
        {"CODE", {s("\u4E00")}, "63"},
        {"CODE", {s("")}, "#VALUE!"},
        {"UNICHAR", {n(55296)}, "#N/A"},
        {"UNICHAR", {n(1114111)}, "\"\U0010FFFF\""},
        {"UNICHAR", {n(1114112)}, "#VALUE!"},
        {"UNICHAR", {n(0.5)}, "#VALUE!"},
        {"UNICODE", {s("\U0001F600x")}, "128512"},
        {"UNICODE", {s("")}, "#VALUE!"},
    });
}
