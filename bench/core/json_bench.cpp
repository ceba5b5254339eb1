/*
 * Times three passes over one JSON text: writing it from structs, reading it back into them, and
 * skipping through it. Two field tables tie the structs to their JSON keys. The sheet is built
 * once and serialised once, and the benchmarks share the results; the length of the text gives
 * their bytes per second.
 */
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "orlith_core/json/record.h"

namespace oj = orlith_core::json;

namespace {

// A document shaped like a sheet's cell store: rows of cells keyed by number.
struct BenchCell {
    std::string kind;
    double value = 0;
    std::uint32_t style = 0;
    bool locked = false;
};

struct BenchSheet {
    std::string name;
    std::map<std::uint32_t, std::map<std::uint32_t, BenchCell>> rows;
};

}  // namespace

// The specialisation stands outside the unnamed namespace because C++ wants it in a namespace that
// encloses the template's own. The first argument's key, not the member name, labels the value:
// kind goes under "t".
template <>
struct oj::Record<BenchCell> {
    static constexpr std::string_view name = "BenchCell";
    static constexpr FieldOps fields[] = {
        field<&BenchCell::kind>("t"),
        field<&BenchCell::value>("v"),
        field<&BenchCell::style>("style"),
        field<&BenchCell::locked>("locked"),
    };
};
template <>
struct oj::Record<BenchSheet> {
    static constexpr std::string_view name = "BenchSheet";
    static constexpr FieldOps fields[] = {field<&BenchSheet::name>("name"), field<&BenchSheet::rows>("rows")};
};

namespace {

const BenchSheet& sheet() {
    // A function-local static is built on the first call and kept, so later calls only hand back a
    // reference.
    static const BenchSheet s = [] {
        BenchSheet out;
        out.name = "Sheet1";
        // 200,000 cells in all. Row 3, column 8 gets 3 * 1.25 + 8 / 7.0, about 4.893, with style 2
        // and locked true.
        for (std::uint32_t r = 0; r < 20000; ++r)
            for (std::uint32_t c = 0; c < 10; ++c)
                out.rows[r][c] = BenchCell{"Number", r * 1.25 + c / 7.0, c % 3, (r & 1) != 0};
        return out;
    }();
    return s;
}

const std::string& document() {
    static const std::string text = [] {
        std::string out;
        (void)oj::to_text(sheet(), out);  // the write benchmark reports a failure
        return out;
    }();
    return text;
}

void BM_WriteDocument(benchmark::State& state) {
    document();  // builds the fixture outside the timing
    std::string out;
    for (auto _ : state) {
        // Clearing keeps the buffer, so after the first pass the reserve finds the room already
        // there.
        out.clear();
        out.reserve(document().size());
        if (!oj::to_text(sheet(), out)) state.SkipWithError("the document did not write");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

void BM_ReadDocument(benchmark::State& state) {
    for (auto _ : state) {
        // The result lives for one pass, so the time covers freeing the nested maps as well as
        // building them.
        auto sheet = oj::from_text<BenchSheet>(document());
        benchmark::DoNotOptimize(sheet.ok());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

// The parser alone: every value checked and skipped, nothing built.
void BM_SkipDocument(benchmark::State& state) {
    for (auto _ : state) {
        auto r = oj::read_text(document(), [](oj::Source& s) { s.skip(); });
        benchmark::DoNotOptimize(r.ok());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}
BENCHMARK(BM_SkipDocument)->Unit(benchmark::kMillisecond);

}  // namespace
