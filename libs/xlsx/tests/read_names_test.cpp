/*
 * Runs sheet naming and the parsing of print names through tables of cases, each pairing input
 * text with the text expected back. Sheet names go one by one into a shared SheetNames, so a
 * result depends on the names given before it, while the print parsers work from one text at a
 * time. Helpers turn results into plain strings, so that a failed case shows both sides in full.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_xlsx/read/print_names.h"
#include "orlith_xlsx/read/sheet_names.h"

using namespace orlith_xlsx::read;

namespace {

// The names given to the file's names in order, each at its own position.
std::vector<std::string> named(const std::vector<std::string>& from_file) {
    // One SheetNames lives through the whole list, since clashes are found against the names
    // already given; a fresh one for each call keeps the cases apart.
    SheetNames names;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < from_file.size(); ++i) out.push_back(unique_name(names, from_file[i], i));
    return out;
}

std::string repeat(std::string_view text, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += text;
    return out;
}

// Spans are printed as the parser holds them, zero-based with both ends included, so rows $1:$2
// show as "0-1".
std::string show(const PrintTitles& titles) {
    const auto span = [](const auto& s) {
        return s ? std::to_string(s->first) + "-" + std::to_string(s->second) : std::string("none");
    };
    return "rows " + span(titles.rows) + ", cols " + span(titles.cols);
}

}  // namespace

// A clash ignores ASCII case and takes the spelling given first, so "a" after "A" becomes "A (2)".
// A name with nothing left after cleaning gets its position plus one: "[*?]" at index 2 is
// "Sheet3". A clash at 31 characters is cut to 25 before " (2)" is added. É and é do not clash.
TEST(UniqueName, CleansCutsAndNumbersClashes) {
    const std::string forty = repeat("abcdefghij", 4);
    const std::string thirty_one = repeat("x", 31);
    const struct {
        std::vector<std::string> from_file;
        std::vector<std::string> expected;
    } cases[] = {
        {{"Data", "data"}, {"Data", "Data (2)"}},
        {{forty}, {forty.substr(0, 31)}},
        {{"A", "B", "[*?]"}, {"A", "B", "Sheet3"}},
        {{"A", "  "}, {"A", "Sheet2"}},
        {{" Pad ", "a/b:c"}, {" Pad ", "abc"}},
        {{thirty_one, thirty_one}, {thirty_one, repeat("x", 25) + " (2)"}},
        {{"A", "a", "a (2)", "A"}, {"A", "A (2)", "A (2) (2)", "A (3)"}},
        {{"Sheet2", ""}, {"Sheet2", "Sheet2 (2)"}},
        // Characters, not bytes: 31 two-byte letters stay whole.
        {{repeat("é", 40)}, {repeat("é", 31)}},
        {{repeat("é", 31), repeat("É", 31)}, {repeat("é", 31), repeat("É", 31)}},
    };
    for (const auto& c : cases) EXPECT_EQ(named(c.from_file), c.expected) << c.from_file.front();
}

// The loop gives "A", then "A (2)" up to "A (1000)". A file name equal to a given one is numbered
// in its own right, and that leaves the count for "A" at 1001.
TEST(UniqueName, ManyEqualNamesTakeTheNextNumbers) {
    SheetNames names;
    for (std::size_t i = 0; i < 1000; ++i) unique_name(names, "A", i);
    EXPECT_EQ(unique_name(names, "a (1000)", 1000), "A (1000) (2)");
    EXPECT_EQ(unique_name(names, "A", 1001), "A (1001)");
}

// Commas and exclamation marks inside quotes do not split the text, and a #REF! range is left out
// without losing the ranges around it.
TEST(PrintNames, AreaTakesTheFirstRangeWithoutSheetOrDollarsAndKeepsTheOthers) {
    const struct {
        std::string_view text;
        std::string expected;  // the first range, then the others after "+"
    } cases[] = {
        {"'My Sheet'!$A$1:$D$20,'My Sheet'!$F$1:$G$5", "A1:D20+F1:G5"},
        {" Sheet1!$B$2 ", "B2"},
        {"'a!b'!$A:$C", "A:C"},
        {"'a,b'!$A$1,'a,b'!$C$3,x!#REF!,'c''d'!$E$5", "A1+C3+E5"},
        {"Sheet1!$2:$3", "2:3"},
        {"Sheet1!#REF!", "none"},
        {"", "none"},
    };
    for (const auto& c : cases) {
        const auto area = parse_print_area(c.text);
        std::string shown = area ? area->a1() : "none";
        for (const auto& more : parse_more_print_areas(c.text)) shown += "+" + more.a1();
        EXPECT_EQ(shown, c.expected) << c.text;
    }
}

// An invalid later range does not erase an earlier valid one: after $4:$5, the reversed $9:$1
// leaves rows 3-4. The last row is 1048576 and the last column XFD, index 16383; one past either
// is refused.
TEST(PrintNames, TitlesTakeTheLastValidRowsAndColumns) {
    const struct {
        std::string_view text;
        std::string expected;
    } cases[] = {
        {"Sheet1!$1:$2,Sheet1!$A:$B", "rows 0-1, cols 0-1"},
        {"Sheet1!$3:$1", "rows none, cols none"},
        {"Sheet1!$1:$1,Sheet1!$4:$5", "rows 3-4, cols none"},
        {"Sheet1!$4:$5,Sheet1!$9:$1", "rows 3-4, cols none"},
        {"Sheet1!$0:$1", "rows none, cols none"},
        {"Sheet1!$1:$1048577", "rows none, cols none"},
        {"Sheet1!$1:$1048576", "rows 0-1048575, cols none"},
        {"Sheet1!+2:+2", "rows 1-1, cols none"},
        {"x!$c:$a,x!$XFD:$XFD", "rows none, cols 16383-16383"},
        {"x!$XFE:$XFE", "rows none, cols none"},
        {"x!$A1:$B2,x!$A,x!AAAA:AAAA", "rows none, cols none"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(parse_print_titles(c.text)), c.expected) << c.text;
}
