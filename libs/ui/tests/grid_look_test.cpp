#include <gtest/gtest.h>

#include "orlith_engine/tables/table_style.h"
#include "orlith_ui/grid/look.h"

namespace {

using orlith_model::features::CondFormat;
using orlith_model::features::CfRule;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
using orlith_ui::gui::Rgba;

struct Book {
    Workbook book = Workbook::make();
    orlith_model::sheet::Sheet& sheet() { return *book.sheet_mut(0); }
    orlith_ui::grid::Look look(std::uint32_t row, std::uint32_t col) {
        orlith_engine::cf::CfCache cache;
        return orlith_ui::grid::look(book, 0, *book.sheet(0), row, col, cache).first;
    }
};

Style filled(PatternType pattern, Color fg, Color bg = {}) {
    Style s;
    s.fill = {pattern, fg, bg};
    return s;
}

TEST(GridLook, EmptyCellsTakeTheRowStyleBeforeTheColumnStyle) {
    Book b;
    auto row_style = b.book.styles.intern(filled(PatternType::Solid, Color::Rgb(0xFF0000)));
    auto col_style = b.book.styles.intern(filled(PatternType::Solid, Color::Rgb(0x00FF00)));
    b.sheet().rows.make_mut()[1].style = row_style;
    b.sheet().cols.make_mut()[2].style = col_style;
    EXPECT_EQ(b.look(1, 2).fill, Rgba::opaque(0xFF0000));
    EXPECT_EQ(b.look(0, 2).fill, Rgba::opaque(0x00FF00));
    EXPECT_EQ(b.look(0, 0).fill, std::nullopt);
}

TEST(GridLook, FillsResolveToOneOpaqueColour) {
    struct Case {
        const char* name;
        Style style;
        std::optional<Rgba> fill;
    };
    const Case cases[] = {
        {"none", filled(PatternType::None, Color::Rgb(0xFF0000)), std::nullopt},
        {"solid automatic", filled(PatternType::Solid, Color::Auto()), std::nullopt},
        {"solid", filled(PatternType::Solid, Color::Rgb(0x336699)), Rgba::opaque(0x336699)},
        {"gray-125 automatic", filled(PatternType::Gray125, Color::Auto()), Rgba::opaque(0xBFBFBF)},
        {"pattern blend", filled(PatternType::DarkGrid, Color::Rgb(0xFF0000), Color::Rgb(0x0000FF)),
         Rgba::opaque(0x3F00BF)},
        {"theme past the palette", filled(PatternType::Solid, Color::Theme(12, 0)), Rgba::opaque(0x000000)},
    };
    for (const Case& c : cases) {
        Book b;
        b.sheet().set_style(0, 0, b.book.styles.intern(c.style));
        EXPECT_EQ(b.look(0, 0).fill, c.fill) << c.name;
    }
}

TEST(GridLook, FontColourIsResolvedAndOpaque) {
    Book b;
    Style s;
    s.font.color = Color::Rgb(0xFF123456);
    b.sheet().set_style(0, 0, b.book.styles.intern(s));
    EXPECT_EQ(b.look(0, 0).font_color, Rgba::opaque(0x123456));
    EXPECT_EQ(b.look(1, 0).font_color, Rgba::opaque(0x000000));
}

TEST(GridLook, TableCellsTakeTheTableStyle) {
    Book b;
    orlith_model::features::Table table;
    table.name = "T";
    table.range = *orlith_core::addr::RangeRef::parse("A1:B3");
    table.header_row = true;
    table.style = "TableStyleMedium2";
    b.sheet().tables.push_back(table);
    EXPECT_EQ(b.look(0, 0).style, orlith_engine::tables::table_cell_style(b.book, 0, table, 0, 0));
    EXPECT_NE(b.look(0, 0).style, Style{});
    EXPECT_EQ(b.look(5, 5).style, Style{});
}

TEST(GridLook, ConditionalFormatsOverrideOnlyWhatTheySet) {
    Book b;
    Style own;
    own.borders.left = BorderLine{BorderStyle::Medium, Color::Rgb(0x0000FF)};
    own.borders.bottom = BorderLine{BorderStyle::Thick, Color::Auto()};
    b.sheet().set_style(0, 0, b.book.styles.intern(own));
    Style rule_style;
    rule_style.borders.bottom = BorderLine{BorderStyle::Dashed, Color::Rgb(0xFF0000)};
    rule_style.font.bold = true;
    CondFormat format;
    format.ranges = {*orlith_core::addr::RangeRef::parse("A1")};
    format.rule = CfRule{CfRule::Expression{"TRUE", {orlith_core::Shared<Style>(rule_style)}}};
    b.sheet().cond_formats.push_back(format);
    Style seen = b.look(0, 0).style;
    EXPECT_EQ(seen.borders.left, own.borders.left);
    EXPECT_EQ(seen.borders.bottom, rule_style.borders.bottom);
    EXPECT_TRUE(seen.font.bold);
}

TEST(GridLook, ColourScalesFillUnfilledCells) {
    Book b;
    b.sheet().set_value(0, 0, orlith_core::value::Value::number(1));
    b.sheet().set_value(1, 0, orlith_core::value::Value::number(2));
    CondFormat format;
    format.ranges = {*orlith_core::addr::RangeRef::parse("A1:A2")};
    using orlith_model::features::CfValueKind;
    format.rule = CfRule{CfRule::ColorScale{{{CfValueKind{CfValueKind::Min{}}, Color::Rgb(0xFF0000)},
                                             {CfValueKind{CfValueKind::Max{}}, Color::Rgb(0x00FF00)}}}};
    b.sheet().cond_formats.push_back(format);
    EXPECT_EQ(b.look(0, 0).fill, Rgba::opaque(0xFF0000));
    EXPECT_EQ(b.look(1, 0).fill, Rgba::opaque(0x00FF00));
}

}  // namespace
