/*
 * Checks how a chart whose series refer to cells by text is turned into ChartData with plain
 * numbers, names and colours. The Resolve fixture fills a small workbook, and run() wraps a list
 * of series in a chart and resolves it against the first sheet. GoogleTest builds a new fixture
 * for each test, so hiding rows in one test does not reach the next. The expected values depend on
 * the cells set in the constructor, so a changed cell can affect many tests. The last tests call
 * value_text and parse_ref directly.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_chart/resolve.h"
#include "orlith_core/cell_error.h"
#include "orlith_model/style/color.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::resolve;
// The function, not its namespace of the same name.
using orlith_chart::resolve::resolve;

using orlith_core::value::CellError;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::Series;
using orlith_model::style::Color;

// Lets a test write a list with gaps in braces, where {} stands for a gap. The call's parentheses
// also keep the commas from splitting the arguments of EXPECT_EQ.
std::vector<std::optional<double>> opt(std::initializer_list<std::optional<double>> v) { return v; }

// Sheet1: A1 North, C1 South; D1:D3 1 2 3; F1:F3 4 5 6; G1:G4 1, "x", blank, #N/A;
// H1:H3 dates under m/d/yyyy; I1 #REF!; J1:J3 1, "t", 3.
class Resolve : public ::testing::Test {
protected:
    Resolve() : book(Workbook::make()) {
        // Rows and columns count from 0 and the row comes first, so (0, 2) is C1.
        auto& s = *book.sheet_mut(0);
        s.set_value(0, 0, Value::from("North"));
        s.set_value(0, 2, Value::from("South"));
        for (std::uint32_t r = 0; r < 3; ++r) {
            s.set_value(r, 3, Value::number(r + 1));
            s.set_value(r, 5, Value::number(r + 4));
        }
        s.set_value(0, 6, Value::number(1));
        s.set_value(1, 6, Value::from("x"));
        // Row index 2 is skipped on purpose, which leaves G3 blank between the text and the error.
        s.set_value(3, 6, Value::error(CellError::NA));
        orlith_model::style::Style dated;
        dated.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("m/d/yyyy"));
        const auto id = book.styles.intern(dated);
        for (std::uint32_t r = 0; r < 3; ++r) {
            // The serial 45658 is shown as 1/1/2025 under this format, and the next two are the
            // days after it.
            s.set_value(r, 7, Value::number(45658 + r));
            s.set_style(r, 7, id);
        }
        s.set_value(0, 8, Value::error(CellError::Ref));
        s.set_value(0, 9, Value::number(1));
        s.set_value(1, 9, Value::from("t"));
        s.set_value(2, 9, Value::number(3));
    }

    // The 0 is the index of the chart's own sheet. Options other than the kind and the series keep
    // their defaults.
    ChartData run(ChartKind kind, std::vector<Series> series) {
        Chart chart;
        chart.kind = kind;
        chart.series = std::move(series);
        return resolve(book, 0, chart);
    }

    static Series values(std::string text) {
        Series s;
        s.values = std::move(text);
        return s;
    }

    Workbook book;
};

TEST_F(Resolve, NoSeriesGivesEmptyData) { EXPECT_EQ(run(ChartKind::Line, {}), ChartData{}); }

TEST_F(Resolve, SeriesNames) {
    struct Case {
        std::optional<std::string> name;
        std::string want;
    };
    // A name may be plain text, a reference or a quoted string. A range joins its texts with a
    // space and skips the blank B1, a doubled quote becomes one, and an error shows its code. A
    // reference to an unknown sheet is kept as plain text. Where no text results, the series is
    // named by its position, starting with Series1.
    const Case cases[] = {
        {"Q1", "Q1"},
        {"Sheet1!A1", "North"},
        {"=Sheet1!A1:C1", "North South"},
        {R"("a ""b""")", R"(a "b")"},
        {"Sheet1!I1", "#REF!"},
        {"Nowhere!A1", "Nowhere!A1"},
        {"=Sheet1!B1", "Series1"},
        {"  ", "Series1"},
        {std::nullopt, "Series1"},
    };
    for (const Case& c : cases) {
        Series s = values("Sheet1!D1:D3");
        s.name = c.name;
        EXPECT_EQ(run(ChartKind::Line, {s}).series.at(0).name, c.want) << c.name.value_or("(none)");
    }
}

TEST_F(Resolve, ValuesBecomeNumbersAndGaps) {
    struct Case {
        std::string text;
        std::vector<std::optional<double>> want;
    };
    // A list in parentheses is read in the order given, with or without the equals sign. Text,
    // blanks and errors each keep their place as a gap, so later points don't shift. A calculation
    // on a range gives one value per cell, and an unknown sheet gives a single gap for the whole
    // reference.
    const Case cases[] = {
        {"(Sheet1!D1:D3,Sheet1!F1:F3)", opt({1, 2, 3, 4, 5, 6})},
        {"=(Sheet1!D1:D3,Sheet1!F1:F3)", opt({1, 2, 3, 4, 5, 6})},
        {"Sheet1!G1:G4", opt({1, {}, {}, {}})},
        {"=Sheet1!D1:D3*2", opt({2, 4, 6})},
        {"Nowhere!A1:A2", opt({{}})},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(ChartKind::Line, {values(c.text)}).series.at(0).values, c.want) << c.text;
    }
}

TEST_F(Resolve, ScatterXValuesNeedNumbersOnly) {
    Series texty = values("Sheet1!D1:D3");
    texty.categories = "Sheet1!J1:J3";
    Series plain = values("Sheet1!D1:D3");
    plain.categories = "Sheet1!F1:F3";
    const ChartData data = run(ChartKind::Scatter, {texty, plain});
    // One text cell, J2, is enough to drop the x values of the whole series; it does not become a
    // gap.
    EXPECT_FALSE(data.series[0].x_values.has_value());
    EXPECT_EQ(data.series[1].x_values, opt({4, 5, 6}));
    // The same numeric categories are not taken as x values in a line chart.
    EXPECT_FALSE(run(ChartKind::Line, {plain}).series[0].x_values.has_value());
}

TEST_F(Resolve, CategoriesTakeTheirCellsFormats) {
    Series none = values("Sheet1!D1:D3");
    Series dated = values("Sheet1!H1:H3");
    dated.categories = "Sheet1!H1:H3";
    Series later = values("Sheet1!D1:D3");
    later.categories = "Sheet1!A1:C1";
    // The first series that has categories decides for the chart: the one before it has none and
    // is passed over, and the one after it is ignored.
    const ChartData data = run(ChartKind::Line, {none, dated, later});
    EXPECT_EQ(data.categories, (std::vector<std::string>{"1/1/2025", "1/2/2025", "1/3/2025"}));
    // The number format comes from the cells holding the values, so series of one chart can
    // differ.
    EXPECT_EQ(data.series[1].number_format, "m/d/yyyy");
    EXPECT_EQ(data.series[0].number_format, "General");

    const ChartData texts = run(ChartKind::Line, {later});
    // The blank B1 keeps its place here, unlike in a series name, because categories must stay in
    // step with the values.
    EXPECT_EQ(texts.categories, (std::vector<std::string>{"North", "", "South"}));
}

// A filter's hidden rows drop out of the chart with their categories; hidden columns too.
TEST_F(Resolve, HiddenRowsAndColumnsAreNotPlotted) {
    auto& sheet = *book.sheet_mut(0);
    // Index 1 is row 2 and index 4 is column E.
    sheet.rows.make_mut()[1].hidden = true;
    sheet.cols.make_mut()[4].hidden = true;
    struct Case {
        std::string values;
        std::vector<std::optional<double>> want;
    };
    // D1:F3 is read row by row without row 2 and column E: D1, F1, D3, F3 give 1, 4, 3, 6. A range
    // that is hidden altogether gives an empty list and not gaps.
    const Case cases[] = {
        {"Sheet1!D1:D3", opt({1, 3})},
        {"Sheet1!D1:F3", opt({1, 4, 3, 6})},
        {"Sheet1!E1:E3", {}},
        {"Sheet1!D2", {}},
    };
    for (const Case& c : cases) {
        Series s = values(c.values);
        s.categories = "Sheet1!H1:H3";
        const ChartData data = run(ChartKind::ColumnClustered, {s});
        EXPECT_EQ(data.series.at(0).values, c.want) << c.values;
        // The categories lose row 2 on their own account, even where the values come out empty.
        EXPECT_EQ(data.categories, (std::vector<std::string>{"1/1/2025", "1/3/2025"})) << c.values;
    }
}

TEST_F(Resolve, DefaultCategoriesAndPointColours) {
    // D1:D40 has 40 cells, of which three are filled. The blank ones still count, so the default
    // categories run from 1 to 40, while the point colours stop at 36, the length of the colour
    // cycle.
    const ChartData data = run(ChartKind::Pie, {values("Sheet1!D1:D40"), values("Sheet1!D1:D3")});
    ASSERT_EQ(data.categories.size(), 40u);
    EXPECT_EQ(data.categories.front(), "1");
    EXPECT_EQ(data.categories.back(), "40");
    ASSERT_EQ(data.point_colors.size(), 36u);
    EXPECT_EQ(data.point_colors[0], data.series[0].color);
}

TEST_F(Resolve, SeriesAndTrendlineColours) {
    // Eight series are two more than there are accents, so the last ones show what follows the
    // sixth.
    std::vector<Series> series(8, values("Sheet1!D1:D3"));
    series[2].color = Color::Rgb(0x123456);
    // This theme index gives opaque black and not the accent that the fourth series would have had
    // by default.
    series[3].color = Color::Theme(12, 0);
    // An automatic colour counts as no colour, so the series takes the accent of its position.
    series[4].color = Color::Auto();
    orlith_model::features::Trendline automatic;
    orlith_model::features::Trendline red;
    red.color = Color::Rgb(0xFF0000);
    series[0].trendlines = {automatic, red};
    const ChartData data = run(ChartKind::Line, series);

    // The accents begin at slot 4 of the theme. The packed colour is split by shifts, and the cast
    // to eight bits drops the higher parts: 0x123456 gives 0x12, 0x34 and 0x56.
    const auto accent = [&](std::size_t k, double tint) {
        const std::uint32_t c = book.theme.colors[4 + k];
        const auto t = orlith_model::style::apply_tint({std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)},
                                                       tint);
        return Rgba{t.r, t.g, t.b, 255};
    };
    EXPECT_EQ(data.series[0].color, accent(0, 0));
    EXPECT_EQ(data.series[2].color, (Rgba{0x12, 0x34, 0x56, 255}));
    EXPECT_EQ(data.series[3].color, (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(data.series[4].color, accent(4, 0));
    // Index 7 is one past the start of the second round of six, hence the second accent lightened
    // by 0.4.
    EXPECT_EQ(data.series[7].color, accent(1, 0.4));
    ASSERT_EQ(data.series[0].trendlines.size(), 2u);
    // A trendline without a colour takes that of its series.
    EXPECT_EQ(data.series[0].trendlines[0].color, data.series[0].color);
    EXPECT_EQ(data.series[0].trendlines[1].color, (Rgba{255, 0, 0, 255}));
    // The colour as the model states it is kept beside the resolved one.
    EXPECT_EQ(data.series[0].trendlines[1].model_color, Color::Rgb(0xFF0000));
}

// A style read from a package is drawn in the colours the format gives it; each row of
// eight styles repeats the colours of the first.
TEST_F(Resolve, FormatStyleColours) {
    const auto tinted = [](std::uint32_t c, double tint) {
        const auto t = orlith_model::style::apply_tint({std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)},
                                                       tint);
        return Rgba{t.r, t.g, t.b, 255};
    };
    const auto& colors = book.theme.colors;
    const Rgba grey = tinted(colors[1], 0.5);
    // Packs the grey again, because tinted() takes a packed colour and the outer greys are tints
    // of this one, not of the theme colour. Widening before the shift keeps the arithmetic
    // unsigned.
    const std::uint32_t grey_rgb = std::uint32_t(grey.r) << 16 | std::uint32_t(grey.g) << 8 | grey.b;
    struct Case {
        std::optional<std::uint32_t> style;
        std::vector<Rgba> expected;  // three series
    };
    // No style gives the same colours as style 2, the accents in turn. Styles 3 and 8 shade one
    // accent from dark to light, the first and the sixth. Style 41 is 5 × 8 + 1 and so repeats
    // style 1, and 42 repeats style 2 in the same way.
    const Case cases[] = {
        {std::nullopt, {tinted(colors[4], 0), tinted(colors[5], 0), tinted(colors[6], 0)}},
        {2, {tinted(colors[4], 0), tinted(colors[5], 0), tinted(colors[6], 0)}},
        {1, {tinted(grey_rgb, -0.5), grey, tinted(grey_rgb, 0.5)}},
        {3, {tinted(colors[4], -0.5), tinted(colors[4], 0), tinted(colors[4], 0.5)}},
        {8, {tinted(colors[9], -0.5), tinted(colors[9], 0), tinted(colors[9], 0.5)}},
        {41, {tinted(grey_rgb, -0.5), grey, tinted(grey_rgb, 0.5)}},
        {42, {tinted(colors[4], 0), tinted(colors[5], 0), tinted(colors[6], 0)}},
    };
    for (const auto& c : cases) {
        Chart chart;
        chart.kind = ChartKind::ColumnClustered;
        chart.series.assign(3, values("Sheet1!D1:D3"));
        chart.format_style = c.style;
        const ChartData data = resolve(book, 0, chart);
        ASSERT_EQ(data.series.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(data.series[k].color, c.expected[k]) << c.style.value_or(0) << " series " << k;
        // The first point colour follows the style too, so charts coloured by point agree with
        // those coloured by series.
        EXPECT_EQ(data.point_colors.front(), c.expected.front()) << c.style.value_or(0);
    }
}

// The plot area's fill, else the back wall's, and the plot area's outline.
TEST_F(Resolve, PlotAreaAndWallLooks) {
    using orlith_model::features::AreaLook;
    struct Case {
        const char* what;
        std::optional<AreaLook> plot_area;
        std::optional<AreaLook> back_wall;
        std::optional<Rgba> fill;
        std::optional<Stroke> outline;
    };
    const Rgba grey{0xC0, 0xC0, 0xC0, 255};
    const Rgba red{0xFF, 0, 0, 255};
    // With both fills set the plot area wins, and the wall's fill counts only where the plot area
    // has none. An outline with a width but no colour gets a light grey, and its width of 1e9 is
    // held to 20.
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"plot fill", AreaLook{Color::Rgb(0xC0C0C0), std::nullopt, std::nullopt, false}, std::nullopt, grey, std::nullopt},
        {"wall fill", std::nullopt, AreaLook{Color::Rgb(0xC0C0C0), std::nullopt, std::nullopt, false}, grey, std::nullopt},
        {"plot over wall", AreaLook{Color::Rgb(0xFF0000), std::nullopt, std::nullopt, false},
         AreaLook{Color::Rgb(0xC0C0C0), std::nullopt, std::nullopt, false}, red, std::nullopt},
        {"outline", AreaLook{std::nullopt, Color::Rgb(0xFF0000), 2.0f, false}, std::nullopt, std::nullopt, Stroke{red, 2.0f}},
        {"outline width only", AreaLook{std::nullopt, std::nullopt, 1e9f, false}, std::nullopt, std::nullopt,
         Stroke{Rgba{0xD9, 0xD9, 0xD9, 255}, 20.0f}},
    };
    for (const auto& c : cases) {
        Chart chart;
        chart.series = {values("Sheet1!D1:D3")};
        chart.plot_area = c.plot_area;
        chart.back_wall = c.back_wall;
        const ChartData data = resolve(book, 0, chart);
        EXPECT_EQ(data.plot_fill, c.fill) << c.what;
        EXPECT_EQ(data.plot_outline, c.outline) << c.what;
    }
}

TEST_F(Resolve, EffectiveKinds) {
    Series bar = values("Sheet1!D1:D3");
    bar.kind = ChartKind::BarClustered;
    Series combo = values("Sheet1!D1:D3");
    combo.kind = ChartKind::Combo;
    const Series plain = values("Sheet1!D1:D3");
    const auto kinds = [](const ChartData& d) {
        std::vector<ChartKind> out;
        for (const auto& s : d.series) out.push_back(s.kind);
        return out;
    };
    // In a combo chart a series without a kind of its own becomes a column if it is first and a
    // line otherwise.
    EXPECT_EQ(kinds(run(ChartKind::Combo, {plain, plain, plain})),
              (std::vector{ChartKind::ColumnClustered, ChartKind::Line, ChartKind::Line}));
    // Combo is no kind a single series can be drawn as, so it counts as unset. A real kind such as
    // BarClustered is kept.
    EXPECT_EQ(kinds(run(ChartKind::Combo, {combo, bar})),
              (std::vector{ChartKind::ColumnClustered, ChartKind::BarClustered}));
    // Outside a combo chart an unset kind becomes that of the chart.
    EXPECT_EQ(kinds(run(ChartKind::Area, {combo, bar})), (std::vector{ChartKind::Area, ChartKind::BarClustered}));
}

TEST_F(Resolve, WholeSheetRangesKeepOnlyTheCap) {
    // The reference covers 16,384 columns by 1,048,576 rows, over 17 thousand million cells, so
    // the result has to stop at MAX_VALUES. Finding C1 at index 2 shows that cells are taken along
    // the row first.
    const auto values = eval_list_in(book, 0, "Sheet1!A:XFD", 0);
    ASSERT_EQ(values.size(), MAX_VALUES);
    EXPECT_EQ(value_text(values[0]), "North");
    EXPECT_EQ(value_text(values[2]), "South");
}

TEST(ValueText, EveryKind) {
    EXPECT_EQ(value_text(Value()), "");
    EXPECT_EQ(value_text(Value::number(0.5)), "0.5");
    EXPECT_EQ(value_text(Value::boolean(true)), "TRUE");
    EXPECT_EQ(value_text(Value::error(CellError::NA)), "#N/A");
    // An array is shown by its first element.
    EXPECT_EQ(value_text(Value::from(orlith_core::value::Array::row({Value::from("a"), Value::number(2)}))), "a");
}

TEST(ParseRef, SheetNamesAndRanges) {
    auto book = Workbook::make();
    // The new workbook already has Sheet1 at index 0, so this sheet gets index 1.
    book.sheets.push_back(orlith_core::Shared<orlith_model::sheet::Sheet>::make(
        orlith_model::sheet::Sheet::make("It's")));
    // Without a sheet name the reference belongs to the sheet whose index is passed last. Spaces
    // around it and a leading equals sign are ignored.
    EXPECT_EQ(parse_ref(" =B2 ", book.sheets, 0), std::optional(std::pair{std::size_t(0), *RangeRef::parse("B2")}));
    // A quoted sheet name doubles its apostrophes, so 'It''s' finds the sheet It's.
    EXPECT_EQ(parse_ref("'It''s'!A1:B2", book.sheets, 0),
              std::optional(std::pair{std::size_t(1), *RangeRef::parse("A1:B2")}));
    // The sheet name matches whatever its case, and it outranks the sheet index 1 passed in.
    EXPECT_EQ(parse_ref("sheet1!$C$3", book.sheets, 1)->first, 0u);
    EXPECT_FALSE(parse_ref("Other!A1", book.sheets, 0));
    // A calculation is not a plain reference, so there is no result even though it begins with
    // one.
    EXPECT_FALSE(parse_ref("Sheet1!A1*2", book.sheets, 0));
}

}  // namespace
