#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "catalogue_file.h"
#include "orlith_ui/i18n/language.h"

using orlith_ui::i18n::Language;

namespace {

const std::vector<std::string>& catalogue_keys() {
    static const std::vector<std::string> keys = [] {
        std::ifstream in(ORLITH_SOURCE_DIR "/libs/ui/i18n/catalogue.tsv", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> read;
        if (const auto rows = orlith_ui::i18n::catalogue::read(text.str()))
            for (const auto& row : *rows) read.push_back(row.key);
        return read;
    }();
    return keys;
}

// Every catalogue key in one language; the time per item is one lookup.
void BM_Tr(benchmark::State& state) {
    const Language language(static_cast<Language::Value>(state.range(0)));
    const std::vector<std::string>& keys = catalogue_keys();
    if (keys.empty()) {
        state.SkipWithError("the catalogue does not read");
        return;
    }
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state)
        for (const std::string& key : keys) benchmark::DoNotOptimize(language.tr(key));
    state.counters["allocs"] = static_cast<double>(orlith_bench::allocations() - before);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
    state.SetLabel(std::string(language.code()));
}
BENCHMARK(BM_Tr)->DenseRange(0, Language::COUNT - 1);

void BM_Current(benchmark::State& state) {
    orlith_ui::i18n::set_current(Language::Czech);
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::i18n::current());
    orlith_ui::i18n::set_current(Language::English);
}
BENCHMARK(BM_Current);

}  // namespace
