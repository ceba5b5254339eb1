#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cfloat>

#include "headless_imgui.h"
#include "orlith_engine/tables/table_style.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"

namespace {

// A frame with a gallery's popup open over a new workbook: argument 0 the 47
// cell style tiles, 1 the 60 table swatches, each from a fresh look.
void BM_StyleGalleryFrame(benchmark::State& state) {
    const bool tables = state.range(0) == 1;
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    orlith_ui::gui::Context ctx;
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    const float width = tables ? orlith_ui::ribbon::TABLE_GALLERY_WIDTH : orlith_ui::ribbon::CELL_STYLE_GALLERY_WIDTH;
    bool open = true, shown = false;
    const auto frame = [&] {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1600, 1000));
        ImGui::Begin("window", nullptr, ImGuiWindowFlags_NoDecoration);
        if (open) ImGui::OpenPopup("gallery");
        open = false;
        ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, FLT_MAX));
        shown = ImGui::BeginPopup("gallery");
        if (shown) {
            orlith_ui::gui::Painter painter({{0, 0}, {1600, 1000}});
            if (tables)
                orlith_ui::ribbon::table_gallery(app, {ctx, painter}, "home.formatAsTable");
            else
                orlith_ui::ribbon::cell_style_gallery(app, {ctx, painter});
            orlith_ui::gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
            ImGui::EndPopup();
        }
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    };
    for (int i = 0; i < 3; ++i) frame();
    for (auto _ : state) frame();
    if (!shown) state.SkipWithError("the gallery closed");
}
BENCHMARK(BM_StyleGalleryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TableLook(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::tables::look("TableStyleMedium9"));
}
BENCHMARK(BM_TableLook);

}  // namespace
