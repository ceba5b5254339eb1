#include <benchmark/benchmark.h>

#include "orlith_ui/control/inspect.h"
#include "orlith_ui/sheet_app.h"

namespace {

// "ui.inspect" runs on the interface thread between frames: it must stay far below a frame.
void control_inspect(benchmark::State& state) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    for (int i = 0; i < 8; ++i) app.session.new_workbook();
    app.cells_rect = orlith_ui::gui::Rect{{40, 120}, {1600, 1000}};
    app.begin_edit(std::string("=SUM(A1:B2)"), false);
    orlith_ui::gui::Context ctx;
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::control::inspect(app, ctx));
}
BENCHMARK(control_inspect)->Unit(benchmark::kMicrosecond);

}  // namespace
