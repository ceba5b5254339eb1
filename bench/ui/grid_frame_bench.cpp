// The grid's frame without a window: scrolling, geometry and everything it paints so far.
#include <benchmark/benchmark.h>

#include "orlith_ui/grid/show.h"
#include "orlith_ui/sheet_app.h"
#include "million_cells.h"

namespace {

using orlith_core::value::Value;
using orlith_ui::gui::Rect;

const Rect WINDOW{{0, 0}, {1440, 900}};

orlith_ui::SheetApp million_cells() {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    orlith_bench::fill_million_cells(app.session.active_doc()->wb.make_mut());
    app.session.active_doc()->saved = app.session.active_doc()->wb;
    return app;
}

void BM_GridFrameMillionCells(benchmark::State& state) {
    auto app = million_cells();
    orlith_ui::gui::Context ctx;
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(WINDOW);
        orlith_ui::grid::frame(app, ctx, WINDOW, painter);
        ctx.memory.end_frame();
        benchmark::DoNotOptimize(painter.len());
    }
}
BENCHMARK(BM_GridFrameMillionCells)->Unit(benchmark::kMicrosecond);

// One page further down a sheet with a value in its last row, every frame.
void BM_GridFrameScrollPage(benchmark::State& state) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    app.session.active_doc()->wb.make_mut().sheet_mut(0)->set_value(1048575, 0, Value::number(1));
    orlith_ui::gui::Context ctx;
    const float page = 900 / 0.8f;
    for (auto _ : state) {
        auto* view = app.view_mut();
        view->scroll_y = view->scroll_y + page > 20.0f * 1048536 ? 0 : view->scroll_y + page;
        orlith_ui::gui::Painter painter(WINDOW);
        orlith_ui::grid::frame(app, ctx, WINDOW, painter);
        ctx.memory.end_frame();
        benchmark::DoNotOptimize(painter.len());
    }
}
BENCHMARK(BM_GridFrameScrollPage)->Unit(benchmark::kMicrosecond);

}  // namespace
