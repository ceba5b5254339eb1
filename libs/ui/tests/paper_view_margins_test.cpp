/*
 * Checks how page margins are read and dragged on the rulers of the page view, first through plain
 * functions and then through whole frames. margin_from_drag turns a pointer position into inches
 * and margin_tip words a value, so both run from tables without a frame. The MarginDrag fixture
 * feeds pointer events, runs frames and compares three places: app.ruler_drag for the preview, the
 * sheet's print margins for the document, and commands for what was sent. A drag has to be
 * pressed, moved and released in that order, with frames in between.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "page_layout_fixture.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/paper_view/margins.h"

namespace {

namespace gui = orlith_ui::gui;
namespace paper_view = orlith_ui::paper_view;
using paper_view::Edge;

// In inches, ordered left, right, top, bottom, header, footer; cases that replace index 1 or 4
// depend on that order.
constexpr std::array<double, 6> LETTER_MARGINS{0.7, 0.7, 0.75, 0.75, 0.3, 0.3};
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Positions are points from the left or top edge of the page, 72 to the inch, so 50.4 / 72 = 0.70.
// Right, bottom and footer count from the far edge: (612 - 540) / 72 = 1.00. A left margin at 600
// would be 8.33, but 8.5 - 0.7 - 0.5 leaves 7.30. Top at 10 gives 0.139, raised to the header's
// 0.30; with a NaN header nothing holds it and it rounds to 0.14.
TEST(MarginFromDrag, ClampsToTheOtherMarginsAndRoundsToHundredths) {
    struct Case {
        const char* name;
        Edge edge;
        double position, width = 612;
        std::optional<double> expected;
        std::array<double, 6> margins = LETTER_MARGINS;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"left at 50.4", Edge::Left, 50.4, 612, 0.70},
        {"left stops half an inch before the right margin", Edge::Left, 600, 612, 7.30},
        {"right from the far edge", Edge::Right, 540, 612, 1.00},
        {"left before the page", Edge::Left, -20, 612, 0.0},
        {"top stops at the header", Edge::Top, 10, 612, 0.30},
        {"header stops at the top margin", Edge::Header, 100, 612, 0.75},
        {"bottom stops at the footer", Edge::Bottom, 790, 612, 0.30},
        {"footer stops at the bottom margin", Edge::Footer, 600, 612, 0.75},
        {"an unreadable header counts as none", Edge::Top, 10, 612, 0.14, {0.7, 0.7, 0.75, 0.75, NAN, 0.3}},
        {"page of no width", Edge::Left, 50, 0, std::nullopt},
        {"position not a number", Edge::Left, NaN, 612, std::nullopt},
        {"opposite margin not finite", Edge::Left, 50, 612, std::nullopt, {0.7, inf, 0.75, 0.75, 0.3, 0.3}},
    };
    for (const Case& c : cases) {
        const auto got = paper_view::margin_from_drag(c.edge, c.margins, c.position, c.width, 792);
        // Stops on a mismatch, so the dereferences below have a value on both sides.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            // Compared exactly: an unrounded answer such as 10 / 72 = 0.1388 would differ from
            // 0.14.
            EXPECT_EQ(*got, *c.expected) << c.name;
        }
    }
}

TEST(MarginTip, ShowsTheTranslatedEdgeAndTheValueInTheInterfaceUnit) {
    using orlith_ui::i18n::Language;
    EXPECT_EQ(paper_view::margin_tip(false, 0.7, Language::English, Edge::Left), "Left Margin: 0.70 in");
    EXPECT_EQ(paper_view::margin_tip(true, 0.7, Language::German, Edge::Left), "Linker Seitenrand: 1.78 cm");
    EXPECT_EQ(paper_view::margin_tip(false, 0.3, Language::English, Edge::Footer), "Footer Margin: 0.30 in");
}

// Drives the left margin line with the pointer. drag_left_margin leaves the button down, so a test
// can look at the preview or interrupt the drag; release() then lifts the button at the held_at
// that the drag left behind.
class MarginDrag : public RulerFrame {
protected:
    static constexpr float ON_TOP = 9;  // the middle of the horizontal ruler

    // A press on the left margin line that moves `by` points across, still held.
    void drag_left_margin(float by) {
        frame();
        const float x = print_left();
        click(x, ON_TOP);
        pointer_at(x, ON_TOP);
        button(x, ON_TOP, true);
        frame();
        pointer_at(x + by, ON_TOP);
        frame();
        pointer_at(x + by, ON_TOP);  // the drag reads the pointer from the frame after it starts
        frame();
        held_at = x + by;
    }
    void release() {
        button(held_at, ON_TOP, false);
        frame();
    }
    float left_margin() { return doc().wb->sheet(0)->print.margins[0]; }
    // Calls the ruler directly instead of through a frame, so that its tip can be returned; the
    // cursor it chose is left in ctx.cursor.
    std::optional<std::string> interact_at(gui::Vec2 at) {
        pointer_at(at.x, at.y);
        return paper_view::ruler_interact(app, ctx, *app.grid_rect, geo(), *doc().wb->sheet(0)).tip;
    }

    float held_at = 0;
};

// A line's reach ends between 4 and 5 points: 4 still shows the tip, 5 does not. `off` runs across
// on the horizontal ruler and down on the vertical one.
TEST_F(MarginDrag, HoveringNearAMarginLineShowsItsValueAndTheResizeCursor) {
    struct Case {
        const char* name;
        bool across;
        float off;
        std::optional<std::string> tip;
        gui::Cursor cursor;
    };
    const Case cases[] = {
        {"4 points right of the left margin", true, 4, "Left Margin: 0.70 in", gui::Cursor::ResizeHorizontal},
        {"5 points off", true, 5, std::nullopt, gui::Cursor::Default},
        {"the header marker", false, -3, "Header Margin: 0.30 in", gui::Cursor::ResizeVertical},
    };
    for (const Case& c : cases) {
        frame();
        // Reset per case, otherwise the one expecting Default could see the resize cursor of the
        // case before.
        ctx.cursor = gui::Cursor::Default;
        const gui::Vec2 at = c.across ? gui::Vec2{print_left() + c.off, ON_TOP}
                                      : gui::Vec2{9, page_top_plus(pages().hf_margins.first) + c.off};
        EXPECT_EQ(interact_at(at), c.tip) << c.name;
        EXPECT_EQ(ctx.cursor, c.cursor) << c.name;
        // Drops what this case queued, so the next case's frame does not start with it.
        ctx.input.events.clear();
    }
}

TEST_F(MarginDrag, TheGridLeavesTheRulersCursorAlone) {
    frame();
    ctx.cursor = gui::Cursor::Default;
    pointer_at(print_left() + 2, ON_TOP);
    frame();
    EXPECT_EQ(ctx.cursor, gui::Cursor::ResizeHorizontal);
}

// With the header at 0.75 too, both lines are equally near the pointer, and the tip has to name
// the top margin.
TEST_F(MarginDrag, OnATieTheFirstHandleWins) {
    sheet().print.margins[4] = 0.75f;  // the header line on the top margin line
    frame();
    EXPECT_EQ(interact_at({9, page_top_plus(pages().margins_tb.first)}), "Top Margin: 0.75 in");
}

// At 100 % an inch takes 76.8 points on screen, so 23.04 points add 0.3 to the margin of 0.7.
// Until the release the new value shows in app.ruler_drag and the page geometry alone; the sheet
// then changes through a single command naming just the dragged margin.
TEST_F(MarginDrag, TheDragPreviewsThePagesAndReleasingSavesOnePageSetup) {
    frame();
    const double before = pages().margins_lr.first;
    const auto selection = doc().sel;
    drag_left_margin(23.04f);  // 0.3 inch at 100 %
    ASSERT_TRUE(app.ruler_drag);
    EXPECT_FLOAT_EQ(app.ruler_drag->current, 1.0f);
    frame();
    // Taking the ratio avoids depending on the unit in which the geometry counts.
    EXPECT_NEAR(pages().margins_lr.first / before, 1.0 / 0.7, 1e-6) << "the pages follow the preview";
    EXPECT_EQ(left_margin(), 0.7f) << "the document is left alone while dragging";
    EXPECT_TRUE(commands.empty());

    release();
    EXPECT_FALSE(app.ruler_drag);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, "pageLayout.pageSetup");
    EXPECT_EQ(commands[0].second, (nlohmann::json{{"sheet", 0}, {"margins", {{"left", 1.0}}}}));
    EXPECT_EQ(left_margin(), 1.0f);
    EXPECT_EQ(doc().sel.ranges, selection.ranges) << "the cells are not selected through the ruler";
}

TEST_F(MarginDrag, ADragThatEndsWithoutAChangeSendsNothing) {
    struct Case {
        const char* name;
        float by;
        bool escape, hide_rulers, other_sheet;
    };
    const Case cases[] = {
        {"back where it started", 0, false, false, false},
        {"escape", 23.04f, true, false, false},
        {"the rulers hidden", 23.04f, false, true, false},
        {"another sheet shown", 23.04f, false, false, true},
    };
    // `other_sheet` needs a sheet at index 1 to switch to; sheet 0 is activated again because the
    // drags work on it.
    ASSERT_TRUE(app.session.run("home.insertSheet", {}));
    ASSERT_TRUE(app.session.run("sheet.activate", {{"sheet", 0}}));
    ASSERT_EQ(doc().wb->sheets.size(), 2u);
    for (const Case& c : cases) {
        frame();
        const double before = pages().margins_lr.first;
        // For `by` 0 the pointer goes 12 points out and back, so a drag is under way yet ends on
        // its starting value. Correcting held_at makes release() lift the button there too.
        drag_left_margin(c.by == 0 ? 12 : c.by);
        if (c.by == 0) {
            pointer_at(held_at - 12, ON_TOP);
            frame();
            held_at -= 12;
        }
        ASSERT_TRUE(app.ruler_drag) << c.name;
        if (c.escape) press_escape();
        app.session.ruler_hidden = c.hide_rulers;
        if (c.other_sheet) doc().wb.make_mut().active_sheet = 1;
        frame();
        // Escape, hidden rulers and another sheet end the drag by the next frame, with the button
        // still down. The drag that came back is still held and ends at release().
        EXPECT_EQ(app.ruler_drag.has_value(), c.by == 0) << c.name;
        release();
        if (c.escape) {
            EXPECT_EQ(pages().margins_lr.first, before) << c.name << ": the pages as they were";
        }
        EXPECT_TRUE(commands.empty()) << c.name << ": " << (commands.empty() ? "" : commands[0].second.dump());
        // Both are put back because the next case's drag needs visible rulers and sheet 0.
        app.session.ruler_hidden = false;
        doc().wb.make_mut().active_sheet = 0;
    }
    EXPECT_EQ(left_margin(), 0.7f);
}

}  // namespace
