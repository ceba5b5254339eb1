/*
 * Checks how a table style name turns into cell formatting, in three stages: parse_style_name()
 * splits the name into family and number, look() gives the colours for it, and table_cell_style()
 * combines those colours with a cell's own style. The last stage is tested through StyledTable,
 * which holds a small workbook and a table over A1:B4. A cell's result depends on its place in the
 * table, so the addresses in the tests stand for the header, the stripes and the last row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orlith_engine/tables/table_style.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_model::features::Table;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace tables = orlith_engine::tables;

// A number that is missing, negative or too large for 32 bits becomes 2, but 0 is raised to 1 and
// 4294967295, the largest 32-bit value, is kept. An unknown family gives Medium 2 whatever digits
// follow, as TableStylePlain3 shows. The prefix may be left out, yet it is case-sensitive when
// present.
TEST(TableStyle, ParsesNamesLeniently) {
    const struct {
        const char* name;
        const char* family;
        std::uint32_t number;
    } cases[] = {
        {"TableStyleMedium", "Medium", 2},  {"TableStyleMedium0", "Medium", 1}, {"TableStyleLight+5", "Light", 5},
        {"TableStyleLight-5", "Light", 2},  {"TableStyleLight+", "Light", 2},   {"", "Medium", 2},
        {"TableStylePlain3", "Medium", 2},  {"Dark3", "Dark", 3},               {"TableStyleDark99999999999", "Dark", 2},
        {"tablestyleLight4", "Medium", 2},  {"TableStyleMedium4294967295", "Medium", 4294967295u},
    };
    for (const auto& c : cases) {
        const tables::StyleName got = tables::parse_style_name(c.name);
        EXPECT_EQ(got.family, c.family) << c.name;
        EXPECT_EQ(got.number, c.number) << c.name;
    }
}

// An empty optional means the style sets nothing there, which differs from setting a colour:
// Light1 has no header fill, and Medium2 has no line although Medium9 has one.
TEST(TableStyle, LooksOfTheFamilies) {
    const tables::TableLook light1 = tables::look("TableStyleLight1");
    EXPECT_EQ(light1.header_fill, std::nullopt);
    EXPECT_EQ(light1.header_font, Color::Theme(1, -250));
    EXPECT_EQ(light1.band1, Color::Theme(0, -33));
    EXPECT_EQ(light1.line, Color::Theme(1, 0));

    const tables::TableLook medium9 = tables::look("TableStyleMedium9");
    EXPECT_EQ(medium9.header_fill, Color::Theme(4, 0));
    EXPECT_EQ(medium9.header_font, Color::Theme(0, 0));
    EXPECT_EQ(medium9.band1, Color::Theme(4, 800));
    EXPECT_EQ(medium9.line, Color::Theme(4, 400));
    EXPECT_EQ(tables::look("TableStyleMedium2").line, std::nullopt);
    EXPECT_EQ(tables::look("TableStyleLight8").header_font, Color::Auto());
}

// A table over A1:B4 with a header row, rows banded unless told otherwise.
struct StyledTable {
    Workbook wb = Workbook::make();
    Table table;

    explicit StyledTable(const char* style, bool banded = true) {
        table.range = range("A1:B4");
        table.header_row = true;
        table.banded_rows = banded;
        table.style = style;
    }
    // Works the style out anew on each call, so changes made to `table` or to a cell's style after
    // construction are seen.
    Style at(std::string_view a1) const {
        const CellRef pos = cell(a1);
        return tables::table_cell_style(wb, 0, table, pos.row, pos.col);
    }
    void own_style(std::string_view a1, const Style& style) {
        const CellRef pos = cell(a1);
        // The style is interned in the same workbook that at() reads, because a cell stores only a
        // reference into that workbook's style list.
        wb.sheet_mut(0)->set_style(pos.row, pos.col, wb.styles.intern(style));
    }
};

// In A1:B4 row 1 is the header, A2 lies in the first stripe, A3 in the second, and row 4 closes
// the table.
TEST(TableStyle, CellStylesLayTheLookOverTheirOwn) {
    StyledTable light("TableStyleLight1");
    EXPECT_EQ(light.at("A1").fill.pattern, PatternType::None);
    EXPECT_TRUE(light.at("A1").font.bold);
    EXPECT_EQ(light.at("A1").borders.bottom, (BorderLine{BorderStyle::Thin, Color::Theme(1, 0)}));
    EXPECT_EQ(light.at("A2").fill.fg, Color::Theme(0, -33));
    EXPECT_EQ(light.at("A3").fill.pattern, PatternType::None) << "the second stripe is empty";
    EXPECT_EQ(light.at("B4").borders.bottom, (BorderLine{BorderStyle::Thin, Color::Theme(1, 0)}));

    StyledTable medium("TableStyleMedium9");
    Style own_fill;
    own_fill.fill.pattern = PatternType::Gray50;
    // What the cell sets itself wins, property by property: A2 keeps its Gray50 pattern, while B1
    // keeps its red font and still takes the header fill it did not set.
    medium.own_style("A2", own_fill);
    Style own_font;
    own_font.font.color = Color::Rgb(0xFF0000);
    medium.own_style("B1", own_font);
    EXPECT_EQ(medium.at("A2").fill.pattern, PatternType::Gray50);
    EXPECT_EQ(medium.at("B1").font.color, Color::Rgb(0xFF0000));
    EXPECT_EQ(medium.at("B1").fill.fg, Color::Theme(4, 0));
    EXPECT_EQ(medium.at("B4").borders.bottom.style, BorderStyle::None) << "only Light styles close the last row";

    // With banding off, a Dark style fills the whole body, so rows 2, 3 and 4 must look the same.
    StyledTable dark("TableStyleDark2", false);
    for (const char* body : {"A2", "B3", "A4"}) {
        EXPECT_EQ(dark.at(body).fill.fg, Color::Theme(4, 0)) << body;
        EXPECT_EQ(dark.at(body).font.color, Color::Theme(0, 0)) << body;
    }
    StyledTable bare_dark("Dark3", false);
    EXPECT_EQ(bare_dark.at("A2").font.color, Color::Auto());
}

// Row 4, the last row of A1:B4, turns from a body row into the totals row once the flag is set.
// The double line is the top border of that row, so it separates the totals from the data above.
TEST(TableStyle, TotalsRowIsBoldUnderADoubleLine) {
    StyledTable t("TableStyleMedium2");
    t.table.totals_row = true;
    const Style total = t.at("A4");
    EXPECT_TRUE(total.font.bold);
    EXPECT_EQ(total.borders.top, (BorderLine{BorderStyle::Double, Color::Theme(4, 0)}));
}

}  // namespace
