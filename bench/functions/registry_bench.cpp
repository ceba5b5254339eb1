/*
 * Times name lookup in a registry of 490 made-up functions. The fixture supplies the specs, and
 * the loop looks up eight spellings that differ in case, blanks and prefixes, one of them an
 * absent name.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "orlith_functions/registry.h"

using namespace orlith_functions;

namespace {

// Fills the function slot of the specs; the benchmark looks names up but calls nothing.
orlith_core::value::Value none(std::span<const Arg>, Ctx&) { return {}; }

constexpr std::uint8_t KINDS[] = {LIFTED};

// A registry the size of the real one: 490 names of 3 to 20 characters, some dotted.
struct Fixture {
    std::vector<std::string> names;
    std::vector<FnSpec> specs;
    Fixture() {
        const char* stems[] = {"SUM", "VLOOKUP", "PERCENTILE.INC", "FORECAST.ETS.CONFINT", "XLOOKUP", "NORM.S.DIST", "PI"};
        // The first seven names are the bare stems, which the lookups below need; later ones carry
        // their index, as SUM7 or PI489, and so stay unique.
        for (int i = 0; names.size() < 490; ++i) names.push_back(stems[i % 7] + std::string(i < 7 ? "" : std::to_string(i)));
        // Runs once the names are complete, so no growth of that vector can move a string a spec
        // might refer to.
        for (const std::string& n : names) specs.push_back({n, KINDS, "", "", 0, UINT64_MAX, none});
    }
};

void BM_Lookup(benchmark::State& state) {
    // Static, so it is built once even when the library calls this function again to settle the
    // iteration count.
    static const Fixture fixture;
    const Registry registry{fixture.specs};
    const std::string_view written[] = {"sum", " VLookup ", "_xlfn.PERCENTILE.INC", "_xlfn._xlws.forecast.ets.confint",
                                        "NORM.S.DIST", "PI", "NOSUCHNAME", "xlookup"};
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) {
        for (std::string_view name : written) benchmark::DoNotOptimize(registry.lookup(name));
    }
    // A total, not an average per lookup.
    state.counters["allocs"] = static_cast<double>(orlith_bench::allocations() - before);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(written)));
}
BENCHMARK(BM_Lookup);

}  // namespace
