// The grid's keyboard handling in a frame that brings no keys: what every idle or
// pointer-only frame pays.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "orlith_ui/grid/keyboard.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/sheet_app.h"

namespace {

void BM_GridKeyboardWithoutKeys(benchmark::State& state) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    const auto& book = *app.session.active_doc()->wb;
    const auto& sheet = *book.sheet(0);
    const auto geo = orlith_ui::grid::Geo::make(sheet, {{0, 0}, {1440, 900}}, 0, 0);
    orlith_ui::gui::Context ctx;
    ctx.focus = "grid";
    // A move and a primary press at the same point, neither of them a key. They are queued once,
    // before the loop, and the loop itself adds no others.
    ctx.input.events.emplace_back(orlith_ui::gui::event::PointerMoved{400, 300});
    ctx.input.events.emplace_back(
        orlith_ui::gui::event::Button{400, 300, orlith_ui::gui::PointerButton::Primary, true, {}});
    // Read after the setup, so that making the app and queuing the events is left out.
    const std::uint64_t before = orlith_bench::allocations();
    for (auto _ : state) {
        orlith_ui::grid::keyboard(app, ctx, geo, sheet);
        benchmark::DoNotOptimize(ctx.input.events.data());
    }
    // This is the total over all iterations, not an average, so a single allocation anywhere in
    // the loop shows.
    state.counters["allocations"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(BM_GridKeyboardWithoutKeys);

}  // namespace
