/*
 * Times the Format Cells dialog page by page, and its border preview by itself. The dialog
 * benchmark runs whole ImGui frames through before_frame and show, while the preview benchmark
 * keeps one frame and window open and repeats only the drawing call.
 */
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "headless_imgui.h"
#include "orlith_ui/border_preview/sample.h"
#include "orlith_ui/dialogs/format_cells.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/sheet_app.h"

namespace {

namespace model = orlith_ui::dialogs::format_cells_model;

// One frame of the open Format Cells dialog on one page (the argument indexes
// the pages), reading "style" and writing it back, over a number in A1.
void format_cells_frame(benchmark::State& state) {
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    (void)app.session.run("cell.set", {{"cell", "A1"}, {"input", "1234.5"}});
    const std::string page(model::PAGES[state.range(0)]);
    app.open_dialog("formatCells", {{"tab", page}});
    orlith_ui::gui::Context ctx;
    // The order matters: before_frame and show both run inside the ImGui frame, and the context's
    // memory is closed last.
    auto frame = [&] {
        ImGui::NewFrame();
        orlith_ui::dialogs::before_frame(app, ctx);
        orlith_ui::dialogs::show(app, ctx);
        ImGui::EndFrame();
        ctx.memory.end_frame();
    };
    // The first frame after opening is drawn untimed.
    frame();
    for (auto _ : state) frame();
    // The item count below dereferences the dialog, so a closed one has to leave here.
    if (!app.dialog) {
        state.SkipWithError("the dialog closed");
        return;
    }
    state.SetLabel(page);
    state.counters["items"] = static_cast<double>(app.dialog->items.size());
}
// Both ends are included, so this makes six runs and PAGES needs at least six entries.
BENCHMARK(format_cells_frame)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The border preview alone: two painted sides, two guides, two diagonals.
void border_preview_sample(benchmark::State& state) {
    HeadlessImGui imgui;
    orlith_ui::gui::Context ctx;
    orlith_ui::gui::Painter painter({{0, 0}, {1600, 1000}});
    orlith_model::style::Borders borders;
    borders.top = {orlith_model::style::BorderStyle::Thin, orlith_model::style::Color::Theme(4, -250)};
    borders.left = {orlith_model::style::BorderStyle::Dotted, orlith_model::style::Color::Auto()};
    borders.diag_down = {orlith_model::style::BorderStyle::Double, orlith_model::style::Color::Rgb(0xFF0000)};
    borders.diag_up = {orlith_model::style::BorderStyle::Dashed, orlith_model::style::Color::Auto()};
    const orlith_model::style::Theme theme;
    ImGui::NewFrame();
    ImGui::Begin("preview");
    for (auto _ : state) {
        // A fresh painter on each pass keeps shapes from piling up, so the count reported after
        // the loop is that of a single pass.
        painter = orlith_ui::gui::Painter({{0, 0}, {1600, 1000}});
        ImGui::SetCursorPos(ImVec2(8, 8));
        orlith_ui::border_preview::sample({ctx, painter}, borders, theme);
        benchmark::DoNotOptimize(painter.len());
    }
    ImGui::End();
    ImGui::EndFrame();
    state.counters["shapes"] = static_cast<double>(painter.len());
}
BENCHMARK(border_preview_sample)->Unit(benchmark::kMicrosecond);

}  // namespace
