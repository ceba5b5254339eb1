/*
 * Times a round trip of 100,000 row records through the document text. The map is built once
 * before the timed loop, and each pass writes it, reads a new map and compares only the number of
 * records.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "orlith_model/doc/lines.h"
#include "orlith_model/features/lines.h"

namespace {

namespace json = orlith_core::json;
using orlith_model::features::LineInfo;
using orlith_model::features::LineMap;

LineMap row_records(std::uint32_t count) {
    LineMap rows;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Every third row gets a record, created by the lookup itself: i = 2 lands on row 6, and
        // the last of 100,000 on row 299,997.
        LineInfo& line = rows[i * 3];
        line.size = 20.0f + static_cast<float>(i % 17) * 0.75f;
        line.hidden = i % 5 == 0;
        line.outline = static_cast<std::uint8_t>(i % 4);
        if (i % 3 == 0) line.style = i % 250;
        line.custom = i % 2 == 0;
    }
    return rows;
}

// A sheet's 100,000 row records written to the document text and read back.
void BM_RowRecordsWriteAndRead(benchmark::State& state) {
    const LineMap rows = row_records(100'000);
    std::string text;
    for (auto _ : state) {
        text.clear();
        if (!json::to_text(rows, text)) state.SkipWithError("the records did not write");
        auto back = json::from_text<LineMap>(text);
        if (!back || back->size() != rows.size()) state.SkipWithError("the records did not read back");
        benchmark::DoNotOptimize(back);
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_RowRecordsWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
