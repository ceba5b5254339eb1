/*
 * Counts how often the page cache asks its builder for a new page grid, and with what coverage.
 * The tests drive grid_for, which serves a frame, and ensure_covers, which serves a reveal; both
 * share the one entry in app.page_cache. A counting builder stands behind them and records the
 * last row and column asked for. The final test is separate: it checks the scale computed from
 * zoom and print scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "controller_fixture.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/paper_view/geometry.h"

namespace {

using orlith_pages::PageGrid;
namespace paper_view = orlith_ui::paper_view;

// A page builder that counts its calls and reaches exactly what it is asked for,
// but never less than a small printed range (rows 0–40, columns 0–10).
struct CountingBuilder {
    int builds = 0;
    bool fail = false;
    std::uint32_t need_row = 0, need_col = 0;

    // The returned function holds a pointer to this object, so the object must outlive it. Each
    // call is counted before it can fail, which lets a test see failed attempts too.
    paper_view::PageBuilder builder() {
        return [this](const orlith_model::workbook::Workbook& book, std::size_t index, std::uint32_t row,
                      std::uint32_t col) -> std::optional<PageGrid> {
            ++builds;
            need_row = row;
            need_col = col;
            const auto* sheet = book.sheet(index);
            if (fail || sheet == nullptr) return std::nullopt;
            // One band per axis, ending exactly at the requested row or column once past the
            // minimum, so the coverage in the cache shows what the caller asked for.
            return PageGrid{
                .row_bands = {{0, std::max(row, 40u)}},
                .col_bands = {{0, std::max(col, 10u)}},
                .row_index = {*sheet->rows, orlith_model::sheet::ROW_COUNT, sheet->default_row_height},
                .col_index = {*sheet->cols, orlith_model::sheet::COL_COUNT, sheet->default_col_width},
            };
        };
    }
};

class PageCacheTest : public Controller {
protected:
    // A screen of 8 × 8 points (10 units at 100 %) with its top at `scroll_y`.
    std::optional<orlith_core::Shared<PageGrid>> frame_at(float scroll_y, std::size_t index = 0) {
        return paper_view::grid_for(app, *doc().wb, index, 8, 8, 0, scroll_y, fake.builder());
    }

    CountingBuilder fake;
};

// Default rows are 20 units: a screen whose top is at row r's top shows rows up to r.
constexpr float top_of_row(std::uint32_t row) { return static_cast<float>(row) * 20; }

TEST_F(PageCacheTest, BuildsOnlyForANewKeyOrMoreCoverage) {
    struct Step {
        const char* what;
        std::function<void()> act;
        int builds;
        std::optional<std::uint32_t> need_row;  // of the last build
    };
    // The steps share one cache and must run in this order: each expected count depends on the
    // coverage and key left by the steps before. For example, row 1,023 costs nothing only because
    // the step before it built up to 1,024.
    const Step steps[] = {
        {"the first frame", [this] { frame_at(0); }, 1, 0u},
        {"the same frame again", [this] { frame_at(0); }, 0, {}},
        {"estimated last row 1,000 grows to 1,024", [this] { frame_at(top_of_row(999)); }, 1,
         1024u},
        {"estimated last row 1,024 is covered", [this] { frame_at(top_of_row(1023)); }, 0, {}},
        {"a command with an undo entry",
         [this] {
             ASSERT_TRUE(app.session.run("cell.set", {{"cell", "A1"}, {"input", "1"}}));
             frame_at(0);
         },
         1, 0u},
        {"a new handle of the sheet, same generation",
         [this] {
             // Writing through sheet() leaves the generation alone, so the build that follows
             // shows that the generation by itself is not the whole key.
             const auto generation = doc().generation;
             sheet().zoom = 100;
             ASSERT_EQ(doc().generation, generation);
             frame_at(0);
         },
         1, 0u},
        {"revealing a cell below the coverage",
         [this] { paper_view::ensure_covers(app, *doc().wb, 0, 5000, 3, fake.builder()); }, 1,
         5064u},
        {"revealing a covered cell", [this] {
             paper_view::ensure_covers(app, *doc().wb, 0, 100, 2, fake.builder());
         }, 0, {}},
        {"a sheet index past the end",
         [this] {
             // The builder would return nothing for a missing sheet, but the expected count of 0
             // means it is not even called.
             EXPECT_FALSE(frame_at(0, 5));
             paper_view::ensure_covers(app, *doc().wb, 5, 0, 0, fake.builder());
         },
         0, {}},
    };
    for (const Step& step : steps) {
        const int before = fake.builds;
        step.act();
        EXPECT_EQ(fake.builds - before, step.builds) << step.what;
        if (step.need_row) {
            // The reveal of row 5000 asks for 64 rows more, 5064, which leaves room to move on
            // without another build.
            EXPECT_EQ(fake.need_row, *step.need_row) << step.what;
        }
    }
    // The reveal reached 8 columns beyond the last band, the larger of it and the cell.
    EXPECT_EQ(fake.need_col, 18u);
}

// A failure must not wipe out the entry: the frame gets no grid, yet the old grid stays cached
// under its old generation, both after grid_for and after ensure_covers.
TEST_F(PageCacheTest, AFailedBuildKeepsThePreviousEntry) {
    const auto first = frame_at(0);
    ASSERT_TRUE(first);
    const auto generation = doc().generation;
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "A1"}, {"input", "1"}}));
    fake.fail = true;
    EXPECT_FALSE(frame_at(0)) << "no geometry: the grid paints the normal view";
    paper_view::ensure_covers(app, *doc().wb, 0, 9000, 0, fake.builder());
    ASSERT_TRUE(app.page_cache);
    EXPECT_EQ(app.page_cache->generation, generation);
    EXPECT_TRUE(app.page_cache->grid.ptr_eq(*first));
}

TEST_F(PageCacheTest, NothingWithoutAnActiveDocument) {
    // This handle keeps the workbook usable after its document is closed, so the calls below fail
    // for want of a document, not of a book.
    const orlith_engine::WorkbookHandle book = doc().wb;
    app.session.close_document(0);
    EXPECT_FALSE(paper_view::grid_for(app, *book, 0, 8, 8, 0, 0, fake.builder()));
    paper_view::ensure_covers(app, *book, 0, 0, 0, fake.builder());
    EXPECT_EQ(fake.builds, 0);
}

TEST(PagedScale, ZoomTimesPrintScaleBothClamped) {
    struct Case {
        std::uint16_t zoom;
        float print_scale;
        float scale;
    };
    // At 100 % a unit is 0.8 points. Zoom is held to 10–400 % and the print scale to 0.1–4, each
    // before multiplying: zoom 10 with scale 0.1 gives 0.1 × 0.1 × 0.8 = 0.008, below what either
    // limit gives alone. A print scale that is not a number counts as 1.
    const Case cases[] = {
        {100, 1, 0.8f},     {0, 1, 0.08f},       {1000, 1, 3.2f},  {100, 0.05f, 0.08f},
        {100, 10, 3.2f},    {100, NAN, 0.8f},    {10, 0.1f, 0.008f}, {50, 2, 0.8f},
    };
    for (const Case& c : cases) {
        orlith_model::sheet::Sheet sheet;
        sheet.zoom = c.zoom;
        EXPECT_FLOAT_EQ(orlith_ui::grid::paged_scale(sheet, c.print_scale), c.scale) << c.zoom << " " << c.print_scale;
    }
}

}  // namespace
