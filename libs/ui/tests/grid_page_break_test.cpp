/*
 * Checks page breaks in three stages: reading the page list from JSON, painting it over a grid,
 * and keeping it between frames. The painting tests go through Paint, which lays out the sheet,
 * paints the pages into a new painter and sorts the resulting shapes into dim rectangles and
 * labels. Expected positions come from the same Geo that was painted with, so they follow the
 * layout. The last test drives whole application frames and tells a kept list from a refetched one
 * by planting a page number of its own.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "grid_frame_fixture.h"
#include "orlith_ui/grid/page_break.h"

namespace {

using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using orlith_ui::grid::Geo;
using orlith_ui::grid::PageList;
using orlith_ui::gui::Painter;
using orlith_ui::gui::Rect;
using orlith_ui::gui::Rgba;
using orlith_ui::gui::Vec2;
namespace shape = orlith_ui::gui::shape;

constexpr Rect GRID{{0, 0}, {800, 600}};

// Dereferences the parse result unchecked, so it is only for text that is a valid range.
RangeRef pages_range(const char* a1) { return *RangeRef::parse(a1); }

TEST(PageList, OnlyWellFormedPagesOfThisSheetCount) {
    struct Case {
        const char* result;
        PageList pages;
    };
    // A bad entry is dropped without an error. The sheet name must match in case, and the page
    // must be a non-negative JSON integer, so 2e0 fails because it parses as a float. 4294967301
    // is 2^32 + 5 and comes back as 5, its low 32 bits.
    const Case cases[] = {
        {R"({"pageList": [{"sheet": "Sheet1", "range": "A1:C9", "page": 1},
                          {"sheet": "Sheet1", "range": "D1:F9", "page": 2}]})",
         {{pages_range("A1:C9"), 1}, {pages_range("D1:F9"), 2}}},
        {R"({"pageList": [{"sheet": "sheet1", "range": "A1:C9", "page": 1}]})", {}},
        {R"({"pageList": [{"sheet": "Sheet1", "range": "A1:C9"}]})", {}},
        {R"({"pageList": [{"sheet": "Sheet1", "range": "A1:C9", "page": -1}]})", {}},
        {R"({"pageList": [{"sheet": "Sheet1", "range": "A1:C9", "page": 2.5}]})", {}},
        {R"({"pageList": [{"sheet": "Sheet1", "range": "A1:C9", "page": 2e0}]})", {}},
        {R"({"pageList": [{"sheet": "Sheet1", "range": "nowhere", "page": 3}, 7]})", {}},
        {R"({"pageList": [{"sheet": "Sheet1", "range": "A1", "page": 4294967301}]})", {{pages_range("A1"), 5}}},
        {R"({"pageList": {}})", {}},
        {R"([1, 2])", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(orlith_ui::grid::page_list(nlohmann::json::parse(c.result), "Sheet1"), c.pages) << c.result;
}

// Holds what one painting needs and produces; geo is empty until run() has been called, so tests
// read it only afterwards.
struct Paint {
    Sheet sheet = Sheet::make("S");
    Painter painter{GRID};
    std::optional<Geo> geo;

    // Layout and painter are both rebuilt, so a second call on the same object sees no shapes from
    // the first.
    void run(const PageList& pages) {
        geo = Geo::make(sheet, GRID, 0, 0);
        painter = Painter(GRID);
        orlith_ui::grid::paint_pages(painter, *geo, sheet, pages);
    }
    // Dimming is recognised by its exact fill, black at alpha 70; a change of that shade in the
    // renderer empties this list.
    std::vector<shape::Rectangle> dims() const {
        std::vector<shape::Rectangle> out;
        for (const auto& s : painter.shapes())
            if (const auto* r = std::get_if<shape::Rectangle>(&s.kind); r && r->fill == Rgba{0, 0, 0, 70}) out.push_back(*r);
        return out;
    }
    std::vector<shape::Text> labels() const {
        std::vector<shape::Text> out;
        for (const auto& s : painter.shapes())
            if (const auto* t = std::get_if<shape::Text>(&s.kind)) out.push_back(*t);
        return out;
    }
};

TEST(PageBreakPaint, LabelsAreClampedAndCentred) {
    struct Case {
        const char* range;
        float size;
    };
    // A size of 0 means unclamped: the label is then a sixth of the page's shorter side. B2 alone
    // is small enough to hit the lower limit of 14, and A1:Z200 large enough to hit the upper one
    // of 72.
    for (const Case c : {Case{"B2", 14}, Case{"A1:Z200", 72}, Case{"B2:D30", 0}}) {
        Paint p;
        p.run({{pages_range(c.range), 7}});
        const auto labels = p.labels();
        ASSERT_EQ(labels.size(), 1u) << c.range;
        EXPECT_EQ(labels[0].text, "Page 7");
        EXPECT_EQ(labels[0].font.family, "ui-bold");
        const RangeRef r = pages_range(c.range);
        // The page's rectangle runs from the first cell's top left to the last cell's bottom
        // right, and the label is anchored by its middle at the centre of it.
        const Rect first = p.geo->cell_rect(p.sheet, r.start.row, r.start.col);
        const Rect last = p.geo->cell_rect(p.sheet, r.end.row, r.end.col);
        const float expected = c.size > 0 ? c.size : std::min(last.max.x - first.min.x, last.max.y - first.min.y) / 6;
        EXPECT_FLOAT_EQ(labels[0].font.size, expected) << c.range;
        EXPECT_EQ(labels[0].pos, (Vec2{(first.min.x + last.max.x) / 2, (first.min.y + last.max.y) / 2}));
        EXPECT_EQ(labels[0].anchor, (Vec2{0.5f, 0.5f}));
    }
}

TEST(PageBreakPaint, DimsOnlyWhatDoesNotPrint) {
    Paint p;
    p.run({{pages_range("B2:D9"), 1}});
    EXPECT_EQ(p.dims().size(), 4u) << "above, below, left and right";
    p.run({{pages_range("A1:Z200"), 1}});
    // Only the headings' strips, which the headings then cover.
    for (const auto& d : p.dims())
        EXPECT_TRUE(d.rect.max.y <= p.geo->cells.min.y || d.rect.max.x <= p.geo->cells.min.x);
    // An empty list means nothing is known about the pages, so the sheet is left undimmed rather
    // than dimmed all over.
    p.run({});
    EXPECT_TRUE(p.painter.shapes().empty());
}

TEST(PageBreakPaint, PageOutlineDashesFromTheTopLeft) {
    Paint p;
    // Dashes are 6 long with gaps of 3: the first covers 0 to 6 along the top edge from the corner
    // of B2, and the second starts at 9.
    p.run({{pages_range("B2:D9"), 1}});
    const Rect b2 = p.geo->cell_rect(p.sheet, 1, 1);
    std::vector<shape::Path> dashes;
    for (const auto& s : p.painter.shapes())
        if (const auto* path = std::get_if<shape::Path>(&s.kind)) dashes.push_back(*path);
    // Stops the test here if there are too few dashes, since the lines below index the first two.
    ASSERT_GE(dashes.size(), 2u);
    EXPECT_EQ(dashes[0].points.front(), b2.min);
    EXPECT_FLOAT_EQ(dashes[0].points.back().x - b2.min.x, 6);
    EXPECT_FLOAT_EQ(dashes[1].points.front().x - b2.min.x, 9);
    EXPECT_EQ(dashes[0].width, 2);
    EXPECT_EQ(dashes[0].color, Rgba::opaque(0x2E6FD8));
}

class PageBreakFrames : public GridFrame {};

TEST_F(PageBreakFrames, AnEditRefetchesTheListAndScrollingDoesNot) {
    sheet().view = orlith_model::sheet::SheetViewMode::PageBreakPreview;
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "C5"}, {"value", 1}}));
    frame();
    ASSERT_TRUE(app.page_list_cache);
    ASSERT_FALSE(app.page_list_cache->pages.empty());
    EXPECT_FALSE(texts("Page 1").empty());
    // A list the print engine never gave stays while nothing changes.
    app.page_list_cache->pages = {{pages_range("A1"), 42}};
    // Scrolling repaints other rows but changes no cell, so page 42 must survive the frame.
    scroll_to(0, 40);
    frame();
    EXPECT_EQ(app.page_list_cache->pages.front().second, 42u);
    // An edit makes the planted list stale; the next frame replaces it and page 1 is back.
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "C6"}, {"value", 2}}));
    frame();
    EXPECT_EQ(app.page_list_cache->pages.front().second, 1u);
}

}  // namespace
