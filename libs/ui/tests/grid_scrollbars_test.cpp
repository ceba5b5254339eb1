#include "grid_frame_fixture.h"
#include "orlith_ui/grid/scrollbars.h"

namespace {

namespace gui = orlith_ui::gui;
namespace grid = orlith_ui::grid;
using orlith_core::value::Value;

class ScrollBars : public GridFrame {
protected:
    // A 400-point track below the 21-point column headings, in the strip at x 800..814.
    static constexpr gui::Rect TALL{{0, 0}, {814, 421}};
    static constexpr gui::Rect BAR{{0, 600}, {800, 614}};

    // The thumb: the one rectangle in a thumb colour.
    gui::Rect thumb() const {
        std::vector<gui::Rect> found;
        for (const auto& r : shapes_of<gui::shape::Rectangle>())
            if (r.fill == tokens.text_faint || r.fill == tokens.text_muted) found.push_back(r.rect);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? gui::Rect{} : found.front();
    }
    void horizontal_frame() {
        painter = gui::Painter(BAR);
        grid::horizontal_scrollbar(app, ctx, painter, BAR, tokens);
        ctx.memory.end_frame();
        ctx.input.events.clear();
        ctx.input.scroll_x = ctx.input.scroll_y = 0;
    }
    void use(std::uint32_t row, std::uint32_t col) { sheet().set_value(row, col, Value::number(1)); }
};

TEST_F(ScrollBars, TheVerticalThumbFollowsTheUsedRows) {
    frame(TALL);
    EXPECT_EQ(thumb(), (gui::Rect{{803, 21}, {811, 121}})) << "100 of 2,000 units, 500 visible";
    use(1000000, 0);
    frame(TALL);
    EXPECT_EQ(thumb().height(), 24);
    // Scrolled below the used rows the extent grows with the view.
    scroll_to(0, 30000000);
    frame(TALL);
    EXPECT_EQ(thumb().max.y, 421);
}

TEST_F(ScrollBars, AClickBesideTheVerticalThumbPagesByOneVisibleHeight) {
    struct Case {
        float from, click_y, to;
    };
    // The thumb of a 1,500-unit range is 100 points and travels 300.
    const Case cases[] = {{750, 50, 250}, {750, 400, 1250}, {1250, 410, 1500}, {250, 30, 0}, {750, 200, 750}};
    for (const auto& c : cases) {
        scroll_to(0, c.from);
        pointer_at(807, c.click_y);
        button(807, c.click_y, true);
        frame(TALL);
        button(807, c.click_y, false);
        frame(TALL);
        EXPECT_EQ(app.view().scroll_y, c.to) << c.from << " " << c.click_y;
    }
}

TEST_F(ScrollBars, AThumbDragKeepsItsExtentWhileTheSheetGrows) {
    pointer_at(807, 50);
    button(807, 50, true);
    frame(TALL);
    pointer_at(807, 60);
    frame(TALL);
    EXPECT_FLOAT_EQ(app.view().scroll_y, 50) << "10 of 300 points of travel over 1,500 units";
    use(999, 0);
    pointer_at(807, 70);
    frame(TALL);
    EXPECT_FLOAT_EQ(app.view().scroll_y, 100);
    button(807, 70, false);
    frame(TALL);
    EXPECT_EQ(ctx.memory.find<float>("grid.vscroll.extent"), nullptr) << "dropped with the drag";
}

TEST_F(ScrollBars, TheHorizontalExtentReachesTenColumnsPastTheUsedOnes) {
    struct Case {
        std::optional<std::uint32_t> used_col;
        std::uint32_t end_col;
    };
    for (auto c : {Case{std::nullopt, 26}, Case{25, 35}}) {
        if (c.used_col) use(0, *c.used_col);
        frame();
        horizontal_frame();
        const auto& geo = *app.last_geo;
        const float page = geo.cells.width() / geo.scale;
        EXPECT_NEAR(thumb().width(), 800 * page / (c.end_col * 64.0f), 0.01) << c.end_col;
    }
}

TEST_F(ScrollBars, TheHorizontalBarPagesAndTakesThePlainWheel) {
    frame();
    const float page = app.last_geo->cells.width() / app.last_geo->scale;
    const gui::Rect t = [&] {
        horizontal_frame();
        return thumb();
    }();
    pointer_at(t.max.x + 20, 607);
    button(t.max.x + 20, 607, true);
    horizontal_frame();
    button(t.max.x + 20, 607, false);
    horizontal_frame();
    EXPECT_FLOAT_EQ(app.view().scroll_x, page) << "right of the thumb: one page";

    scroll_to(0, 0);
    pointer_at(400, 607);
    ctx.input.scroll_y = -40;
    horizontal_frame();
    EXPECT_FLOAT_EQ(app.view().scroll_x, 50) << "a plain wheel scrolls sideways";
}

TEST_F(ScrollBars, RightToLeftTheThumbStartsAtTheRightAndALeftDragScrollsOn) {
    sheet().right_to_left = true;
    frame();
    horizontal_frame();
    const gui::Rect t = thumb();
    EXPECT_EQ(t.max.x, 800);
    const float mid = (t.min.x + t.max.x) / 2;
    pointer_at(mid, 607);
    button(mid, 607, true);
    horizontal_frame();
    pointer_at(mid - 50, 607);
    horizontal_frame();
    EXPECT_GT(app.view().scroll_x, 0);
}

}  // namespace
