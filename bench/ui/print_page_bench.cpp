#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "headless_imgui.h"
#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/backstage/print_page.h"
#include "orlith_ui/sheet_app.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;

// A sheet filled with texts and numbers well past what one page holds.
orlith_model::workbook::Workbook full_sheet() {
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 60; ++r)
        for (std::uint32_t c = 0; c < 14; ++c)
            sheet.set_value(r, c, c % 2 == 0 ? Value::from("item " + std::to_string(r * 14 + c)) : Value::number(r * 1.5 + c));
    return book;
}

// The Print page of an app holding `book`, one frame at a time.
class PrintPageFrames {
public:
    explicit PrintPageFrames(orlith_model::workbook::Workbook book)
        : app_(orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{})) {
        app_.session.new_workbook();
        app_.session.active_doc()->wb = orlith_engine::WorkbookHandle(std::move(book));
        app_.open_backstage(orlith_ui::backstage::Page::Print);
    }

    void frame() {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("orlith_window", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        orlith_ui::backstage::show(app_, ctx_);
        ImGui::End();
        ImGui::EndFrame();
        ctx_.memory.end_frame();
    }

    orlith_ui::backstage::Preview* preview() {
        if (!app_.backstage || !app_.backstage->print.preview) return nullptr;
        return &app_.backstage->print.preview->second;
    }

private:
    orlith_ui::SheetApp app_;
    orlith_ui::gui::Context ctx_;
};

// One Letter page of cells, as it prints, painted into its preview box.
void paint_full_page(benchmark::State& state) {
    HeadlessImGui imgui;
    PrintPageFrames frames(full_sheet());
    frames.frame();
    const auto* preview = frames.preview();
    if (preview == nullptr || preview->drawn.empty()) {
        state.SkipWithError("no page drawn");
        return;
    }
    const orlith_pdf::Page& page = preview->drawn.front();
    const float s = orlith_ui::backstage::preview_scale({});
    const orlith_ui::gui::Rect box{{0, 0}, {612 * s, 792 * s}};
    std::size_t shapes = 0;
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(box);
        orlith_ui::backstage::paint_page(painter, box, page);
        shapes = painter.shapes().size();
        benchmark::DoNotOptimize(shapes);
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}
BENCHMARK(paint_full_page)->Unit(benchmark::kMicrosecond);

// A Print page frame once its preview is cached: the engine is not asked again.
void print_page_frame(benchmark::State& state) {
    HeadlessImGui imgui;
    PrintPageFrames frames(full_sheet());
    frames.frame();
    if (frames.preview() == nullptr) {
        state.SkipWithError("no preview");
        return;
    }
    // Marks the cached value: a frame that asked the engine again would drop the mark.
    frames.preview()->list["cached"] = true;
    for (auto _ : state) frames.frame();
    if (frames.preview() == nullptr || !frames.preview()->list.contains("cached"))
        state.SkipWithError("a frame asked for the preview again");
}
BENCHMARK(print_page_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
