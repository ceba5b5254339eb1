#include <benchmark/benchmark.h>
#include <imgui.h>

#include "body_frame.h"
#include "headless_imgui.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"

namespace {

// The Insert tab's body with every menu closed.
void BM_RibbonInsertBody(benchmark::State& state) {
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    orlith_ui::gui::Context ctx;
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    const auto draw = [&](orlith_ui::gui::Surface ui) { orlith_ui::ribbon::insert(app, ui); };
    for (int i = 0; i < 3; ++i) body_frame(ctx, draw);
    for (auto _ : state) body_frame(ctx, draw);
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) state.SkipWithError("a menu opened");
}
BENCHMARK(BM_RibbonInsertBody)->Unit(benchmark::kMicrosecond);

// The Formulas tab's body with its largest category menu (Statistical, under More
// Functions) open, the catalogue filtered and each name spelled in Spanish every frame.
void BM_FormulasCategoryMenu(benchmark::State& state) {
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    app.state.language = orlith_ui::i18n::Language::Spanish;
    orlith_ui::gui::Context ctx;
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    const auto draw = [&](orlith_ui::gui::Surface ui) { orlith_ui::ribbon::formulas(app, ui); };
    app.state.keytip_focus = "formulas.moreFunctions";  // opens the menu
    for (int i = 0; i < 3; ++i) body_frame(ctx, draw);
    for (auto _ : state) body_frame(ctx, draw);
    if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) state.SkipWithError("the menu closed");
}
BENCHMARK(BM_FormulasCategoryMenu)->Unit(benchmark::kMicrosecond);


// The contextual and small tabs' bodies: a table under the active cell, a selected object.
void BM_RibbonTableChartDrawBodies(benchmark::State& state) {
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    if (!app.run_command("insert.table", {{"range", "A1:C10"}})) state.SkipWithError("no table");
    app.selected_object = 1;
    orlith_ui::gui::Context ctx;
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    const int body = static_cast<int>(state.range(0));
    const auto draw = [&](orlith_ui::gui::Surface ui) {
        if (body == 0) orlith_ui::ribbon::table_design(app, ui);
        if (body == 1) orlith_ui::ribbon::chart_design(app, ui);
        if (body == 2) orlith_ui::ribbon::draw(app, ui);
    };
    for (int i = 0; i < 3; ++i) body_frame(ctx, draw);
    for (auto _ : state) body_frame(ctx, draw);
}
BENCHMARK(BM_RibbonTableChartDrawBodies)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
