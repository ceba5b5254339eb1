/*
 * Times two fill commands and the detection of a fill pattern. The commands run in a new session
 * each time, because a fill leaves its target written; creating the session and seeding the first
 * cells count towards the time. The detection benchmark uses no session and passes its cells
 * straight to the pattern code.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/fill/pattern.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;
namespace cmd = orlith_engine::cmd;

// Five columns of 1, 2 continued down to row 1,000,000: the largest target, 4,999,990 cells written.
void auto_fill_5m_cells(benchmark::State& state) {
    // The target includes the two source rows, so 5 × (1,000,000 - 2) cells are left to write.
    const json params = {{"source", "A1:E2"}, {"target", "A1:E1000000"}};
    for (auto _ : state) {
        Session session;
        session.new_workbook();
        {
            // The inner lists start with numbers, not strings, so nlohmann::json reads them as an
            // array of two rows and not as an object.
            const json values = {{"range", "A1"}, {"values", {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}}}};
            benchmark::DoNotOptimize(cmd::execute_with(cmd::edit::specs(), session, "range.setValues", values));
        }
        auto done = cmd::execute_with(cmd::edit::specs(), session, "edit.autoFill", params);
        if (!done) state.SkipWithError(done.error().message().c_str());
    }
}
BENCHMARK(auto_fill_5m_cells)->Unit(benchmark::kMillisecond)->Iterations(2);

// A linear series down a whole column: 1,048,575 cells written.
void series_whole_column(benchmark::State& state) {
    // From 1 in A1 the series runs 1.5, 2, 2.5 and ends at 1 + 1,048,575 × 0.5 = 524,288.5 in the
    // last row.
    const json params = {{"range", "A:A"}, {"step", 0.5}};
    for (auto _ : state) {
        Session session;
        session.new_workbook();
        benchmark::DoNotOptimize(
            cmd::execute_with(cmd::edit::specs(), session, "range.setValues", {{"range", "A1"}, {"values", {{1}}}}));
        auto done = cmd::execute_with(cmd::edit::specs(), session, "edit.fillSeries", params);
        if (!done) state.SkipWithError(done.error().message().c_str());
    }
}
BENCHMARK(series_whole_column)->Unit(benchmark::kMillisecond)->Iterations(3);

// A lane of 1,000 numbered texts: every list is tried, then each text is split.
void detect_1000_texts(benchmark::State& state) {
    std::vector<orlith_engine::fill::LaneCell> lane;
    for (std::uint32_t i = 0; i < 1000; ++i) {
        lane.push_back({{i, 0}, orlith_model::cell::Cell{Value::from("Item " + std::to_string(i + 1)), {}, 0}});
    }
    // None of these entries equals a text from "Item 1" to "Item 1000", so the list can't settle
    // the pattern and the whole lane has to be examined further.
    const orlith_engine::fill::CustomLists lists = {{"North", "East", "South", "West"}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(orlith_engine::fill::Pattern::detect(
            lane, lists, orlith_core::date::DateSystem::D1900, "General"));
    }
}
BENCHMARK(detect_1000_texts)->Unit(benchmark::kMicrosecond);

}  // namespace
