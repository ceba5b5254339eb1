/*
 * Times sheet protection and comment commands against in-memory workbooks. Two cases call the
 * password hash directly, to create one and to check one; the other two fill a workbook, move it
 * into a session and run a command by its id, so lookup and dispatch count towards the time.
 * Workbooks are built before the timed loop, and a failed call marks its benchmark as skipped with
 * the error's message.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/cmd/review.h"
#include "orlith_engine/session.h"

namespace {

using orlith_bench::session_of;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::features::Comment;
using orlith_model::features::EditRange;
using orlith_model::workbook::Workbook;

// One fresh salt and 100,000 SHA-512 spins.
void new_password_hash(benchmark::State& state) {
    for (auto _ : state) {
        auto hash = orlith_engine::cmd::review::new_password_hash("correct horse");
        if (!hash) state.SkipWithError(hash.error().message().c_str());
        benchmark::DoNotOptimize(hash);
    }
}
BENCHMARK(new_password_hash)->Unit(benchmark::kMillisecond);

void verify_password(benchmark::State& state) {
    // Hashed once outside the loop, so the runs time the check alone.
    const auto hash = orlith_engine::cmd::review::new_password_hash("correct horse");
    for (auto _ : state) benchmark::DoNotOptimize(hash->verify("correct horse"));
}
BENCHMARK(verify_password)->Unit(benchmark::kMillisecond);

// The list of a sheet holding 1,000 edit ranges, half of them behind a password.
void list_1000_edit_ranges(benchmark::State& state) {
    Workbook book = Workbook::make();
    // One hash is copied into each protected range, so the setup pays for a single derivation.
    const auto hash = orlith_engine::cmd::review::new_password_hash("pw");
    auto& ranges = book.sheet_mut(0)->edit_ranges;
    for (std::uint32_t n = 0; n < 1'000; ++n) {
        // Each range is 3 rows by 4 columns on a diagonal that wraps every 50 columns: n = 51
        // starts at row 51, column 1 (zero-based) and ends at row 53, column 4, which is B52:E54.
        const orlith_core::addr::CellRef at{n, n % 50};
        ranges.push_back(EditRange{.title = "Range" + std::to_string(n + 1),
                                   .ranges = {{at, {at.row + 2, at.col + 3}}},
                                   .password = n % 2 ? std::optional(*hash) : std::nullopt,
                                   .security_descriptor = std::nullopt});
    }
    Session session = session_of(std::move(book));
    for (auto _ : state) {
        auto listed = session.execute("review.allowEditRanges", json::object());
        if (!listed) state.SkipWithError(listed.error().message().c_str());
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(list_1000_edit_ranges)->Unit(benchmark::kMillisecond);

// A step through 10,000 threads on four sheets, through the whole command path.
void next_comment_10000_threads(benchmark::State& state) {
    Workbook book = Workbook::make();
    for (int s = 2; s <= 4; ++s) book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet" + std::to_string(s)));
    Comment thread;
    thread.author = "Ann";
    thread.text = "a thread";
    thread.threaded = true;
    // Threads are dealt round the four sheets, 2,500 to each. Every n has its own row, so no two
    // share a cell: n = 34 lands on sheet index 2, row 34, column 4.
    for (std::uint32_t n = 0; n < 10'000; ++n)
        book.sheet_mut(n % 4)->comments.make_mut().emplace(orlith_core::addr::CellRef{n, n % 30}, thread);
    Session session = session_of(std::move(book));
    for (auto _ : state) {
        auto step = session.execute("review.nextComment", json::object());
        if (!step) state.SkipWithError(step.error().message().c_str());
        benchmark::DoNotOptimize(step);
    }
}
BENCHMARK(next_comment_10000_threads)->Unit(benchmark::kMillisecond);

}  // namespace
