#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "alloc_counter.h"
#include "headless_imgui.h"
#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/sheet_app.h"

namespace {

using orlith_ui::backstage::Page;

// A controller with a workbook, twenty recent paths whose times are known, and
// the File view open on a page.
struct FileViewFrames {
    explicit FileViewFrames(Page page) : app(orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{})) {
        app.session.new_workbook();
        for (int i = 0; i < 20; ++i) app.state.recent.push_back("/home/ann/reports/book" + std::to_string(i) + ".xlsx");
        app.open_backstage(page);
        // Known times: no worker reads the file system while frames are timed.
        app.backstage->recent.asked = app.state.recent;
        for (const auto& path : app.state.recent) app.backstage->recent.times->by_path[path] = {1.7e9};
    }

    void frame() {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("orlith_window", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        orlith_ui::backstage::show(app, ctx);
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }

    orlith_ui::SheetApp app;
    orlith_ui::gui::Context ctx;
};

// One frame of the File view on each page; the Open page lists all twenty entries.
void file_view_frame(benchmark::State& state) {
    HeadlessImGui imgui;
    const Page page(static_cast<Page::Value>(state.range(0)));
    FileViewFrames frames(page);
    // The first frame fills the caches and the second the painters' lists of spare buffers.
    frames.frame();
    frames.frame();
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = orlith_bench::allocations();
        frames.frame();
        allocations += orlith_bench::allocations() - before;
    }
    if (!frames.app.backstage) {
        state.SkipWithError("the view closed");
        return;
    }
    state.SetLabel(std::string(page.name()));
    state.counters["items"] = static_cast<double>(frames.app.backstage->items.size());
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(file_view_frame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace
