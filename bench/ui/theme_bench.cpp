#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "orlith_ui/desktop_theme.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/theme/apply.h"
#include "orlith_ui/theme/tokens.h"

namespace gui = orlith_ui::gui;
namespace theme = orlith_ui::theme;

namespace {

// Alternating preferences, so both sets are read.
void BM_TokensGet(benchmark::State& state) {
    gui::Context ctx;
    theme::apply(ctx, false);
    const std::size_t before = orlith_bench::allocations();
    bool dark = false;
    for (auto _ : state) {
        ctx.theme_preference = dark ? gui::ThemePreference::Dark : gui::ThemePreference::System;
        const theme::Tokens tokens = theme::Tokens::get(ctx);
        benchmark::DoNotOptimize(tokens);
        dark = !dark;
    }
    state.counters["allocs"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(BM_TokensGet);

void BM_Apply(benchmark::State& state) {
    gui::Context ctx;
    bool dark = false;
    for (auto _ : state) {
        theme::apply(ctx, dark);
        benchmark::DoNotOptimize(ctx.light_style.get());
        dark = !dark;
    }
}
BENCHMARK(BM_Apply);

void BM_TakeChangeEmpty(benchmark::State& state) {
    auto [sender, receiver] = orlith_core::channel<orlith_ui::desktop_theme::Report>();
    orlith_ui::desktop_theme::DesktopTheme watcher(std::move(receiver));
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(watcher.take_change());
    state.counters["allocs"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(BM_TakeChangeEmpty);

}  // namespace
