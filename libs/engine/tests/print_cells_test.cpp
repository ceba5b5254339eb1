// Print blocks: their geometry, the cells they paint, looks, fills and borders.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "print_fixture.h"

namespace {

using namespace orlith_pages;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::Fill;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_model::style::StyleId;
using orlith_model::style::StyleTable;
namespace cf = orlith_engine::cf;

using namespace orlith_engine::testing::printing;

class PrintCells : public PrintFixture {
protected:
    // The A1 names of the cells to paint, in the order painted_cells gives them. The limit is a
    // parameter so that one test can run the same block through the cell-by-cell path and the
    // sparse path.
    std::vector<std::string> painted(std::string_view cells, std::uint64_t dense_limit) {
        std::vector<std::string> out;
        for (const PaintedCell& p : painted_cells(block(cells), nullptr, dense_limit))
            out.push_back(RangeRef{p.cell, p.cell}.a1());
        return out;
    }
};

// The colour ("r g b") of the last filled rectangle under each cell's centre, row by row; "-" for none.
std::vector<std::string> colours_under_centres(const std::string& content, const Block& block) {
    // A filled rectangle in the block's coordinates, y running down from the top of the page, with
    // the colour that was in force when it was filled.
    struct Filled {
        float x, y, w, h;
        std::string color;
    };
    std::vector<Filled> fills;
    std::istringstream lines(content);
    std::string line, color;
    // Relies on the content having one operation per line. A colour set by rg stays in force until
    // the next one, so it is remembered across lines; rectangles that are stroked or used as a
    // clip do not end in "re f" and are passed over.
    while (std::getline(lines, line)) {
        if (line.ends_with(" rg")) color = line.substr(0, line.size() - 3);
        if (!line.ends_with(" re f")) continue;
        std::istringstream numbers(line);
        Filled f{0, 0, 0, 0, color};
        numbers >> f.x >> f.y >> f.w >> f.h;
        // PDF measures y upwards to the rectangle's lower edge, while Block::rect measures down to
        // the upper one. On this 1000-point page a y of 985 with a height of 15 becomes 1000 - 985
        // - 15 = 0, the top row.
        f.y = PAGE_HEIGHT - f.y - f.h;
        fills.push_back(f);
    }
    std::vector<std::string> out;
    for (std::uint32_t row = block.first_row; row <= block.last_row; ++row)
        for (std::uint32_t col = block.first_col; col <= block.last_col; ++col) {
            // The centre is tested because neighbouring cells share their edges: a point on an
            // edge would count as inside both cells' fills.
            const auto r = block.rect(RangeRef{{row, col}, {row, col}});
            const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
            std::string under = "-";
            // The loop does not stop at the first match, since a later fill covers an earlier one
            // and the last is what shows on the page.
            for (const Filled& f : fills)
                if (f.x <= cx && cx <= f.x + f.w && f.y <= cy && cy <= f.y + f.h) under = f.color;
            out.push_back(under);
        }
    return out;
}

TEST_F(PrintCells, BlockEdgesAndRectangles) {
    // A column's size counts 0.75 points a unit: B's 40 gives 30 points and D's 100 gives 75. The
    // columns left alone are 48 points wide and the rows 15 high.
    sheet().cols.make_mut()[1].size = 40;    // B
    sheet().cols.make_mut()[3].size = 100;   // D
    sheet().cols.make_mut()[4].hidden = true;  // E
    const Block b = block("C1:F6", 1, 10, 20);
    // Four columns have five edges. The hidden E keeps its place with a width of zero, which is
    // why 133 appears twice and the edges still line up with the column numbers.
    EXPECT_EQ(b.col_edges, (std::vector<float>{10, 58, 133, 133, 181}));
    EXPECT_EQ(b.row_edges.size(), 7u);

    // B2:H2 reaches past both sides of the block. It starts at C's 10 less B's 30, so at -20, and
    // its width is 30 + 48 + 75 + 0 + 3 × 48 = 297.
    struct Case {
        const char* range;
        float x, y, w, h;
    } cases[] = {
        {"D5", 58, 80, 75, 15},       // the second to the third column edge
        {"B2:H2", -20, 35, 297, 15},  // B and G:H placed from the sheet's geometry
        {"E3", 133, 50, 0, 15},       // hidden
        {"A1:A1", -68, 20, 48, 15},
    };
    for (const Case& c : cases) {
        const Block::Rect r = b.rect(area(c.range));
        EXPECT_FLOAT_EQ(r.x, c.x) << c.range;
        EXPECT_FLOAT_EQ(r.y, c.y) << c.range;
        EXPECT_FLOAT_EQ(r.w, c.w) << c.range;
        EXPECT_FLOAT_EQ(r.h, c.h) << c.range;
    }

    // The scale shrinks the cells but not the origin: C takes 24 points, so D starts at 10 + 24 =
    // 34 and is 37.5 wide.
    const Block half = block("C1:F6", 0.5f, 10, 20);
    EXPECT_FLOAT_EQ(half.rect(area("D5")).x, 34);
    EXPECT_FLOAT_EQ(half.rect(area("D5")).w, 37.5f);

    // No block is made for a sheet index the book does not have, for rows that run backwards, or
    // for a last column equal to COL_COUNT, which is one too many because columns count from zero.
    EXPECT_FALSE(Block::make(book, 1, {0, 5}, {0, 5}, 0, 0, 1, orlith_engine::shown_cells()));
    EXPECT_FALSE(Block::make(book, 0, {5, 4}, {0, 5}, 0, 0, 1, orlith_engine::shown_cells()));
    EXPECT_FALSE(Block::make(book, 0, {0, 5}, {0, orlith_model::sheet::COL_COUNT}, 0, 0, 1, orlith_engine::shown_cells()));
}

TEST_F(PrintCells, FillsAsOneFlatColour) {
    // The patterns here mix a quarter of the foreground into the background, with automatic
    // standing for black in front and white behind. Blue on yellow gives 191, 191, 63 out of 255,
    // written 0.749 0.749 0.247. A theme index past the palette counts as black, and a tint of 500
    // takes that halfway to white, 128 out of 255.
    struct Case {
        const char* name;
        Fill fill;
        const char* color;  // the fill operator, or none
    } cases[] = {
        {"gray50 red on automatic", {PatternType::Gray50, Color::Rgb(0xFF0000), Color::Auto()}, "1 0.749 0.749 rg"},
        {"solid automatic", {PatternType::Solid, Color::Auto(), Color::Rgb(0xFF0000)}, nullptr},
        {"solid green", solid(0x00FF00), "0 1 0 rg"},
        {"gray125 both automatic", {PatternType::Gray125, Color::Auto(), Color::Auto()}, "0.749 0.749 0.749 rg"},
        {"dark grid blue on yellow", {PatternType::DarkGrid, Color::Rgb(0x0000FF), Color::Rgb(0xFFFF00)},
         "0.749 0.749 0.247 rg"},
        {"theme index past the palette", {PatternType::Solid, Color::Theme(20, 0), Color::Auto()}, "0 0 0 rg"},
        {"theme past the palette, tinted", {PatternType::Solid, Color::Theme(20, 500), Color::Auto()},
         "0.502 0.502 0.502 rg"},
        {"no pattern", {PatternType::None, Color::Rgb(0xFF0000), Color::Rgb(0xFF0000)}, nullptr},
    };
    for (const Case& c : cases) {
        set_style("A1", style([&](Style& s) { s.fill = c.fill; }));
        // A1 is 48 by 15 points at the top left, so its lower edge lies at 1000 - 15 = 985. A fill
        // that comes to nothing must leave the page content empty, not paint white.
        const std::string expected = c.color ? std::string(c.color) + "\n0 985 48 15 re f\n" : "";
        EXPECT_EQ(draw("A1"), expected) << c.name;
    }
}

TEST_F(PrintCells, ConditionalLooksMergeIntoTheStyle) {
    auto differential = [](auto change) {
        Style s;
        change(s);
        return orlith_engine::testing::rule_style(s);
    };
    set_style("A1", style([](Style& s) {
        s.fill = solid(0xFF0000);
        s.borders.bottom = {BorderStyle::Thin, Color::Rgb(0xFF0000)};
        s.borders.diag_down = {BorderStyle::Thin, Color::Auto()};
    }));
    put("A1", Value::number(1));
    // The rule has no fill, so the cell's red stays. Its bold and its double bottom line replace
    // the cell's own, but its diagonal does not reach the look, while the thin diagonal of the
    // cell's own style is kept.
    add("A1", CfRule::Expression{"=TRUE", differential([](Style& s) {
                                     s.font.bold = true;
                                     s.borders.bottom = {BorderStyle::Double, Color::Rgb(0x0000FF)};
                                     s.borders.diag_up = {BorderStyle::Thick, Color::Auto()};
                                 })},
        1);
    Look a1 = cell("A1");
    EXPECT_EQ(a1.fill, (orlith_pdf::Rgb{255, 0, 0}));
    EXPECT_TRUE(a1.style.font.bold);
    EXPECT_EQ(a1.style.borders.bottom, (BorderLine{BorderStyle::Double, Color::Rgb(0x0000FF)}));
    EXPECT_EQ(a1.style.borders.diag_down.style, BorderStyle::Thin);
    EXPECT_EQ(a1.style.borders.diag_up.style, BorderStyle::None);

    put("B1", Value::number(1));
    set_style("B1", filled(0xFF0000));
    add("B1", CfRule::Expression{"=TRUE", differential([](Style& s) { s.fill = solid(0x00FF00); })}, 1);
    EXPECT_EQ(cell("B1").fill, (orlith_pdf::Rgb{0, 255, 0}));

    // A colour scale wins over the rule's fill and the style's.
    put("C1", Value::number(0));
    put("C2", Value::number(10));
    set_style("C1", filled(0x00FF00));
    // The rule and C1's style are both green, so red or blue can come only from the scale. The
    // values 0 and 10 are the ends of the range, which gives the two pure colours with nothing to
    // blend.
    add("C1:C2", CfRule::Expression{"=TRUE", differential([](Style& s) { s.fill = solid(0x00FF00); })}, 1);
    add("C1:C2", CfRule::ColorScale{{{CfValueKind::Min{}, Color::Rgb(0xFF0000)}, {CfValueKind::Max{}, Color::Rgb(0x0000FF)}}},
        2);
    EXPECT_EQ(cell("C1").fill, (orlith_pdf::Rgb{255, 0, 0}));
    EXPECT_EQ(cell("C2").fill, (orlith_pdf::Rgb{0, 0, 255}));
}

TEST_F(PrintCells, BaseStyleFromTablesAndTheStyleTable) {
    orlith_model::features::Table table;
    table.range = area("A1:B3");
    table.header_row = true;
    table.style = "TableStyleMedium9";
    sheet().tables.push_back(table);
    const Look header = cell("A1");
    EXPECT_TRUE(header.style.font.bold);
    // The expected colour is resolved through the book's own theme, so the test ties the header to
    // theme colour 4 and not to fixed numbers.
    const auto accent1 = Color::Theme(4, 0).resolve(book.theme);
    EXPECT_EQ(header.fill, (orlith_pdf::Rgb{accent1->r, accent1->g, accent1->b}));

    Style red;
    red.fill = solid(0xFF0000);
    book.styles = StyleTable::with_default(red);
    // Style 999 is not in the table, so D4 takes the table's default, which is red here. Once the
    // table is emptied below, the same cell falls back to the built-in default style, without a
    // fill.
    sheet().set_cell(3, 3, orlith_model::cell::Cell{Value::number(1), {}, 999});
    EXPECT_EQ(cell("D4").fill, (orlith_pdf::Rgb{255, 0, 0}));

    book.styles = StyleTable::from_list({});
    EXPECT_EQ(cell("D4").style, orlith_model::style::default_style());
    EXPECT_FALSE(cell("D4").fill);
}

TEST_F(PrintCells, DataBarsInsideTheCell) {
    // The bar is inset by 1.5 × 0.75 = 1.125 points on each side, which leaves 45.75 by 12.75 of
    // the 48 by 15 cell. Half of that is 22.875; a length of 1.7 is cut to the full width, and a
    // negative one draws nothing.
    struct Case {
        float length;
        const char* expected;
    } cases[] = {
        {0.5f, "0 0 1 rg\n1.125 986.125 22.875 12.75 re f\n"},
        {1.7f, "0 0 1 rg\n1.125 986.125 45.75 12.75 re f\n"},
        {-0.2f, ""},
    };
    for (const Case& c : cases) {
        orlith_pdf::Page page;
        page.height = PAGE_HEIGHT;
        draw_data_bar(page, Block::Rect{0, 0, 48, 15}, orlith_pages::DataBarLook{c.length, {0, 0, 255}, false}, 0.75f);
        EXPECT_EQ(page.content, c.expected) << c.length;
    }

    put("A1", Value::number(0));
    put("A2", Value::number(10));
    // A2 holds the maximum and gets the full bar. The two digits are 0.556 em each, 12.232 points
    // at size 11, and end 1.5 points from the right edge: 48 - 1.5 - 12.232 = 34.268.
    add("A1:A2", CfRule::DataBar{CfValueKind::Min{}, CfValueKind::Max{}, Color::Rgb(0x0000FF), false, true}, 1);
    // The bar goes under the value.
    EXPECT_EQ(draw("A2"),
              "0 0 1 rg\n1.125 986.125 45.75 12.75 re f\n"
              "q\n0 985 48 15 re W n\nBT\n0 0 0 rg\n/F1 11 Tf\n1 0 0 1 34.268 988.92 Tm\n(10) Tj\nET\nQ\n");
}

TEST_F(PrintCells, IconSetsDrawTheirIconsBeforeTheValue) {
    put("A1", Value::number(5));
    put("A2", Value::number(9));
    struct Case {
        const char* set;
        std::size_t first_mark;  // the icon's first mark in the A1 cell's drawing
        orlith_pdf::Rgb a1_color, a2_color;
    };
    // A1 holds the lowest value of the range and A2 the highest, so in the three-icon sets they
    // take the red and the green icon. The rating icons share one grey, so there the colour is the
    // same for both.
    const orlith_pdf::Rgb red{0xD1, 0x3B, 0x2F}, green{0x2E, 0x9E, 0x4F}, ring{0xA0, 0xA0, 0xA0};
    const Case cases[] = {
        {"3Arrows", 6, red, green},
        {"3TrafficLights1", 7, red, green},
        {"5Rating", 7, ring, ring},
    };
    for (const Case& c : cases) {
        // Drops the set of the previous case, which would otherwise still apply to the same two
        // cells.
        sheet().cond_formats.clear();
        add("A1:A2", CfRule::IconSet{c.set, {}, false, true}, 1);
        orlith_pdf::Page page;
        page.height = PAGE_HEIGHT;
        // The list of marks is optional and has to exist before drawing, as the loop below reads
        // it. Marks tell shapes, circles and text apart without parsing the page content.
        page.marks.emplace();
        cf::CfCache cache;
        draw_block(page, block("A1:A2"), false, &cache);
        std::vector<orlith_pdf::Rgb> icons;
        std::vector<std::string> texts;
        for (const orlith_pdf::Mark& m : *page.marks) {
            if (const auto* shape = std::get_if<orlith_pdf::mark::Shape>(&m); shape && shape->fill)
                icons.push_back(*shape->fill);
            // A circle may have only an outline, in which case its stroke gives the icon's colour.
            if (const auto* circle = std::get_if<orlith_pdf::mark::Circle>(&m))
                icons.push_back(circle->fill ? *circle->fill : circle->stroke->color);
            if (const auto* text = std::get_if<orlith_pdf::mark::Text>(&m)) {
                EXPECT_FALSE(icons.empty()) << c.set << ": the icon goes under the value";
                texts.push_back(text->text);
            }
        }
        EXPECT_EQ(page.marks->at(0).index(), c.first_mark) << c.set;
        // One colour per cell is expected, so an icon may leave just one filled shape or circle
        // among the marks.
        ASSERT_EQ(icons.size(), 2u) << c.set;
        EXPECT_EQ(icons[0], c.a1_color) << c.set;
        EXPECT_EQ(icons[1], c.a2_color) << c.set;
        EXPECT_EQ(texts, (std::vector<std::string>{"5", "9"})) << c.set;
    }
    const Look a1 = cell("A1");
    ASSERT_TRUE(a1.cf);
    EXPECT_FALSE(a1.cf->hide_value);
}

TEST_F(PrintCells, WhichCellsPaint) {
    put("A1", Value::number(1));
    set_style("B1", style([](Style& s) { s.font.bold = true; }));
    set_style("C1", filled(0xFF0000));
    // Rows and columns count from zero here, so this fills row 2.
    row_style(1, filled(0x00FF00));
    sheet().set_cell(2, 0, orlith_model::cell::Cell{Value::number(1), orlith_model::cell::FormulaRef(
                                                                          orlith_model::cell::Formula::make("X()")),
                                                     0});
    // A3's formula spills 1, 2, 3 over A3:C3. B3 and C3 have no cell of their own, yet they must
    // be painted because they show spilled values.
    sheet().spill_ranges.make_mut().set(at("A3"), orlith_core::Shared(orlith_core::value::Array::row(
                                                      {Value::number(1), Value::number(2), Value::number(3)})));
    sheet().merges.push_back(area("E1:F2"));

    // B1 is bold but has neither value nor fill, so it is left out. The merge is listed once, by
    // its top left cell and after the single cells, even when the block starts below that cell.
    // With a limit of 0 the cells that only row 2's style fills are not listed.
    struct Case {
        const char* block;
        std::uint64_t dense_limit;
        std::vector<std::string> painted;
    } cases[] = {
        {"A1:F3", DENSE_CELL_LIMIT, {"A1", "C1", "A2", "B2", "C2", "D2", "A3", "B3", "C3", "E1"}},
        {"A1:F3", 0, {"A1", "C1", "A3", "B3", "C3", "E1"}},
        {"A2:F3", DENSE_CELL_LIMIT, {"A2", "B2", "C2", "D2", "A3", "B3", "C3", "E1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(painted(c.block, c.dense_limit), c.painted) << c.block << " " << c.dense_limit;
}

TEST_F(PrintCells, StyledColumnOnBothPaths) {
    col_style(1, filled(0xFF0000));
    // The block has 3 × 3 = 9 cells. A limit of 9 still scans them one by one and fills each cell
    // of column B, while a limit of 8 takes the sparse path and joins them into one rectangle 45
    // points high.
    EXPECT_EQ(draw("A1:C3", false, 9),
              "1 0 0 rg\n48 985 48 15 re f\n1 0 0 rg\n48 970 48 15 re f\n1 0 0 rg\n48 955 48 15 re f\n");
    EXPECT_EQ(draw("A1:C3", false, 8), "1 0 0 rg\n48 955 48 45 re f\n");

    // At the real limit: 300 × 200 cells are scanned one by one, 29 × 2,069 = 60,001 are not.
    auto fills = [](const std::string& content) {
        std::size_t count = 0;
        for (std::size_t at = content.find(" re f"); at != std::string::npos; at = content.find(" re f", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(fills(draw("A1:GR300")), 300u);
    EXPECT_EQ(fills(draw("A1:CAO29")), 1u);
}

TEST_F(PrintCells, SparseBlocksKeepTheFillsOfRowAndColumnStyles) {
    row_style(1, filled(0xFF0000));
    row_style(2, filled(0xFF0000));
    row_style(4, style([](Style& s) { s.font.italic = true; }));
    col_style(2, filled(0x0000FF));
    col_style(3, filled(0x0000FF));
    sheet().set_cell(1, 1, orlith_model::cell::Cell{Value::number(5), {}, 0});  // style 0 on a filled row
    sheet().set_value(5, 2, Value::number(1));  // keeps the column's fill
    sheet().set_cell(6, 3, orlith_model::cell::Cell{Value::number(1), {}, 0});
    sheet().merges.push_back(area("A4:B5"));
    set_style("A4", filled(0x00FF00));
    // A merge takes its look from its first cell. E1 has no fill, so the red of rows 2 and 3 must
    // not show through at E2 and E3.
    sheet().merges.push_back(area("E1:E3"));
    const std::string dense = draw("A1:E8");
    const std::string sparse = draw("A1:E8", false, 0);
    const Block whole = block("A1:E8");
    const std::string r = "1 0 0", g = "0 1 0", b = "0 0 1", _ = "-";
    const std::vector<std::string> expected = {
        _, _, b, b, _,  // 1
        r, _, r, r, _,  // 2: B2 unstyled, E2 merged
        r, r, r, r, _,  // 3
        g, g, b, b, _,  // 4: the merge
        g, g, _, _, _,  // 5: a row style without a fill wins
        _, _, b, b, _,  // 6
        _, _, b, _, _,  // 7: D7 stored with style 0
        _, _, b, b, _,  // 8
    };
    // The two paths write different rectangles for the same picture, so the colours that end up
    // visible are compared and not the text.
    EXPECT_EQ(colours_under_centres(dense, whole), expected);
    EXPECT_EQ(colours_under_centres(sparse, whole), expected);
    // Lines joined into rectangles.
    EXPECT_LT(sparse.size(), dense.size());
}

TEST_F(PrintCells, MergedAreas) {
    sheet().merges.push_back(area("B2:D4"));
    set_style("B2", style([](Style& s) {
        s.fill = solid(0xFF0000);
        s.borders.top = {BorderStyle::Thin, Color::Auto()};
        s.borders.right = {BorderStyle::Thick, Color::Auto()};
    }));
    set_style("C3", filled(0x00FF00));
    // The outline of a merge is gathered from the cells along its edges. The right line is D2's
    // medium blue, not the thick one set on B2, and the bottom line is B4's. C3's green fill lies
    // inside the merge and does not show.
    set_style("D2", style([](Style& s) { s.borders.right = {BorderStyle::Medium, Color::Rgb(0x0000FF)}; }));
    set_style("B4", style([](Style& s) { s.borders.bottom = {BorderStyle::Thick, Color::Auto()}; }));
    EXPECT_EQ(draw("A1:E5"),
              "1 0 0 rg\n48 940 144 45 re f\n"
              "0 0 0 RG\n0.75 w [] 0 d\n48 985 m 192 985 l S\n"
              "0 0 0 RG\n2.25 w [] 0 d\n48 940 m 192 940 l S\n"
              "0 0 1 RG\n1.5 w [] 0 d\n192 985 m 192 940 l S\n");

    sheet().merges = {area("B2:D4")};
    set_style("B2", 0);
    set_style("C3", 0);
    set_style("D2", 0);
    set_style("B4", 0);
    // With its second argument true, draw also gives the grey grid lines. An unstyled merge is
    // then painted white and framed once around its whole area; without the grid nothing is drawn.
    EXPECT_EQ(draw("A1:E5", true), "1 1 1 rg\n48 940 144 45 re f\n0.69 0.69 0.69 RG\n0.35 w [] 0 d\n48 940 144 45 re S\n");
    EXPECT_EQ(draw("A1:E5"), "");

    // Painted from its real top, left for the clip to cut.
    sheet().merges = {area("B1:B60")};
    set_style("B1", filled(0xFF0000));
    // The merge starts 39 rows above the block, at -585, and is 60 × 15 = 900 points high. Its
    // lower edge is thus 315 points down the page, at 1000 - 315 = 685.
    EXPECT_EQ(draw("A40:C45"), "1 0 0 rg\n48 685 48 900 re f\n");
}

TEST_F(PrintCells, NeighboursDrawTheirOwnLines) {
    set_style("A1", style([](Style& s) { s.borders.right = {BorderStyle::Thick, Color::Auto()}; }));
    set_style("B1", style([](Style& s) { s.borders.left = {BorderStyle::Thin, Color::Auto()}; }));
    // Both lines fall on the shared edge at x 48. Neither replaces the other: A1's thick line is
    // drawn first and B1's thin one over it.
    EXPECT_EQ(draw("A1:B1"),
              "0 0 0 RG\n2.25 w [] 0 d\n48 1000 m 48 985 l S\n"
              "0 0 0 RG\n0.75 w [] 0 d\n48 1000 m 48 985 l S\n");
}

TEST_F(PrintCells, OneCellsLinesInOrder) {
    set_style("A1", style([](Style& s) {
        const BorderLine thin{BorderStyle::Thin, Color::Auto()};
        s.borders = {thin, thin, thin, thin, thin, thin};
    }));
    std::vector<std::string> paths;
    std::istringstream lines(draw("A1"));
    // All six lines have the same colour and width, so only the path lines are kept and the
    // coordinates alone tell which line was drawn when.
    for (std::string line; std::getline(lines, line);)
        if (line.ends_with(" l S")) paths.push_back(line);
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "0 1000 m 48 1000 l S",  // top
                         "0 985 m 48 985 l S",    // bottom
                         "0 1000 m 0 985 l S",    // left
                         "48 1000 m 48 985 l S",  // right
                         "0 1000 m 48 985 l S",   // diagonal down
                         "0 985 m 48 1000 l S",   // diagonal up
                     }));
}

TEST(PrintBorder, WidthsDashesAndDoubleLines) {
    const auto book = orlith_model::workbook::Workbook::make();
    // Thin, medium and thick lines are 1, 2 and 3 times k wide, held between 0.25 and 6 points:
    // thick at scale 4 gives 6 and not 9, thin at scale 0.1 gives 0.25 and not 0.075. A double
    // line is two strokes, each set off by k from the true position, with a smaller minimum width
    // of 0.2.
    struct Case {
        BorderStyle style;
        Color color;
        float scale;
        bool vertical;
        const char* expected;
    } cases[] = {
        {BorderStyle::None, Color::Auto(), 1, false, ""},
        {BorderStyle::Thin, Color::Rgb(0xFF0000), 1, false, "1 0 0 RG\n0.75 w [] 0 d\n0 990 m 100 990 l S\n"},
        {BorderStyle::Thin, Color::Theme(20, 0), 0.1f, false, "0 0 0 RG\n0.25 w [] 0 d\n0 990 m 100 990 l S\n"},
        {BorderStyle::Thick, Color::Auto(), 4, false, "0 0 0 RG\n6 w [] 0 d\n0 990 m 100 990 l S\n"},
        {BorderStyle::Medium, Color::Auto(), 1, false, "0 0 0 RG\n1.5 w [] 0 d\n0 990 m 100 990 l S\n"},
        {BorderStyle::Hair, Color::Auto(), 0.1f, false, "0 0 0 RG\n0.25 w [0.15 0.15] 0 d\n0 990 m 100 990 l S\n"},
        {BorderStyle::Dotted, Color::Auto(), 1, false, "0 0 0 RG\n0.75 w [0.75 0.75] 0 d\n0 990 m 100 990 l S\n"},
        {BorderStyle::Dashed, Color::Auto(), 1, false, "0 0 0 RG\n0.75 w [3 1.5] 0 d\n0 990 m 100 990 l S\n"},
        {BorderStyle::MediumDashed, Color::Auto(), 1, false, "0 0 0 RG\n1.5 w [3 1.5] 0 d\n0 990 m 100 990 l S\n"},
        {BorderStyle::SlantDashDot, Color::Auto(), 1, false,
         "0 0 0 RG\n1.5 w [3 1.125 0.75 1.125] 0 d\n0 990 m 100 990 l S\n"},
        {BorderStyle::DashDotDot, Color::Auto(), 1, false,
         "0 0 0 RG\n0.75 w [3 1.125 0.75 1.125 0.75 1.125] 0 d\n0 990 m 100 990 l S\n"},
        {BorderStyle::Double, Color::Auto(), 1, false,
         "0 0 0 RG\n0.563 w [] 0 d\n0 990.75 m 100 990.75 l S\n0 0 0 RG\n0.563 w [] 0 d\n0 989.25 m 100 989.25 l S\n"},
        {BorderStyle::Double, Color::Auto(), 1, true,
         "0 0 0 RG\n0.563 w [] 0 d\n9.25 1000 m 9.25 900 l S\n0 0 0 RG\n0.563 w [] 0 d\n10.75 1000 m 10.75 900 l S\n"},
        {BorderStyle::Double, Color::Auto(), 0.1f, false,
         "0 0 0 RG\n0.2 w [] 0 d\n0 990.075 m 100 990.075 l S\n0 0 0 RG\n0.2 w [] 0 d\n0 989.925 m 100 989.925 l S\n"},
    };
    for (const Case& c : cases) {
        orlith_pdf::Page page;
        page.height = PAGE_HEIGHT;
        const float k = 0.75f * c.scale;
        // The direction matters for a double line, whose strokes must be moved across it: up and
        // down to 990.75 and 989.25 for a horizontal line, sideways to 9.25 and 10.75 for a
        // vertical one.
        if (c.vertical)
            draw_border(page, c.color, c.style, book, 10, 0, 10, 100, k);
        else
            draw_border(page, c.color, c.style, book, 0, 10, 100, 10, k);
        EXPECT_EQ(page.content, c.expected) << static_cast<int>(c.style) << " at " << c.scale;
    }
}

}  // namespace
