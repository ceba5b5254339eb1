/*
 * Times writing a workbook of a million cells as CSV text and as the native document on disk. The
 * cases share one workbook builder, run before timing starts, and report counters beside the time:
 * allocations per cell and output size for CSV, added resident memory and file size for the
 * document.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <orlith_engine/io/csv.h>
#include <orlith_engine/io/save.h>
#include <orlith_engine/io/write_file.h>
#include <orlith_model/doc/workbook.h>

#include "alloc_counter.h"
#include "resident.h"

namespace {

using orlith_core::value::Value;
using orlith_model::style::NumFmt;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace fs = std::filesystem;
namespace io = orlith_engine::io;

// 100,000 rows by 10 columns of numbers with fractions, under one number format.
Workbook million_numbers(const char* code) {
    Workbook book = Workbook::make();
    // The style is derived once and its index given to every cell, so the million cells share one
    // format.
    const auto style = book.styles.derive(0, [code](Style& s) { s.num_fmt = NumFmt(orlith_core::SharedStr(code)); });
    auto& sheet = *book.sheet_mut(0);
    // Dividing by 3.0 keeps the fraction that integer division would drop: row 2, column 1 holds
    // 20.5 + 0.333, about 20.833.
    for (std::uint32_t row = 0; row < 100'000; ++row)
        for (std::uint32_t col = 0; col < 10; ++col)
            sheet.set_cell(row, col, orlith_model::cell::Cell{Value::number(row * 10.25 + col / 3.0), {}, style});
    return book;
}

void csv_of_a_million(benchmark::State& state, const char* code) {
    const Workbook book = million_numbers(code);
    std::size_t bytes = 0;
    // Read after the workbook is built, so its allocations stay out of the count.
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) {
        const auto csv = io::csv(book, 0, ',');
        // Overwritten on each run, so the MB counter is the size of one output, not a sum.
        bytes = csv->size();
        benchmark::DoNotOptimize(csv);
    }
    const double cells = 1e6 * static_cast<double>(state.iterations());
    state.counters["allocs_per_cell"] = static_cast<double>(orlith_bench::allocations() - before) / cells;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK_CAPTURE(csv_of_a_million, general, "General")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(csv_of_a_million, fixed_two_decimals, "#,##0.00")->Unit(benchmark::kMillisecond);

void csv_refuses_1048575_by_512(benchmark::State& state) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->set_value(0, 0, Value::number(1));
    // Two values in opposite corners span 1,048,575 × 512 = 536,870,400 positions while the sheet
    // stores just two cells.
    book.sheet_mut(0)->set_value(1'048'574, 511, Value::number(2));
    for (auto _ : state) benchmark::DoNotOptimize(io::csv(book, 0, ','));
}
BENCHMARK(csv_refuses_1048575_by_512)->Unit(benchmark::kMicrosecond);

using orlith_bench::reset_peak;
using orlith_bench::status_kib;

// The native document of a million cells saved to disk (fsync included), streamed
// or built whole first; "peak_MiB" is the resident set it added at its height.
void save_document(benchmark::State& state, bool streamed) {
    const Workbook book = million_numbers("General");
    // The process id keeps benchmark processes running side by side from writing the same file.
    const fs::path target = fs::temp_directory_path() / ("orlith_save_bench_" + std::to_string(::getpid()) + ".vqjson");
    long peak = 0;
    for (auto _ : state) {
        // The peak is reset before each run; otherwise the high mark left by building the workbook
        // or by an earlier run would hide this one's.
        reset_peak();
        const long start = status_kib("VmRSS");
        if (streamed) {
            const auto saved = io::write_file(target.string(), [&](orlith_core::ByteSink& sink) {
                return orlith_model::doc::write(book, sink);
            });
            benchmark::DoNotOptimize(saved);
        } else {
            const auto bytes = io::save_bytes(book, target.string());
            const auto saved = io::write_file(target.string(), *bytes);
            benchmark::DoNotOptimize(saved);
        }
        // Keeps the largest growth of any run: a start of 200,000 KiB and a height of 230,720 KiB
        // give 30,720 KiB, reported as 30 MiB.
        peak = std::max(peak, status_kib("VmHWM") - start);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    // The size must be read before the file is removed below.
    state.counters["file_MB"] = static_cast<double>(fs::file_size(target)) / 1e6;
    fs::remove(target);
}
BENCHMARK_CAPTURE(save_document, streamed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(save_document, in_memory, false)->Unit(benchmark::kMillisecond);

}  // namespace
