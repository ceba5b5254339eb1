/*
 * Measures reading a million-cell workbook back from its text, through doc::open and through
 * io::open_plain, and decoding base64. Both open benchmarks share the text that million_text
 * builds once, so the gap between their times is what the outer call adds. The decoder gets
 * generated bytes, with or without a data URL prefix.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orlith_engine/io/base64.h"
#include "orlith_engine/io/open.h"
#include "orlith_model/doc/workbook.h"

// The open path against the native document reader it wraps, and base64 of file
// contents.
namespace {

using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::workbook::Workbook;
namespace io = orlith_engine::io;

// 100,000 rows of 10 plain number cells.
Workbook million_book() {
    Workbook b = Workbook::make();
    auto& cells = b.sheet_mut(0)->cells;
    // Most multiples of 0.37 have decimals, so the text holds few short whole numbers: row 1,
    // column 2 is 4.44.
    for (std::uint32_t r = 0; r < 100000; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) cells.set(r, c, Cell{Value::number((r * 10.0 + c) * 0.37), {}, 0});
    return b;
}

// The static is built on the first call and lives until the program ends, so the reference stays
// valid. Callers fetch it before their loop, which keeps the building untimed.
const std::string& million_text() {
    static const std::string text = [] {
        std::string out;
        (void)orlith_model::doc::write(million_book(), out);
        return out;
    }();
    return text;
}

void document_open_million(benchmark::State& state) {
    const std::string& text = million_text();
    for (auto _ : state) {
        auto book = orlith_model::doc::open(text);
        if (!book) state.SkipWithError("the document did not open");
        benchmark::DoNotOptimize(book);
    }
}
BENCHMARK(document_open_million)->Unit(benchmark::kMillisecond)->Iterations(3);

void open_plain_million(benchmark::State& state) {
    const std::string& text = million_text();
    // A view on the same bytes, not a copy; it relies on the static text staying in place.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    for (auto _ : state) {
        auto opened = io::open_plain("million.json", bytes);
        if (!opened) state.SkipWithError("the document did not open");
        benchmark::DoNotOptimize(opened);
    }
}
BENCHMARK(open_plain_million)->Unit(benchmark::kMillisecond)->Iterations(3);

void base64_decode(benchmark::State& state) {
    std::vector<std::uint8_t> data(16 << 20);
    // As 131 is odd, each run of 256 bytes holds every byte value once: 0, 131, 6 and so on.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 131);
    const std::string text = (state.range(0) ? "data:application/octet-stream;base64," : "") + io::base64_encode(data);
    for (auto _ : state) {
        auto bytes = io::base64_decode(text);
        benchmark::DoNotOptimize(bytes);
    }
    // The rate counts base64 characters read, about 22.4 million a run, not the 16,777,216 bytes
    // they decode to.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(base64_decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
