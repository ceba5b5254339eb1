#include <benchmark/benchmark.h>
#include <imgui.h>

#include "headless_imgui.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/sheet_app.h"

namespace {

// One frame of the open zoom form: window, fields, OK and Cancel, nothing confirmed.
void dialog_form_frame(benchmark::State& state) {
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    app.open_dialog("zoom", nlohmann::json::object());
    orlith_ui::gui::Context ctx;
    auto frame = [&] {
        ImGui::NewFrame();
        orlith_ui::dialogs::before_frame(app, ctx);
        orlith_ui::dialogs::show(app, ctx);
        ImGui::EndFrame();
        ctx.memory.end_frame();
    };
    frame();
    for (auto _ : state) frame();
    if (!app.dialog) {
        state.SkipWithError("the dialog closed");
        return;
    }
    state.counters["items"] = static_cast<double>(app.dialog->items.size());  // drawn, not skipped
}
BENCHMARK(dialog_form_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
