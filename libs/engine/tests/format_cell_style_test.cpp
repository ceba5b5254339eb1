/*
 * Checks named cell styles, both as values built by builtin_cell_style from a theme and as applied
 * by the home.cellStyle command. The first tests compare fills, fonts and borders of the built-in
 * styles directly. The others start from a heavily formatted A1 or a protected sheet and look at
 * which parts a style replaces, which it leaves, and where the name is looked up. The commands are
 * given no range, so they act on A1, the active cell.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/format.h"
#include "orlith_engine/session.h"
#include "format_fixture.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::NumFmt;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace format = orlith_engine::cmd::format;

constexpr const char* PROTECTED = "error: The cell or chart you're trying to change is on a protected sheet.";

// A1 (the active cell): bold, red, filled, "0.00%".
void busy_a1(Workbook& book, Sheet& sheet) {
    // Font, fill, border, protection and number format all get a value of their own, so a reset
    // that forgets one of them fails the comparison of whole styles.
    Style style;
    style.font.bold = true;
    style.font.color = Color::Rgb(0xFF0000);
    style.fill.pattern = PatternType::Solid;
    style.fill.fg = Color::Rgb(0x00FF00);
    style.borders.left = BorderLine{BorderStyle::Thin, Color::Auto()};
    style.protection.locked = false;
    style.num_fmt = NumFmt(orlith_core::SharedStr("0.00%"));
    sheet.set_style(0, 0, book.styles.intern(style));
}

TEST(CellStyle, BuiltinsUnderTheDefaultTheme) {
    const orlith_model::style::Theme theme;
    struct Case {
        const char* name;
        Color fill;
        Color text;
    };
    // Accent n uses theme slot n + 3, so Accent1 is 4 and Accent6 is 9. The second number is 1000
    // minus ten times the percentage, which is first held to 0 to 100: 20% gives 800, 59% gives
    // 410, -20% gives 1000 and 99999% gives 0. An unreadable percentage such as "x%" counts as
    // 100%. Text uses slot 0 from 60% upwards and slot 1 below, which is why 59% and 60% are both
    // listed.
    const Case cases[] = {
        {"Good", Color::Rgb(0xC6EFCE), Color::Rgb(0x006100)},
        {"Accent1", Color::Theme(4, 0), Color::Theme(0, 0)},
        {"20% - Accent1", Color::Theme(4, 800), Color::Theme(1, 0)},
        {"60% - Accent6", Color::Theme(9, 400), Color::Theme(0, 0)},
        {"59% - Accent2", Color::Theme(5, 410), Color::Theme(1, 0)},
        {"100% - Accent3", Color::Theme(6, 0), Color::Theme(0, 0)},
        {"-20% - Accent3", Color::Theme(6, 1000), Color::Theme(1, 0)},
        {"+20% - Accent3", Color::Theme(6, 800), Color::Theme(1, 0)},
        {"x% - Accent3", Color::Theme(6, 0), Color::Theme(0, 0)},
        {"99999% - Accent1", Color::Theme(4, 0), Color::Theme(0, 0)},
        {"Accent+2", Color::Theme(5, 0), Color::Theme(0, 0)},
    };
    for (const Case& c : cases) {
        const std::optional<Style> style = format::builtin_cell_style(c.name, theme);
        ASSERT_TRUE(style) << c.name;
        EXPECT_EQ(style->fill.pattern, PatternType::Solid) << c.name;
        EXPECT_EQ(style->fill.fg, c.fill) << c.name;
        EXPECT_EQ(style->font.color, c.text) << c.name;
    }
    // Built-in names are compared with case, and accent numbers run from 1 to 6 with nothing after
    // them. A plus sign is accepted above, but a minus sign is not.
    for (const char* unknown : {"good", "Accent0", "Accent7", "Accent", "Accent1x", "Accent-1", "Heading 5", ""})
        EXPECT_FALSE(format::builtin_cell_style(unknown, theme)) << unknown;
}

TEST(CellStyle, HeadingsTitleAndTotal) {
    orlith_model::style::Theme theme;
    // Set to a font other than Calibri, so that a title following the theme can be told from a
    // heading that does not.
    theme.major_font = "Aptos Display";
    // The optional is dereferenced unchecked here and below, so these names must stay known to the
    // lookup.
    const Style title = *format::builtin_cell_style("Title", theme);
    EXPECT_EQ(title.font.name.view(), "Aptos Display");
    EXPECT_EQ(title.font.size, 18.0f);
    EXPECT_FALSE(title.font.bold);
    EXPECT_EQ(title.font.color, Color::Theme(3, 0));

    const Style h2 = *format::builtin_cell_style("Heading 2", theme);
    EXPECT_TRUE(h2.font.bold);
    EXPECT_EQ(h2.font.size, 13.0f);
    EXPECT_EQ(h2.font.name.view(), "Calibri") << "only the title follows the theme";
    EXPECT_EQ(h2.borders.bottom, (BorderLine{BorderStyle::Thick, Color::Theme(4, 500)}));

    const Style h3 = *format::builtin_cell_style("Heading 3", theme);
    EXPECT_EQ(h3.font.size, 11.0f);
    EXPECT_EQ(h3.borders.bottom, (BorderLine{BorderStyle::Medium, Color::Theme(4, 400)}));

    const Style total = *format::builtin_cell_style("Total", theme);
    EXPECT_EQ(total.borders.top, (BorderLine{BorderStyle::Thin, Color::Theme(4, 0)}));
    EXPECT_EQ(total.borders.bottom, (BorderLine{BorderStyle::Double, Color::Theme(4, 0)}));
    // Total draws only top and bottom; an untouched side equals a default line.
    EXPECT_EQ(total.borders.left, BorderLine{});
    EXPECT_EQ(total.font.color, Color::Auto());

    EXPECT_EQ(format::builtin_cell_style("Comma", theme)->num_fmt.code().size(), 49u);
    EXPECT_EQ(format::builtin_cell_style("Currency [0]", theme)->num_fmt.code().size(), 50u);
}

TEST(CellStyle, NormalResetsAllButTheNumberFormat) {
    // A name that is a number, null or absent is treated like "Normal" and is not an error.
    for (const json& params : {json{{"name", "Normal"}}, json{{"name", 5}}, json{{"name", nullptr}}, json::object()}) {
        Session session = format_session(busy_a1);
        ASSERT_EQ(run_format(session, "home.cellStyle", params), "null") << params;
        // The expected style is a default one with just the old number format put back, so
        // equality also proves that border, fill and unlocking are gone.
        Style want;
        want.num_fmt = NumFmt(orlith_core::SharedStr("0.00%"));
        EXPECT_EQ(style_at(session, "A1"), want) << params;
    }
}

TEST(CellStyle, NumberStylesTouchOnlyTheCode) {
    Session session = format_session(busy_a1);
    ASSERT_EQ(run_format(session, "home.cellStyle", {{"name", "Percent"}}), "null");
    const Style& got = style_at(session, "A1");
    EXPECT_EQ(got.num_fmt.code(), "0%");
    EXPECT_TRUE(got.font.bold);
    EXPECT_EQ(got.font.color, Color::Rgb(0xFF0000));
    EXPECT_FALSE(got.protection.locked);

    // This runs on the result of the Percent command, so the code to be kept is "0%" and no longer
    // the "0.00%" of the setup.
    ASSERT_EQ(run_format(session, "home.cellStyle", {{"name", "Good"}}), "null");
    EXPECT_EQ(style_at(session, "A1").num_fmt.code(), "0%") << "a General style keeps the target's code";
    EXPECT_EQ(style_at(session, "A1").fill.fg, Color::Rgb(0xC6EFCE));
}

TEST(CellStyle, WorkbookStylesComeFirstIgnoringCase) {
    Style own;
    own.font.italic = true;
    // The workbook's own style differs from the built-in "Good" by being italic and unfilled, so
    // equality with it shows which one was found.
    Session session = format_session([&](Workbook& book, Sheet&) { book.cell_styles.emplace_back("good", own); });
    ASSERT_EQ(run_format(session, "home.cellStyle", {{"name", "Good"}}), "null");
    EXPECT_EQ(style_at(session, "A1"), own);

    // Without a workbook style the lower-case name reaches the built-in lookup, which compares
    // exactly and finds nothing.
    Session plain = format_session();
    EXPECT_EQ(run_format(plain, "home.cellStyle", {{"name", "good"}}),
              "error: invalid parameters for `home.cellStyle`: unknown cell style `good`");
}

TEST(CellStyle, ProtectedSheetLooksTheNameUpFirst) {
    Session session = format_session([](Workbook&, Sheet& sheet) {
        sheet.protection = orlith_model::features::SheetProtection{};
    });
    // An unknown name is reported even though the sheet is protected; the protection error appears
    // only once the name is found.
    EXPECT_EQ(run_format(session, "home.cellStyle", {{"name", "Goodish"}}),
              "error: invalid parameters for `home.cellStyle`: unknown cell style `Goodish`");
    EXPECT_EQ(run_format(session, "home.cellStyle", {{"name", "Good"}}), PROTECTED);
    EXPECT_EQ(style_at(session, "A1"), Style{});
}

}  // namespace
