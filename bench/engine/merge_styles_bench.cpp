/*
 * Times merging and formatting commands on sheets of up to a million stored cells. For each
 * iteration, run drops the old session, makes a new one and fills it through numbers with the
 * clock paused, so the timed command meets an unformatted or freshly styled sheet and no history
 * from earlier runs. Most cases bind their command, parameters and sizes through
 * BENCHMARK_CAPTURE; the one with a hundred blocks builds its range text first.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "orlith_model/style/style.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;

// Numbers in the first `cols` columns of rows 1..rows, cycling through `styles`
// font sizes so the cells carry that many distinct styles.
void numbers(Session& session, std::uint32_t rows, std::uint32_t cols, std::uint32_t styles) {
    auto& doc = *session.active_doc();
    // Works on a copy that replaces the document's workbook at the end. No command runs, so the
    // filling leaves no undo step.
    auto book = *doc.wb;
    std::vector<orlith_model::style::StyleId> ids;
    for (std::uint32_t i = 0; i < styles; ++i) {
        orlith_model::style::Style style;
        style.font.size = 8.0f + static_cast<float>(i);
        ids.push_back(book.styles.intern(style));
    }
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t col = 0; col < cols; ++col) {
            sheet.set_value(row, col, orlith_core::value::Value::number(row + 1));
            // Without styles, ids is empty and row % 0 would be undefined. With ten styles, row 23
            // takes ids[3], which is size 11.
            if (styles > 0) sheet.set_style(row, col, ids[row % styles]);
        }
    doc.wb = orlith_engine::WorkbookHandle(std::move(book));
}

// One run of a command through execution, its transactions and the history.
void run(benchmark::State& state, const char* id, const json& params, std::uint32_t rows, std::uint32_t cols,
         std::uint32_t styles) {
    std::unique_ptr<Session> held;  // dropped while the clock is paused
    for (auto _ : state) {
        state.PauseTiming();
        // The old session goes before the new one is built, so two filled sheets are not in memory
        // at once.
        held.reset();
        held = std::make_unique<Session>();
        held->new_workbook();
        numbers(*held, rows, cols, styles);
        state.ResumeTiming();
        auto done = held->execute(id, params);
        state.PauseTiming();
        if (!done) state.SkipWithError(done.error().message().c_str());
        // PauseTiming needs a running clock, so the clock must run again before the next pass.
        state.ResumeTiming();
    }
}

// A1:J10, A11:J20, ... as one range text.
std::string hundred_blocks() {
    std::string text;
    // Block 0 gives "A1:J10" and block 99 gives ",A991:J1000", which ends on the last of the 1,000
    // filled rows.
    for (int block = 0; block < 100; ++block)
        text += (block ? "," : "") + ("A" + std::to_string(block * 10 + 1)) + ":J" + std::to_string(block * 10 + 10);
    return text;
}

void merge_center_100_blocks(benchmark::State& state) {
    run(state, "home.mergeCenter", {{"range", hundred_blocks()}}, 1000, 10, 0);
}
BENCHMARK(merge_center_100_blocks)->Unit(benchmark::kMillisecond)->Iterations(5);

// The range spans 2,000,000 cells, but only A to E hold numbers, which makes 1,000,000 stored
// cells.
BENCHMARK_CAPTURE(run, merge_cells_over_1m_cells, "home.mergeCells", json{{"range", "A1:J200000"}}, 200'000, 5, 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Ten styles over a million rows give each font size 100,000 cells.
BENCHMARK_CAPTURE(run, cell_style_good_column_of_1m, "home.cellStyle", json{{"range", "A:A"}, {"name", "Good"}},
                  1'000'000, 1, 10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(run, format_cells_bold_column_of_1m, "home.formatCells",
                  json{{"range", "A:A"}, {"style", {{"font", {{"bold", true}}}}}}, 1'000'000, 1, 10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
