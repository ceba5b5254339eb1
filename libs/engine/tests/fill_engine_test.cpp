/*
 * Calls the fill engine directly, without a session or command layer, and checks the sheet left in
 * the Ctx. The large table sends each case through filled, which builds a workbook, fills from
 * source to target in one mode and reads a range back as text. The other tests inspect cells
 * themselves, since styles, pictures and the list of changed cells do not appear in that text. A
 * target normally includes its source, and the source cells keep their content.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fill_fixture.h"
#include "orlith_engine/cmd/fill/fill.h"

namespace {

using orlith_engine::cmd::Ctx;
using orlith_engine::fill::FillMode;
using orlith_engine::testing::cell;
using orlith_engine::testing::put;
using orlith_engine::testing::range;
using orlith_engine::testing::shown;
using orlith_engine::testing::ymd;
using orlith_model::workbook::Workbook;

// The cast makes to_string print a whole number without decimals, so the same text serves as cell
// input and as expected output.
std::string day(int y, int m, int d) { return std::to_string(static_cast<int>(ymd(y, m, d))); }

// The format is part of the input because it decides the pattern: 45306 as m/d/yyyy continues with
// 45307, while a lone 5 in General is repeated.
struct Case {
    std::vector<std::pair<std::string, std::string>> cells;
    std::string source;
    std::string target;
    FillMode mode;
    std::string read;
    std::string expected;
    std::string code = "General";  // every source cell's format
};

// The style is created in the same workbook that the cells go into. That workbook is then moved
// into the Ctx, so the result has to be read from ctx.wb. A failed fill returns its message as the
// text, which makes the case fail with the reason visible.
std::string filled(const Case& c) {
    Workbook wb = Workbook::make();
    const auto style = orlith_engine::testing::format_style(wb, c.code);
    for (const auto& [a1, text] : c.cells) put(*wb.sheet_mut(0), a1, text, style);
    Ctx ctx{std::move(wb), {}, {}, {}};
    if (auto done = orlith_engine::fill::fill(ctx, 0, range(c.source), range(c.target), c.mode); !done) {
        return "error: " + done.error().message();
    }
    return shown(*ctx.wb.sheet(0), c.read);
}

TEST(FillEngine, ContinuesPatternsInEveryDirection) {
    // Alternate swaps the default for a lone value: 5 counts up to 6, 7, 8 where Series repeats
    // it, and a lone date repeats where Series advances a day. In a mixed source each part keeps
    // its own pattern, so Mon, 10 goes on as Tue, 10. Weekdays wrap round: Wed to Mon is five days
    // on, then Sat, then Thu. Quarters wrap only from 1 to 4, so Qtr 4 gives Qtr 1 but Qtr 5 gives
    // Qtr 6. Filling upward from Item 1 passes Item 0 and then climbs again, as the number never
    // goes negative.
    const Case cases[] = {
        {{{"A1", "1"}, {"A2", "2"}}, "A1:A2", "A1:A10", FillMode::Series, "A1:A10", "1|2|3|4|5|6|7|8|9|10"},
        {{{"A5", "1"}, {"A6", "2"}}, "A5:A6", "A1:A6", FillMode::Series, "A1:A6", "-3|-2|-1|0|1|2"},
        {{{"A1", "5"}}, "A1", "A1:A4", FillMode::Series, "A1:A4", "5|5|5|5"},
        {{{"A1", "5"}}, "A1", "A1:A4", FillMode::Alternate, "A1:A4", "5|6|7|8"},
        {{{"A4", "5"}}, "A4", "A1:A4", FillMode::Alternate, "A1:A4", "2|3|4|5"},
        {{{"A1", "Item 1"}, {"A2", "Item 2"}}, "A1:A2", "A1:A4", FillMode::Alternate, "A3:A4", "Item 1|Item 2"},
        {{{"A1", "45306"}}, "A1", "A1:A3", FillMode::Series, "A1:A3", "45306|45307|45308", "m/d/yyyy"},
        {{{"A1", "45306"}}, "A1", "A1:A3", FillMode::Alternate, "A1:A3", "45306|45306|45306", "m/d/yyyy"},
        {{{"A1", "0.25"}}, "A1", "A1:A2", FillMode::Series, "A2", "0.291666666666667", "h:mm"},
        {{{"A1", "Mon"}, {"A2", "10"}}, "A1:A2", "A1:A6", FillMode::Series, "A1:A6", "Mon|10|Tue|10|Wed|10"},
        {{{"A1", "1"}, {"B1", "2"}}, "A1:B1", "A1:E1", FillMode::Series, "A1:E1", "1|2|3|4|5"},
        {{{"A1", "1"}, {"B1", "2"}}, "A1:B1", "A1:B3", FillMode::Series, "A1:B3", "1|2|1|2|1|2"},
        {{{"A1", "1"}, {"A2", "2"}}, "A1:A2", "C1:C10", FillMode::Series, "A10:C10", "10||"},
        {{{"C1", "Mon"}}, "C1", "A1:C1", FillMode::Series, "A1:C1", "Sat|Sun|Mon"},
        // A formula breaks the lane; each plain number then follows its own pattern.
        {{{"A1", "1"}, {"A2", "=B1"}, {"A3", "5"}}, "A1:A3", "A1:A6", FillMode::Series, "A4:A6", "1|=B4|5"},
        {{{"A1", "=B1"}}, "A1", "A1:A4", FillMode::Series, "A1:A4", "=B1|=B2|=B3|=B4"},
        {{{"A1", "=$B$1+B$1"}}, "A1", "A1:B2", FillMode::Copy, "A2", "=$B$1+B$1"},
        {{{"A2", "=A1"}}, "A2", "A1:A2", FillMode::Series, "A1", "=#REF!"},
        {{{"A1", "=SUM("}}, "A1", "A1:A2", FillMode::Copy, "A2", "=SUM("},
        {{{"A5", "Item 1"}}, "A5", "A1:A5", FillMode::Series, "A1:A5", "Item 3|Item 2|Item 1|Item 0|Item 1"},
        {{{"A1", "Qtr 4"}}, "A1", "A1:A3", FillMode::Series, "A2:A3", "Qtr 1|Qtr 2"},
        {{{"A1", "Qtr 5"}}, "A1", "A1:A3", FillMode::Series, "A2:A3", "Qtr 6|Qtr 7"},
        {{{"A1", "q 4"}}, "A1", "A1:A2", FillMode::Series, "A2", "q 1"},
        {{{"A1", "1st"}}, "A1", "A1:A24", FillMode::Series, "A1:A4", "1st|2nd|3rd|4th"},
        {{{"A1", "1st"}}, "A1", "A1:A24", FillMode::Series, "A10:A14", "10th|11th|12th|13th|14th"},
        {{{"A1", "1st"}}, "A1", "A1:A24", FillMode::Series, "A20:A24", "20th|21st|22nd|23rd|24th"},
        {{{"A1", "1ST"}}, "A1", "A1:A2", FillMode::Series, "A2", "2ND"},
        {{{"A1", "1st place"}}, "A1", "A1:A2", FillMode::Series, "A2", "2nd place"},
        {{{"A1", "1star"}}, "A1", "A1:A2", FillMode::Series, "A2", "2star"},
        {{{"A1", "'007"}}, "A1", "A1:A4", FillMode::Series, "A2:A4", "008|009|010"},
        {{{"A1", "Item 9"}}, "A1", "A1:A2", FillMode::Series, "A2", "Item 10"},
        {{{"A1", "MON"}}, "A1", "A1:A3", FillMode::Series, "A2:A3", "TUE|WED"},
        {{{"A1", "Sat"}}, "A1", "A1:A2", FillMode::Series, "A2", "Sun"},
        {{{"A1", "mon"}}, "A1", "A1:A2", FillMode::Series, "A2", "Tue"},
        {{{"A1", "Wed"}, {"A2", "Mon"}}, "A1:A2", "A1:A4", FillMode::Series, "A3:A4", "Sat|Thu"},
        {{{"A1", day(2024, 1, 31)}, {"A2", day(2024, 2, 29)}}, "A1:A2", "A1:A3", FillMode::Series, "A3",
         day(2024, 3, 29), "m/d/yyyy"},
        {{{"A1", day(2023, 12, 31)}, {"A2", day(2024, 1, 31)}}, "A1:A2", "A1:A4", FillMode::Series, "A3:A4",
         day(2024, 2, 29) + "|" + day(2024, 3, 31), "m/d/yyyy"},
        {{{"A2", day(2024, 4, 30)}, {"A3", day(2024, 6, 30)}}, "A2:A3", "A1:A3", FillMode::Series, "A1",
         day(2024, 2, 29), "m/d/yyyy"},
        {{{"A1", day(9999, 11, 30)}, {"A2", day(9999, 12, 30)}}, "A1:A2", "A1:A3", FillMode::Series, "A3",
         day(9999, 11, 30), "m/d/yyyy"},
        // Sums are kept to 15 significant digits.
        {{{"A1", "0.1"}, {"A2", "0.2"}}, "A1:A2", "A1:A3", FillMode::Series, "A3", "0.3"},
        {{{"A1", "1e308"}, {"A2", "1.7e308"}}, "A1:A2", "A1:A3", FillMode::Series, "A3", "#NUM!"},
        // An empty source position clears its targets.
        {{{"A1", "1"}, {"A4", "x"}}, "A1:A2", "A1:A4", FillMode::Copy, "A1:A4", "1||1|"},
        {{{"A1", "1"}, {"A2", "2"}, {"A3", "3"}}, "A1:A3", "A1:A2", FillMode::Series, "A1:A3", "1|2|3"},
        {{{"A1", "1"}, {"A2", "2"}}, "A1:A2", "A1:A4", FillMode::Formats, "A1:A4", "1|2||"},
    };
    // Month steps fit the day to the month: 31 December and 31 January lead to 29 February and
    // then back to 31 March, so the shortened day is not carried on. A month past the end of 9999
    // has no date, and the target gets the first source date again. For plain numbers 1e308 and
    // 1.7e308 the next sum, 2.4e308, exceeds a double and becomes #NUM!.
    for (const Case& c : cases) {
        EXPECT_EQ(filled(c), c.expected) << c.source << " to " << c.target << " read " << c.read;
    }
}

// Columns A to D each get one fill from row 1 into row 2, all on the same Ctx. The targets in B to
// D start with another value and style than their sources, so it shows which of the two each mode
// replaces.
TEST(FillEngine, ModesDecideStylesAndPictures) {
    Workbook wb = Workbook::make();
    const auto dated = orlith_engine::testing::format_style(wb, "m/d/yyyy");
    const auto percent = orlith_engine::testing::format_style(wb, "0%");
    auto& s = *wb.sheet_mut(0);
    put(s, "A1", "1", dated);
    s.set_picture(0, 0, orlith_core::Shared<orlith_model::cell::CellPicture>::make());
    for (std::string_view col : {"B", "C", "D"}) {
        put(s, std::string(col) + "1", "1", dated);
        put(s, std::string(col) + "2", "x", percent);
    }
    // Held as a local copy, so changing the picture map through make_mut does not depend on a
    // reference into it. D2 needs a picture beforehand to show that Formats leaves it in place.
    const auto picture = s.cell_pictures->at(cell("A1"));
    s.cell_pictures.make_mut()[cell("D2")] = picture;
    Ctx ctx{std::move(wb), {}, {}, {}};
    ASSERT_TRUE(orlith_engine::fill::fill(ctx, 0, range("A1"), range("A1:A2"), FillMode::Copy));
    ASSERT_TRUE(orlith_engine::fill::fill(ctx, 0, range("B1"), range("B1:B2"), FillMode::Values));
    ASSERT_TRUE(orlith_engine::fill::fill(ctx, 0, range("C1"), range("C1:C2"), FillMode::Formats));
    ASSERT_TRUE(orlith_engine::fill::fill(ctx, 0, range("D1"), range("D1:D2"), FillMode::Formats));
    const auto& after = *ctx.wb.sheet(0);
    // A2 reads #VALUE! and not 1 because Copy brought the picture cell over. B2 takes the value 1,
    // while C2 and D2 keep their x under Formats.
    EXPECT_EQ(shown(after, "A2:D2"), "#VALUE!|1|x|x");
    EXPECT_EQ(after.cells.get(1, 0)->style, dated);
    EXPECT_TRUE(after.cell_pictures->contains(cell("A2")));
    EXPECT_EQ(after.cells.get(1, 1)->style, percent);  // Values keeps the target's style
    EXPECT_EQ(after.cells.get(1, 2)->style, dated);    // Formats takes the source's
    EXPECT_TRUE(after.cell_pictures->contains(cell("D2")));
    // One entry per target cell over the four fills: the sources are not listed, but cells that
    // only changed style are.
    EXPECT_EQ(ctx.changed.size(), 4u);
}

// A1 is never written, so an empty source is what clears the 9 in A2.
TEST(FillEngine, ValuesModeClearsValueButKeepsTheTargetStyle) {
    Workbook wb = Workbook::make();
    const auto percent = orlith_engine::testing::format_style(wb, "0%");
    put(*wb.sheet_mut(0), "A2", "9", percent);
    Ctx ctx{std::move(wb), {}, {}, {}};
    ASSERT_TRUE(orlith_engine::fill::fill(ctx, 0, range("A1"), range("A1:A2"), FillMode::Values));
    const auto* target = ctx.wb.sheet(0)->cells.get(1, 0);
    // The cell must still exist after losing its value, since it carries the style; the check also
    // guards the reads through the pointer below.
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->value.is_empty());
    EXPECT_EQ(target->style, percent);
}

// An index with no sheet behind it counts as success with nothing done, not as an error.
TEST(FillEngine, SheetPastTheWorkbookChangesNothing) {
    Ctx ctx{Workbook::make(), {}, {}, {}};
    EXPECT_TRUE(orlith_engine::fill::fill(ctx, 3, range("A1"), range("A1:A5"), FillMode::Series));
    EXPECT_TRUE(ctx.changed.empty());
}

}  // namespace
