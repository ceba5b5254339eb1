/*
 * Times drawing commands on a session and the parsing of a stored stroke's text. The sheet and the
 * parameters are made before the timed loop. The two command benchmarks then go through
 * run_and_undo, which takes back each run's change with the clock paused so that the next run
 * meets the same document. The parse benchmark draws one stroke by command and reads its text back
 * from the sheet, so it parses exactly what the engine stores.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/cmd/draw.h"
#include "orlith_engine/session.h"
#include "orlith_model/features/drawing.h"

namespace {

using orlith_bench::session_of;
using orlith_engine::Session;
using orlith_model::features::Shape;
using orlith_model::workbook::Workbook;

constexpr int STROKE_POINTS = 20'000;

// A spiral of 20,000 points with fractional coordinates, as a pen drags them.
nlohmann::json spiral() {
    nlohmann::json points = nlohmann::json::array();
    for (int i = 0; i < STROKE_POINTS; ++i) {
        // t runs from 0 to 199.99, so the radius t * 3.7 grows to about 740 over nearly 32 turns
        // and some coordinates are negative.
        const double t = i * 0.01;
        points.push_back({400.0 + t * 3.7 * std::cos(t), 300.0 + t * 3.7 * std::sin(t)});
    }
    return points;
}

// Through execution and the transaction, undone untimed between runs.
void run_and_undo(benchmark::State& state, Session& session, const char* id, const nlohmann::json& params) {
    for (auto _ : state) {
        if (auto done = session.execute(id, params); !done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        (void)session.execute("edit.undo", nlohmann::json::object());
        // Dropping the redo entries while the clock is paused keeps their release out of the next
        // timed run.
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}

void stroke_of_twenty_thousand_points(benchmark::State& state) {
    Session session = session_of(Workbook::make());
    run_and_undo(state, session, "draw.stroke", {{"points", spiral()}});
}
BENCHMARK(stroke_of_twenty_thousand_points)->Unit(benchmark::kMillisecond);

void parse_twenty_thousand_points(benchmark::State& state) {
    Session session = session_of(Workbook::make());
    (void)session.execute("draw.stroke", {{"points", spiral()}});
    // The newest shape is last, so back() is the stroke just drawn.
    const std::string text = session.active_doc()->wb->sheet(0)->shapes.back().text;
    for (auto _ : state) benchmark::DoNotOptimize(orlith_model::features::ink_points(text));
}
BENCHMARK(parse_twenty_thousand_points)->Unit(benchmark::kMillisecond);

void align_a_thousand_shapes(benchmark::State& state) {
    Workbook book = Workbook::make();
    nlohmann::json ids = nlohmann::json::array();
    for (std::uint32_t id = 1; id <= 1'000; ++id) {
        Shape shape;
        shape.id = id;
        // The unequal periods 40, 17 and 31 scatter the shapes: id 100 gets cell {300, 20}, dx 15
        // and width 57.
        shape.anchor.cell = {id * 3, id % 40};
        shape.anchor.dx = static_cast<float>(id % 17);
        shape.anchor.width = 50.0f + static_cast<float>(id % 31);
        shape.anchor.height = 20.0f;
        book.sheet_mut(0)->shapes.push_back(shape);
        ids.push_back(id);
    }
    Session session = session_of(std::move(book));
    run_and_undo(state, session, "arrange.align", {{"ids", ids}, {"align", "center"}});
}
BENCHMARK(align_a_thousand_shapes)->Unit(benchmark::kMillisecond);

}  // namespace
