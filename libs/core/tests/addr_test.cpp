/*
 * Checks cell and range references: their text forms, ordering, hashing and iteration. Indexes are
 * zero-based, so A1 is {0, 0} and XFD1048576 is {1048575, 16383}. Parsing enforces the sheet's
 * limits, whereas writing and iterating must work over the full 32-bit range, and several cases
 * sit on those two edges. Range parsing puts corners in order, but a range built directly keeps
 * them as given and may be empty to iterate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ranges>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "orlith_core/addr.h"

using namespace orlith_core::addr;

// A cell is two 4-byte indexes and a range is two cells, with no padding.
static_assert(sizeof(CellRef) == 8 && std::is_trivially_copyable_v<CellRef>);
static_assert(sizeof(RangeRef) == 16 && std::is_trivially_copyable_v<RangeRef>);
static_assert(std::ranges::forward_range<CellIter> && std::is_trivially_copyable_v<CellIter>);

TEST(Addr, ColumnLettersAreBijectiveBase26) {
    // There is no zero digit, so the lengths change at 26 and at 26 + 676 = 702. XFD is 24 × 676 +
    // 6 × 26 + 4 = 16384 counted from one, hence index 16383.
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"},
        {702, "AAA"}, {16383, "XFD"}, {16384, "XFE"}, {4294967295u, "MWLQKWV"},
    };
    for (const auto& [col, letters] : cases) EXPECT_EQ(col_to_letters(col), letters) << col;
}

TEST(Addr, CellOrderIsRowMajorAndHashSeparatesTransposes) {
    EXPECT_LT((CellRef{0, 5}), (CellRef{1, 0}));
    EXPECT_LT((CellRef{1, 0}), (CellRef{1, 1}));
    // The repeated {1, 2} collapses while its transpose stays, leaving two entries.
    std::unordered_set<CellRef> cells{{1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(cells.size(), 2u);
    std::unordered_set<RangeRef> ranges{{{0, 0}, {1, 1}}, {{1, 1}, {0, 0}}};
    EXPECT_EQ(ranges.size(), 2u);
}

TEST(Addr, CellParseAcceptsOnlyOneExactCell) {
    // Leading zeros are allowed up to seven digits in the row: A0000001 reads and A00000001 does
    // not, though both would mean row 1. Spaces around the cell are refused here, unlike in
    // RangeRef::parse().
    const std::vector<std::pair<std::string, std::optional<CellRef>>> cases = {
        {"a1", CellRef{0, 0}},        {"$A$1", CellRef{0, 0}},     {"A$1", CellRef{0, 0}},
        {"A01", CellRef{0, 0}},       {"A0000001", CellRef{0, 0}}, {"$B$3", CellRef{2, 1}},
        {"XFD1048576", CellRef{1048575, 16383}},
        {"A0", {}},  {"A1048577", {}}, {"XFE1", {}},   {"AAAA1", {}},     {"A", {}},
        {"1", {}},   {"$$A1", {}},     {"A$$1", {}},   {"A00000001", {}}, {"Sheet1!A1", {}},
        {" A1", {}}, {"A1 ", {}},      {"", {}},       {"$", {}},         {"A1:B2", {}},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(CellRef::parse(text), want) << text;
    EXPECT_EQ(CellRef::parse("a01")->a1(), "A1");
}

TEST(Addr, CellTextHasNoLimit) {
    EXPECT_EQ((CellRef{1048575, 16383}).a1(), "XFD1048576");
    // The shown row is one more than the index, so adding 1 must not wrap at 32 bits.
    EXPECT_EQ((CellRef{4294967295u, 0}).a1(), "A4294967296");
}

TEST(Addr, PrefixReportsFlagsAndRest) {
    const auto p = parse_a1_prefix("$B$3x");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->col, 1u);
    EXPECT_EQ(p->row, 2u);
    EXPECT_TRUE(p->col_absolute);
    EXPECT_TRUE(p->row_absolute);
    EXPECT_EQ(p->rest, "x");

    EXPECT_EQ(parse_a1_prefix("A1:B2")->rest, ":B2");
    EXPECT_EQ(parse_a1_prefix("B5C")->rest, "C");
    const auto log = parse_a1_prefix("LOG10");
    ASSERT_TRUE(log);
    // LOG is 12 × 676 + 15 × 26 + 7 = 8509 counted from one, so index 8508; a function name like
    // LOG10 therefore also reads as a cell.
    EXPECT_EQ(log->col, 8508u);
    EXPECT_EQ(log->row, 9u);
    EXPECT_TRUE(log->rest.empty());
    EXPECT_FALSE(parse_a1_prefix("ZZZ1"));
    EXPECT_FALSE(parse_a1_prefix("A$"));
}

TEST(Addr, RangeParseForms) {
    const RangeRef a1b2{{0, 0}, {1, 1}};
    const RangeRef cols_a_c{{0, 0}, {MAX_ROW, 2}};
    const RangeRef rows_1_3{{0, 0}, {2, MAX_COL}};
    const RangeRef sheet{{0, 0}, {MAX_ROW, MAX_COL}};
    // Each axis is ordered by itself, so A2:B1 becomes A1:B2. Space around the whole text is
    // trimmed, including the Unicode spaces, but space beside the colon is refused. Whole-column
    // and whole-row forms are looser than cell forms: $$A:C and +1:3 read, while $$A1:B2 does not.
    const std::vector<std::pair<std::string, std::optional<RangeRef>>> cases = {
        {" A1 ", RangeRef{{0, 0}, {0, 0}}},
        {"\u3000A1\u00a0", RangeRef{{0, 0}, {0, 0}}},
        {"B2:A1", a1b2}, {"A2:B1", a1b2}, {"B1:A2", a1b2}, {"$A$1:B$2", a1b2},
        {"A1:A1", RangeRef{{0, 0}, {0, 0}}},
        {"C:A", cols_a_c}, {"c:a", cols_a_c}, {"$A:$C", cols_a_c}, {"$$A:C", cols_a_c},
        {"3:1", rows_1_3}, {"$1:$3", rows_1_3}, {"+1:3", rows_1_3}, {"01:003", rows_1_3},
        {"1:1048576", sheet}, {"A:XFD", sheet}, {"A1:XFD1048576", sheet},
        {"A:XFE", {}},  {"0:3", {}},  {"1:1048577", {}}, {"-1:3", {}},      {"1:", {}},
        {"A1:C", {}},   {"A:1", {}},  {"A1:", {}},       {":B2", {}},       {":", {}},
        {"A1:B2:C3", {}}, {"A1 :B2", {}}, {"A1: B2", {}}, {"Sheet1!A1:B2", {}}, {"$$A1:B2", {}},
        {"++1:3", {}},  {"1:99999999999", {}},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(RangeRef::parse(text), want) << text;
}

TEST(Addr, RangeTextRoundTrips) {
    const std::vector<std::pair<RangeRef, std::string>> cases = {
        {{{0, 0}, {0, 0}}, "A1"},
        {{{0, 0}, {1, 1}}, "A1:B2"},
        {{{1, 1}, {0, 0}}, "B2:A1"},
        {{{0, 0}, {MAX_ROW, 0}}, "A:A"},
        {{{0, 0}, {MAX_ROW, 2}}, "A:C"},
        {{{0, 0}, {0, MAX_COL}}, "1:1"},
        {{{4, 0}, {4, MAX_COL}}, "5:5"},
        {{{0, 0}, {MAX_ROW, MAX_COL}}, "A1:XFD1048576"},
    };
    for (const auto& [range, text] : cases) {
        EXPECT_EQ(range.a1(), text);
        // Parsing orders the corners, so B2:A1 would come back as A1:B2; only ranges already in
        // order are read back.
        if (range.start <= range.end) {
            EXPECT_EQ(RangeRef::parse(text), range) << text;
        }
    }
}

std::vector<std::string> cell_texts(CellIter cells) {
    std::vector<std::string> out;
    for (CellRef c : cells) out.push_back(c.a1());
    return out;
}

TEST(Addr, IterationIsRowMajorAndEndsAtTheLastIndex) {
    EXPECT_EQ(cell_texts(RangeRef::parse("B2:C3")->iter()),
              (std::vector<std::string>{"B2", "C2", "B3", "C3"}));
    // One reversed axis is enough to make the range empty: rows in this line, columns in the next.
    EXPECT_TRUE(cell_texts(RangeRef{{5, 0}, {0, 0}}.iter()).empty());
    EXPECT_TRUE(cell_texts(RangeRef{{0, 1}, {0, 0}}.iter()).empty());

    // The last index is the largest 32-bit value, so a loop that steps past it before testing
    // would wrap to 0 and not end.
    const std::uint32_t last = 4294967295u;
    const RangeRef corner{{last - 1, last - 1}, {last, last}};
    std::vector<CellRef> cells(corner.iter().begin(), corner.iter().end());
    EXPECT_EQ(cells, (std::vector<CellRef>{{last - 1, last - 1}, {last - 1, last}, {last, last - 1}, {last, last}}));
}

TEST(Addr, IterationSkipsAheadAndCollects) {
    const RangeRef b2c4 = *RangeRef::parse("B2:C4");
    // B2:C4 holds six cells: B2, C2, B3, C3, B4, C4. Skipping three lands on C3, in one step or as
    // 1 + 2; skipping five leaves C4 and skipping six leaves none.
    EXPECT_EQ(cell_texts(b2c4.iter().skip(3)), (std::vector<std::string>{"C3", "B4", "C4"}));
    EXPECT_EQ(cell_texts(b2c4.iter().skip(1).skip(2)), (std::vector<std::string>{"C3", "B4", "C4"}));
    EXPECT_TRUE(b2c4.iter().skip(6).empty());
    EXPECT_TRUE(b2c4.iter().skip(UINT64_MAX).empty());
    EXPECT_EQ(b2c4.iter().skip(5).front(), (CellRef{3, 2}));

    // This range has 2^64 cells, one more than a 64-bit count can hold. Skipping 2^64 - 1 must
    // still land on the last cell.
    const RangeRef huge{{0, 0}, {4294967295u, 4294967295u}};
    EXPECT_EQ(huge.iter().skip(UINT64_MAX).front(), (CellRef{4294967295u, 4294967295u}));

    std::set<CellRef> ordered(b2c4.iter().begin(), b2c4.iter().end());
    EXPECT_EQ(ordered.size(), 6u);
    EXPECT_EQ(std::ranges::distance(RangeRef::parse("A:A")->iter()), 1048576);
}
