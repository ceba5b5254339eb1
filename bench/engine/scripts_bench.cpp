#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_engine::EngineError;
using orlith_engine::Session;
namespace cmd = orlith_engine::cmd;
namespace automate = orlith_engine::cmd::automate;

orlith_core::Result<json, EngineError> trivial(Session&, const json&) { return json(); }

const cmd::CommandSpec ROWS[] = {
    {.id = "journaled", .label = "Journaled", .enabled = cmd::has_doc, .run = trivial, .journaled = true,
     .undoable = true},
};

// A store entry of about 1 MiB: 16,384 texts of 60 bytes, each with a quote to undouble.
void stash_get_one_mebibyte(benchmark::State& state) {
    auto book = orlith_model::workbook::Workbook::make();
    json list = json::array();
    for (int i = 0; i < 16'384; ++i) list.push_back(std::string(28, 'x') + "\"" + std::to_string(1'000'000 + i) + std::string(23, 'y'));
    automate::stash_set(book, "_vq_scripts", list);
    state.counters["bytes"] = static_cast<double>(book.names.back().formula.size());
    for (auto _ : state) benchmark::DoNotOptimize(automate::stash_get(book.names, "_vq_scripts"));
}
BENCHMARK(stash_get_one_mebibyte)->Unit(benchmark::kMillisecond);

// The pane's call every frame: 50 watches over formula cells, nothing changed.
void watch_window_fifty(benchmark::State& state) {
    Session session;
    session.new_workbook();
    for (int i = 1; i <= 50; ++i) {
        const std::string cell = "B" + std::to_string(i);
        (void)session.execute("cell.set", {{"cell", cell}, {"input", "=A" + std::to_string(i) + "*2"}});
        (void)session.execute("formulas.watchWindow", {{"add", "Sheet1!" + cell}});
    }
    for (auto _ : state) benchmark::DoNotOptimize(session.execute("formulas.watchWindow", json::object()));
}
BENCHMARK(watch_window_fifty)->Unit(benchmark::kMicrosecond);

// 1,000 runs of a trivial journaled row, recording off (first argument 0) or on (1),
// with no parameters (second 0) or two (1); the steps are dropped before each batch
// so the recording never reaches its limit.
void journaled_runs_recording(benchmark::State& state) {
    Session session;
    session.new_workbook();
    if (state.range(0) == 1) session.recording = 0;
    const json params = state.range(1) == 1 ? json{{"cell", "B2"}, {"input", "12"}} : json();
    for (auto _ : state) {
        session.recorded.clear();
        for (int i = 0; i < 1'000; ++i) benchmark::DoNotOptimize(cmd::execute_with(ROWS, session, "journaled", params));
    }
    state.SetItemsProcessed(state.iterations() * 1'000);
}
BENCHMARK(journaled_runs_recording)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// A script of 10,000 "cell.set" steps down column A, replayed whole.
void replay_ten_thousand_steps(benchmark::State& state) {
    Session session;
    session.new_workbook();
    json steps = json::array();
    for (int i = 1; i <= 10'000; ++i)
        steps.push_back({{"command", "cell.set"}, {"params", {{"cell", "A" + std::to_string(i)}, {"value", i}}}});
    (void)session.execute("automate.newScript", {{"name", "fill"}, {"commands", std::move(steps)}});
    for (auto _ : state) benchmark::DoNotOptimize(session.execute("automate.runScript", {{"name", "fill"}}));
}
BENCHMARK(replay_ten_thousand_steps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
