#include <benchmark/benchmark.h>
#include <imgui.h>

#include "alloc_counter.h"
#include "headless_imgui.h"
#include "million_cells.h"
#include "orlith_ui/a11y/tree.h"
#include "orlith_ui/sheet_app.h"

namespace {

orlith_ui::SheetApp controller() {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    return app;
}

// One whole frame of the controller (logic and drawing) with the views that are still stand-ins.
void controller_frame(benchmark::State& state) {
    HeadlessImGui imgui;
    auto app = controller();
    orlith_ui::gui::Context ctx;
    auto frame = [&] {
        ImGui::NewFrame();
        app.logic(ctx);
        app.ui(ctx);
        ImGui::EndFrame();
    };
    frame();  // builds the fonts
    frame();
    for (auto _ : state) frame();
}
BENCHMARK(controller_frame)->Unit(benchmark::kMicrosecond);

// A whole frame over the million-cell sheet, without a screen reader (0) and
// with one (1): the tree built, published and diffed against the last one.
void controller_frame_accessibility_tree(benchmark::State& state) {
    HeadlessImGui imgui(ImVec2(1440, 900));
    auto app = controller();
    orlith_bench::fill_million_cells(app.session.active_doc()->wb.make_mut());
    app.session.active_doc()->saved = app.session.active_doc()->wb;
    orlith_ui::gui::Context ctx;
    const auto exchange = ctx.a11y_exchange();
    exchange->set_active(state.range(0) == 1);
    auto frame = [&] {
        ImGui::NewFrame();
        app.logic(ctx);
        app.ui(ctx);
        ImGui::EndFrame();
        ctx.memory.end_frame();
    };
    frame();  // builds the fonts
    frame();
    auto before = exchange->latest();
    std::size_t changes = 0, nodes = 0;
    for (auto _ : state) {
        frame();
        if (auto after = exchange->latest(); after && before) {
            changes += orlith_ui::a11y::diff(*before, *after).size();
            nodes = after->nodes.size();
            before = std::move(after);
        }
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    benchmark::DoNotOptimize(changes);
}
BENCHMARK(controller_frame_accessibility_tree)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Before every save: with no view moved, nothing is copied or allocated.
void store_view_state_unchanged(benchmark::State& state) {
    auto app = controller();
    *app.view_mut() = orlith_ui::SheetView{640, 2000};
    app.store_view_state();
    auto before = orlith_bench::allocations();
    for (auto _ : state) app.store_view_state();
    state.counters["allocations"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(store_view_state_unchanged);

}  // namespace
