/*
 * Covers the table that gives each distinct style a small id and hands the style back for that id.
 * Ids are positions in a list that grows at its end, while a lookup index finds equal styles; a
 * table made from a list has no index until it first interns or is told to rebuild it. The tests
 * follow ids through repeats, growth, copies and out-of-range requests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orlith_model/style/table.h"

using namespace orlith_model::style;

namespace {

Style bold() {
    Style s;
    s.font.bold = true;
    return s;
}

Style with_format(std::string_view code) {
    Style s;
    s.num_fmt = NumFmt(code);
    return s;
}

}  // namespace

TEST(StyleTable, InternsEachDistinctStyleOnceInOrder) {
    StyleTable table;
    // A new table already holds the default style at position 0, so interning it finds that entry
    // and the size stays 1.
    EXPECT_EQ(table.intern(Style()), 0u);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.get(0), Style());
    EXPECT_EQ(table.intern(bold()), 1u);
    EXPECT_EQ(table.intern(bold()), 1u);
    EXPECT_EQ(table.intern(with_format("0.00%")), 2u);
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.get(1), bold());
}

TEST(StyleTable, GetPastTheEndGivesStyleZeroOfThatTable) {
    // Entry zero is deliberately not the built-in default, so the checks below can tell the
    // table's own first style from a fixed fallback.
    StyleTable table = StyleTable::with_default(bold());
    table.intern(Style());
    table.intern(with_format("0"));
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.get(5), bold());
    EXPECT_EQ(table.get(std::numeric_limits<StyleId>::max()), bold());
    EXPECT_EQ(table.intern(bold()), 0u);
}

TEST(StyleTable, EmptyListAnswersWithTheBuiltInDefault) {
    StyleTable table = StyleTable::from_list({});
    // Compares addresses: with no entry zero to fall back on, get returns a reference to the one
    // built-in default. Once bold is interned it becomes entry zero and takes over that role.
    EXPECT_EQ(&table.get(0), &default_style());
    EXPECT_EQ(&table.get(7), &default_style());
    EXPECT_EQ(table.intern(bold()), 0u);
    EXPECT_EQ(table.get(7), bold());
}

TEST(StyleTable, ReadListIndexesOnFirstInternAndLastEqualPositionWins) {
    // The default sits at 0 and 3 and the "0" format at 2 and 4. Filling the index in list order
    // lets the later position overwrite the earlier, hence the expected ids 3 and 4, while get
    // still reaches the earlier entries.
    const std::vector<Style> list = {Style(), bold(), with_format("0"), Style(), with_format("0")};
    StyleTable unbuilt = StyleTable::from_list(list);
    EXPECT_EQ(unbuilt.intern(with_format("0")), 4u);
    EXPECT_EQ(unbuilt.intern(bold()), 1u);
    EXPECT_EQ(unbuilt.size(), 5u);

    StyleTable rebuilt = StyleTable::from_list(list);
    rebuilt.rebuild_index();
    EXPECT_EQ(rebuilt.intern(Style()), 3u);
    EXPECT_EQ(rebuilt.get(2), with_format("0"));
    EXPECT_EQ(rebuilt.get(4), with_format("0"));
    EXPECT_EQ(rebuilt.intern(with_format("0.0")), 5u);
}

TEST(StyleTable, DeriveEditsACopyOfTheStyleThatGetGives) {
    StyleTable table;
    table.intern(bold());
    table.intern(with_format("0"));
    // Id 99 is past the end, so the edit starts from style zero, the default. The result is new
    // and goes behind the three existing entries, as id 3.
    const StyleId id = table.derive(99, [](Style& s) { s.align.wrap = true; });
    EXPECT_EQ(id, 3u);
    Style expected;
    expected.align.wrap = true;
    EXPECT_EQ(table.get(id), expected);
    // Removing bold from style 1 gives the default, which is already stored at 0, so nothing is
    // added. Entry 1 itself must stay bold, since other holders of that id rely on it.
    EXPECT_EQ(table.derive(1, [](Style& s) { s.font.bold = false; }), 0u);
    EXPECT_EQ(table.get(1), bold());
}

// A NaN size never equals itself without normalising, so each intern would append.
TEST(StyleTable, UnusualFontSizesInternToOneEntry) {
    StyleTable table;
    Style nan_size;
    nan_size.font.size = std::numeric_limits<float>::quiet_NaN();
    // A NaN size counts as the default 11, which makes this style equal to the entry at position
    // 0.
    EXPECT_EQ(table.intern(nan_size), 0u);
    EXPECT_EQ(table.intern(nan_size), 0u);
    Style negative_zero, zero;
    negative_zero.font.size = -0.0f;
    zero.font.size = 0.0f;
    const StyleId id = table.intern(negative_zero);
    EXPECT_EQ(table.intern(zero), id);
    // The negative zero was interned first, so a positive sign here shows that the size is
    // normalised when stored, not just when compared.
    EXPECT_FALSE(std::signbit(table.get(id).font.size));
    EXPECT_EQ(table.size(), 2u);
}

TEST(StyleTable, CopiesShareUntilOneInterns) {
    StyleTable original;
    original.intern(bold());
    StyleTable copy = original;
    EXPECT_EQ(&copy.get(1), &original.get(1));
    EXPECT_EQ(copy.intern(bold()), 1u);  // found: nothing copied
    EXPECT_EQ(&copy.get(1), &original.get(1));
    EXPECT_EQ(copy, original);

    EXPECT_EQ(copy.intern(with_format("0")), 2u);
    // The append gave the copy a list of its own, so its entries now live at other addresses. From
    // here on the two tables can assign the same id, 2, to different styles.
    EXPECT_NE(&copy.get(1), &original.get(1));
    EXPECT_EQ(original.size(), 2u);
    EXPECT_EQ(original.intern(with_format("0.0")), 2u);
    EXPECT_NE(copy, original);
}

TEST(StyleTable, EqualityComparesListsAndWhetherIndexed) {
    StyleTable a;
    StyleTable b = StyleTable::with_default(Style());
    EXPECT_EQ(a, b);
    b.intern(bold());
    EXPECT_NE(a, b);
    a.intern(bold());
    EXPECT_EQ(a, b);

    StyleTable read = StyleTable::from_list({Style(), bold()});
    // The lists are the same, yet the table made from a list has no index, and that alone makes
    // the two unequal until it is rebuilt.
    EXPECT_NE(read, a);
    read.rebuild_index();
    EXPECT_EQ(read, a);
}

TEST(StyleTable, ManyStylesKeepTheirIdsAcrossGrowth) {
    StyleTable table;
    std::vector<StyleId> ids;
    for (int i = 0; i < 3000; ++i) ids.push_back(table.intern(with_format(std::to_string(i))));
    for (int i = 0; i < 3000; ++i) {
        // Position 0 belongs to the default, so the style for i gets id i + 1; the last, 2999,
        // gets 3000.
        EXPECT_EQ(ids[i], StyleId(i + 1));
        ASSERT_EQ(table.intern(with_format(std::to_string(i))), ids[i]);
        ASSERT_EQ(table.get(ids[i]).num_fmt.code(), std::to_string(i));
    }
    StyleTable rebuilt = StyleTable::from_list(table.styles());
    rebuilt.rebuild_index();
    EXPECT_EQ(rebuilt, table);
    EXPECT_EQ(rebuilt.intern(with_format("2999")), 3000u);
}
