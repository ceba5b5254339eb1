/*
 * Measures page layout commands on a sheet of a million cells, next to an edit that takes the
 * sheet for writing and changes nothing, which gives the base cost. The captured benchmarks share
 * command_on_a_million, each binding a command id and two parameter sets that take turns on one
 * session. Nothing is undone there, so each run starts from what the one before left. The last
 * benchmark turns to the length of a header text and uses a new, empty workbook.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::EngineError;
using orlith_engine::Session;
using orlith_engine::cmd::Ctx;
using orlith_model::workbook::Workbook;

// 1,000,000 numbers: 10,000 rows of 100 columns.
Session million_cells() {
    Workbook wb = Workbook::make();
    auto& sheet = *wb.sheet_mut(0);
    for (std::uint32_t row = 0; row < 10'000; ++row)
        for (std::uint32_t col = 0; col < 100; ++col) sheet.set_value(row, col, Value::number(row + col));
    return orlith_bench::session_of(std::move(wb));
}

// What every command pays anyway: a transaction that copies the sheet and changes nothing.
void empty_sheet_edit_of_a_million(benchmark::State& state) {
    Session session = million_cells();
    for (auto _ : state) {
        // Asking for the writable sheet is the whole of the work. The return type is spelled out
        // because the lambda returns an error in one place and empty braces in the other, from
        // which no common type could be deduced.
        auto done = orlith_engine::cmd::edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
            const auto sheet = ctx.sheet_mut(0);
            if (!sheet) return sheet.error();
            return {};
        });
        benchmark::DoNotOptimize(done);
    }
}
BENCHMARK(empty_sheet_edit_of_a_million)->Unit(benchmark::kMicrosecond);

// Each command through `Session::run` (undo entry and journal included), alternating two
// parameter sets so every run changes something.
void command_on_a_million(benchmark::State& state, const char* id, json first, json second) {
    Session session = million_cells();
    bool flip = false;
    for (auto _ : state) {
        // Turned over before use, so the first run sends first, the second run second, and the
        // same set is not sent twice in a row.
        flip = !flip;
        auto result = session.run(id, flip ? first : second);
        // The error of run is itself a string, unlike that of execute, which has a message().
        if (!result) state.SkipWithError(result.error().c_str());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(command_on_a_million, orientation, "pageLayout.orientation", json{{"orientation", "landscape"}},
                  json::object())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(command_on_a_million, paper, "pageLayout.size", json{{"paper", "A4"}}, json{{"paper", "Legal"}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(command_on_a_million, margins, "pageLayout.margins", json{{"preset", "wide"}, {"left", 2}},
                  json{{"preset", "narrow"}})
    ->Unit(benchmark::kMicrosecond);
// CV is column 100, so the area is exactly the filled block. The second set clears it, which gives
// the next run something to set again.
BENCHMARK_CAPTURE(command_on_a_million, print_area, "pageLayout.printArea", json{{"range", "A1:CV10000"}},
                  json{{"clear", true}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(command_on_a_million, print_titles, "pageLayout.printTitles", json{{"rows", "1:2"}},
                  json{{"cols", "A:B"}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(command_on_a_million, scale_fit, "pageLayout.scaleToFit", json{{"scale", 80}},
                  json{{"width", 1}})
    ->Unit(benchmark::kMicrosecond);
// The order matters: the first set places the break at E50 that the second then removes.
BENCHMARK_CAPTURE(command_on_a_million, breaks, "pageLayout.breaks", json{{"cell", "E50"}},
                  json{{"cell", "E50"}, {"remove", true}})
    ->Unit(benchmark::kMicrosecond);
// Both sets write the left section of the header, so each run replaces the text of the one before.
BENCHMARK_CAPTURE(command_on_a_million, header_footer, "pageLayout.headerFooter",
                  json{{"part", "header"}, {"section", "left"}, {"text", "Page &[Page] of &[Pages]"}},
                  json{{"part", "header"}, {"section", "left"}, {"text", "&[Date]"}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(command_on_a_million, theme, "pageLayout.theme", json{{"name", "Slate"}},
                  json{{"name", "Ocean"}, {"majorFont", "Georgia"}})
    ->Unit(benchmark::kMicrosecond);

// A section edit whose text is 10,000 characters of fields and plain text.
void header_edit_of_ten_thousand_characters(benchmark::State& state) {
    // With no cells on the sheet, the time goes to the header text and not to copying a large
    // sheet.
    Session session;
    session.new_workbook();
    std::string text;
    while (text.size() < 10'000) text += "Page &[Page] of &[Pages] & more ";
    // The piece has 32 characters, so the loop stops at 313 of them, or 10,016. The cut leaves 312
    // whole pieces and "Page &[Page] of ", so no field is broken in the middle.
    text.resize(10'000);
    const json params = {{"part", "header"}, {"section", "center"}, {"text", text}};
    // Left and right have text and the centre has none, so the timed edit has to fit the long
    // section between two others.
    const json reset = {{"header", "&Lleft&Rright"}};
    for (auto _ : state) {
        // Without this reset, each run after the first would write a text that is already there.
        // The pause keeps it out of the time.
        state.PauseTiming();
        (void)session.run("pageLayout.headerFooter", reset);
        state.ResumeTiming();
        auto result = session.run("pageLayout.headerFooter", params);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(header_edit_of_ten_thousand_characters)->Unit(benchmark::kMicrosecond);

}  // namespace
