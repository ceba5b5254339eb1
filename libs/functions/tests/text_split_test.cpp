/*
 * Checks how text is cut at delimiters, first in the search itself and then in the functions built
 * on delimiters. find_matches is called directly on UTF-32 text and must return exact position
 * pairs. TEXTBEFORE, TEXTAFTER and TEXTSPLIT go through check_calls as a name, an argument list
 * and the expected printed result. Errors are expected as literals such as #N/A, so values and
 * failures share one table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_functions/text/split.h"
#include "rows.h"

using namespace test;
using namespace test::given;
using orlith_functions::text::find_matches;
using orlith_functions::text::Match;

// A match is a start and an exclusive end, so "-" at index 1 is {1, 2}. The search resumes where
// the last match ended: "a---b" gives "--" at 1 to 3 and then "-" at 3 to 4, and "aaa" holds "aa"
// just once.
TEST(TextSplit, FindMatches) {
    const struct {
        std::u32string text;
        std::vector<std::u32string> delims;
        bool ci;
        std::vector<Match> want;
    } cases[] = {
        {U"a-b-c", {U"-"}, false, {{1, 2}, {3, 4}}},
        {U"a--b", {U"-", U"--"}, false, {{1, 3}}},         // the longest delimiter wins
        {U"a---b", {U"--", U"-"}, false, {{1, 3}, {3, 4}}},  // and matches never overlap
        {U"aaa", {U"aa"}, false, {{0, 2}}},
        {U"abc", {U"", U""}, false, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},  // no non-empty delimiter
        {U"", {U""}, false, {{0, 0}}},
        {U"", {U","}, false, {}},
        {U"a,b", {U"", U","}, false, {{1, 2}}},  // empty delimiters are dropped
        {U"aXbxc", {U"x"}, false, {{3, 4}}},
        {U"aXbxc", {U"x"}, true, {{1, 2}, {3, 4}}},
        {U"\u00C4\U0001F600\u00E4", {U"\u00E4"}, true, {{0, 1}, {2, 3}}},  // positions count characters
    };
    for (const auto& c : cases) EXPECT_EQ(find_matches(c.text, c.delims, c.ci), c.want);
}

// The third argument picks the match, counted from the left when positive and from the right when
// negative: in "a-b-c" both 2 and -1 pick the second dash. A count past the matches but within the
// text length gives #N/A. With the fifth argument true, the far end of the text in the counting
// direction acts as one more match, so "abc" before the second "c" is the whole "abc".
TEST(TextSplit, TextBeforeAndAfter) {
    // Both delimiters travel in one array argument. If "-" won over "--" here, TEXTAFTER on "a--b"
    // would return "-b" instead of "b".
    const Arg dashes = written(row({txt("-"), txt("--")}));
    check_calls({
        {"TEXTBEFORE", {s("a-b-c"), s("-")}, "\"a\""},
        {"TEXTBEFORE", {s("a-b-c"), s("-"), n(2)}, "\"a-b\""},
        {"TEXTBEFORE", {s("a-b-c"), s("-"), n(-1)}, "\"a-b\""},
        {"TEXTBEFORE", {s("a-b-c"), s("-"), n(3)}, "#N/A"},
        {"TEXTBEFORE", {s("a-b-c"), s("-"), n(6)}, "#VALUE!"},  // beyond the five characters
        {"TEXTBEFORE", {s("a-b-c"), s("-"), n(5)}, "#N/A"},
        {"TEXTBEFORE", {s("a-b-c"), s("-"), n(0)}, "#VALUE!"},
        {"TEXTBEFORE", {s("a-b-c"), s("-"), written(blank())}, "#VALUE!"},
        {"TEXTBEFORE", {s("a-b-c"), s("-"), n(1e16)}, "#NUM!"},
        {"TEXTBEFORE", {s(""), s("-"), n(-1), n(0), b(true)}, "\"\""},  // an empty text allows 1 and -1
        {"TEXTAFTER", {s("a-b-c"), s("-"), n(-1)}, "\"c\""},
        {"TEXTAFTER", {s("a-b-c"), s("x"), n(1), n(0), b(false), n(0)}, "0"},
        {"TEXTAFTER", {s("a-b-c"), s("x"), n(1), n(0), b(false), written(row({txt("no"), txt("x")}))}, "\"no\""},
        {"TEXTAFTER", {s("abc"), s("x"), n(1), n(0), b(true)}, "\"\""},
        {"TEXTBEFORE", {s("abc"), s("x"), n(-1), n(0), b(true)}, "\"\""},
        {"TEXTBEFORE", {s("abc"), s("c"), n(2), n(0), b(true)}, "\"abc\""},
        {"TEXTBEFORE", {s("ABC"), s("b")}, "#N/A"},
        {"TEXTBEFORE", {s("ABC"), s("b"), n(1), n(1)}, "\"A\""},
        {"TEXTBEFORE", {s("ABC"), s("b"), n(1), n(2)}, "#VALUE!"},
        {"TEXTBEFORE", {s("a--b"), dashes}, "\"a\""},
        {"TEXTAFTER", {s("a--b"), dashes}, "\"b\""},
        {"TEXTBEFORE", {s("abc"), s("")}, "\"\""},
        {"TEXTAFTER", {s("abc"), s("")}, "\"abc\""},
        {"TEXTBEFORE", {s("abc"), s(""), n(-1)}, "\"abc\""},
        {"TEXTBEFORE", {s("a1b"), n(1)}, "\"a\""},  // a number delimiter is its text
        {"TEXTBEFORE", {s("a-b"), written(row({txt("-"), err(CellError::Ref)}))}, "#REF!"},
        {"TEXTBEFORE", {e(CellError::NA), written(row({err(CellError::Ref)}))}, "#N/A"},
        // text is lifted: one result per element.
        {"TEXTAFTER", {written(col({txt("a-b"), txt("c-d")})), s("-")}, "{\"b\";\"d\"}"},
    });
}

// The arguments after the text are column delimiters, row delimiters, ignore-empty, match mode and
// padding. Rows shorter than the widest are padded: "a,b;c" has two columns, so its second row
// gets one filler, #N/A by default. When ignore-empty leaves no piece at all, the result is
// #CALC!.
TEST(TextSplit, Textsplit) {
    // This and blank_cell hold the same blank value and differ in the from-cells flag alone, which
    // decides whether the argument counts as left out.
    const Arg omitted = written(blank());
    const Arg blank_cell = from_cells(blank());
    check_calls({
        {"TEXTSPLIT", {s("a,b;c"), s(","), s(";")}, "{\"a\",\"b\";\"c\",#N/A}"},
        {"TEXTSPLIT", {s("a,b;c"), s(","), s(";"), b(false), n(0), s("-")}, "{\"a\",\"b\";\"c\",\"-\"}"},
        {"TEXTSPLIT", {s("a,,b"), s(",")}, "{\"a\",\"\",\"b\"}"},
        {"TEXTSPLIT", {s("a,,b"), s(","), omitted, b(true)}, "{\"a\",\"b\"}"},
        {"TEXTSPLIT", {s("a,b"), omitted, s(",")}, "{\"a\";\"b\"}"},
        {"TEXTSPLIT", {s(""), s(",")}, "{\"\"}"},
        {"TEXTSPLIT", {s(""), s(","), omitted, b(true)}, "#CALC!"},
        {"TEXTSPLIT", {s(";;"), s(","), s(";"), b(true)}, "#CALC!"},
        {"TEXTSPLIT", {s("abc"), s("")}, "#VALUE!"},
        {"TEXTSPLIT", {s("abc"), omitted, omitted}, "#VALUE!"},
        {"TEXTSPLIT", {s("aXbxc"), s("x")}, "{\"aXb\",\"c\"}"},
        {"TEXTSPLIT", {s("aXbxc"), s("x"), omitted, b(false), n(1)}, "{\"a\",\"b\",\"c\"}"},
        {"TEXTSPLIT", {s("aXbxc"), s("x"), omitted, b(false), n(2)}, "#VALUE!"},
        {"TEXTSPLIT", {s("a,b"), written(row({txt(","), err(CellError::Div0)}))}, "#DIV/0!"},
        // A blank cell is one empty delimiter, not an omitted argument; as pad_with it pads.
        {"TEXTSPLIT", {s("a,b"), blank_cell, s(",")}, "{\"a\";\"b\"}"},
        {"TEXTSPLIT", {s("abc"), blank_cell}, "#VALUE!"},
        {"TEXTSPLIT", {s("a,b;c"), s(","), s(";"), b(false), n(0), omitted}, "{\"a\",\"b\";\"c\",#N/A}"},
        {"TEXTSPLIT", {s("a,b;c"), s(","), s(";"), b(false), n(0), blank_cell}, "{\"a\",\"b\";\"c\",_}"},
        {"TEXTSPLIT", {s("a--b-c"), written(row({txt("-"), txt("--")}))}, "{\"a\",\"b\",\"c\"}"},
    });
}

TEST(TextSplit, TextsplitRefusesMoreThanTenMillionValues) {
    // 4,000 rows, the last 4,000 cells wide: 16,000,000 values, refused before they exist.
    std::string text(3999, ';');
    // All commas follow the last semicolon, so a text of only 7,998 characters would need 3,999
    // rows padded with 3,999 cells each.
    for (int i = 0; i < 3999; ++i) text += ',';
    check_calls({{"TEXTSPLIT", {s(text), s(","), s(";")}, "#NUM!"}});
}
