#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "orlith_print/submit.h"

namespace {

// A made lp that reads the whole document and reports its size, as a spooler reads its input.
std::string reading_lp() {
    const auto path = std::filesystem::temp_directory_path() / ("orlith_bench_lp_" + std::to_string(getpid()));
    std::ofstream(path) << "#!/bin/sh\nwc -c\n";
    chmod(path.c_str(), 0755);
    return path.string();
}

// Argument: the document's size in MB.
void BM_SubmitToLp(benchmark::State& state) {
    const std::string document(static_cast<std::size_t>(state.range(0)) << 20, '%');
    orlith_print::Tools tools;
    tools.lp = reading_lp();
    orlith_print::Job job;
    job.title = "bench";
    job.printer = "Office";
    for (auto _ : state) {
        auto receipt = orlith_print::submit_with_progress(std::as_bytes(std::span(document)), job, tools);
        if (!receipt || *receipt != std::to_string(document.size())) state.SkipWithError("lp did not get it all");
        benchmark::DoNotOptimize(receipt);
    }
    std::filesystem::remove(tools.lp);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_SubmitToLp)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
