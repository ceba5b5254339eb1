// The widget page of ui_gallery from start to its first presented frame, with
// the shares of the window, the font set, the theme and the atlas.
// Needs an X display: run under xvfb-run -a.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "launcher.h"

using namespace std::chrono_literals;

namespace {

// The "name value" lines ui_gallery --first-frame prints.
std::map<std::string, std::string> fields(const std::string& text) {
    std::map<std::string, std::string> result;
    std::istringstream lines(text);
    std::string name, value;
    while (lines >> name >> value) result[name] = value;
    return result;
}

void BM_WidgetPageFirstFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    std::map<std::string, double> totals;
    std::string atlas;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        orlith_e2e::Launched gallery(UI_GALLERY, {"--page", "widgets", "--first-frame"});
        if (gallery.wait_exit(30s) != 0) {
            state.SkipWithError(("ui_gallery failed: " + gallery.stderr_text()).c_str());
            return;
        }
        totals["process_ms"] +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        for (const auto& [name, value] : fields(gallery.stdout_text())) {
            if (name == "atlas") {
                atlas = value;
                continue;
            }
            double ms = 0;
            std::from_chars(value.data(), value.data() + value.size(), ms);
            totals[name] += ms;
        }
    }
    for (const auto& [name, total] : totals) state.counters[name] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    state.SetLabel("atlas " + atlas);
}
BENCHMARK(BM_WidgetPageFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
