/*
 * Checks the outline gutter: a test gives rows or columns of a bare sheet their outline levels,
 * builds a geometry, and looks at the buttons and brackets that the layout makes from the two. Hit
 * testing and painting take the same pair, so most tests need no app. A final test runs whole
 * frames and clicks a button to see its command reach the app.
 */
#include <gtest/gtest.h>

#include "grid_frame_fixture.h"
#include "orlith_ui/outline/outline.h"

namespace {

using orlith_model::sheet::Sheet;
using orlith_ui::grid::Geo;
using orlith_ui::gui::Rect;
using orlith_ui::gui::Vec2;
namespace outline = orlith_ui::outline;

constexpr Rect GRID{{0, 0}, {800, 600}};

// Lines first to last (zero-based) at one outline level, hidden when collapsed.
void group(Sheet& s, bool rows, std::uint32_t first, std::uint32_t last, std::uint8_t level, bool collapsed = false) {
    auto& lines = rows ? s.rows.make_mut() : s.cols.make_mut();
    for (std::uint32_t i = first; i <= last; ++i) {
        // The deeper level wins, so an inner group can be laid over an outer one in either order.
        lines[i].outline = std::max(lines[i].outline, level);
        // This overwrites what was there, so where groups share lines the last call decides
        // whether they are hidden.
        lines[i].hidden = collapsed;
    }
}

std::vector<std::string> labels(const outline::Layout& l) {
    std::vector<std::string> out;
    for (const auto& b : l.buttons) out.push_back(b.action.label());
    return out;
}

// Finds the first group button, passing over the level buttons, and gives null when there is none.
// The pointer leads into l.buttons, so the layout must outlive it.
const outline::Button* toggle(const outline::Layout& l) {
    for (const auto& b : l.buttons)
        if (std::holds_alternative<outline::Toggle>(b.action)) return &b;
    return nullptr;
}

Vec2 centre(Rect r) { return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2}; }

TEST(Outline, NoLevelsNoGutterNoHit) {
    Sheet s = Sheet::make("S");
    const Geo g = Geo::make(s, GRID, 0, 0);
    EXPECT_EQ(g.row_gutter, 0);
    EXPECT_TRUE(outline::layout(g, s).buttons.empty());
    EXPECT_FALSE(outline::hit(g, s, 2, 2));
    orlith_ui::gui::Painter painter(GRID);
    outline::paint(painter, g, s, orlith_ui::theme::LIGHT);
    EXPECT_TRUE(painter.shapes().empty());
}

TEST(Outline, LevelButtonsRunTheirLevel) {
    Sheet s = Sheet::make("S");
    group(s, true, 2, 8, 1);
    group(s, true, 3, 4, 2);
    const Geo g = Geo::make(s, GRID, 0, 0);
    const auto l = outline::layout(g, s);
    ASSERT_GE(l.buttons.size(), 3u);
    const auto shown = labels(l);
    // Two levels give three buttons, one more than the deepest level.
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3), (std::vector<std::string>{"1", "2", "3"}));
    const auto [id, params] = l.buttons[0].action.command();
    EXPECT_EQ(id, "data.showLevels");
    EXPECT_EQ(params, (nlohmann::json{{"rows", 1}}));
    // The level buttons sit in the corner box beside the column headings.
    EXPECT_FLOAT_EQ(centre(l.buttons[0].rect).y, g.cells.min.y - g.col_header_height / 2);
    EXPECT_FLOAT_EQ(centre(l.buttons[1].rect).x - centre(l.buttons[0].rect).x, outline::unit(g));
}

TEST(Outline, GroupButtonSitsOnTheSummaryLineAndTogglesDetail) {
    struct Case {
        bool collapsed;
        const char* label;
        const char* command;
        std::size_t brackets;
    };
    // A collapsed group has its rows hidden and draws no bracket; its button turns from minus to
    // plus and offers the opposite command for the same rows.
    const Case cases[] = {{false, "\u2212", "data.hideDetail", 1}, {true, "+", "data.showDetail", 0}};
    for (const Case& c : cases) {
        Sheet s = Sheet::make("S");
        group(s, true, 2, 4, 1, c.collapsed);  // rows 3 to 5
        const Geo g = Geo::make(s, GRID, 0, 0);
        const auto l = outline::layout(g, s);
        const auto* b = toggle(l);
        ASSERT_TRUE(b) << c.label;
        EXPECT_EQ(b->action.label(), c.label);
        // Rows 3 to 5 are indexes 2 to 4, and the summary line is the next one, index 5.
        const Rect row6 = g.cell_rect(s, 5, 0);
        EXPECT_FLOAT_EQ(centre(b->rect).y, (row6.min.y + row6.max.y) / 2);
        const auto [id, params] = b->action.command();
        EXPECT_EQ(id, c.command);
        EXPECT_EQ(params, (nlohmann::json{{"rows", "3:5"}, {"level", 1}}));
        ASSERT_EQ(l.brackets.size(), c.brackets);
        if (c.collapsed) continue;
        const auto& br = l.brackets[0];
        // The bracket starts half a point into the group's first row and ends where the button
        // begins.
        EXPECT_FLOAT_EQ(br.from.y, g.y(2) + 0.5f);
        EXPECT_FLOAT_EQ(br.to.y, b->rect.min.y);
        EXPECT_TRUE(br.tick) << "the group's start is in view";
    }
}

