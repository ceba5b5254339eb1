#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/session.h"

// One recalculation done two ways: in the command that caused it, and as the
// window does it, in slices of a frame each after a command that gives it no
// time of its own (the window's command gives it half a second; none puts all
// of it in slices). The second must cost little more than the first.
namespace {

using nlohmann::json;
using orlith_bench::put_formula;
using orlith_bench::session_of;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;

// The window's slice a frame.
constexpr std::chrono::milliseconds SLICE{50};

enum Way : std::int64_t { ONE_COMMAND = 0, SLICES = 1 };

// Runs the command, then slices until no workbook calculates.
void recalculate(benchmark::State& state, Session& session, const std::string& cell, double value) {
    if (state.range(0) == SLICES) session.calc_moment = std::chrono::milliseconds(0);
    else session.calc_moment.reset();
    if (auto done = session.execute("cell.set", {{"cell", cell}, {"input", value}}); !done)
        state.SkipWithError(done.error().message().c_str());
    while (session.continue_calculation(SLICE)) {
    }
}

void label(benchmark::State& state) { state.SetLabel(state.range(0) == SLICES ? "slices" : "one command"); }

// E1:E{rows} = $G$1*B{row} after G1 changes.
void column_after_an_edit(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(1));
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 6, Value::number(2));
    for (std::uint32_t row = 0; row < rows; ++row) {
        sheet.set_value(row, 1, Value::number(row));
        put_formula(sheet, row, 4, "=$G$1*B" + std::to_string(row + 1));
    }
    Session session = session_of(std::move(book));
    double g1 = 2;
    for (auto _ : state) recalculate(state, session, "G1", ++g1);
    label(state);
}
BENCHMARK(column_after_an_edit)
    ->ArgsProduct({{ONE_COMMAND, SLICES}, {200'000, 1'000'000}})
    ->Unit(benchmark::kMillisecond);

constexpr std::uint32_t SLOW_CELLS = 2'000;

// B1:B2000 each building and adding 100,000 numbers.
Workbook slow_cells() {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 0, Value::number(1));
    for (std::uint32_t row = 0; row < SLOW_CELLS; ++row) put_formula(sheet, row, 1, "=$A$1+0*SUM(SEQUENCE(100000))");
    return book;
}

void slow_cells_after_an_edit(benchmark::State& state) {
    Session session = session_of(slow_cells());
    double a1 = 1;
    for (auto _ : state) recalculate(state, session, "A1", ++a1);
    label(state);
}
BENCHMARK(slow_cells_after_an_edit)->Arg(ONE_COMMAND)->Arg(SLICES)->Unit(benchmark::kMillisecond);

// The same in two workbooks, both edited before either finishes.
void two_workbooks_after_edits(benchmark::State& state) {
    Session session = session_of(slow_cells());
    session.docs.push_back(orlith_engine::DocState::make(slow_cells(), std::nullopt, "Book2"));
    double a1 = 1;
    for (auto _ : state) {
        ++a1;
        session.calc_moment = state.range(0) == SLICES ? std::optional(std::chrono::milliseconds(0)) : std::nullopt;
        for (const std::size_t doc : {0, 1}) {
            session.active = doc;
            if (auto done = session.execute("cell.set", {{"cell", "A1"}, {"input", a1}}); !done)
                state.SkipWithError(done.error().message().c_str());
        }
        while (session.continue_calculation(SLICE)) {
        }
    }
    label(state);
}
BENCHMARK(two_workbooks_after_edits)->Arg(ONE_COMMAND)->Arg(SLICES)->Unit(benchmark::kMillisecond);

}  // namespace
