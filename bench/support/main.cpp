#include <benchmark/benchmark.h>

#include "orlith_core/huge_pages.h"

// The benchmarks run on the heap the program runs on.
int main(int argc, char** argv) {
    orlith_core::process::restart_asking_for_huge_pages(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
