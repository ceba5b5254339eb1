#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "body_frame.h"
#include "headless_imgui.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"

namespace {

// The title bar over an edited document; with the argument 1 its undo history
// of twenty labels stays open.
void BM_TitleBar(benchmark::State& state) {
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    auto& doc = *app.session.active_doc();
    for (int i = 1; i <= 30; ++i) doc.undo.push_back({"Typing \"" + std::to_string(i) + "\" in A1", {}, doc.wb, {}, {}});
    doc.wb.make_mut();
    orlith_ui::gui::Context ctx;
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    bool open = state.range(0) == 1;
    const auto draw = [&](orlith_ui::gui::Surface ui) {
        if (open) ImGui::OpenPopup("orlith.undo_history");
        open = false;
        orlith_ui::ribbon::title_bar_row(app, ui, {{0, 0}, {1600, orlith_ui::ribbon::TITLE_BAR_HEIGHT}});
    };
    for (int i = 0; i < 3; ++i) body_frame(ctx, draw);
    for (auto _ : state) body_frame(ctx, draw);
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) != (state.range(0) == 1))
        state.SkipWithError("the history is not as asked");
}
BENCHMARK(BM_TitleBar)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
