// The grid's shortcut map: every key press over the grid is looked up first.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/keymap/keymap.h"
#include "orlith_ui/sheet_app.h"

namespace {

using orlith_ui::gui::Key;
using orlith_ui::gui::Modifiers;

constexpr Modifiers CTRL{.ctrl = true, .command = true};
constexpr Modifiers CTRL_SHIFT{.ctrl = true, .shift = true, .command = true};

// Ctrl+Z is left to the command shortcuts: every row is read.
void BM_KeymapLookupMiss(benchmark::State& state) {
    const std::uint64_t before = orlith_bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::keymap::lookup(Key::Z, Key::Z, CTRL, false));
    state.counters["allocations"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(BM_KeymapLookupMiss);

// A late row with no parameters, and an early one whose parameter object is built.
void BM_KeymapLookupHit(benchmark::State& state) {
    const std::uint64_t before = orlith_bench::allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(orlith_ui::keymap::lookup(Key::F10, Key::F10, {.shift = true}, false));
        benchmark::DoNotOptimize(orlith_ui::keymap::lookup(Key::Num1, Key::Num1, CTRL_SHIFT, false));
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(orlith_bench::allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeymapLookupHit);

void BM_KeymapDispatchNothing(benchmark::State& state) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    const auto& sheet = *app.session.active_doc()->wb->sheet(0);
    const auto geo = orlith_ui::grid::Geo::make(sheet, {{0, 0}, {1440, 900}}, 0, 0);
    orlith_ui::gui::Context ctx;
    const std::uint64_t before = orlith_bench::allocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(orlith_ui::keymap::dispatch(app, ctx, Key::Z, Key::Z, CTRL, geo, sheet));
    state.counters["allocations"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(BM_KeymapDispatchNothing);

}  // namespace
