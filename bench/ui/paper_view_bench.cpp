// The page layout view: painting many pages, and whole grid frames over a laid-out sheet.
#include <benchmark/benchmark.h>

#include "million_cells.h"
#include "orlith_engine/paper/page_grid.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/show.h"
#include "orlith_ui/paper_view/pages.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace {

using orlith_engine::paper::PageGrid;
using orlith_ui::gui::Rect;

const Rect WINDOW{{0, 0}, {1440, 900}};

orlith_ui::SheetApp million_cells_on_pages(std::uint16_t zoom) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    auto& book = app.session.active_doc()->wb.make_mut();
    orlith_bench::fill_million_cells(book);
    auto& sheet = *book.sheet_mut(0);
    sheet.view = orlith_model::sheet::SheetViewMode::PageLayout;
    sheet.zoom = zoom;
    app.session.active_doc()->saved = app.session.active_doc()->wb;
    return app;
}

// Counts the page layouts a run of frames made: the cached geometry changes only with one.
class BuildCounter {
public:
    void frame(const orlith_ui::SheetApp& app) {
        if (!app.page_cache) return;
        if (!seen_ || !seen_->ptr_eq(app.page_cache->grid)) ++builds_;
        seen_ = app.page_cache->grid;
    }
    double builds() const { return static_cast<double>(builds_); }

private:
    std::optional<orlith_core::Shared<PageGrid>> seen_;
    int builds_ = 0;
};

// 2,500 small pages meet the screen at 10 %: 2,000 are visited, cells painted in 96.
void BM_PaintPages2000(benchmark::State& state) {
    auto app = million_cells_on_pages(10);
    const auto& book = *app.session.active_doc()->wb;
    const auto& sheet = *book.sheet(0);
    PageGrid g{.row_bands = {},
               .col_bands = {},
               .row_index = {*sheet.rows, orlith_model::sheet::ROW_COUNT, sheet.default_row_height},
               .col_index = {*sheet.cols, orlith_model::sheet::COL_COUNT, sheet.default_col_width}};
    for (std::uint32_t k = 0; k < 50; ++k) {
        g.row_bands.push_back({k * 8, k * 8 + 7});
        g.col_bands.push_back({k * 4, k * 4 + 3});
    }
    g.paper = {300, 200};
    g.margins_lr = g.margins_tb = {20, 20};
    g.gap = 14;
    g.print_row_bands = {0, 49};
    g.print_col_bands = {0, 2};
    const auto geo = orlith_ui::grid::Geo::paged(sheet, WINDOW, orlith_core::Shared<PageGrid>(std::move(g)), 0, 0);
    const auto& sel = app.session.active_doc()->sel;
    std::size_t pages = 0;
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(WINDOW);
        pages = orlith_ui::paper_view::paint_pages(app, painter, geo, sheet, book, 0, sel, {}, orlith_ui::theme::LIGHT)
                    .size();
        benchmark::DoNotOptimize(painter.len());
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_PaintPages2000)->Unit(benchmark::kMillisecond);

// Whole frames at 10 % over the million-cell sheet laid out in Letter pages.
void BM_PageLayoutFrameZoom10(benchmark::State& state) {
    auto app = million_cells_on_pages(10);
    orlith_ui::gui::Context ctx;
    BuildCounter counter;
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(WINDOW);
        orlith_ui::grid::frame(app, ctx, WINDOW, painter);
        ctx.memory.end_frame();
        counter.frame(app);
        benchmark::DoNotOptimize(painter.len());
    }
    state.counters["builds"] = counter.builds();
}
BENCHMARK(BM_PageLayoutFrameZoom10)->Unit(benchmark::kMillisecond);

// One screen further down every frame: the pages are laid out again only when the view
// passes their coverage, which grows 512 rows at a time.
void BM_PageLayoutScrollScreen(benchmark::State& state) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    auto& sheet = *app.session.active_doc()->wb.make_mut().sheet_mut(0);
    for (std::uint32_t r = 0; r < 100; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) sheet.set_value(r, c, orlith_core::value::Value::number(r + c));
    sheet.view = orlith_model::sheet::SheetViewMode::PageLayout;
    app.session.active_doc()->saved = app.session.active_doc()->wb;
    orlith_ui::gui::Context ctx;
    BuildCounter counter;
    const float screen = 900 / 0.8f;
    for (auto _ : state) {
        auto* view = app.view_mut();
        view->scroll_y = view->scroll_y + screen > 2.0e6f ? 0 : view->scroll_y + screen;
        orlith_ui::gui::Painter painter(WINDOW);
        orlith_ui::grid::frame(app, ctx, WINDOW, painter);
        ctx.memory.end_frame();
        counter.frame(app);
        benchmark::DoNotOptimize(painter.len());
    }
    state.counters["builds"] = counter.builds();
    state.counters["frames"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_PageLayoutScrollScreen)->Unit(benchmark::kMillisecond);

}  // namespace
