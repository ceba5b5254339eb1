#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "headless_imgui.h"
#include "orlith_ui/panes/panes.h"
#include "orlith_ui/pivot_pane/pivot_pane.h"
#include "orlith_ui/sheet_app.h"

namespace {

using nlohmann::json;

// Unchanged frames of one task pane beside a new workbook, nothing clicked or typed.
struct PaneFrames {
    HeadlessImGui imgui;
    orlith_ui::SheetApp app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    orlith_ui::gui::Context ctx;
    bool pivot = false;

    PaneFrames() { app.session.new_workbook(); }

    bool run(std::string_view command, const json& params) {
        const auto done = app.session.run(command, params);
        return static_cast<bool>(done);
    }

    void frame() {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("orlith_window", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        orlith_ui::gui::Rect remaining{{0, 0}, {ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y}};
        if (pivot)
            orlith_ui::pivot_pane::show(app, ctx, remaining);
        else
            orlith_ui::panes::show(app, ctx, remaining);
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }

    void measure(benchmark::State& state) {
        frame();
        for (auto _ : state) frame();
        const auto& items = pivot ? app.pivot_items : app.pane_items;
        if (items.empty()) state.SkipWithError("the pane drew nothing");
        state.counters["items"] = static_cast<double>(items.size());
    }
};

// The Comments pane over 200 threads, one a cell down column A.
void comments_pane_frame(benchmark::State& state) {
    PaneFrames panes;
    for (int i = 0; i < 200; ++i)
        if (!panes.run("review.newComment", {{"cell", "A" + std::to_string(i + 1)}, {"text", "Check this figure"}})) {
            state.SkipWithError("a comment was not added");
            return;
        }
    if (!panes.run("review.showComments", {{"on", true}})) return state.SkipWithError("no Comments pane");
    panes.measure(state);
}
BENCHMARK(comments_pane_frame)->Unit(benchmark::kMicrosecond);

// The Selection pane listing 100 shapes.
void selection_pane_frame(benchmark::State& state) {
    PaneFrames panes;
    for (int i = 0; i < 100; ++i)
        if (!panes.run("insert.shape", {{"kind", "rectangle"}})) return state.SkipWithError("a shape was not added");
    panes.app.open_pane = "selection";
    panes.measure(state);
}
BENCHMARK(selection_pane_frame)->Unit(benchmark::kMicrosecond);

// The Watch Window over 50 watched formulas.
void watch_pane_frame(benchmark::State& state) {
    PaneFrames panes;
    for (int i = 0; i < 50; ++i) {
        const std::string cell = "B" + std::to_string(i + 1);
        if (!panes.run("cell.set", {{"cell", cell}, {"input", "=ROW()*2"}}) ||
            !panes.run("formulas.watchWindow", {{"add", "Sheet1!" + cell}}))
            return state.SkipWithError("a watch was not added");
    }
    panes.app.open_pane = "watch";
    panes.measure(state);
}
BENCHMARK(watch_pane_frame)->Unit(benchmark::kMicrosecond);

// The PivotTable Fields pane with the active cell in a report over 100,000 records.
void pivot_pane_frame(benchmark::State& state) {
    PaneFrames panes;
    panes.pivot = true;
    auto& sheet = *panes.app.session.active_doc()->wb.make_mut().sheet_mut(0);
    sheet.set_value(0, 0, orlith_core::value::Value::from("Region"));
    sheet.set_value(0, 1, orlith_core::value::Value::from("Sales"));
    for (std::uint32_t r = 1; r <= 100'000; ++r) {
        sheet.set_value(r, 0, orlith_core::value::Value::from(r % 2 ? "North" : "South"));
        sheet.set_value(r, 1, orlith_core::value::Value::number(r % 97));
    }
    const auto made =
        panes.app.session.run("insert.pivotTable", {{"source", "Sheet1!$A$1:$B$100001"}, {"destination", "Sheet1!H3"}});
    if (!made) return state.SkipWithError("no pivot table");
    if (!panes.run("pivot.addField", {{"pivot", made.value()["name"]}, {"field", "Region"}, {"area", "rows"}}) ||
        !panes.run("selection.set", {{"cell", "H3"}}))
        return state.SkipWithError("the report was not laid out");
    panes.measure(state);
}
BENCHMARK(pivot_pane_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
