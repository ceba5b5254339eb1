/*
 * Runs the alignment commands of the home tab against a session and checks the style each target
 * cell ends up with. Each case seeds cell styles through a setup function, sends one command with
 * JSON parameters, expects the reply "null" and then reads the cells back. Horizontal alignment,
 * indent, vertical alignment and orientation are covered, including input the orientation command
 * cannot read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "format_fixture.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::style::HAlign;
using orlith_model::style::Style;
using orlith_model::style::VAlign;
using orlith_model::workbook::Workbook;

struct Styled {
    const char* at;
    HAlign h;
    std::uint8_t indent;
};

// Cells of the given alignment and indent; A1 is the active cell.
FormatSetup styled(std::vector<Styled> cells) {
    // The list is captured by copy because the returned function runs after the parameter is gone.
    return [cells](Workbook& book, Sheet& sheet) {
        for (const Styled& c : cells) {
            // A new Style per cell keeps one cell's alignment and indent from carrying over into
            // the next.
            Style style;
            style.align.h = c.h;
            style.align.indent = c.indent;
            const auto at = cell(c.at);
            sheet.set_style(at.row, at.col, book.styles.intern(style));
        }
    };
}

struct AlignCase {
    const char* name;
    // Cells left out here get no style from the setup, so B2 can be a target that differs from the
    // active A1.
    std::vector<Styled> before;
    const char* command;
    json params;
    std::vector<Styled> after;  // each cell's alignment and indent afterwards
};

TEST(Alignment, TogglesAgainstTheActiveCellAndStepsEachTargetsIndent) {
    // The toggle looks at A1 alone: with A1 centred and B1 right-aligned, centring A1:B1 sets both
    // to General, and with A1 left-aligned, aligning B2 left gives B2 General. Indent is worked
    // out per cell instead, so 0, 2 and 250 become 1, 3 and 250 in a single command.
    const AlignCase cases[] = {
        {"centre over a centred active cell returns every target to general",
         {{"A1", HAlign::Center, 0}, {"B1", HAlign::Right, 0}}, "home.alignCenter", {{"range", "A1:B1"}},
         {{"A1", HAlign::General, 0}, {"B1", HAlign::General, 0}}},
        {"an on of true always sets", {{"A1", HAlign::Center, 0}}, "home.alignCenter",
         {{"range", "A1:B1"}, {"on", true}}, {{"A1", HAlign::Center, 0}, {"B1", HAlign::Center, 0}}},
        {"an on of false sets as well", {{"A1", HAlign::Center, 0}}, "home.alignCenter",
         {{"range", "A1:B1"}, {"on", false}}, {{"A1", HAlign::Center, 0}, {"B1", HAlign::Center, 0}}},
        {"the active cell decides for a range elsewhere", {{"A1", HAlign::Left, 0}}, "home.alignLeft",
         {{"range", "B2"}}, {{"B2", HAlign::General, 0}, {"A1", HAlign::Left, 0}}},
        {"align right sets right", {}, "home.alignRight", {{"range", "B2"}}, {{"B2", HAlign::Right, 0}}},
        {"justify is justify, not distributed", {}, "home.justify", {{"range", "B2"}}, {{"B2", HAlign::Justify, 0}}},
        {"increase indent left-aligns centred text", {{"A1", HAlign::Center, 0}}, "home.increaseIndent",
         {{"range", "A1"}}, {{"A1", HAlign::Left, 1}}},
        {"increase indent keeps right alignment", {{"A1", HAlign::Right, 0}}, "home.increaseIndent",
         {{"range", "A1"}}, {{"A1", HAlign::Right, 1}}},
        {"each target steps its own indent, up to 250",
         {{"A1", HAlign::Left, 0}, {"B1", HAlign::Left, 2}, {"C1", HAlign::Left, 250}}, "home.increaseIndent",
         {{"range", "A1:C1"}}, {{"A1", HAlign::Left, 1}, {"B1", HAlign::Left, 3}, {"C1", HAlign::Left, 250}}},
        {"decrease indent stops at 0 and keeps the alignment",
         {{"A1", HAlign::General, 0}, {"B1", HAlign::Left, 1}}, "home.decreaseIndent", {{"range", "A1:B1"}},
         {{"A1", HAlign::General, 0}, {"B1", HAlign::Left, 0}}},
    };
    for (const AlignCase& c : cases) {
        // A fresh session per case matters, since a toggle's result depends on the alignment
        // already in A1.
        Session session = format_session(styled(c.before));
        EXPECT_EQ(run_format(session, c.command, c.params), "null") << c.name;
        for (const Styled& want : c.after) {
            EXPECT_EQ(style_at(session, want.at).align.h, want.h) << c.name << ", " << want.at;
            EXPECT_EQ(style_at(session, want.at).align.indent, want.indent) << c.name << ", " << want.at;
        }
    }
}

TEST(Alignment, VerticalButtonsSetWithoutToggling) {
    Session session = format_session();
    // The second round repeats the command on cells that are already centred; a toggle would undo
    // it there.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(run_format(session, "home.alignMiddle", {{"range", "A1:B2"}}), "null");
        EXPECT_EQ(style_at(session, "A1").align.v, VAlign::Center);
        EXPECT_EQ(style_at(session, "B2").align.v, VAlign::Center);
    }
    EXPECT_EQ(run_format(session, "home.alignTop", {{"range", "A1"}}), "null");
    EXPECT_EQ(style_at(session, "A1").align.v, VAlign::Top);
}

TEST(Alignment, OrientationReadsWordsAndClampedDegreesAndNeverRefuses) {
    const struct {
        json angle;
        // Signed and 16 bits wide because the expected values run from -90 to 255.
        std::int16_t stored;
    } cases[] = {
        {"up", 90}, {"Up", 0}, {30, 30}, {30.7, 30}, {-45.9, -45}, {-100, -90}, {120, 90}, {true, 0},
        {"down", -90}, {"counterclockwise", 45}, {"clockwise", -45}, {"vertical", 255}, {nullptr, 0},
    };
    // Fractions are cut toward zero (30.7 gives 30, -45.9 gives -45) and numbers are held to
    // -90..90, while the word "vertical" stores 255, outside that range. Words are case-sensitive,
    // so "Up" gives 0.
    for (const auto& c : cases) {
        Session session = format_session([](Workbook& book, Sheet& sheet) {
            Style tilted;
            // Starting from 12 shows that an unreadable angle really writes 0 instead of leaving
            // the old rotation in place.
            tilted.align.rotation = 12;
            sheet.set_style(0, 0, book.styles.intern(tilted));
        });
        EXPECT_EQ(run_format(session, "home.orientation", {{"range", "A1"}, {"angle", c.angle}}), "null") << c.angle;
        EXPECT_EQ(style_at(session, "A1").align.rotation, c.stored) << c.angle;
    }
    Session session = format_session();
    // Here the parameters are a bare string, not an object with an angle, so "up" does not count
    // as 90.
    EXPECT_EQ(run_format(session, "home.orientation", "up"), "null");
    EXPECT_EQ(style_at(session, "A1").align.rotation, 0);
}

}  // namespace
