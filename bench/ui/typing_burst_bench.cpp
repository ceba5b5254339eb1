// A burst of typing queued faster than frames come, as a barcode scanner or a paste
// through the keyboard gives it: whole grid frames fed by the window's input queue
// until every character is in the cell's entry. Characters applied per second, and
// the frames it took.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "headless_imgui.h"
#include "orlith_ui/grid/show.h"
#include "orlith_ui/gui/input_queue.h"
#include "orlith_ui/sheet_app.h"

namespace {

namespace gui = orlith_ui::gui;

// Each character as a keyboard sends it: its key's press, the text, the release.
std::vector<gui::Event> burst(std::size_t count) {
    std::vector<gui::Event> events;
    for (std::size_t i = 0; i < count; ++i) {
        const auto letter = static_cast<int>(i % 26);
        const auto key = static_cast<gui::Key>(static_cast<int>(gui::Key::A) + letter);
        events.emplace_back(gui::event::KeyEvent{key, true, false, {}, {}});
        events.emplace_back(gui::event::Text{std::string(1, static_cast<char>('a' + letter))});
        events.emplace_back(gui::event::KeyEvent{key, false, false, {}, {}});
    }
    return events;
}

void grid_frame(orlith_ui::SheetApp& app, gui::Context& ctx) {
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("grid", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    orlith_ui::grid::show(app, ctx);
    ImGui::End();
    ImGui::EndFrame();
    ctx.memory.end_frame();
    ctx.input.time += 1.0 / 60;
}

void BM_TypedBurstIntoACell(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<gui::Event> typed = burst(count);
    HeadlessImGui imgui(ImVec2(1440, 900));
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
        app.session.new_workbook();
        gui::Context ctx;
        ctx.input.focused = true;
        grid_frame(app, ctx);  // the grid drawn once, as before anyone types
        gui::InputQueue queue;
        queue.push(typed);
        state.ResumeTiming();
        frames = 0;
        while (!queue.empty()) {
            ctx.input.events = queue.next_frame();
            grid_frame(app, ctx);
            ++frames;
        }
        state.PauseTiming();
        if (!app.editor || app.editor->text.size() != count) {
            state.SkipWithError("the characters did not all reach the entry");
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    state.counters["frames"] = frames;
}
BENCHMARK(BM_TypedBurstIntoACell)->Arg(2900)->Unit(benchmark::kMillisecond);

}  // namespace
