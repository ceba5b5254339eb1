// The grid's frame without a window: scrolling, geometry and everything it paints so far.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "orlith_ui/grid/show.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/sheet_app.h"
#include "headless_imgui.h"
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

// Whole grid frames of the app, one an iteration.
void time_frames(orlith_ui::SheetApp& app, benchmark::State& state) {
    orlith_ui::gui::Context ctx;
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(WINDOW);
        orlith_ui::grid::frame(app, ctx, WINDOW, painter);
        ctx.memory.end_frame();
        benchmark::DoNotOptimize(painter.len());
    }
}

void BM_GridFrameMillionCells(benchmark::State& state) {
    auto app = million_cells();
    time_frames(app, state);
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

// A frame with one cell of long text in view (the argument: its bytes), plain,
// right-aligned and wrapped: the frame's time should not follow the length.
void BM_GridFrameLongCellText(benchmark::State& state) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    auto& book = app.session.active_doc()->wb.make_mut();
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row : {1u, 3u, 5u}) sheet.set_value(row, 1, Value::from(text));
    orlith_model::style::Style right;
    right.align.h = orlith_model::style::HAlign::Right;
    sheet.set_style(3, 1, book.styles.intern(right));
    orlith_model::style::Style wrapped;
    wrapped.align.wrap = true;
    sheet.set_style(5, 1, book.styles.intern(wrapped));
    app.session.active_doc()->saved = app.session.active_doc()->wb;
    time_frames(app, state);
}
BENCHMARK(BM_GridFrameLongCellText)->Arg(32'767)->Arg(40 << 20)->Unit(benchmark::kMicrosecond);

// A screen of Arabic cells measured, painted and turned into the toolkit's
// vertices: every text joined and reordered twice a frame, to measure and to draw.
void BM_GridFrameArabicScreen(benchmark::State& state) {
    HeadlessImGui imgui;
    ImGui::NewFrame();
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    auto& sheet = *app.session.active_doc()->wb.make_mut().sheet_mut(0);
    for (std::uint32_t r = 0; r < 60; ++r)
        for (std::uint32_t c = 0; c < 24; ++c) sheet.set_value(r, c, Value::from("مبيعات " + std::to_string(r * 24 + c)));
    app.session.active_doc()->saved = app.session.active_doc()->wb;
    orlith_ui::gui::Context ctx;
    ImDrawList list(ImGui::GetDrawListSharedData());
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(WINDOW);
        orlith_ui::grid::frame(app, ctx, WINDOW, painter);
        ctx.memory.end_frame();
        emit_afresh(list, painter.shapes());
        benchmark::DoNotOptimize(list.VtxBuffer.Size);
    }
    list._ClearFreeMemory();
    ImGui::EndFrame();
}
BENCHMARK(BM_GridFrameArabicScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
