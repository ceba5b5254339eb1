// The grid's frame without a window: scrolling, geometry and everything it paints so far.
#include <benchmark/benchmark.h>

#include <string>

#include "orlith_model/style/style.h"
#include "orlith_ui/grid/show.h"
#include "orlith_ui/sheet_app.h"

namespace {

using orlith_core::value::Value;
using orlith_ui::gui::Rect;

const Rect WINDOW{{0, 0}, {1440, 900}};

// 100,000 rows × 10 columns of numbers and texts, with a fill every 7th row and borders every 11th.
orlith_ui::SheetApp million_cells() {
    using namespace orlith_model;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    auto& book = app.session.active_doc()->wb.make_mut();
    style::Style filled;
    filled.fill = {style::PatternType::Solid, style::Color::Rgb(0xFFF2CC), {}};
    style::Style boxed;
    boxed.borders.bottom = {style::BorderStyle::Thin, {}};
    const auto fill_id = book.styles.intern(filled);
    const auto border_id = book.styles.intern(boxed);
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 100000; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) {
            sheet.set_value(r, c, c % 2 ? Value::from("item " + std::to_string(r)) : Value::number(r * 10.0 + c));
            if (r % 7 == 0) sheet.set_style(r, c, fill_id);
            if (r % 11 == 0) sheet.set_style(r, c, border_id);
        }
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
