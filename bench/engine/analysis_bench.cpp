/*
 * Times the analysis commands and two of their inner functions on large sheets. Most benchmarks
 * start from the same generated workbook, some add columns of their own to it, and then run one
 * command through the session. Each command is undone with the clock stopped, so the next run
 * meets the same book. The occupancy and least-squares benchmarks call their function directly and
 * have nothing to undo.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_core/addr.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;

// Sheet1: 256 columns of 3,900 numbers (about 1,000,000 cells) and a column of
// 500,000 numbers beyond them; Formulas: 10,000 formulas of their own.
Session analysis_book() {
    Workbook wb = Workbook::make();
    Sheet& data = *wb.sheet_mut(0);
    // A fixed seed gives the same cells on every run. The multiplication wraps modulo 2 to the
    // 64th, as unsigned arithmetic does; the shift by 11 keeps the top 53 bits, and dividing by 2
    // to the 53rd brings the number into the range from 0 up to, but not including, 1.
    std::uint64_t seed = 228;
    const auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    for (std::uint32_t row = 0; row < 3'900; ++row)
        for (std::uint32_t col = 0; col < 256; ++col) data.set_value(row, col, Value::number(next()));
    // Column 300, counted from zero, is KO, the range the moving average reads.
    for (std::uint32_t row = 0; row < 500'000; ++row) data.set_value(row, 300, Value::number(next() * 100));
    Sheet formulas = Sheet::make("Formulas");
    for (std::uint32_t row = 0; row < 10'000; ++row) {
        formulas.set_value(row, 0, Value::number(row));
        // Rows count from zero here and from one in formula text, so row 0 holds "A1*2" and reads
        // the number beside it.
        formulas.set_cell(
            row, 1,
            orlith_model::cell::Cell{
                {},
                orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("A" + std::to_string(row + 1) + "*2")),
                0});
    }
    // The finished sheet is moved into its handle, so it must not be used after this line.
    wb.sheets.push_back(SheetHandle(std::move(formulas)));
    return orlith_bench::session_of(std::move(wb));
}

// The whole command: read 256 variables, compute the 256 x 256 triangle, write it on a new sheet.
void matrix_of_256_variables(benchmark::State& state, const char* tool) {
    Session session = analysis_book();
    for (auto _ : state) {
        // IV is the 256th column, so the range covers 998,400 numbers. A triangle with its
        // diagonal has 256 * 257 / 2 = 32,896 entries.
        auto done = session.execute("data.analysisToolPak", {{"tool", tool}, {"range", "Sheet1!A1:IV3900"}});
        if (!done) state.SkipWithError(done.error().message().c_str());
        // Undoing takes the report away again, so that reports don't pile up from run to run;
        // stopping the clock keeps this out of the result.
        state.PauseTiming();
        benchmark::DoNotOptimize(session.execute("edit.undo", json::object()));
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(matrix_of_256_variables, correlation, "correlation")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(matrix_of_256_variables, covariance, "covariance")->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000,000 report cells written in one edit beside the 10,000-formula sheet.
void moving_average_with_errors_of_500000_points(benchmark::State& state) {
    Session session = analysis_book();
    for (auto _ : state) {
        // The input is column 300 and the output starts at column 302. Averages and standard
        // errors take a column each, hence two times 500,000 cells.
        auto done = session.execute("data.analysisToolPak", {{"tool", "movingAverage"},
                                                             {"range", "Sheet1!KO1:KO500000"},
                                                             {"standardErrors", true},
                                                             {"output", "Sheet1!KQ1"},
                                                             {"overwrite", true}});
        if (!done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        benchmark::DoNotOptimize(session.execute("edit.undo", json::object()));
        state.ResumeTiming();
    }
}
BENCHMARK(moving_average_with_errors_of_500000_points)->Unit(benchmark::kMillisecond)->Iterations(3);

// An empty 2,000 x 2,000 rectangle beside the data: nothing stored to visit.
void occupancy_of_an_empty_4000000_cell_rectangle(benchmark::State& state) {
    Session session = analysis_book();
    const Sheet& sheet = *session.docs[0].wb->sheet(0);
    // Both corners are included, counting from zero: rows 4,000 to 5,999 and columns 400 to 2,399.
    // The wide block ends at row 3,899 and the long column is number 300, so neither reaches into
    // the rectangle.
    const orlith_core::addr::RangeRef rect{{4'000, 400}, {5'999, 2'399}};
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::cmd::analysis::occupied(sheet, rect));
}
BENCHMARK(occupancy_of_an_empty_4000000_cell_rectangle)->Unit(benchmark::kMillisecond);

// Columns of uniform numbers from (0, col) down, as many as `rows`.
void fill_columns(Session& session, std::uint32_t col, std::uint32_t cols, std::uint32_t rows) {
    // The cells are written straight into the workbook and not through a command, so callers do
    // this before their timed loop.
    Sheet& sheet = *session.docs[0].wb.make_mut().sheet_mut(0);
    std::mt19937_64 random(230);
    std::uniform_real_distribution<double> uniform(0, 100);
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t c = col; c < col + cols; ++c) sheet.set_value(row, c, Value::number(uniform(random)));
}

// The shared loop for commands that change the book. The caller prepares the session first, which
// keeps the costly fixture out of the timing, and passes the parameters ready made.
void run_and_undo(benchmark::State& state, Session& session, const json& params) {
    for (auto _ : state) {
        auto done = session.execute("data.analysisToolPak", params);
        if (!done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        benchmark::DoNotOptimize(session.execute("edit.undo", json::object()));
        state.ResumeTiming();
    }
}

// The fit alone: 60,000 observations of 16 X columns.
void ols_of_60000_observations_by_16_columns(benchmark::State& state) {
    std::mt19937_64 random(230);
    std::normal_distribution<double> normal;
    // The outer vector holds one entry per X column and the inner one the observations, so
    // column[i] belongs with y[i].
    std::vector<std::vector<double>> columns(16, std::vector<double>(60'000));
    std::vector<double> y(60'000);
    for (std::size_t i = 0; i < y.size(); ++i) {
        // y is standard normal noise plus the sum of the 16 columns, so a good fit finds slopes
        // near 1 and an intercept near 0.
        y[i] = normal(random);
        for (auto& column : columns) {
            column[i] = normal(random);
            y[i] += column[i];
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::cmd::analysis::ols(y, columns, false));
}
BENCHMARK(ols_of_60000_observations_by_16_columns)->Unit(benchmark::kMillisecond);

// Summary, coefficients, residual and probability tables of 100,000
// observations of 8 X columns (the 1,000,000-cell input limit), on a new sheet.
void regression_report_of_100000_observations(benchmark::State& state) {
    Session session = analysis_book();
    // Nine columns from number 400 are OK to OS: the first is Y and the other eight are X, 900,000
    // input cells together.
    fill_columns(session, 400, 9, 100'000);
    run_and_undo(state, session,
                 {{"tool", "regression"}, {"inputY", "Sheet1!OK1:OK100000"}, {"inputX", "Sheet1!OL1:OS100000"},
                  {"standardizedResiduals", true}, {"normalProbability", true}});
}
BENCHMARK(regression_report_of_100000_observations)->Unit(benchmark::kMillisecond)->Iterations(3);

void anova_of_256_groups_of_3900(benchmark::State& state) {
    Session session = analysis_book();
    // Each of the columns A to IV is one group, which makes 998,400 numbers.
    run_and_undo(state, session, {{"tool", "anovaSingle"}, {"range", "Sheet1!A1:IV3900"}});
}
BENCHMARK(anova_of_256_groups_of_3900)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000 automatic bins: 1,001 edges.
void histogram_of_1000000_numbers(benchmark::State& state) {
    Session session = analysis_book();
    // Column 420, counted from zero, is PE. It is filled after the base book is built and lies
    // clear of its data.
    fill_columns(session, 420, 1, 1'000'000);
    run_and_undo(state, session, {{"tool", "histogram"}, {"range", "Sheet1!PE1:PE1000000"}, {"cumulative", true}});
}
BENCHMARK(histogram_of_1000000_numbers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
