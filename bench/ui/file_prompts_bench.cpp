#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "headless_imgui.h"
#include "orlith_ui/dialogs/files_reports.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/sheet_app.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;

constexpr std::size_t FULL_JOURNAL = 10'000;
constexpr std::uint32_t FILLED_ROWS = 100'000;

struct Frames {
    HeadlessImGui imgui;
    orlith_ui::SheetApp app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    orlith_ui::gui::Context ctx;

    Frames() { app.session.new_workbook(); }

    void frame() {
        ImGui::NewFrame();
        orlith_ui::dialogs::before_frame(app, ctx);
        orlith_ui::dialogs::show(app, ctx);
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }
};

std::shared_ptr<const json> entry_params(std::size_t i) {
    const json params = {{"cell", "A" + std::to_string(i + 1)}, {"input", "value " + std::to_string(i)}};
    return std::make_shared<const json>(params);
}

// The journal dialog over a full journal. Argument 0: nothing new between frames;
// 1: a new entry (the oldest dropped) before every frame, so its lines are formatted again.
void journal_frame(benchmark::State& state) {
    Frames frames;
    auto& journal = frames.app.session.journal;
    for (std::size_t i = 0; i < FULL_JOURNAL; ++i) journal.emplace_back("cell.set", entry_params(i));
    frames.app.open_dialog("journal", json::object());
    frames.frame();
    const bool growing = state.range(0) != 0;
    std::size_t next = FULL_JOURNAL;
    for (auto _ : state) {
        if (growing) {
            state.PauseTiming();
            journal.erase(journal.begin());
            journal.emplace_back("cell.set", entry_params(next++));
            state.ResumeTiming();
        }
        frames.frame();
    }
    if (!frames.app.dialog) state.SkipWithError("the dialog closed");
}
BENCHMARK(journal_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Column A filled down 100,000 rows with `distinct` different texts, the active cell under them.
void fill_column(orlith_ui::SheetApp& app, std::uint32_t distinct) {
    auto& doc = *app.session.active_doc();
    auto* sheet = doc.wb.make_mut().sheet_mut(0);
    for (std::uint32_t row = 0; row < FILLED_ROWS; ++row)
        sheet->set_value(row, 0, Value::from("item " + std::to_string(row % distinct)));
    doc.sel = orlith_engine::selection::Selection::at({FILLED_ROWS, 0});
}

// Pick From List frames after the first: the remembered list drawn, the column not walked again.
void pick_list_frame(benchmark::State& state) {
    Frames frames;
    fill_column(frames.app, static_cast<std::uint32_t>(state.range(0)));
    frames.app.open_dialog("pickList", json::object());
    frames.frame();
    for (auto _ : state) frames.frame();
    if (!frames.app.dialog) state.SkipWithError("the dialog closed");
}
BENCHMARK(pick_list_frame)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The first frame's walk up the column.
void pick_list_walk(benchmark::State& state) {
    Frames frames;
    fill_column(frames.app, static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(orlith_ui::dialogs::files_reports::pick_list_values(*frames.app.session.active_doc()));
}
BENCHMARK(pick_list_walk)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
