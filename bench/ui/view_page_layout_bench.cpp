#include <benchmark/benchmark.h>
#include <imgui.h>

#include "headless_imgui.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"

namespace {

// Frames of one tab body over a new workbook. `menu`, when given, is opened
// before the first frame from inside the body's window, as its button would.
template <typename Body>
void body_frames(benchmark::State& state, Body body, const char* menu) {
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    orlith_ui::gui::Context ctx;
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    bool open_menu = menu != nullptr;
    const auto frame = [&] {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1600, 1000));
        ImGui::Begin("window", nullptr, ImGuiWindowFlags_NoDecoration);
        if (open_menu) ImGui::OpenPopup(menu);
        open_menu = false;
        orlith_ui::gui::Painter painter({{0, 0}, {1600, 1000}});
        body(app, orlith_ui::gui::Surface{ctx, painter});
        orlith_ui::gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    };
    for (int i = 0; i < 3; ++i) frame();
    for (auto _ : state) frame();
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) != (menu != nullptr))
        state.SkipWithError(menu != nullptr ? "the menu closed" : "a menu opened");
}

void BM_RibbonViewBody(benchmark::State& state) { body_frames(state, orlith_ui::ribbon::view, nullptr); }
BENCHMARK(BM_RibbonViewBody)->Unit(benchmark::kMicrosecond);

void BM_RibbonPageLayoutBody(benchmark::State& state) {
    body_frames(state, orlith_ui::ribbon::page_layout, nullptr);
}
BENCHMARK(BM_RibbonPageLayoutBody)->Unit(benchmark::kMicrosecond);

// The seven theme rows of six swatches each, drawn every frame.
void BM_PageLayoutThemesMenu(benchmark::State& state) {
    body_frames(state, orlith_ui::ribbon::page_layout, "ribbon.themes_menu");
}
BENCHMARK(BM_PageLayoutThemesMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
