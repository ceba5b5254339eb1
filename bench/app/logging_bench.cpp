#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "alloc_counter.h"
#include "logging/app_logger.h"
#include "orlith_core/log.h"

namespace log = orlith_core::log;
using orlith::logging::AppLogger;
using orlith::logging::Filter;

namespace {

// One logger for the program, as in the executable; accepted lines go to /dev/null.
AppLogger& installed_logger() {
    static AppLogger* logger = [] {
        const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        auto* made = new AppLogger(Filter::parse("warn,orlith*=info,orlith_engine=trace"),
                                   orlith::logging::Sink::LIMIT, &std::chrono::system_clock::now, null_fd);
        log::set_logger(*made);
        log::set_max_level(made->filter().max_level());
        made->no_file();
        return made;
    }();
    return *logger;
}

// A million debug records of a target the filter keeps at info: each costs the
// rule scan and nothing else. `allocs` counts over all iterations.
void BM_MillionDisabledDebugRecords(benchmark::State& state) {
    installed_logger();
    const std::size_t before = orlith_bench::allocations();
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1'000'000; ++i)
            log::emit(log::Level::Debug, "orlith::print", [&] { return "job " + std::to_string(++value); });
    }
    benchmark::DoNotOptimize(value);
    state.counters["allocs"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(BM_MillionDisabledDebugRecords)->Unit(benchmark::kMillisecond);

void BM_AcceptedLine(benchmark::State& state) {
    installed_logger();
    for (auto _ : state) log::write(log::Level::Info, "orlith", "control channel listening on 127.0.0.1:7878");
}
BENCHMARK(BM_AcceptedLine);

}  // namespace
