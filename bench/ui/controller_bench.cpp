#include <benchmark/benchmark.h>
#include <imgui.h>

#include "alloc_counter.h"
#include "headless_imgui.h"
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
