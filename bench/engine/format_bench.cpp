#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "resident.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;

// A new workbook whose first sheet holds 1..n in A1:An, all in style 0.
void column_of_numbers(Session& session, std::uint32_t n) {
    auto& doc = *session.active_doc();
    auto book = *doc.wb;
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < n; ++row)
        sheet.set_value(row, 0, orlith_core::value::Value::number(row + 1));
    doc.wb = orlith_engine::WorkbookHandle(std::move(book));
}

// One run of a formatting command through execution and its transaction, on
// a new workbook that `prepare` fills; "styles_added" counts the styles
// derived, "above_doc_MiB" the resident set the command added at its height.
void measure(benchmark::State& state, const char* method, const json& params,
             const std::function<void(Session&)>& prepare) {
    long above = 0;
    std::size_t added = 0;
    std::unique_ptr<Session> held;  // dropped while the clock is paused
    for (auto _ : state) {
        state.PauseTiming();
        held.reset();
        ::malloc_trim(0);  // so memory the last run freed cannot hide this run's growth
        held = std::make_unique<Session>();
        Session& session = *held;
        session.new_workbook();
        prepare(session);
        const std::size_t styles = session.active_doc()->wb->styles.size();
        orlith_bench::reset_peak();
        const long start = orlith_bench::status_kib("VmRSS");
        state.ResumeTiming();
        auto done = session.execute(method, params);
        state.PauseTiming();
        if (!done) state.SkipWithError(done.error().message().c_str());
        above = std::max(above, orlith_bench::status_kib("VmHWM") - start);
        added = session.active_doc()->wb->styles.size() - styles;
        state.ResumeTiming();
    }
    state.counters["above_doc_MiB"] = static_cast<double>(above) / 1024;
    state.counters["styles_added"] = static_cast<double>(added);
}

void bold(benchmark::State& state, const char* range, std::uint32_t numbers, bool twice) {
    const json params = {{"range", range}, {"on", true}};
    measure(state, "home.bold", params, [&](Session& session) {
        column_of_numbers(session, numbers);
        if (twice && !session.execute("home.bold", params)) state.SkipWithError("first bold failed");
    });
}

// A whole-column command over 1,000,000 numbers in A.
void over_numbers(benchmark::State& state, const char* method) {
    measure(state, method, {{"range", "A:A"}}, [](Session& session) { column_of_numbers(session, 1'000'000); });
}

// An outline around column A, empty or under a column format; every position is written.
void outline_column(benchmark::State& state, bool formatted) {
    measure(state, "home.borders", {{"range", "A:A"}, {"preset", "outside"}}, [formatted](Session& session) {
        if (!formatted) return;
        auto& doc = *session.active_doc();
        auto book = *doc.wb;
        orlith_model::style::Style italic;
        italic.font.italic = true;
        book.sheet_mut(0)->cols.make_mut()[0].style = book.styles.intern(italic);
        doc.wb = orlith_engine::WorkbookHandle(std::move(book));
    });
}

BENCHMARK_CAPTURE(bold, column_of_1m_numbers, "A:A", 1'000'000, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(bold, whole_empty_sheet, "A1:XFD1048576", 0, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(bold, four_million_new_cells, "A1:D1000000", 0, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(bold, four_million_cells_already_bold, "A1:D1000000", 0, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_CAPTURE(over_numbers, center_column_of_1m_numbers, "home.alignCenter")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(over_numbers, increase_decimal_column_of_1m_numbers, "home.increaseDecimal")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(outline_column, empty_column, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(outline_column, formatted_column, true)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
