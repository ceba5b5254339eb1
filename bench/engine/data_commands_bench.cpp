/*
 * Times subtotal, sort, filter and CSV work on a table of a million rows under a heading row, and
 * records memory beside the time for all but CSV writing. A benchmark builds its session first;
 * data_command then runs the command in a loop, takes the memory reading with the clock stopped
 * and undoes the work so that the next run meets the same data. The CSV benchmarks have loops of
 * their own, since their timed calls change no session.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "million_rows.h"
#include "orlith_engine/io/csv.h"
#include "orlith_engine/io/open.h"
#include "orlith_engine/session.h"
#include "resident.h"

// The data commands on the million rows of million_rows.h. Each reports the
// command's time, "added_MiB" (the resident set the command added) and
// "process_MiB" (the process's peak from the command's start). Run one
// benchmark per process (--benchmark_filter) for a clean process peak.
namespace {

using nlohmann::json;
using orlith_bench::KeyOrder;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;

Session session_over(Workbook book) {
    return orlith_bench::session_of(std::move(book));
}

// Construction marks the start of a measured stretch and keep() its end. The peak is reset before
// the resident size is read, so a high mark left by building the workbook doesn't count towards
// the command. The peak belongs to the whole process, so a second meter built in between would
// reset it for the first one too.
class PeakMeter {
public:
    PeakMeter() {
        orlith_bench::reset_peak();
        start_ = orlith_bench::status_kib("VmRSS");
    }
    // Counters are assigned, not summed, so with several iterations the last one's figures are
    // reported. The readings are in KiB: a start of 512,000 and a peak of 768,000 give 250 added
    // and 750 for the process.
    void keep(benchmark::State& state) const {
        const long high = orlith_bench::status_kib("VmHWM");
        state.counters["added_MiB"] = static_cast<double>(high - start_) / 1024;
        state.counters["process_MiB"] = static_cast<double>(high) / 1024;
    }

private:
    long start_ = 0;
};

// `id` timed; `before` untimed ahead of it; both undone untimed afterwards.
void data_command(benchmark::State& state, Session& s, const char* id, const json& params,
                  const char* before = nullptr, const json& before_params = json::object()) {
    for (auto _ : state) {
        if (before != nullptr) {
            state.PauseTiming();
            if (auto done = s.execute(before, before_params); !done) state.SkipWithError(done.error().message().c_str());
            state.ResumeTiming();
        }
        const PeakMeter meter;
        if (auto done = s.execute(id, params); !done) state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        meter.keep(state);
        // Undo goes backwards: first the timed command, then `before` if there was one. Both lists
        // are then emptied so that history from one run doesn't pile up in the next.
        for (int undone = before != nullptr ? 2 : 1; undone > 0; --undone) (void)s.execute("edit.undo", json::object());
        s.active_doc()->undo.clear();
        s.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}

void subtotal_1m_100_groups(benchmark::State& state) {
    Session s = session_over(orlith_bench::million_rows(KeyOrder::Grouped));
    data_command(state, s, "data.subtotal", {{"range", "A1:C1000001"}, {"columns", json::array({"B"})}});
}
BENCHMARK(subtotal_1m_100_groups)->Unit(benchmark::kMillisecond)->Iterations(1);

const json KEY_ASC_AMOUNT_DESC = {{"range", "A1:C1000001"},
                                  {"header", true},
                                  {"keys", json::array({{{"column", "A"}}, {{"column", "B"}, {"order", "desc"}}})}};

void sort_1m_key_asc_amount_desc(benchmark::State& state) {
    Session s = session_over(orlith_bench::million_rows(KeyOrder::Scattered));
    data_command(state, s, "data.sort", KEY_ASC_AMOUNT_DESC);
}
BENCHMARK(sort_1m_key_asc_amount_desc)->Unit(benchmark::kMillisecond)->Iterations(3);

Session filtered_session() {
    Workbook book = orlith_bench::million_rows(KeyOrder::Scattered);
    book.sheet_mut(0)->autofilter =
        orlith_model::features::AutoFilter{*orlith_core::addr::RangeRef::parse("A1:C1000001"), {}};
    return session_over(std::move(book));
}

const json TWO_KEYS = {{"column", "A"}, {"values", json::array({"K007", "K042"})}};

void autofilter_1m_two_keys(benchmark::State& state) {
    Session s = filtered_session();
    data_command(state, s, "data.filterBy", TWO_KEYS);
}
BENCHMARK(autofilter_1m_two_keys)->Unit(benchmark::kMillisecond)->Iterations(5);

void autofilter_1m_clear(benchmark::State& state) {
    Session s = filtered_session();
    data_command(state, s, "data.clearFilter", json::object(), "data.filterBy", TWO_KEYS);
}
BENCHMARK(autofilter_1m_clear)->Unit(benchmark::kMillisecond)->Iterations(5);

void csv_open_1m_by_3(benchmark::State& state) {
    const std::string text = orlith_bench::million_rows_csv(KeyOrder::Scattered);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // It outlives the loop so that keep() can run after it, and emplace() starts it afresh for
    // each run, which leaves the last run's figures. The opened workbook is gone by then, but the
    // high mark still includes it.
    std::optional<PeakMeter> meter;
    for (auto _ : state) {
        meter.emplace();
        auto opened = orlith_engine::io::open_plain("million.csv", bytes);
        if (!opened) state.SkipWithError("the CSV did not open");
        benchmark::DoNotOptimize(opened);
    }
    meter->keep(state);
}
BENCHMARK(csv_open_1m_by_3)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writing CSV as loaded (state.range(0) == 0) and after sorting by key and amount.
void csv_write_1m_by_3(benchmark::State& state) {
    Session s = session_over(orlith_bench::million_rows(KeyOrder::Scattered));
    if (state.range(0) != 0)
        if (auto sorted = s.execute("data.sort", KEY_ASC_AMOUNT_DESC); !sorted)
            state.SkipWithError(sorted.error().message().c_str());
    // Bound after the optional sort, so it refers to the workbook the document holds from then on;
    // the loop runs no command that could replace it.
    const Workbook& book = *s.active_doc()->wb;
    for (auto _ : state) {
        auto text = orlith_engine::io::csv(book, 0, ',');
        if (!text) state.SkipWithError("the CSV was not written");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(csv_write_1m_by_3)->ArgName("sorted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