TEST(Outline, ColumnGroupsNameTheirLetters) {
    Sheet s = Sheet::make("S");
    // Zero-based columns 1 to 3 are B to D, as A is 0.
    group(s, false, 1, 3, 1);
    const Geo g = Geo::make(s, GRID, 0, 0);
    const auto laid = outline::layout(g, s);
    const auto* b = toggle(laid);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->action.command().second, (nlohmann::json{{"cols", "B:D"}, {"level", 1}}));
}

TEST(Outline, SummaryOutOfViewLeavesABracketToTheBandsEnd) {
    Sheet s = Sheet::make("S");
    // The summary line would be row 201, which begins 4000 units down, far below a grid 600 points
    // high.
    group(s, true, 2, 199, 1);
    const Geo g = Geo::make(s, GRID, 0, 0);
    const auto l = outline::layout(g, s);
    EXPECT_FALSE(toggle(l));
    ASSERT_EQ(l.brackets.size(), 1u);
    EXPECT_FLOAT_EQ(l.brackets[0].to.y, g.cells.max.y);
    // Scrolled past the group's start: the bracket begins at the pane's top, without a tick.
    const Geo scrolled = Geo::make(s, GRID, 0, 200);
    const auto later = outline::layout(scrolled, s);
    ASSERT_EQ(later.brackets.size(), 1u);
    EXPECT_FALSE(later.brackets[0].tick);
}

TEST(Outline, GroupsScrolledAwayDrawNothingButFrozenRowsStillShowTheirs) {
    Sheet s = Sheet::make("S");
    s.freeze = {{2, 0}};
    group(s, true, 0, 4, 1);      // starts in the frozen rows
    group(s, true, 900, 905, 1);  // far below
    // Rows 2 and 3 scrolled under the frozen ones: the bracket starts in the frozen pane.
    const Geo near = Geo::make(s, GRID, 0, 40);
    const auto l = outline::layout(near, s);
    ASSERT_TRUE(toggle(l));
    // The button still names the group's real first row, though part of the group is out of sight.
    EXPECT_EQ(std::get<outline::Toggle>(toggle(l)->action).first, 0u);
    // One bracket in all means that the group at index 900 added none.
    ASSERT_EQ(l.brackets.size(), 1u);
    EXPECT_FLOAT_EQ(l.brackets[0].from.y, near.y(0) + 0.5f);
    // Its summary scrolled away too: the bracket would end before it starts.
    const auto far = outline::layout(Geo::make(s, GRID, 0, 2000), s);
    EXPECT_FALSE(toggle(far));
    EXPECT_TRUE(far.brackets.empty());
}

TEST(Outline, UnitAndButtonSideFollowTheZoom) {
    struct Case {
        std::uint16_t zoom;
        float unit, side;
    };
    // The unit is 15 at full size and doubles at 200, but at 50 it is expected to be 11, not 7.5,
    // so it does not simply follow the zoom. The side is the unit less 4 in each case.
    for (const Case c : {Case{50, 11, 7}, Case{100, 15, 11}, Case{200, 30, 26}}) {
        Sheet s = Sheet::make("S");
        s.zoom = c.zoom;
        group(s, true, 2, 4, 1);
        const Geo g = Geo::make(s, GRID, 0, 0);
        EXPECT_EQ(outline::unit(g), c.unit) << c.zoom;
        EXPECT_FLOAT_EQ(outline::layout(g, s).buttons[0].rect.width(), c.side) << c.zoom;
    }
}

TEST(Outline, HitsReachOnePointFiveBeyondAButton) {
    Sheet s = Sheet::make("S");
    group(s, true, 2, 4, 1);
    const Geo g = Geo::make(s, GRID, 0, 0);
    // The layout is a temporary here, which is fine because the rect is copied out before the
    // statement ends.
    const Rect r = toggle(outline::layout(g, s))->rect;
    const float y = centre(r).y;
    // Level buttons stand one unit apart, 15 with a side of 11, which leaves 4 points between
    // them. A reach of 1.5 from both sides takes 3, so two hit areas do not overlap.
    EXPECT_TRUE(outline::hit(g, s, r.max.x + 1.5f, y));
    EXPECT_FALSE(outline::hit(g, s, r.max.x + 1.6f, y));
    EXPECT_TRUE(outline::hit(g, s, r.min.x - 1.5f, y));
}

class OutlineFrames : public GridFrame {};

TEST_F(OutlineFrames, AClickOnAButtonRunsItsCommand) {
    group(sheet(), true, 2, 4, 1);
    std::vector<std::pair<std::string, nlohmann::json>> routed;
    app.on_route = [&](std::string_view route, std::string_view id, const nlohmann::json& params) {
        if (route == "run_command") routed.emplace_back(std::string(id), params);
    };
    frame();
    // The layout is made again from the frame's own geometry, so the click goes where that frame
    // had the button.
    const auto l = outline::layout(*app.last_geo, *doc().wb->sheet(0));
    const Vec2 at = centre(l.buttons[0].rect);
    pointer_at(at.x, at.y);
    button(at.x, at.y, true);
    // Press and release are queued together, so a single frame has to handle the whole click.
    button(at.x, at.y, false);
    frame();
    ASSERT_FALSE(routed.empty());
    EXPECT_EQ(routed.back().first, "data.showLevels");
    EXPECT_EQ(routed.back().second, (nlohmann::json{{"rows", 1}}));
    // The gutter is painted: its fill spans the whole grid height.
    bool gutter = false;
    for (const auto& r : shapes_of<orlith_ui::gui::shape::Rectangle>())
        gutter = gutter || (r.rect.min.x == 0 && r.rect.max.x == app.last_geo->row_gutter && r.fill == tokens.header_bg);
    EXPECT_TRUE(gutter);
}

}  // namespace
