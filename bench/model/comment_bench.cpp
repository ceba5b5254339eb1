/*
 * Times the JSON codec for a map of 100,000 cell comments: writing, reading, and both in turn. All
 * three benchmarks use the same generated map, and the two that read compare the number of entries
 * with the original.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "orlith_model/doc/cellmap.h"
#include "orlith_model/doc/comment.h"

namespace {

namespace json = orlith_core::json;
using orlith_core::addr::CellRef;
using orlith_model::features::Comment;
using orlith_model::features::CommentMap;
using CommentCodec = orlith_model::cellmap::Codec<Comment>;

// Notes and threads spread over 2,000 rows by 50 columns.
CommentMap comments(std::uint32_t count) {
    CommentMap map;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each i has a cell of its own, so the map ends with exactly count entries. The columns
        // are 0, 3, ..., 147; entry 123 lands in row 2, column 69.
        Comment& comment = map[CellRef{i / 50, (i % 50) * 3}];
        comment.author = "Author " + std::to_string(i % 40);
        comment.text = "Check the figure in this cell against the ledger, entry " + std::to_string(i);
        comment.threaded = i % 3 == 0;
        // Every third comment is a thread with two replies and two dates; the others leave both
        // lists empty.
        if (comment.threaded) {
            comment.replies = {{"Reviewer", "Agreed, it is off by one."}, {"Author", "Fixed."}};
            comment.dates = {"2024-03-01T10:15:00Z", "2024-03-02T08:00:00Z"};
        }
        comment.visible = i % 7 == 0;
    }
    return map;
}

void BM_CommentMapWrite(benchmark::State& state) {
    const CommentMap map = comments(100'000);
    std::string text;
    for (auto _ : state) {
        text.clear();
        // A new writer for each pass, over the same string emptied just before, so the text holds
        // one map at the end.
        json::Writer writer(text);
        CommentCodec::write(writer, map);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_CommentMapWrite)->Unit(benchmark::kMillisecond);

void BM_CommentMapRead(benchmark::State& state) {
    const CommentMap map = comments(100'000);
    std::string text;
    json::Writer writer(text);
    // Written once outside the loop, so only reading is timed.
    CommentCodec::write(writer, map);
    for (auto _ : state) {
        // Starts empty on each iteration, so entries from an earlier pass cannot hide a failed
        // read. Filling and destroying the map are part of the measured time.
        CommentMap back;
        auto read = json::read_text(text, [&](json::Source& s) { CommentCodec::read(s, back); });
        if (!read || back.size() != map.size()) state.SkipWithError("the comments did not read back");
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_CommentMapRead)->Unit(benchmark::kMillisecond);

// The whole path the budget covers: write the map, then read it back.
void BM_CommentMapWriteAndRead(benchmark::State& state) {
    const CommentMap map = comments(100'000);
    std::string text;
    for (auto _ : state) {
        text.clear();
        json::Writer writer(text);
        CommentCodec::write(writer, map);
        CommentMap back;
        auto read = json::read_text(text, [&](json::Source& s) { CommentCodec::read(s, back); });
        // Success is checked along with the entry count, as the count alone says nothing about a
        // read that stopped with an error.
        if (!read || back.size() != map.size()) state.SkipWithError("the comments did not read back");
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_CommentMapWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
