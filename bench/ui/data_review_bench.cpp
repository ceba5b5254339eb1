/*
 * Times one ribbon tab body at a time, drawn over a new workbook with key tips active. Both
 * benchmarks go through the same helper, which sets up the app, warms it up and then times frames
 * passed through body_frame.
 */
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "body_frame.h"
#include "headless_imgui.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"

namespace {

// A tab body over a new workbook with the key tips of its tab showing.
void body_with_badges(benchmark::State& state, void (*body)(orlith_ui::SheetApp&, orlith_ui::gui::Surface),
                      const char* tab_letter) {
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    app.keytips.active = true;
    app.keytips.typed = tab_letter;
    orlith_ui::gui::Context ctx;
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    const auto draw = [&](orlith_ui::gui::Surface ui) { body(app, ui); };
    // Three untimed frames come first, so the cost of the first draws stays out of the figure.
    for (int i = 0; i < 3; ++i) body_frame(ctx, draw);
    for (auto _ : state) body_frame(ctx, draw);
    // The flag makes this ask about any popup, not a named one.
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) state.SkipWithError("a menu opened");
}

void BM_RibbonDataBody(benchmark::State& state) { body_with_badges(state, orlith_ui::ribbon::data, "A"); }
BENCHMARK(BM_RibbonDataBody)->Unit(benchmark::kMicrosecond);

void BM_RibbonReviewBody(benchmark::State& state) { body_with_badges(state, orlith_ui::ribbon::review, "R"); }
BENCHMARK(BM_RibbonReviewBody)->Unit(benchmark::kMicrosecond);

}  // namespace
