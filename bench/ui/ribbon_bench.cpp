#include <benchmark/benchmark.h>
#include <imgui.h>

#include "headless_imgui.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/ribbon/combo.h"
#include "orlith_ui/ribbon/home.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"

namespace {

// A frame of the ribbon on its Home tab over a new workbook whose A1 holds 0.5;
// argument 1 adds the number box with its drop-down open, eleven previews
// formatted in every frame. Widget memory must stay the same size across frames.
void BM_RibbonHomeFrame(benchmark::State& state) {
    const bool number_box = state.range(0) == 1;
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    if (!app.run_command("cell.set", {{"cell", "A1"}, {"input", "0.5"}})) state.SkipWithError("no A1");
    orlith_ui::gui::Context ctx;
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    const auto frame = [&] {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1600, 1000));
        ImGui::Begin("window", nullptr, ImGuiWindowFlags_NoDecoration);
        orlith_ui::ribbon::show(app, ctx);
        if (number_box) {
            orlith_ui::gui::Painter painter({{0, 0}, {1600, 1000}});
            orlith_ui::ribbon::number_combo(app, {ctx, painter}, orlith_ui::ribbon::effective_style(app));
            orlith_ui::gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
        }
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    };
    app.state.keytip_focus = "home.numberFormat";  // opens the drop-down
    for (int i = 0; i < 3; ++i) frame();
    const std::size_t memory = ctx.memory.size();
    for (auto _ : state) frame();
    if (ctx.memory.size() != memory) state.SkipWithError("widget memory grew across frames");
    if (number_box && !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) state.SkipWithError("the box closed");
    state.counters["memory_entries"] = static_cast<double>(memory);
}
BENCHMARK(BM_RibbonHomeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
