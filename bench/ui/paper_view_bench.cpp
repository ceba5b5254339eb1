// The page layout view: painting many pages and the rulers, whole grid frames over a laid-out
// sheet, and margin drag frames that lay the pages out again.
#include <benchmark/benchmark.h>

#include "million_cells.h"
#include "orlith_pages/page_grid.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/show.h"
#include "orlith_ui/gui/frame_input.h"
#include "orlith_ui/paper_view/pages.h"
#include "orlith_ui/paper_view/rulers.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace {

using orlith_pages::PageGrid;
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

// At 10 % more than 201 small pages meet each ruler; labels every third inch.
void BM_PaintRulersZoom10(benchmark::State& state) {
    auto app = million_cells_on_pages(10);
    const auto& sheet = *app.session.active_doc()->wb->sheet(0);
    PageGrid g{.row_bands = {},
               .col_bands = {},
               .row_index = {*sheet.rows, orlith_model::sheet::ROW_COUNT, sheet.default_row_height},
               .col_index = {*sheet.cols, orlith_model::sheet::COL_COUNT, sheet.default_col_width}};
    for (std::uint32_t k = 0; k < 400; ++k) {
        g.row_bands.push_back({k * 2, k * 2 + 1});
        g.col_bands.push_back({k, k});
    }
    g.paper = {60, 40};
    g.margins_lr = g.margins_tb = {8, 8};
    g.hf_margins = {3, 3};
    g.gap = 2;
    const Rect rulers{{WINDOW.min.x + 18, WINDOW.min.y + 18}, WINDOW.max};
    const auto geo = orlith_ui::grid::Geo::paged(sheet, rulers, orlith_core::Shared<PageGrid>(std::move(g)), 0, 0);
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(WINDOW);
        orlith_ui::paper_view::paint_rulers(painter, WINDOW, geo, orlith_ui::theme::LIGHT);
        benchmark::DoNotOptimize(painter.len());
    }
}
BENCHMARK(BM_PaintRulersZoom10)->Unit(benchmark::kMillisecond);

// Whole frames during a left margin drag whose value changes every frame, so every
// frame lays the pages out again.
void BM_MarginDragFrame(benchmark::State& state) {
    auto app = million_cells_on_pages(100);
    orlith_ui::gui::Context ctx;
    orlith_ui::gui::Painter first(WINDOW);
    ctx.input.events.emplace_back(orlith_ui::gui::event::Button{5, 5, orlith_ui::gui::PointerButton::Primary, true, {}});
    orlith_ui::grid::frame(app, ctx, WINDOW, first);  // the button stays down over the ruler
    ctx.memory.end_frame();
    ctx.input.events.clear();
    int k = 0;
    for (auto _ : state) {
        const float value = ++k % 2 == 0 ? 0.7f : 0.8f;
        app.ruler_drag = orlith_ui::paper_view::RulerDrag{.sheet = 0, .page = 0,
                                                          .edge = orlith_ui::paper_view::Edge::Left,
                                                          .start = 0.7f, .current = value,
                                                          .preview = app.ruler_drag ? app.ruler_drag->preview : std::nullopt};
        orlith_ui::gui::Painter painter(WINDOW);
        orlith_ui::grid::frame(app, ctx, WINDOW, painter);
        ctx.memory.end_frame();
        benchmark::DoNotOptimize(painter.len());
    }
    state.counters["dragging"] = app.ruler_drag ? 1 : 0;
}
BENCHMARK(BM_MarginDragFrame)->Unit(benchmark::kMillisecond);

// One page layout of the same sheet to the lines such a frame covers: the drag frame's yardstick.
void BM_PageGridBuildForDrag(benchmark::State& state) {
    auto app = million_cells_on_pages(100);
    orlith_ui::gui::Context ctx;
    orlith_ui::gui::Painter painter(WINDOW);
    orlith_ui::grid::frame(app, ctx, WINDOW, painter);
    const PageGrid& covered = *app.page_cache->grid;
    const std::uint32_t row = covered.row_bands.back().second, col = covered.col_bands.back().second;
    const auto& book = *app.session.active_doc()->wb;
    for (auto _ : state) benchmark::DoNotOptimize(PageGrid::build(book, 0, row, col));
}
BENCHMARK(BM_PageGridBuildForDrag)->Unit(benchmark::kMillisecond);

}  // namespace
