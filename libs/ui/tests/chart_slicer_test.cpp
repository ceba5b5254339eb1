/*
 * Tests the slicer from its geometry through painting to clicks. The layout test passes plain
 * rectangles to slicer_layout; the fixture tests place slicers over a small table, find their
 * rectangles with anchor_rect, and use the same slicer_layout to work out where to click or what
 * should show. Painting goes through paint_objects and clicks through slicer_click, both reading
 * the workbook directly, so a slicer added after SetUp() needs no further frame. Sharing the
 * layout is what lets the tests compare what is painted with what answers a click.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "grid_frame_fixture.h"
#include "orlith_ui/chartview/hit.h"
#include "orlith_ui/chartview/paint_objects.h"
#include "orlith_ui/chartview/slicer_click.h"
#include "orlith_ui/chartview/slicer_layout.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_model::features::Anchor;
using orlith_ui::chartview::slicer_layout;
using orlith_ui::gui::Rect;
using orlith_ui::gui::Vec2;
namespace gui = orlith_ui::gui;

void expect_rect(Rect got, Rect want) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3);
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3);
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3);
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3);
}

TEST(SlicerLayout, HeaderClearBoxAndButtonsAtTheScale) {
    const Rect r{{100, 50}, {300, 250}};
    const auto one = slicer_layout(r, 3, 0, 0.8f);  // 0 columns lay out as 1
    ASSERT_EQ(one.buttons.size(), 3u);
    // At scale 0.8 the header is 26 × 0.8 = 20.8 high. The clear box is 16 × 0.8 = 12.8 square, 6
    // × 0.8 = 4.8 from the right edge, and centred in the header: (20.8 − 12.8) / 2 = 4 puts its
    // top at 54.
    expect_rect(one.header, {{100, 50}, {300, 70.8f}});
    expect_rect(one.clear, {{300 - 17.6f, 54}, {300 - 4.8f, 66.8f}});
    // Padding of 4.8 separates the buttons from the sides and the header, so the first starts at
    // 70.8 + 4.8 = 75.6. It is 22 × 0.8 = 17.6 high, and the gap to the next is 3 × 0.8 = 2.4.
    expect_rect(one.buttons[0], {{104.8f, 75.6f}, {300 - 4.8f, 93.2f}});
    EXPECT_NEAR(one.buttons[1].min.y, 75.6f + 17.6f + 2.4f, 1e-3);
    EXPECT_NEAR(one.buttons[1].min.x, 104.8f, 1e-3);

    const auto two = slicer_layout(r, 3, 2, 0.8f);
    // Two columns share the width left after both paddings and one gap: (200 − 9.6 − 2.4) / 2 =
    // 94. The third button wraps, so it stands level with the second button of the one-column
    // layout.
    const float bw = (200 - 9.6f - 2.4f) / 2;
    EXPECT_NEAR(two.buttons[0].width(), bw, 1e-3);
    EXPECT_NEAR(two.buttons[1].min.x, 104.8f + bw + 2.4f, 1e-3);
    EXPECT_NEAR(two.buttons[2].min.y, one.buttons[1].min.y, 1e-3);
    // Here the padding and gaps exceed the width of 2, so the division would go negative without
    // the lower limit.
    EXPECT_NEAR(slicer_layout({{0, 0}, {2, 100}}, 1, 5, 1).buttons[0].width(), 1, 1e-6);  // never below 1
}

// Expects a valid cell reference, because the parse result is dereferenced unchecked.
Anchor at(const char* a1, float width, float height) {
    Anchor a;
    a.cell = *CellRef::parse(a1);
    a.width = width;
    a.height = height;
    return a;
}

// A table "Sales" over A1:A5 of Region, and slicers over it.
class Slicers : public GridFrame {
protected:
    // Row 0 is the header and rows 1 to 4 hold the items, with "East" and "EAST" differing only in
    // case. frame() comes last, once the sheet is filled, and must run before geo(), which
    // dereferences app.last_geo.
    void SetUp() override {
        auto& s = sheet();
        const char* cells[] = {"Region", "East", "west", "EAST", "North"};
        for (std::uint32_t row = 0; row < 5; ++row) s.set_value(row, 0, orlith_core::value::Value::from(cells[row]));
        orlith_model::features::Table table;
        table.id = 1;
        table.name = "Sales";
        table.range = {{0, 0}, {4, 0}};
        table.header_row = true;
        orlith_model::features::TableColumn column;
        column.name = "Region";
        table.columns.push_back(column);
        s.tables = {table};
        frame();
    }
    // The reference is to the slicer stored in the sheet, so a test can still change its caption
    // or anchor after adding it.
    orlith_model::features::Slicer& add_slicer(std::uint32_t id, Anchor anchor) {
        orlith_model::features::Slicer slicer;
        slicer.id = id;
        slicer.table = "Sales";
        slicer.column = "Region";
        slicer.anchor = anchor;
        return sheet().slicers.emplace_back(std::move(slicer));
    }
    const orlith_ui::grid::Geo& geo() const { return *app.last_geo; }
    Rect rect_of(const Anchor& a) const { return orlith_ui::chartview::anchor_rect(geo(), a); }
    std::optional<orlith_ui::chartview::SlicerClick> click(Vec2 p) {
        const auto& wb = *doc().wb;
        return orlith_ui::chartview::slicer_click(geo(), *wb.sheet(0), wb, 0, p);
    }
    // Painting starts on a new painter, so shapes from an earlier frame or call are not counted.
    // Buttons are told apart from other rectangles by their fill: accent for a selected item,
    // hover for an unselected one. They come back in painting order.
    std::vector<gui::shape::Rectangle> buttons() {
        painter = gui::Painter(geo().cells);
        const auto& wb = *doc().wb;
        orlith_ui::chartview::paint_objects(app, ctx, painter, geo(), wb, 0, *wb.sheet(0), tokens);
        std::vector<gui::shape::Rectangle> found;
        for (const auto& r : shapes_of<gui::shape::Rectangle>())
            if (r.fill == tokens.accent || r.fill == tokens.hover) found.push_back(r);
        return found;
    }
};

TEST_F(Slicers, ItemsShowSelectedWithoutAListAndByCaseInsensitiveMatchWithOne) {
    auto& slicer = add_slicer(1, at("C2", 150, 200));
    slicer.caption = "";
    auto shown = buttons();
    ASSERT_EQ(shown.size(), 3u);  // East, west, North: letter case folds items together
    for (const auto& b : shown) EXPECT_EQ(b.fill, tokens.accent);
    EXPECT_EQ(texts("Region").size(), 1u);  // an empty caption shows the column
    EXPECT_EQ(texts("East")[0].color, gui::Rgba::opaque(0xFFFFFF));

    // The list holds "east" while the item reads "East", so the match must ignore case. Once a
    // list exists, items missing from it turn to the unselected fill and muted text.
    sheet().slicers[0].selected = std::vector<std::string>{"east"};
    shown = buttons();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].fill, tokens.accent);
    EXPECT_EQ(shown[1].fill, tokens.hover);
    EXPECT_EQ(texts("west")[0].color, tokens.text_muted);
}

TEST_F(Slicers, ClicksFindTheClearBoxOrAButtonOfTheTopmostSlicer) {
    const Anchor a = at("C2", 150, 200);
    add_slicer(4, a);
    const Rect r = rect_of(a);
    const auto layout = slicer_layout(r, 3, 0, geo().scale);
    const auto centre = [](Rect b) { return Vec2{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2}; };

    const auto clear = click(centre(layout.clear));
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->slicer, 4u);
    // The clear box answers with the slicer's id and no item, which is how a caller tells it from
    // a button.
    EXPECT_FALSE(clear->item);
    const auto first = click(centre(layout.buttons[0]));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->item, "East");
    EXPECT_FALSE(click({r.min.x + 1, layout.buttons[0].min.y + 2})) << "padding";
    EXPECT_FALSE(click({r.max.x + 50, r.max.y + 50})) << "beside the slicer";

    // An upper slicer's empty space hides the lower one's button beneath it.
    const Anchor upper = at("C2", 150, 200);
    add_slicer(5, upper).anchor.dy = 60;
    EXPECT_FALSE(click({r.max.x - 2, layout.buttons[2].max.y - 1}));
}

TEST_F(Slicers, AShortSlicerShowsAndAnswersOnlyButtonsStartingInside) {
    // At scale 0.8 the height of 60 becomes 48. Buttons start 25.6, 45.6 and 65.6 below the top,
    // so the second begins inside and sticks out at the bottom, while the third begins outside.
    const Anchor a = at("C2", 150, 60);  // header 20.8 + padding 4.8: two buttons start inside 48
    add_slicer(6, a);
    const Rect r = rect_of(a);
    const auto layout = slicer_layout(r, 3, 0, geo().scale);
    ASSERT_LE(layout.buttons[1].min.y, r.max.y);
    ASSERT_GT(layout.buttons[2].min.y, r.max.y);
    EXPECT_EQ(buttons().size(), 2u);
    const Vec2 third{layout.buttons[2].min.x + 5, layout.buttons[2].min.y + 1};
    EXPECT_FALSE(click(third));
    // The point lies exactly on the slicer's bottom edge, 48 below its top and within the second
    // button's span of 45.6 to 63.2. It must still count as a hit.
    const Vec2 second_below{layout.buttons[1].min.x + 5, r.max.y};
    ASSERT_TRUE(click(second_below));
    EXPECT_EQ(click(second_below)->item, "west");
}

}  // namespace
