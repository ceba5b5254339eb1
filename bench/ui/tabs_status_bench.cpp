#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "headless_imgui.h"
#include "million_cells.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/tabs/tabs.h"

namespace {

// A controller whose workbook is made by `fill`, drawing one bar per frame.
struct BarFrames {
    template <typename Fill>
    explicit BarFrames(Fill fill) : app(orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{})) {
        app.session.new_workbook();
        fill(app.session.active_doc()->wb.make_mut());
    }

    template <typename Bar>
    void frame(Bar bar) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("orlith_window", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        orlith_ui::gui::Rect remaining{{0, 0}, {size.x, size.y}};
        bar(app, ctx, remaining);
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }

    orlith_ui::SheetApp app;
    orlith_ui::gui::Context ctx;
};

// The tab strip of a workbook of 200 sheets.
void sheet_tabs_200_sheets(benchmark::State& state) {
    HeadlessImGui imgui;
    BarFrames frames([](orlith_model::workbook::Workbook& book) {
        for (int i = 2; i <= 200; ++i) book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet" + std::to_string(i)));
        book.active_sheet = 150;
    });
    frames.frame(orlith_ui::tabs::sheet_tabs);
    for (auto _ : state) frames.frame(orlith_ui::tabs::sheet_tabs);
    state.counters["tabs"] = static_cast<double>(frames.app.tab_items.size());
}
BENCHMARK(sheet_tabs_200_sheets)->Unit(benchmark::kMicrosecond);

// The status bar over a 1,000,000-cell selection: unchanged frames (cached), or each one its first.
void status_bar_million_cells(benchmark::State& state) {
    HeadlessImGui imgui;
    BarFrames frames(orlith_bench::fill_million_cells);
    if (!frames.app.session.run("selection.set", {{"range", "A1:J100000"}})) {
        state.SkipWithError("no selection");
        return;
    }
    const bool first = state.range(0) != 0;
    frames.frame(orlith_ui::tabs::status_bar);
    for (auto _ : state) {
        if (first) frames.ctx.memory.remove("status_bar/stats");
        frames.frame(orlith_ui::tabs::status_bar);
    }
    state.SetLabel(first ? "first frame" : "unchanged");
    state.counters["texts"] = static_cast<double>(frames.app.status_items.size());
}
BENCHMARK(status_bar_million_cells)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
