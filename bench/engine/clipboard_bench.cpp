#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/edit/slide_together.h"
#include "orlith_engine/display.h"
#include "orlith_engine/session.h"

namespace {

using orlith_bench::session_of;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;
namespace edit = orlith_engine::cmd::edit;

// One sheet of `rows` × `cols` number cells.
Workbook numbers(std::uint32_t rows, std::uint32_t cols) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t col = 0; col < cols; ++col) sheet.set_value(row, col, Value::number(row + col * 0.25));
    return book;
}

// 100,000 cells copied: the clipboard shares the document's snapshot, so the
// time is the plain text's (compare range_text_100k).
void copy_100k(benchmark::State& state) {
    Session session = session_of(numbers(10'000, 10));
    const nlohmann::json params = {{"range", "A1:J10000"}};
    for (auto _ : state) benchmark::DoNotOptimize(edit::copy(session, params));
    if (!session.clipboard || !session.clipboard->wb.ptr_eq(session.active_doc()->wb))
        state.SkipWithError("the copy did not share the document's snapshot");
}
BENCHMARK(copy_100k)->Unit(benchmark::kMillisecond);

void range_text_100k(benchmark::State& state) {
    const Workbook book = numbers(10'000, 10);
    const RangeRef range{{0, 0}, {9'999, 9}};
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::display::range_text(book, 0, range));
}
BENCHMARK(range_text_100k)->Unit(benchmark::kMillisecond);

// Two ranges of 100,000 cells each, side by side with a column between them.
void slide_together_2x100k(benchmark::State& state) {
    const Workbook book = numbers(10'000, 21);
    const std::vector<RangeRef> ranges = {{{0, 0}, {9'999, 9}}, {{0, 11}, {9'999, 20}}};
    for (auto _ : state) benchmark::DoNotOptimize(edit::slide_together(book, 0, ranges));
}
BENCHMARK(slide_together_2x100k)->Unit(benchmark::kMillisecond);

// Whole columns over 1,000,000 stored cells, through the transaction (with
// recalculation and refit); the document is put back between runs.
void clear_contents_whole_columns_1m(benchmark::State& state) {
    Session session = session_of(numbers(100'000, 10));
    const orlith_engine::WorkbookHandle original = session.active_doc()->wb;
    const nlohmann::json params = {{"range", "A:J"}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(edit::clear_contents(session, params));
        state.PauseTiming();
        session.active_doc()->wb = original;
        state.ResumeTiming();
    }
}
BENCHMARK(clear_contents_whole_columns_1m)->Unit(benchmark::kMillisecond);

}  // namespace
