/*
 * Covers the parts of a grid cell that react to a click: the filter button, a hyperlink and a
 * checkbox. The first tests are pure geometry, with a Geo built from a sheet or a bare rectangle.
 * The others run on a controller, because following a link changes the selection, the message or
 * the dialog, and the checkbox test depends on the active cell.
 */
#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "orlith_ui/grid/click_targets.h"

namespace {

using orlith_model::sheet::Sheet;
using orlith_ui::grid::Geo;
using orlith_ui::gui::Rect;

TEST(GridClickTargets, FilterButtonSitsInTheHeaderCellsCorner) {
    struct Case {
        std::uint16_t zoom;
        float row_height;  // sheet units
        float side;
    };
    // The side is 0.8 of the fitted size at 100 percent and 0.4 at 50, but never under 10. At 100
    // percent, (16.67 - 2) * 0.8 gives 11.73.
    const Case cases[] = {
        {100, 37.5f, (16.666666f - 2) * 0.8f},  // a 30-point header: 11.73
        {50, 75, (33.333332f - 2) * 0.4f},      // g is 33.33
        {50, 20, 10},                            // an 8-point cell still gets 10
    };
    for (const Case& c : cases) {
        Sheet s = Sheet::make("S");
        s.zoom = c.zoom;
        // The header is row 2, index 1, so the button under test belongs to C2 and its row height
        // is set by that index.
        s.autofilter = orlith_model::features::AutoFilter{*orlith_core::addr::RangeRef::parse("B2:D9"), {}};
        s.rows.make_mut()[1].size = c.row_height;
        Geo g = Geo::make(s, {{0, 0}, {800, 600}}, 0, 0);
        Rect cell = g.cell_rect(s, 1, 2);
        Rect button = orlith_ui::grid::filter_button_rect(g, s, 1, 2);
        EXPECT_NEAR(button.width(), c.side, 1e-4) << c.zoom;
        EXPECT_NEAR(button.height(), c.side, 1e-4) << c.zoom;
        EXPECT_NEAR(cell.max.x - button.max.x, 2 * g.scale, 1e-4) << c.zoom;
        EXPECT_NEAR(cell.max.y - button.max.y, 2 * g.scale, 1e-4) << c.zoom;
        // Half a unit above the bottom edge keeps the probes within the button's height, leaving x
        // alone to decide. The left edge itself counts as a hit.
        float y = button.max.y - 0.5f;
        EXPECT_TRUE(orlith_ui::grid::is_filter_button(s, g, {button.min.x, y}));
        EXPECT_FALSE(orlith_ui::grid::is_filter_button(s, g, {button.min.x - 0.5f, y}));
        EXPECT_EQ(orlith_ui::grid::filter_button_rect(g, s, 2, 2).width(), 0) << "not the header row";
    }
}

TEST(GridClickTargets, LinkIsFollowedLeftOfTheRightFifthWithoutOptionOrControl) {
    // The cell is 100 wide, so its right fifth begins at 180: a click at 179.9 follows the link
    // and one at 180 does not.
    Rect cell{{100, 0}, {200, 20}};
    struct Case {
        float x;
        bool option, control, mac_command;
        bool follows;
    };
    const Case cases[] = {
        {179.9f, false, false, false, true}, {180, false, false, false, false}, {120, true, false, false, false},
        {120, false, true, false, false},   {120, false, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::grid::follows_link(cell, c.x, c.option, c.control, c.mac_command), c.follows) << c.x;
}

class GridLinks : public Controller {};

TEST_F(GridLinks, PlacesAreGoneToOutsideLinksAskedAndNetworkLinksRefused) {
    auto& book = doc().wb.make_mut();
    book.sheets.emplace_back(Sheet::make("Sheet2"));
    orlith_ui::grid::follow_link(app, "##Sheet2!B3");
    EXPECT_EQ(doc().wb->active_sheet, 1u);
    // The cell reference holds row then column from 0, so B3 is 2, 1.
    EXPECT_EQ(doc().sel.active, (orlith_core::addr::CellRef{2, 1}));
    EXPECT_TRUE(app.grid.reveal_active);

    // After escaping, this is \\server\share, a network path; it leads to a message.
    orlith_ui::grid::follow_link(app, "\\\\server\\share");
    EXPECT_EQ(app.message, (orlith_ui::Message{"Hyperlink", "Links to network locations aren't opened."}));

    orlith_ui::grid::follow_link(app, "https://example.com/a");
    ASSERT_TRUE(app.dialog);
    // A web link is not opened at once; the dialog carries the address and asks first.
    EXPECT_EQ(app.dialog->kind, "openLink");
    EXPECT_EQ(app.dialog->values, (nlohmann::json{{"url", "https://example.com/a"}}));
}

TEST_F(GridLinks, CheckboxIsTheActiveCellsEffectiveNumberFormat) {
    orlith_model::style::Style style;
    style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("checkbox"));
    auto box = doc().wb.make_mut().styles.intern(std::move(style));
    // The style is set on column B and not on B4 itself, so the check must fall back to the
    // column's format. C4 has no such column style and gives false.
    sheet().cols.make_mut()[1].style = box;
    ASSERT_TRUE(app.session.run("selection.set", {{"cell", "B4"}}));
    EXPECT_TRUE(orlith_ui::grid::is_checkbox(*doc().wb->sheet(0), app));
    ASSERT_TRUE(app.session.run("selection.set", {{"cell", "C4"}}));
    EXPECT_FALSE(orlith_ui::grid::is_checkbox(*doc().wb->sheet(0), app));
}

}  // namespace
