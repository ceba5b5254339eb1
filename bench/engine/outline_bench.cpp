#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/outline.h"
#include "orlith_engine/session.h"

namespace {

using orlith_bench::session_of;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::features::LineMap;
using orlith_model::workbook::Workbook;

// Records nested three deep in blocks of ten: eight lines at level 2 with a
// level-3 pair among them, framed by lines at level 1, then a summary line.
LineMap grouped_lines(std::uint32_t count) {
    LineMap lines;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t at = i % 10;
        if (at == 9) continue;
        lines[i].outline = at == 0 || at == 8 ? 1 : (at == 4 || at == 5 ? 3 : 2);
    }
    return lines;
}

// The grid derives the groups at every geometry build.
void outline_groups(benchmark::State& state) {
    const LineMap lines = grouped_lines(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::outline::groups(lines));
}
BENCHMARK(outline_groups)->Arg(10'000)->Arg(1'048'576)->Unit(benchmark::kMillisecond);

// One command timed, undone untimed with the undo and redo steps dropped.
void timed(benchmark::State& state, Session& s, const char* id, const nlohmann::json& params) {
    for (auto _ : state) {
        if (auto done = s.execute(id, params); !done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)s.execute("edit.undo", nlohmann::json::object());
        s.active_doc()->undo.clear();
        s.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}

void group_every_row(benchmark::State& state) {
    Session s = session_of(Workbook::make());
    timed(state, s, "data.group", {{"rows", "1:1048576"}});
}
BENCHMARK(group_every_row)->Unit(benchmark::kMillisecond)->Iterations(3);

void show_levels_100k(benchmark::State& state) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->rows.make_mut() = grouped_lines(100'000);
    Session s = session_of(std::move(book));
    timed(state, s, "data.showLevels", {{"rows", 1}});
}
BENCHMARK(show_levels_100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// 10,000 data rows in runs of ten under a header: 1,000 groups, about 5,000 nested commands.
void subtotal_1000_groups(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 0, Value::from("Key"));
    sheet.set_value(0, 1, Value::from("Amount"));
    for (std::uint32_t row = 1; row <= 10'000; ++row) {
        sheet.set_value(row, 0, Value::from("K" + std::to_string((row - 1) / 10)));
        sheet.set_value(row, 1, Value::number(row));
    }
    Session s = session_of(std::move(book));
    timed(state, s, "data.subtotal", {{"range", "A1:B10001"}, {"columns", {"B"}}});
}
BENCHMARK(subtotal_1000_groups)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
