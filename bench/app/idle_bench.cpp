// The whole orlith process: the version line, and the idle window.
// The window benchmark needs an X display: run it under xvfb-run -a.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <thread>

#include "launcher.h"

using namespace std::chrono_literals;

namespace {

void BM_VersionLine(benchmark::State& state) {
    for (auto _ : state) {
        orlith_e2e::Launched orlith(orlith_e2e::orlith_binary(), {"-V"});
        if (orlith.wait_exit(10s) != 0) state.SkipWithError("orlith -V failed");
    }
}
BENCHMARK(BM_VersionLine)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU used over 10 s by an open window that gets no input, after a settle second.
void BM_IdleWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        orlith_e2e::Launched orlith(orlith_e2e::orlith_binary(), {});
        orlith_e2e::XSession x;
        const auto window = x.wait_window(orlith.pid(), 30s);
        if (!window) {
            state.SkipWithError("no window");
            return;
        }
        state.counters["window_shown_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::this_thread::sleep_for(1s);
        const double before = orlith.cpu_seconds();
        std::this_thread::sleep_for(10s);
        state.counters["idle_cpu_percent"] = (orlith.cpu_seconds() - before) / 10.0 * 100.0;
        state.counters["startup_cpu_s"] = before;
        x.send_delete(window->id);
        orlith.wait_exit(10s);
    }
}
BENCHMARK(BM_IdleWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
