#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_engine::EngineError;
using orlith_engine::Session;
namespace cmd = orlith_engine::cmd;

orlith_core::Result<json, EngineError> trivial(Session&, const json&) { return json(); }

const cmd::CommandSpec ROWS[] = {
    {.id = "first", .label = "First", .enabled = cmd::has_doc, .run = trivial},
    {.id = "trivial", .label = "Trivial", .enabled = cmd::has_doc, .run = trivial, .undoable = true},
    {.id = "journaled", .label = "Journaled", .enabled = cmd::has_doc, .run = trivial, .journaled = true,
     .undoable = true},
};

// The handler alone, for the cost that execution adds around it.
void handler_alone(benchmark::State& state) {
    Session session;
    session.new_workbook();
    const json params = {{"cell", "B2"}, {"input", "12"}};
    for (auto _ : state) benchmark::DoNotOptimize(trivial(session, params));
}
BENCHMARK(handler_alone);

// Lookup, availability, snapshot and the undo check of an undoable row that changes nothing.
void execute_trivial_row(benchmark::State& state) {
    Session session;
    session.new_workbook();
    const json params = {{"cell", "B2"}, {"input", "12"}};
    for (auto _ : state) benchmark::DoNotOptimize(cmd::execute_with(ROWS, session, "trivial", params));
}
BENCHMARK(execute_trivial_row);

// 10,000 journaled runs; the journal stays across iterations, so it is trimmed as it fills.
void ten_thousand_journaled_runs(benchmark::State& state) {
    Session session;
    session.new_workbook();
    const json params = {{"cell", "B2"}, {"input", "12"}, {"password", "x"}};
    for (auto _ : state)
        for (int i = 0; i < 10'000; ++i)
            benchmark::DoNotOptimize(cmd::execute_with(ROWS, session, "journaled", params));
}
BENCHMARK(ten_thousand_journaled_runs)->Unit(benchmark::kMillisecond);

}  // namespace
