#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;

// One document whose first sheet holds 1,000,000 numbers, unedited.
Session million_cells() {
    Session session;
    session.new_workbook();
    auto& doc = *session.active_doc();
    auto book = *doc.wb;
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 1000; ++row)
        for (std::uint32_t col = 0; col < 1000; ++col)
            sheet.set_cell(row, col, orlith_model::cell::Cell{orlith_core::value::Value::number(row + col), {}, 0});
    doc.wb = orlith_engine::WorkbookHandle(std::move(book));
    doc.saved = doc.wb;
    return session;
}

void run(benchmark::State& state, Session& session, const char* method, const json& params) {
    auto done = session.execute(method, params);
    if (!done) state.SkipWithError(done.error().message().c_str());
}

// Arg 0: the document is edited, so its workbook is shared with nothing after
// the first change; arg 1: it is saved, so every change shares with the saved snapshot.
void view_mode(benchmark::State& state) {
    Session session = million_cells();
    if (state.range(0) == 0) session.active_doc()->saved = orlith_engine::WorkbookHandle(*session.active_doc()->wb);
    bool layout = false;
    for (auto _ : state) {
        layout = !layout;
        run(state, session, layout ? "view.pageLayout" : "view.normal", json::object());
    }
}
BENCHMARK(view_mode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The copy recalculates the whole sheet; the new window is closed off the clock.
void new_window(benchmark::State& state) {
    Session session = million_cells();
    for (auto _ : state) {
        run(state, session, "view.newWindow", json::object());
        state.PauseTiming();
        session.close_document(session.docs.size() - 1);
        session.active = 0;
        state.ResumeTiming();
    }
}
BENCHMARK(new_window)->Unit(benchmark::kMillisecond);

// The recalculating wrap alone, for the difference.
void wrap_copy(benchmark::State& state) {
    Session session = million_cells();
    const auto& doc = *session.active_doc();
    for (auto _ : state) {
        auto copy = orlith_engine::DocState::make(*doc.wb, doc.path, "copy");
        state.PauseTiming();
        benchmark::DoNotOptimize(copy);
        { auto dropped = std::move(copy); }
        state.ResumeTiming();
    }
}
BENCHMARK(wrap_copy)->Unit(benchmark::kMillisecond);

// The view saved with B2:C3 selected, zoom 150 and the top row frozen.
// Arg 0: "view.customViews" showing it; arg 1: its nested commands and the
// freeze alone, for the difference.
void show_view(benchmark::State& state) {
    Session session = million_cells();
    run(state, session, "selection.set", {{"range", "B2:C3"}});
    run(state, session, "view.zoom", {{"percent", 150}});
    run(state, session, "view.freezePanes", {{"cell", "A2"}});
    run(state, session, "view.customViews", {{"save", "V"}});
    session.active_doc()->undo.clear();
    const bool nested_only = state.range(0) == 1;
    for (auto _ : state) {
        if (nested_only) {
            run(state, session, "sheet.activate", {{"sheet", 0}});
            run(state, session, "selection.set", {{"range", "B2:C3"}});
            run(state, session, "view.zoom", {{"percent", 150}});
            run(state, session, "view.freezePanes", {{"cell", "A2"}});
        } else {
            run(state, session, "view.customViews", {{"show", "V"}});
        }
        state.PauseTiming();
        session.active_doc()->undo.clear();
        session.journal.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(show_view)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
