/*
 * Measures loading the font set and two lookups used when choosing a font. The load is timed
 * twice, once with the files pushed out of the page cache before each pass and once without. The
 * lookups first register a list of bound names through set_bound, which later calls consult, then
 * cycle through a few inputs and report the allocations made.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "orlith_ui/fonts.h"
#include "orlith_ui/theme/cell_family.h"
#include "orlith_ui/theme/font_set.h"

namespace theme = orlith_ui::theme;

namespace {

// The files the set takes from the fonts scripts/setup installs.
const std::vector<std::string> SET_FILES = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-Italic.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-BoldItalic.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

// Drops these files' pages from the page cache, so the next read comes from disk.
void evict_set_files() {
    for (const std::string& path : SET_FILES) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // A font that is not installed is skipped, so the list may name files this machine lacks.
        if (fd < 0) continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void BM_FontSetCold(benchmark::State& state) {
    for (auto _ : state) {
        // The eviction is repeated for each pass, because a load leaves its pages cached for the
        // next one, and the clock is stopped so that only the load is timed.
        state.PauseTiming();
        evict_set_files();
        state.ResumeTiming();
        benchmark::DoNotOptimize(theme::font_definitions_with(orlith_ui::i18n::Language::English, {}));
    }
}
BENCHMARK(BM_FontSetCold)->Unit(benchmark::kMillisecond);

void BM_FontSetWarm(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(theme::font_definitions_with(orlith_ui::i18n::Language::English, {}));
    }
}
BENCHMARK(BM_FontSetWarm)->Unit(benchmark::kMillisecond);

// A mix of the three outcomes; `allocs` counts over all iterations.
void BM_CellFamily(benchmark::State& state) {
    const std::vector<std::string> bound = {"ui", "cell", "cell-bold", "cell-italic", "cell-bold-italic", "serif", "mono"};
    orlith_ui::fonts::set_bound(bound);
    const std::string_view names[] = {"Calibri", "Times New Roman", "Courier New", "Microsoft Sans Serif"};
    // Read after the setup, so the vector and set_bound are not counted.
    const std::size_t before = orlith_bench::allocations();
    std::size_t i = 0;
    for (auto _ : state) {
        // The name changes on every call and the second argument on every fourth, so the pattern
        // repeats after eight: i = 5 asks for "Times New Roman" with true.
        const theme::CellFamily family = theme::cell_family(names[i % 4], (i & 4) != 0, true);
        benchmark::DoNotOptimize(family.name().data());
        ++i;
    }
    state.counters["allocs"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(BM_CellFamily);

void BM_IsBound(benchmark::State& state) {
    const std::vector<std::string> bound = {"ui", "ui-bold", "cell", "cell-bold", "cell-italic", "cell-bold-italic",
                                            "serif", "mono"};
    orlith_ui::fonts::set_bound(bound);
    const std::string_view keys[] = {"cell-bold", "fnt:Calibri:nn"};
    const std::size_t before = orlith_bench::allocations();
    std::size_t i = 0;
    // Even turns ask for "cell-bold", which is in the list, and odd turns for "fnt:Calibri:nn",
    // which is not, so hits and misses weigh the same.
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::fonts::is_bound(keys[i++ & 1]));
    state.counters["allocs"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(BM_IsBound);

}  // namespace
