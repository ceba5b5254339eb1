/*
 * Times the second half of the format painter, applying a picked-up block of formats to a large
 * range. Each pass builds a new workbook, selects the block and picks it up with the clock paused,
 * then runs the same command again with a target.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/session.h"

namespace {

namespace cmd = orlith_engine::cmd;

// A 2 x 2 block of bold and plain cells painted over 2,000,000 empty cells of the same workbook.
void paint_2m_cells(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        orlith_engine::Session session;
        session.new_workbook();
        auto& doc = *session.active_doc();
        {
            auto book = *doc.wb;
            orlith_model::style::Style bold;
            bold.font.bold = true;
            const auto id = book.styles.intern(bold);
            // Bold goes on A1 and B2 only, so the block is a checkerboard and not one uniform
            // format.
            book.sheet_mut(0)->set_style(0, 0, id);
            book.sheet_mut(0)->set_style(1, 1, id);
            doc.wb = orlith_engine::WorkbookHandle(std::move(book));
        }
        doc.sel = orlith_engine::selection::Selection{{0, 0}, {0, 0}, {{{0, 0}, {1, 1}}}};
        // Called without "apply", the command picks up the selection A1:B2. It must come before
        // the timed call, which has no other source.
        if (!cmd::execute_with(cmd::edit::specs(), session, "edit.formatPainter", nlohmann::json::object())) {
            state.SkipWithError("pick-up failed");
        }
        state.ResumeTiming();
        // Four columns by 500,000 rows, which the 2 x 2 block covers 500,000 times.
        auto done = cmd::execute_with(cmd::edit::specs(), session, "edit.formatPainter", {{"apply", "D1:G500000"}});
        if (!done) state.SkipWithError(done.error().message().c_str());
    }
}
BENCHMARK(paint_2m_cells)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
