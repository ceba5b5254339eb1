/*
 * Checks the lookup and position functions mostly by name: called runs a registered function on
 * built arguments and prints the result, and tables of printed results and expected texts are
 * compared in one go. Printing lets scalars, arrays and errors share one form, with commas between
 * columns and semicolons between rows. The binary and exact searches and the sheet-name quoting
 * are called directly, where zero-based positions and empty results can be seen. A last test
 * replays rows from a golden file through the same run and show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_file.h"
#include "orlith_functions/lookup_family.h"
#include "rows.h"

using namespace test;
using namespace test::given;
namespace lf = orlith_functions::lookup_family;

namespace {

// The printed result of a registered function called through `call`.
std::string called(std::string_view name, std::vector<Arg> args) { return show(run(name, args)); }

// Passes a value as written into the formula. That differs from from_cells for a blank: a written
// one can count as an omitted argument, one from a cell as 0.
Arg a(Value v) { return written(std::move(v)); }

// {1,"a";2,"b";2,"c";3,"d"}
Value pairs() {
    // The keys ascend and 2 occurs twice, so an approximate search, which ends on the last 2,
    // gives "c" while an exact one gives "b".
    return arr(4, 2, {number(1), txt("a"), number(2), txt("b"), number(2), txt("c"), number(3), txt("d")});
}

}  // namespace

// An approximate search takes the last key not above the one sought and passes over cells of
// another type: 2.5 among 1, "x" and 3 settles on 1. An exact search ignores case and reads * as a
// wildcard unless a tilde stands before it, so "B~*" finds "b*" and not "bz".
TEST(Lookup, VlookupAndHlookup) {
    // The result column is truncated before it is checked: 2.9 reads column 2, while 0.5 becomes 0
    // and gives #VALUE!. A column or row past the table is #REF! instead. A blank key from a cell
    // searches as 0, and a blank result comes back as 0. An error in the key or the table is
    // returned as it is.
    expect_outcomes({
        {called("VLOOKUP", {from_cells(blank()), a(arr(2, 2, {number(0), txt("zero"), number(1), txt("one")})), n(2)}),
         "\"zero\""},
        {called("VLOOKUP", {e(CellError::NA), a(pairs()), n(2)}), "#N/A"},
        {called("VLOOKUP", {n(2), e(CellError::Ref), n(2)}), "#REF!"},
        {called("VLOOKUP", {n(2), a(pairs()), n(2), b(true)}), "\"c\""},
        {called("VLOOKUP", {n(2), a(pairs()), n(2), b(false)}), "\"b\""},
        {called("VLOOKUP", {n(2.5), a(arr(3, 2, {number(1), txt("a"), txt("x"), txt("y"), number(3), txt("c")})), n(2)}),
         "\"a\""},
        {called("VLOOKUP", {n(0), a(arr(1, 2, {number(1), txt("a")})), n(2)}), "#N/A"},
        {called("VLOOKUP", {s("b*"), a(arr(2, 2, {txt("abc"), number(1), txt("bcd"), number(2)})), n(2), b(false)}),
         "2"},
        {called("VLOOKUP", {s("B~*"), a(arr(2, 2, {txt("bz"), number(1), txt("b*"), number(2)})), n(2), b(false)}),
         "2"},
        {called("VLOOKUP", {n(1), a(grid(1, 2, {1, 2})), n(3)}), "#REF!"},
        {called("VLOOKUP", {n(1), a(grid(1, 2, {1, 2})), n(0.5)}), "#VALUE!"},
        {called("VLOOKUP", {n(1), a(grid(1, 2, {1, 2})), n(2.9)}), "2"},
        {called("VLOOKUP", {n(1), a(arr(1, 2, {number(1), blank()})), n(2)}), "0"},
        {called("VLOOKUP", {s("B"), a(arr(2, 2, {txt("a"), number(1), txt("b"), number(2)})), n(2), b(false)}), "2"},
        // The key is lifted: one search per element.
        {called("VLOOKUP", {a(row({number(1), number(3)})), a(pairs()), n(2)}), "{\"a\",\"d\"}"},
        {called("HLOOKUP", {n(2), a(arr(2, 3, {number(1), number(2), number(3), txt("a"), txt("b"), txt("c")})), n(2)}),
         "\"b\""},
        {called("HLOOKUP", {n(2), a(grid(1, 3, {1, 2, 3})), n(2)}), "#REF!"},
    });
}

// LOOKUP and MATCH without a type assume ascending order and settle on the last value not above
// the key, so 4 in {1,3,5,7} gives position 2.
TEST(Lookup, LookupAndMatch) {
    const Value asc = grid(1, 4, {1, 3, 5, 7});
    // With type -1 the order is descending and the last value not below the key wins: 4 falls
    // after 5, at position 2. With type 0 the same key has no equal and gives #N/A.
    const Value desc = grid(1, 4, {7, 5, 3, 1});
    // LOOKUP's result range may differ in shape from the searched one. Position 2 in a 2 x 2
    // result reads row 2 of the first column, hence 20 and not 11, and position 3 in a result of
    // two cells is #N/A. MATCH refuses a block of several rows and columns with #N/A, where XMATCH
    // gives #VALUE!.
    expect_outcomes({
        {called("LOOKUP", {n(3), a(grid(1, 4, {1, 2, 3, 4}))}), "3"},
        {called("LOOKUP", {n(2.5), a(grid(3, 1, {1, 2, 3})), a(col({txt("a"), txt("b"), txt("c")}))}), "\"b\""},
        {called("LOOKUP", {n(0), a(grid(2, 1, {1, 2}))}), "#N/A"},
        // Array form: a tall block is searched down its first column, the last column returned.
        {called("LOOKUP", {n(3), a(grid(3, 2, {1, 10, 3, 30, 5, 50}))}), "30"},
        {called("LOOKUP", {n(3), a(grid(3, 1, {1, 2, 3})), a(col({txt("a"), txt("b")}))}), "#N/A"},
        {called("LOOKUP", {n(2), a(grid(2, 1, {1, 2})), a(grid(2, 2, {10, 11, 20, 21}))}), "20"},
        {called("LOOKUP", {n(2), a(grid(2, 1, {1, 2})), e(CellError::Div0)}), "#DIV/0!"},

        {called("MATCH", {n(5), a(asc)}), "3"},
        {called("MATCH", {n(4), a(asc)}), "2"},
        {called("MATCH", {n(4), a(desc), n(-1)}), "2"},
        {called("MATCH", {n(4), a(desc), n(0)}), "#N/A"},
        {called("MATCH", {n(1), a(grid(2, 2, {1, 2, 3, 4}))}), "#N/A"},
        {called("MATCH", {s("b?"), a(row({txt("a"), txt("bx")})), n(0)}), "2"},
        {called("MATCH", {n(7), a(asc), e(CellError::Num)}), "#NUM!"},
    });
}

// Match mode 1 falls back to the next larger value and -1 to the next smaller, so 4 in {1,3,5,7}
// gives position 3 or 2. Search modes 2 and -2 are the binary searches over ascending and
// descending data and must agree with the scans on these fallbacks.
TEST(Lookup, XmatchAndXlookup) {
    const Value asc = grid(1, 4, {1, 3, 5, 7});
    // The keys form a column, so XLOOKUP picks a row of its result: "b" at position 2 returns
    // {3,4}. Where the keys form a row, it returns a column of the result instead.
    const Value keys = col({txt("a"), txt("b")});
    // Among equal fallbacks the first wins, as 5 does at position 1 of {5,5,1}, while search mode
    // -1 gives the last exact match. An unknown match mode or a search mode of 0 is #VALUE!, which
    // is why a blank cell there fails. Wildcards count in match mode 2, and in mode 0 "b*" is
    // plain text. XLOOKUP's fallback text replaces a failed search, but a result range whose
    // length differs from the keys is #VALUE!.
    expect_outcomes({
        {called("XMATCH", {n(4), a(asc), n(1)}), "3"},
        {called("XMATCH", {n(4), a(asc), n(-1)}), "2"},
        {called("XMATCH", {n(3), a(grid(1, 3, {3, 1, 3})), n(0), n(-1)}), "3"},
        {called("XMATCH", {n(4), a(grid(1, 3, {5, 5, 1})), n(1)}), "1"},
        {called("XMATCH", {n(1), a(grid(1, 1, {1})), n(3)}), "#VALUE!"},
        {called("XMATCH", {n(1), a(grid(1, 1, {1})), n(0), n(0)}), "#VALUE!"},
        {called("XMATCH", {n(4), a(asc), n(0), n(2)}), "#N/A"},
        {called("XMATCH", {n(5), a(asc), n(0), n(2)}), "3"},
        {called("XMATCH", {n(4), a(grid(1, 4, {7, 5, 3, 1})), n(-1), n(-2)}), "3"},
        {called("XMATCH", {n(4), a(asc), n(1), n(2)}), "3"},
        {called("XMATCH", {n(4), a(asc), n(-1), n(2)}), "2"},
        {called("XMATCH", {n(4), a(grid(1, 4, {7, 5, 3, 1})), n(1), n(-2)}), "2"},
        {called("XMATCH", {s("b*"), a(row({txt("a"), txt("bc")})), n(2)}), "2"},
        {called("XMATCH", {s("b*"), a(row({txt("a"), txt("bc")})), n(0)}), "#N/A"},
        {called("XMATCH", {n(1), a(grid(2, 2, {1, 2, 3, 4}))}), "#VALUE!"},
        // A blank written as the mode is omitted; one from cells reads as 0.
        {called("XMATCH", {n(4), a(asc), n(1), written(blank())}), "3"},
        {called("XMATCH", {n(4), a(asc), n(1), from_cells(blank())}), "#VALUE!"},

        {called("XLOOKUP", {s("b"), a(keys), a(grid(2, 2, {1, 2, 3, 4}))}), "{3,4}"},
        {called("XLOOKUP", {s("z"), a(keys), a(grid(2, 1, {1, 2}))}), "#N/A"},
        {called("XLOOKUP", {s("z"), a(keys), a(grid(2, 1, {1, 2})), s("none")}), "\"none\""},
        {called("XLOOKUP", {s("a"), a(keys), a(grid(3, 1, {1, 2, 3}))}), "#VALUE!"},
        {called("XLOOKUP", {n(3), a(grid(1, 2, {1, 3})), a(grid(2, 2, {1, 2, 3, 4}))}), "{2;4}"},
        {called("XLOOKUP", {s("b"), a(keys), a(col({number(1), blank()}))}), "0"},
        {called("XLOOKUP", {s("b"), a(keys), e(CellError::Ref)}), "#REF!"},
        {called("XLOOKUP", {s("b"), a(grid(2, 2, {1, 2, 3, 4})), a(keys)}), "#VALUE!"},
    });
}

// Positions here start at 0, unlike the ones the functions return, and a search without a match
// yields nullopt.
TEST(Lookup, SearchRoutines) {
    // Numbers share the list with a text and a logical, so a probe may land on a cell that can't
    // be compared with the key and must move past it.
    const std::vector<Value> mixed = {number(1), txt("x"), number(3), logical(true), number(5)};
    const std::vector<Value> runs = {number(1), number(2), number(2), number(2), number(9)};
    // The last number not above 4 is 3, at position 2; the logical after it is passed over.
    EXPECT_EQ(lf::bsearch_last(number(4), mixed, false), 2u);
    EXPECT_EQ(lf::bsearch_last(txt("y"), mixed, false), 1u);
    // Of the run of 2s at positions 1 to 3, the last is wanted.
    EXPECT_EQ(lf::bsearch_last(number(2), runs, false), 3u);
    // Every element is above 0, so there is nothing to settle on.
    EXPECT_EQ(lf::bsearch_last(number(0), runs, false), std::nullopt);
    EXPECT_EQ(lf::bsearch_last(err(CellError::NA), runs, false), std::nullopt);
    // The end of the elements not above the key, one past the run of 2s that ends at position 3.
    EXPECT_EQ(lf::bsearch_upto(number(2), runs, false), 4u);
    // The start of the same run; with bsearch_upto it brackets the equal elements as 1 up to but
    // not including 4.
    EXPECT_EQ(lf::bsearch_first(number(2), runs, false), 1u);
    // A blank fails both tests, ending the partition.
    EXPECT_EQ(lf::bsearch_first(number(5), std::vector<Value>{number(1), blank(), number(3)}, false), 1u);
    // The question mark needs exactly one character, so "a" is too short and "ab" matches despite
    // its case.
    EXPECT_EQ(lf::find_exact(txt("A?"), std::vector<Value>{txt("a"), txt("ab")}), 1u);
    // Case-blind text equality, by whole words of ASCII and through Unicode lower-casing.
    const std::vector<Value> texts = {txt("ab"),          txt("abcd"),  txt("KEY-abcdefgh2"), txt("key-ABCDEFGH1"),
                                      txt("\u212A"), txt("STRASSE"), txt("Äpfel"),          txt("ABC")};
    // Entry 2 has the same length and differs from the key only in its last character, past the
    // first eight bytes, so a comparison that stopped early would answer 2.
    EXPECT_EQ(lf::find_exact(txt("Key-AbcdefgH1"), texts), 3u);
    // Entries 0 and 1 are a shorter and a longer text with the same start, and neither may match.
    EXPECT_EQ(lf::find_exact(txt("abc"), texts), 7u);
    // Entry 4 is the Kelvin sign, which lower-cases to a plain k. It takes three bytes in UTF-8
    // against one, so unequal byte lengths don't rule out a match.
    EXPECT_EQ(lf::find_exact(txt("k"), texts), 4u);
    EXPECT_EQ(lf::find_exact(txt("äPFEL"), texts), 6u);
    EXPECT_EQ(lf::find_exact(txt(""), texts), std::nullopt);
    // Error values are ordinary data, never matched by a key.
    EXPECT_EQ(lf::find_exact(number(1), std::vector<Value>{err(CellError::NA), number(1)}), 1u);
}

// An index of 0 stands for the whole row or column, so 0 with 2 gives the second column and two
// zeros the whole array. With a single index, a block yields a whole row, but a one-row or
// one-column range is counted along its cells.
TEST(Position, IndexRowsColumnsTranspose) {
    const Value two = grid(2, 2, {1, 2, 3, 4});
    // A position past the end is #REF!, a negative one #VALUE!, and an area other than the first
    // #REF!. INDEX hands back a blank cell as a blank, where VLOOKUP and XLOOKUP turn it into 0.
    // ROWS and COLUMNS count a scalar as one cell.
    expect_outcomes({
        {called("INDEX", {a(two), n(2), n(1)}), "3"},
        {called("INDEX", {a(two), n(2)}), "{3,4}"},
        {called("INDEX", {a(two), n(0), n(2)}), "{2;4}"},
        {called("INDEX", {a(two), n(0), n(0)}), "{1,2;3,4}"},
        {called("INDEX", {a(two), n(3), n(1)}), "#REF!"},
        {called("INDEX", {a(two), n(-1), n(1)}), "#VALUE!"},
        {called("INDEX", {a(grid(1, 3, {10, 20, 30})), n(2)}), "20"},
        {called("INDEX", {a(grid(3, 1, {10, 20, 30})), n(2)}), "20"},
        {called("INDEX", {a(grid(1, 2, {1, 2})), n(1), n(1), n(2)}), "#REF!"},
        {called("INDEX", {a(grid(1, 2, {1, 2})), n(1), n(2), n(1)}), "2"},
        // An omitted column with an area number still addresses a whole row.
        {called("INDEX", {a(two), n(2), written(blank()), n(1)}), "{3,4}"},
        {called("INDEX", {a(arr(1, 2, {blank(), number(1)})), n(1), n(1)}), "_"},
        {called("INDEX", {e(CellError::NA), n(1)}), "#N/A"},
        {called("ROWS", {a(grid(3, 2, {1, 2, 3, 4, 5, 6}))}), "3"},
        {called("COLUMNS", {n(7)}), "1"},
        {called("COLUMNS", {a(two)}), "2"},
        {called("ROWS", {e(CellError::NA)}), "#N/A"},
        {called("TRANSPOSE", {a(grid(1, 3, {1, 2, 3}))}), "{1;2;3}"},
        {called("TRANSPOSE", {s("x")}), "\"x\""},
        {called("TRANSPOSE", {e(CellError::Ref)}), "#REF!"},
    });
}

// The third argument, 1 to 4, picks which parts are absolute: both, the row, the column or
// neither. In R1C1 form the relative parts are bracketed.
TEST(Position, Address) {
    // Rows and columns are truncated first, so 1.9 and 2.9 address $B$1. Column 16384 is XFD, from
    // 24 * 676 + 6 * 26 + 4, and the next one is #VALUE!. A huge number such as 1e300 gives #NUM!
    // instead. Of two errors, the earlier argument's is returned.
    expect_outcomes({
        {called("ADDRESS", {n(2), n(3)}), "\"$C$2\""},
        {called("ADDRESS", {n(2), n(3), n(4)}), "\"C2\""},
        {called("ADDRESS", {n(2), n(3), n(2)}), "\"C$2\""},
        {called("ADDRESS", {n(2), n(3), n(3)}), "\"$C2\""},
        {called("ADDRESS", {n(2), n(3), n(1), b(false)}), "\"R2C3\""},
        {called("ADDRESS", {n(2), n(3), n(4), b(false)}), "\"R[2]C[3]\""},
        {called("ADDRESS", {n(1), n(16384), n(4)}), "\"XFD1\""},
        {called("ADDRESS", {n(1048576), n(1)}), "\"$A$1048576\""},
        {called("ADDRESS", {n(1), n(16385)}), "#VALUE!"},
        {called("ADDRESS", {n(0), n(1)}), "#VALUE!"},
        {called("ADDRESS", {n(1), n(1), n(5)}), "#VALUE!"},
        {called("ADDRESS", {n(1), n(1), n(1e300)}), "#NUM!"},
        {called("ADDRESS", {n(1.9), n(2.9)}), "\"$B$1\""},
        {called("ADDRESS", {n(1), n(1), n(1), b(true), s("Sheet1")}), "\"Sheet1!$A$1\""},
        {called("ADDRESS", {n(1), n(1), n(1), b(true), s("Q1 Plan")}), "\"'Q1 Plan'!$A$1\""},
        {called("ADDRESS", {n(1), n(1), n(1), b(true), s("2024")}), "\"'2024'!$A$1\""},
        {called("ADDRESS", {n(1), n(1), n(1), b(true), s("")}), "\"!$A$1\""},
        {called("ADDRESS", {n(1), n(1), n(1), b(true), s("[Book1]Sheet1")}), "\"[Book1]Sheet1!$A$1\""},
        {called("ADDRESS", {e(CellError::Div0), e(CellError::NA)}), "#DIV/0!"},
    });
}

TEST(Position, QuoteSheet) {
    // A space, a hyphen, an apostrophe or a leading digit calls for quotes, and an inner
    // apostrophe is doubled. Names that look like a cell or a logical stay bare. A bracketed
    // workbook is judged apart from its sheet: "[B]S" stays bare, while an empty workbook, a
    // missing sheet or a sheet starting with a digit brings quotes around the whole.
    const struct {
        std::string_view name;
        std::string_view quoted;
    } cases[] = {
        {"Sheet1", "Sheet1"}, {"A1", "A1"},           {"TRUE", "TRUE"},           {"Überblick", "Überblick"},
        {"データ", "データ"}, {"Q1 Plan", "'Q1 Plan'"}, {"2024", "'2024'"},         {"Bob's", "'Bob''s'"},
        {"a-b", "'a-b'"},     {"[B]S", "[B]S"},         {"[]Sheet", "'[]Sheet'"},   {"[Book]", "'[Book]'"},
        {"[B]1x", "'[B]1x'"},
    };
    for (const auto& c : cases) EXPECT_EQ(lf::quote_sheet(c.name), c.quoted) << c.name;
}

// Expectations from Gnumeric (tools/lookup_golden.py); rows where it differs say so.
TEST(Lookup, AgreesWithGnumeric) {
    const std::vector<golden::Row> rows = golden::read("golden/lookup.jsonl");
    // Without this an empty file would pass, as the loop would compare nothing.
    ASSERT_FALSE(rows.empty());
    for (const golden::Row& row : rows) {
        const std::string fn = row.text("fn");
        EXPECT_EQ(show(run(fn, row.args("args"))), row.text("want")) << fn << " at " << row.where();
    }
}
