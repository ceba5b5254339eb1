/*
 * Times filter commands and the drop-down value list on one table of a million rows. The table is
 * built once and shared through session(), which means each command has to be undone before the
 * next run or benchmark starts. run_command does this with the clock stopped and also tracks how
 * far the resident set rises. filter_values_list just reads the workbook and needs no undo.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/data.h"
#include "orlith_engine/session.h"
#include "resident.h"

namespace {

using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

constexpr std::uint32_t DATA_ROWS = 1'000'000;

// A header row over 1,000,000 rows of five columns without formulas: a region
// (East, West, North, South in turn), a row number, a scattered number, a
// text and a small number; the AutoFilter covers A1:E1000001.
Workbook sales_rows() {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    const Value regions[] = {Value::from("East"), Value::from("North"), Value::from("West"), Value::from("South")};
    const char* heads[] = {"Region", "Id", "Amount", "Code", "Qty"};
    for (std::uint32_t col = 0; col < 5; ++col) sheet.set_value(0, col, Value::from(heads[col]));
    std::uint64_t seed = 42;
    for (std::uint32_t row = 1; row <= DATA_ROWS; ++row) {
        // The multiplication wraps modulo 2^64, which is defined for unsigned types. With a fixed
        // starting seed the column holds the same numbers in each process.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // Rows 1, 2, 3 and 4 get North, West, South and East, then the cycle repeats, giving each
        // region 250,000 rows.
        sheet.set_value(row, 0, regions[row % 4]);
        sheet.set_value(row, 1, Value::number(row));
        // The shift keeps the top 24 bits, 0 to 16,777,215, so amounts lie between 0 and
        // 167,772.15.
        sheet.set_value(row, 2, Value::number(static_cast<double>(seed >> 40) / 100.0));
        sheet.set_value(row, 3, Value::from("C" + std::to_string(row % 1000)));
        sheet.set_value(row, 4, Value::number(static_cast<double>(row % 50)));
    }
    sheet.autofilter = orlith_model::features::AutoFilter{*orlith_core::addr::RangeRef::parse("A1:E1000001"), {}};
    return book;
}

Session& session() {
    // Built on the first call, inside whichever benchmark asks first but ahead of its loop.
    static Session shared = [] {
        Session s;
        s.docs.push_back(orlith_engine::DocState::make(sales_rows(), std::nullopt, "Book1"));
        return s;
    }();
    return shared;
}

void undo(Session& s) {
    (void)s.execute("edit.undo", nlohmann::json::object());
    s.active_doc()->redo.clear();
}

// One command through execution, its transaction and recalculation, undone
// untimed; `before` runs untimed ahead of it. "peak_MiB" is the resident set
// the command added.
void run_command(benchmark::State& state, const char* id, const nlohmann::json& params, const char* before = nullptr,
                 const nlohmann::json& before_params = nlohmann::json::object()) {
    Session& s = session();
    long peak = 0;
    for (auto _ : state) {
        if (before != nullptr) {
            state.PauseTiming();
            (void)s.execute(before, before_params);
            state.ResumeTiming();
        }
        // `before` has already run, so memory it still holds is part of the starting size and not
        // of the rise.
        orlith_bench::reset_peak();
        const long start = orlith_bench::status_kib("VmRSS");
        if (auto done = s.execute(id, params); !done) state.SkipWithError(done.error().message().c_str());
        // The largest rise of the iterations is kept, in KiB.
        peak = std::max(peak, orlith_bench::status_kib("VmHWM") - start);
        state.PauseTiming();
        undo(s);
        // The second undo takes back `before`, which lies under the timed command in the history.
        if (before != nullptr) undo(s);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}

// East sits on row % 4 == 0 and West on row % 4 == 2, so the filter keeps each even data row:
// 500,000 shown, alternating with 500,000 hidden.
const nlohmann::json HALF = {{"column", "A"}, {"values", {"East", "West"}}};

void filter_by_values_half(benchmark::State& state) { run_command(state, "data.filterBy", HALF); }
BENCHMARK(filter_by_values_half)->Unit(benchmark::kMillisecond)->Iterations(5);

void filter_by_top10(benchmark::State& state) {
    run_command(state, "data.filterBy", {{"column", "C"}, {"top", {{"count", 10}}}});
}
BENCHMARK(filter_by_top10)->Unit(benchmark::kMillisecond)->Iterations(5);

void clear_filter_after_half(benchmark::State& state) {
    run_command(state, "data.clearFilter", nlohmann::json::object(), "data.filterBy", HALF);
}
BENCHMARK(clear_filter_after_half)->Unit(benchmark::kMillisecond)->Iterations(5);

// The drop-down list of a column of four texts, and of one with 1,000,000 distinct numbers.
void filter_values_list(benchmark::State& state) {
    const auto& wb = *session().active_doc()->wb;
    // 0 is the region column and 2 the amount column.
    const auto col = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::cmd::data::filter_values(wb, 0, col));
}
BENCHMARK(filter_values_list)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
