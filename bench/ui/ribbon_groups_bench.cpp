/*
 * Times two pieces of the ribbon, each drawn by a lambda that is handed to body_frame with one
 * long-lived context. Both benchmarks first draw some frames untimed, so that the loop measures a
 * settled interface and not its first appearance.
 */
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "body_frame.h"
#include "headless_imgui.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/home.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"

namespace {

// What the Home tab's alignment and number groups add to its frame.
void BM_HomeAlignmentAndNumberGroups(benchmark::State& state) {
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    orlith_ui::gui::Context ctx;
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    const auto draw = [&](orlith_ui::gui::Surface ui) {
        const auto style = orlith_ui::ribbon::effective_style(app);
        orlith_ui::ribbon::alignment_group(app, ui, style);
        ImGui::SameLine();
        orlith_ui::ribbon::number_group(app, ui, style);
    };
    for (int i = 0; i < 3; ++i) body_frame(ctx, draw);
    for (auto _ : state) body_frame(ctx, draw);
}
BENCHMARK(BM_HomeAlignmentAndNumberGroups)->Unit(benchmark::kMicrosecond);

// The Conditional Formatting menu open, with its Top/Bottom submenu open under the pointer.
void BM_CfMenuWithSubmenu(benchmark::State& state) {
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    orlith_ui::gui::Context ctx;
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    orlith_ui::ribbon::ControlLog log;
    bool open = true;
    const auto draw = [&](orlith_ui::gui::Surface ui) {
        // Opening is requested in the first frame only; from then on BeginPopup reports whether
        // the popup is still open.
        if (open) ImGui::OpenPopup("cf");
        open = false;
        if (ImGui::BeginPopup("cf")) {
            orlith_ui::ribbon::cf_menu(app, ui);
            ImGui::EndPopup();
        }
    };
    // These frames lay the menu out, so the log can give the rectangle whose centre the pointer is
    // moved to.
    body_frame(ctx, draw);
    body_frame(ctx, draw);
    if (const auto* entry = log.find("Top/Bottom Rules")) {
        ImGui::GetIO().MousePos = ImVec2((entry->rect.min.x + entry->rect.max.x) / 2,
                                         (entry->rect.min.y + entry->rect.max.y) / 2);
    }
    // Thirty frames at 1/60 s give the hover half a second of ImGui time to open the submenu.
    // Clearing the log before each leaves only the last frame's controls for the check below.
    for (int i = 0; i < 30; ++i) {
        log.clear();
        body_frame(ctx, draw);
    }
    if (log.find("Top 10%") == nullptr) state.SkipWithError("the submenu is closed");
    for (auto _ : state) {
        log.clear();
        body_frame(ctx, draw);
    }
}
BENCHMARK(BM_CfMenuWithSubmenu)->Unit(benchmark::kMicrosecond);

}  // namespace
