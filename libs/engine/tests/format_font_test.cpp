/*
 * Runs the font, colour and toggle commands on a small session and checks both the reply text and
 * the style that the target cells end up with. A case usually starts with a setup that interns a
 * `Style` and puts it on a cell, then sends a command through `run_format`, which gives back JSON
 * text or a line beginning with "error: ", and reads the result with `style_at`. The active cell
 * A1 matters as much as the targets, because toggles and size steps take their decision from it
 * and then apply that decision to the whole range. Colour parsing is tested without a session, by
 * calling `format::color_param` directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_model::style::Underline;
using orlith_model::style::VertAlign;
using orlith_model::workbook::Workbook;
namespace format = orlith_engine::cmd::format;

// A1 (the active cell) in the style `edit` makes of the default one.
FormatSetup active_cell(void (*edit)(Style&)) {
    // The function pointer is captured by value, so the returned setup stays valid after this call
    // has ended. The lambdas in the tables capture nothing, which is what lets them convert to
    // such a pointer.
    return [edit](Workbook& book, Sheet& sheet) {
        Style style;
        edit(style);
        // Cells hold the id that `intern` returns and not the style itself, so a style has to go
        // through the workbook's style table first.
        sheet.set_style(0, 0, book.styles.intern(style));
    };
}

// Turns a parsed colour into text that a table row can hold. "none" means that no colour was
// parsed, while "auto" is a real result, the automatic colour, so the two must stay distinct. A
// theme colour prints its tint in the stored whole-number unit: a tint of -0.25 on theme 4 reads
// "theme 4 -250".
std::string color_text(std::optional<Color> color) {
    if (!color) return "none";
    char text[32];
    switch (color->kind()) {
        case Color::Kind::Auto:
            return "auto";
        case Color::Kind::Rgb:
            // `%06X` keeps leading zeros, so 0x00FF00 prints as "rgb 00FF00" and not "rgb FF00".
            std::snprintf(text, sizeof text, "rgb %06X", color->rgb());
            return text;
        case Color::Kind::Theme:
            return "theme " + std::to_string(color->theme_index()) + " " + std::to_string(color->tint());
    }
    return "?";
}

// One toggle case: the state before, the command with its parameters, and what must hold in the
// reply and in the cells. `setup` is null where the default style of A1 is the wanted start.
struct OnOffCase {
    const char* name;
    FormatSetup setup;
    const char* command;
    json params;
    const char* reply;
    bool (*check)(const Style&);  // holds for every cell of A1:B2 afterwards
};

// The new state is decided once and then written to the whole range, so the reply's `on` normally
// tells the state that was set. Style "none" on an underline differs: it always removes, and `on`
// tells whether the active cell had an underline before, so DoubleAccounting gives true and a
// plain cell gives false. `home.underline` only counts a single underline as being on, which is
// why a double one becomes single instead of being removed.
TEST(OnOffCommands, DecideFromOnOrTheActiveCell) {
    const OnOffCase cases[] = {
        {"bold without on turns a bold active cell and every target off",
         active_cell([](Style& s) { s.font.bold = true; }), "home.bold", {{"range", "A1:B2"}}, R"({"on":false})",
         [](const Style& s) { return !s.font.bold; }},
        {"an on that is no boolean counts as omitted", active_cell([](Style& s) { s.font.bold = true; }), "home.bold",
         {{"range", "A1:B2"}, {"on", "yes"}}, R"({"on":false})", [](const Style& s) { return !s.font.bold; }},
        {"a boolean on wins over the active cell", active_cell([](Style& s) { s.font.italic = true; }),
         "home.italic", {{"range", "A1:B2"}, {"on", true}}, R"({"on":true})",
         [](const Style& s) { return s.font.italic; }},
        {"superscript off on a subscript cell gives baseline",
         active_cell([](Style& s) { s.font.vert = VertAlign::Subscript; }), "home.superscript",
         {{"range", "A1:B2"}, {"on", false}}, R"({"on":false})",
         [](const Style& s) { return s.font.vert == VertAlign::Baseline; }},
        {"subscript replaces superscript", active_cell([](Style& s) { s.font.vert = VertAlign::Superscript; }),
         "home.subscript", {{"range", "A1:B2"}}, R"({"on":true})",
         [](const Style& s) { return s.font.vert == VertAlign::Subscript; }},
        {"strikethrough", nullptr, "home.strikethrough", {{"range", "A1:B2"}}, R"({"on":true})",
         [](const Style& s) { return s.font.strike; }},
        {"wrap text", nullptr, "home.wrapText", {{"range", "A1:B2"}}, R"({"on":true})",
         [](const Style& s) { return s.align.wrap; }},
        {"shrink to fit", nullptr, "home.shrinkToFit", {{"range", "A1:B2"}}, R"({"on":true})",
         [](const Style& s) { return s.align.shrink; }},
        {"cells start locked, so lock cell unlocks", nullptr, "home.lockCell", {{"range", "A1:B2"}}, R"({"on":false})",
         [](const Style& s) { return !s.protection.locked; }},
        {"underline with an unknown style text is single", nullptr, "home.underline",
         {{"range", "A1:B2"}, {"style", "Double"}}, R"({"on":true})",
         [](const Style& s) { return s.font.underline == Underline::Single; }},
        {"underline on a single underline removes it", active_cell([](Style& s) { s.font.underline = Underline::Single; }),
         "home.underline", {{"range", "A1:B2"}}, R"({"on":false})",
         [](const Style& s) { return s.font.underline == Underline::None; }},
        {"underline on a double underline makes it single",
         active_cell([](Style& s) { s.font.underline = Underline::Double; }), "home.underline", {{"range", "A1:B2"}},
         R"({"on":true})", [](const Style& s) { return s.font.underline == Underline::Single; }},
        {"style none removes and tells that the active cell had one",
         active_cell([](Style& s) { s.font.underline = Underline::DoubleAccounting; }), "home.underline",
         {{"range", "A1:B2"}, {"style", "none"}}, R"({"on":true})",
         [](const Style& s) { return s.font.underline == Underline::None; }},
        {"style none on a cell without one", nullptr, "home.underline", {{"range", "A1:B2"}, {"style", "none"}},
         R"({"on":false})", [](const Style& s) { return s.font.underline == Underline::None; }},
        {"double underline ignores the style it is given", nullptr, "home.doubleUnderline",
         {{"range", "A1:B2"}, {"style", "single"}}, R"({"on":true})",
         [](const Style& s) { return s.font.underline == Underline::Double; }},
        {"double underline on a double underline removes it",
         active_cell([](Style& s) { s.font.underline = Underline::Double; }), "home.doubleUnderline",
         {{"range", "A1:B2"}}, R"({"on":false})", [](const Style& s) { return s.font.underline == Underline::None; }},
    };
    // A new session for each case keeps the styles set by one command from becoming the starting
    // state of the next.
    for (const OnOffCase& c : cases) {
        Session session = format_session(c.setup);
        EXPECT_EQ(run_format(session, c.command, c.params), c.reply) << c.name;
        // Setups style A1 alone, so the other three cells start from the default style. In the
        // subscript case A1 starts as superscript and the rest at the baseline, yet all four must
        // end as subscript.
        for (const char* at : {"A1", "A2", "B1", "B2"}) EXPECT_TRUE(c.check(style_at(session, at))) << c.name << ", " << at;
    }
}

// With no active sheet to read, only a command that needs the active cell fails.
TEST(OnOffCommands, AGivenOnNeverReadsTheActiveCell) {
    Session session = format_session();
    // An index that no sheet of this workbook has leaves the document open but without an active
    // sheet.
    session.active_doc()->wb.make_mut().active_sheet = 7;
    // The range names its sheet, so the targets can be found without the active one, and the given
    // `on` leaves nothing to read from the active cell.
    EXPECT_EQ(run_format(session, "home.italic", {{"range", "Sheet1!B2:C3"}, {"on", true}}), R"({"on":true})");
    EXPECT_TRUE(style_at(session, "C3").font.italic);
    // The same call without `on` has to look at the active cell, and the failed lookup comes back
    // as this message.
    EXPECT_EQ(run_format(session, "home.italic", {{"range", "Sheet1!B2:C3"}}), "error: no workbook open");
}

// A bare JSON string has neither a range nor a style to read, so the text "single" has no effect:
// the targets come from the selection and the underline is still double.
TEST(OnOffCommands, ParametersThatAreNoObjectWorkOnTheSelection) {
    Session session = format_session();
    // Moving the selection away from A1 lets the last check tell the selection apart from a fixed
    // default target.
    session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("C3"));
    EXPECT_EQ(run_format(session, "home.doubleUnderline", "single"), R"({"on":true})");
    EXPECT_EQ(style_at(session, "C3").font.underline, Underline::Double);
    EXPECT_EQ(style_at(session, "A1").font.underline, Underline::None);
}

// Accepted sizes are rounded to the nearest half point, with ties going up: 10.2 doubles to 20.4,
// rounds to 20 and is stored as 10, while 10.25 doubles to 20.5, rounds to 21 and is stored as
// 10.5. A size given as text counts as missing even when it looks like a number. A refused size
// leaves the default of 11 in place.
TEST(FontSize, AcceptsOneTo409InHalfPoints) {
    const struct {
        json size;
        const char* reply;
        float stored;  // A1's size afterwards
    } cases[] = {
        {0.5, "error: The number must be between 1 and 409.", 11},
        {410, "error: The number must be between 1 and 409.", 11},
        {"12", "error: invalid parameters for `home.fontSize`: missing `size`", 11},
        {1, "null", 1},
        {409, "null", 409},
        {10.2, "null", 10},
        {10.25, "null", 10.5},
        {10.75, "null", 11},
    };
    for (const auto& c : cases) {
        Session session = format_session();
        EXPECT_EQ(run_format(session, "home.fontSize", {{"range", "A1"}, {"size", c.size}}), c.reply) << c.size;
        // Comparing floats exactly works here because whole and half points have an exact binary
        // form.
        EXPECT_EQ(style_at(session, "A1").font.size, c.stored) << c.size;
    }
}

// A step goes to the next ladder size in its direction, even from a size that is not on the
// ladder: 10.5 goes up to 11 and down to 10, and 100 goes up to 409 and down to 96. At the ends
// the size stays, so 1 stepped down is still 1 and 409 stepped up is still 409.
TEST(FontSize, StepsAlongTheLadderFromTheActiveCell) {
    const struct {
        float active;
        float up;
        float down;
    } cases[] = {{11, 12, 10}, {10.5, 11, 10}, {8, 9, 1}, {1, 8, 1}, {96, 409, 72}, {100, 409, 96}, {409, 409, 96}};
    for (const auto& c : cases) {
        for (const bool up : {true, false}) {
            // The setup may hold `c` by reference because the table row outlives the session made
            // from it.
            Session session = format_session([&c](Workbook& book, Sheet& sheet) {
                Style style;
                style.font.size = c.active;
                sheet.set_style(0, 0, book.styles.intern(style));
            });
            const auto reply = run_format(session, up ? "home.increaseFontSize" : "home.decreaseFontSize", {{"range", "A1"}});
            // Replies are compared as text, and a JSON double is written with its fraction, so 12
            // has to appear as 12.0.
            const json expected = {{"size", static_cast<double>(up ? c.up : c.down)}};
            EXPECT_EQ(reply, expected.dump()) << c.active;
            EXPECT_EQ(style_at(session, "A1").font.size, up ? c.up : c.down) << c.active;
        }
    }
}

// The step starts from A1, which has the default size of 11, and not from the target. B2 therefore
// goes from 20 to 12 instead of moving one step up from its own size.
TEST(FontSize, AStepSetsOneSizeOnEveryTarget) {
    Session session = format_session([](Workbook& book, Sheet& sheet) {
        Style large;
        large.font.size = 20;
        sheet.set_style(1, 1, book.styles.intern(large));
    });
    EXPECT_EQ(run_format(session, "home.increaseFontSize", {{"range", "B2"}}), R"({"size":12.0})");
    EXPECT_EQ(style_at(session, "B2").font.size, 12);
}

// Text is trimmed, may carry leading # signs, and must then have six hex digits, or eight of which
// the first two are dropped. The words for the automatic colour match in either case. A theme
// index must be a JSON integer of at least 0 and is capped at 11; the tint is limited to the range
// -1 to 1 and stored in thousandths, and a tint that is no number counts as 0.
TEST(ColorParam, ReadsAutomaticHexAndThemeColours) {
    const struct {
        json value;
        // Written as `color_text` prints it, so "none" here means that the value was refused,
        // whereas "none" as an input is accepted and gives "auto".
        const char* color;
    } cases[] = {
        {"#ff0000", "rgb FF0000"},
        {"FF0000", "rgb FF0000"},
        {"##FF0000", "rgb FF0000"},
        {"80FF0000", "rgb FF0000"},
        {" ff0000 ", "rgb FF0000"},
        {"none", "auto"},
        {"AUTO", "auto"},
        {"Automatic", "auto"},
        {"#F00", "none"},
        {"+F0000", "none"},
        {"autom", "none"},
        {5, "none"},
        {true, "none"},
        {nullptr, "none"},
        {json::array({"#FF0000"}), "none"},
        {{{"theme", 4}, {"tint", -0.25}}, "theme 4 -250"},
        {{{"theme", 12}}, "theme 11 0"},
        {{{"theme", 4}, {"tint", 3}}, "theme 4 1000"},
        {{{"theme", 4}, {"tint", -3}}, "theme 4 -1000"},
        {{{"theme", 4}, {"tint", 0.29}}, "theme 4 290"},     // 0.29 × 1000 is 290 exactly in double
        {{{"theme", 4}, {"tint", -0.2509}}, "theme 4 -250"},  // truncated toward zero
        {{{"theme", 4}, {"tint", "x"}}, "theme 4 0"},
        {{{"theme", -1}}, "none"},
        {{{"theme", 4.5}}, "none"},
        {{{"theme", 4.0}}, "none"},
        {{{"theme", "4"}}, "none"},
        {{{"tint", 0.5}}, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(color_text(format::color_param(c.value)), c.color) << c.value.dump();
}

TEST(ColorCommands, SetTheFontColourAndTheFill) {
    Session session = format_session([](Workbook& book, Sheet& sheet) {
        // The cell starts with a pattern, a background and a font colour that all differ from the
        // defaults, so that clearing each of them can be seen.
        Style patterned;
        patterned.fill.pattern = PatternType::Gray50;
        patterned.fill.bg = Color::Rgb(0x00FF00);
        patterned.font.color = Color::Rgb(0x123456);
        sheet.set_style(0, 0, book.styles.intern(patterned));
    });
    // An automatic fill means no fill: the pattern goes as well as both colours, since a pattern
    // left behind would still be drawn.
    ASSERT_EQ(run_format(session, "home.fillColor", {{"range", "A1"}, {"color", "AUTO"}}), "null");
    ASSERT_EQ(run_format(session, "home.fontColor", {{"range", "A1"}, {"color", "none"}}), "null");
    const Style& cleared = style_at(session, "A1");
    EXPECT_EQ(cleared.fill.pattern, PatternType::None);
    EXPECT_EQ(cleared.fill.fg, Color::Auto());
    EXPECT_EQ(cleared.fill.bg, Color::Auto());
    EXPECT_EQ(cleared.font.color, Color::Auto());

    // The doubled braces build the object {"theme":5}. A real colour makes the fill solid and goes
    // into `fg`, the colour that a solid pattern shows, while `bg` stays automatic.
    ASSERT_EQ(run_format(session, "home.fillColor", {{"range", "B1"}, {"color", {{"theme", 5}}}}), "null");
    const Style& filled = style_at(session, "B1");
    EXPECT_EQ(filled.fill.pattern, PatternType::Solid);
    EXPECT_EQ(filled.fill.fg, Color::Theme(5, 0));
    EXPECT_EQ(filled.fill.bg, Color::Auto());
}

// The range "A1:" is broken in each case, so the error that comes back shows which check ran
// first. The last case has a valid name, an empty one, and only there does the range error appear.
TEST(ParameterChecks, ComeBeforeTheTargets) {
    const struct {
        const char* command;
        json params;
        const char* reply;
    } cases[] = {
        {"home.fontColor", {{"range", "A1:"}, {"color", "#F00"}},
         "error: invalid parameters for `home.fontColor`: missing or invalid `color`"},
        {"home.fillColor", {{"range", "A1:"}}, "error: invalid parameters for `home.fillColor`: missing or invalid `color`"},
        {"home.fontName", {{"range", "A1:"}, {"name", 3}}, "error: invalid parameters for `home.fontName`: missing `name`"},
        {"home.fontSize", {{"range", "A1:"}}, "error: invalid parameters for `home.fontSize`: missing `size`"},
        {"home.fontName", {{"range", "A1:"}, {"name", ""}}, "error: invalid parameters for `range`: not a range: `A1:`"},
    };
    for (const auto& c : cases) {
        Session session = format_session();
        EXPECT_EQ(run_format(session, c.command, c.params), c.reply) << c.command;
    }
}

// An empty name is stored as empty, and "arial" keeps its lower case: the name is neither matched
// to a font nor given a default.
TEST(FontName, TakesAnyTextAsItIs) {
    Session session = format_session();
    ASSERT_EQ(run_format(session, "home.fontName", {{"range", "A1"}, {"name", ""}}), "null");
    EXPECT_EQ(style_at(session, "A1").font.name.view(), "");
    ASSERT_EQ(run_format(session, "home.fontName", {{"range", "A2"}, {"name", "arial"}}), "null");
    EXPECT_EQ(style_at(session, "A2").font.name.view(), "arial");
}

TEST(FormatCommands, LeaveUndoStepsLabelledAsTheirRows) {
    Session session = format_session();
    ASSERT_TRUE(session.execute("home.bold", {{"range", "A1"}}));
    ASSERT_TRUE(session.execute("home.fillColor", {{"range", "A1"}, {"color", "#FFFF00"}}));
    const auto& undo = session.active_doc()->undo;
    // Each command must leave exactly one step, the oldest first. The assertion stops the test
    // before the two index accesses below could run past the end.
    ASSERT_EQ(undo.size(), 2u);
    EXPECT_EQ(undo[0].label, "Bold");
    EXPECT_EQ(undo[1].label, "Fill Color");
}

}  // namespace
