/*
 * Times single frames of two chart dialogs over a real workbook: Insert Chart with a changing and
 * with a steady selection, and Select Data Source on an inserted chart. Each benchmark selects its
 * cells, opens the dialog and draws one frame before timing. Afterwards it checks that the dialog
 * is still there, so a run that drew nothing is reported as an error and not as a fast result.
 */
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "headless_imgui.h"
#include "orlith_chart/resolve.h"
#include "orlith_ui/dialogs/charts.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/sheet_app.h"

namespace {

using nlohmann::json;

// A workbook with two columns of 501 numbers; the dialog shows whatever is open.
struct ChartDialogFrames {
    // Declared first, so it is constructed before the controller and the context and destroyed
    // after them.
    HeadlessImGui imgui;
    orlith_ui::SheetApp app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    orlith_ui::gui::Context ctx;

    ChartDialogFrames() {
        app.session.new_workbook();
        // The 501 rows give two ranges of 500 full rows, A1:B500 and A2:B501. Values stay between
        // 0 and 96: row 40 holds 120 % 97 = 23 in A and 280 % 97 = 86 in B.
        for (int row = 1; row <= 501; ++row)
            for (const char* column : {"A", "B"})
                (void)app.session.run("cell.set", {{"cell", column + std::to_string(row)},
                                                   {"input", std::to_string(row * (column[0] == 'A' ? 3 : 7) % 97)}});
    }

    bool select(const char* range) { return app.session.run("selection.set", {{"range", range}}).ok(); }

    // The dialog is still open with a preview of 1,000 points.
    bool previewing() {
        if (!app.dialog) return false;
        const auto* preview = orlith_ui::dialogs::chart_preview(app, *app.dialog);
        if (preview == nullptr) return false;
        std::size_t points = 0;
        const auto data = orlith_chart::resolve::resolve(*app.session.active_doc()->wb, preview->sheet, preview->chart);
        for (const auto& series : data.series) points += series.values.size();
        // Two series of 500 values each. Another total means the chart was not built from the full
        // selection.
        return points == 1000;
    }

    void frame() {
        // A fixed step, so ImGui's time advances equally per frame however long the frame really
        // took.
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        orlith_ui::dialogs::before_frame(app, ctx);
        orlith_ui::dialogs::show(app, ctx);
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }
};

// Insert Chart on 1,000 points whose selection moves every frame: the preview is built again.
void insert_chart_frame_new_selection(benchmark::State& state) {
    ChartDialogFrames frames;
    if (!frames.select("A1:B500")) state.SkipWithError("no selection");
    frames.app.open_dialog("recommendedCharts", {{"tab", "All Charts"}});
    frames.frame();
    bool lower = false;
    for (auto _ : state) {
        state.PauseTiming();
        // The first pass selects A2:B501, which already differs from the range used in the warm-up
        // frame, so every timed frame meets a new selection. The selection command itself runs
        // with the clock paused.
        lower = !lower;
        (void)frames.select(lower ? "A2:B501" : "A1:B500");
        state.ResumeTiming();
        frames.frame();
    }
    if (!frames.previewing()) state.SkipWithError("no preview");
}
BENCHMARK(insert_chart_frame_new_selection)->Unit(benchmark::kMillisecond);

// The same dialog when nothing changed between frames.
void insert_chart_frame_unchanged(benchmark::State& state) {
    ChartDialogFrames frames;
    if (!frames.select("A1:B500")) state.SkipWithError("no selection");
    frames.app.open_dialog("recommendedCharts", {{"tab", "All Charts"}});
    frames.frame();
    for (auto _ : state) frames.frame();
    if (!frames.previewing()) state.SkipWithError("no preview");
}
BENCHMARK(insert_chart_frame_unchanged)->Unit(benchmark::kMillisecond);

// Select Data Source on a chart of two series of 500 points.
void select_data_frame(benchmark::State& state) {
    ChartDialogFrames frames;
    if (!frames.select("A1:B500")) state.SkipWithError("no selection");
    // The command is given only a chart type, not a range, so the selection has to be made before
    // it.
    const auto added = frames.app.session.run("insert.chart", {{"type", "line"}});
    if (!added) {
        state.SkipWithError("no chart");
        return;
    }
    // The command's result is passed on as the dialog's arguments, turned to text and parsed again
    // to get a nlohmann value.
    frames.app.open_dialog("selectData", json::parse(added.value().dump()));
    frames.frame();
    for (auto _ : state) frames.frame();
    if (!frames.app.dialog) state.SkipWithError("the dialog went");
}
BENCHMARK(select_data_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
