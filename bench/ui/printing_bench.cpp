#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/sheet_app.h"

namespace {

// The frame's printing step with no discovery and no job pending: it runs every
// frame, so it must cost nothing and allocate nothing.
void BM_PollPrintingIdle(benchmark::State& state) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.printing.printers = {{"Office", true}};
    app.printing.printer = "Office";
    orlith_ui::gui::Context ctx;
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) {
        app.poll_printing(ctx);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_call"] = benchmark::Counter(
        static_cast<double>(orlith_bench::allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PollPrintingIdle);

}  // namespace
