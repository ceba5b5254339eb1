#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "resident.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;

// A new workbook whose first sheet holds `rows` × `cols` short texts of varied width from A1.
void texts(Session& session, std::uint32_t rows, std::uint32_t cols) {
    auto& doc = *session.active_doc();
    auto book = *doc.wb;
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t col = 0; col < cols; ++col)
            sheet.set_value(row, col, orlith_core::value::Value::from("Item " + std::to_string(row * 7 + col)));
    doc.wb = orlith_engine::WorkbookHandle(std::move(book));
}

struct Case {
    std::uint32_t rows;
    std::uint32_t cols;
    const char* before;  // a command run first, outside the clock, or nullptr
    const char* command;
    const char* params;
};

// One run of the command through execution and its transaction; "above_doc_MiB"
// is the resident set the command added at its height.
void geometry(benchmark::State& state, Case c) {
    long above = 0;
    std::unique_ptr<Session> held;  // dropped while the clock is paused
    for (auto _ : state) {
        state.PauseTiming();
        held.reset();
        ::malloc_trim(0);  // so memory the last run freed cannot hide this run's growth
        held = std::make_unique<Session>();
        Session& session = *held;
        session.new_workbook();
        texts(session, c.rows, c.cols);
        if (c.before && !session.execute(c.before, json::parse(c.params))) state.SkipWithError("first command failed");
        orlith_bench::reset_peak();
        const long start = orlith_bench::status_kib("VmRSS");
        state.ResumeTiming();
        auto done = session.execute(c.command, json::parse(c.params));
        state.PauseTiming();
        if (!done) state.SkipWithError(done.error().message().c_str());
        above = std::max(above, orlith_bench::status_kib("VmHWM") - start);
        state.ResumeTiming();
    }
    state.counters["above_doc_MiB"] = static_cast<double>(above) / 1024;
}

BENCHMARK_CAPTURE(geometry, autofit_column_of_1m_texts,
                  Case{1'000'000, 1, nullptr, "home.autofitColumnWidth", R"({"cols":"A:A"})"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(geometry, autofit_ten_columns_of_100k_texts,
                  Case{100'000, 10, nullptr, "home.autofitColumnWidth", R"({"cols":"A:J"})"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(geometry, autofit_rows_of_a_whole_column,
                  Case{1'000'000, 1, nullptr, "home.autofitRowHeight", R"({"rows":"A:A"})"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(geometry, hide_every_row, Case{0, 0, nullptr, "home.hideRows", R"({"rows":"1:1048576"})"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(geometry, unhide_every_row,
                  Case{0, 0, "home.hideRows", "home.unhideRows", R"({"rows":"1:1048576"})"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
