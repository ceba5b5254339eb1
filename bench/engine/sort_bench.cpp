#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/session.h"
#include "resident.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

std::uint64_t next(std::uint64_t& seed) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return seed >> 33;
}

// A header row over `rows` rows of `cols` scattered numbers.
Workbook numbers(std::uint32_t rows, std::uint32_t cols) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    std::uint64_t seed = 7;
    for (std::uint32_t col = 0; col < cols; ++col) sheet.set_value(0, col, Value::from("H" + std::to_string(col)));
    for (std::uint32_t row = 1; row <= rows; ++row)
        for (std::uint32_t col = 0; col < cols; ++col)
            sheet.set_value(row, col, Value::number(static_cast<double>(next(seed) % 1'000'000) / 10.0));
    return book;
}

// 1,000,000 rows: a text of 1,000 kinds, a number of 100 kinds, and a number
// whose cell has one of four fills; two more numbers.
Workbook mixed() {
    Workbook book = numbers(1'000'000, 5);
    Sheet& sheet = *book.sheet_mut(0);
    orlith_model::style::StyleId fills[4];
    for (std::uint32_t i = 0; i < 4; ++i) {
        orlith_model::style::Style style;
        style.fill.pattern = orlith_model::style::PatternType::Solid;
        style.fill.fg = orlith_model::style::Color::Rgb(0x203040u * (i + 1));
        fills[i] = book.styles.intern(style);
    }
    std::uint64_t seed = 11;
    for (std::uint32_t row = 1; row <= 1'000'000; ++row) {
        sheet.set_value(row, 0, Value::from("item " + std::to_string(next(seed) % 1000)));
        sheet.set_value(row, 1, Value::number(static_cast<double>(next(seed) % 100)));
        sheet.set_style(row, 2, fills[next(seed) % 4]);
    }
    return book;
}

// 1,000,000 rows of three key columns repeating every 300,000 rows.
Workbook repeats() {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 1'000'000; ++row) {
        const std::uint32_t k = row % 300'000;
        sheet.set_value(row, 0, Value::from("Name " + std::to_string(k % 1000)));
        sheet.set_value(row, 1, Value::number(k / 1000));
        sheet.set_value(row, 2, Value::number(k % 7));
    }
    return book;
}

// 100,000 texts of five comma-separated pieces.
Workbook lines() {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 100'000; ++row)
        sheet.set_value(row, 0, Value::from("a" + std::to_string(row) + ",12,x y,3.5,\"q,r\""));
    return book;
}

Session open(Workbook book) {
    return orlith_bench::session_of(std::move(book));
}

// One command through execution, its transaction and recalculation, undone
// untimed. "peak_MiB" is the resident set the command added.
void run_command(benchmark::State& state, Session& s, const char* id, const json& params) {
    long peak = 0;
    for (auto _ : state) {
        orlith_bench::reset_peak();
        const long start = orlith_bench::status_kib("VmRSS");
        if (auto done = s.execute(id, params); !done) state.SkipWithError(done.error().message().c_str());
        peak = std::max(peak, orlith_bench::status_kib("VmHWM") - start);
        state.PauseTiming();
        (void)s.execute("edit.undo", json::object());
        s.active_doc()->redo.clear();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}

void sort_1m_by_one_number(benchmark::State& state) {
    static Session s = open(numbers(1'000'000, 5));
    run_command(state, s, "data.sort", {{"range", "A1:E1000001"}, {"header", true}, {"keys", {{{"column", "C"}}}}});
}
BENCHMARK(sort_1m_by_one_number)->Unit(benchmark::kMillisecond)->Iterations(3);

void sort_1m_by_text_number_colour(benchmark::State& state) {
    static Session s = open(mixed());
    run_command(state, s, "data.sort",
                {{"range", "A1:E1000001"},
                 {"header", true},
                 {"keys", {{{"column", "A"}}, {{"column", "B"}, {"order", "desc"}}, {{"column", "C"}, {"by", "cellColor"}}}}});
}
BENCHMARK(sort_1m_by_text_number_colour)->Unit(benchmark::kMillisecond)->Iterations(3);

void sort_100k_by_ten_columns(benchmark::State& state) {
    static Session s = open(numbers(100'000, 10));
    run_command(state, s, "data.sort", {{"range", "A1:J100001"}, {"header", true}, {"keys", {{{"column", "D"}}}}});
}
BENCHMARK(sort_100k_by_ten_columns)->Unit(benchmark::kMillisecond)->Iterations(5);

void remove_duplicates_1m_by_three(benchmark::State& state) {
    static Session s = open(repeats());
    run_command(state, s, "data.removeDuplicates", {{"range", "A1:C1000000"}, {"header", false}});
}
BENCHMARK(remove_duplicates_1m_by_three)->Unit(benchmark::kMillisecond)->Iterations(3);

void text_to_columns_100k_by_five(benchmark::State& state) {
    static Session s = open(lines());
    run_command(state, s, "data.textToColumns", {{"range", "A1:A100000"}, {"delimiters", {","}}});
}
BENCHMARK(text_to_columns_100k_by_five)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
