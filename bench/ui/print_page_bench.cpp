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

// One Letter page of cells painted into its preview box.
void paint_full_page(benchmark::State& state) {
    HeadlessImGui imgui;
    const auto book = full_sheet();
    const json entry = {{"sheet", "Sheet1"}, {"range", "A1:N60"}, {"width", 612}, {"height", 792}};
    const float s = orlith_ui::backstage::preview_scale({});
    const orlith_ui::gui::Rect box{{0, 0}, {612 * s, 792 * s}};
    std::size_t texts = 0;
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(box);
        orlith_ui::backstage::paint_page(painter, box, entry, book, orlith_ui::theme::Tokens{}, 612);
        texts = painter.shapes().size();
        benchmark::DoNotOptimize(texts);
    }
    state.counters["texts"] = static_cast<double>(texts);
}
BENCHMARK(paint_full_page)->Unit(benchmark::kMicrosecond);

// A Print page frame once its preview is cached: the engine is not asked again.
void print_page_frame(benchmark::State& state) {
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    app.session.active_doc()->wb = orlith_engine::WorkbookHandle(full_sheet());
    app.open_backstage(orlith_ui::backstage::Page::Print);
    orlith_ui::gui::Context ctx;
    const auto frame = [&] {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("orlith_window", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        orlith_ui::backstage::show(app, ctx);
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    };
    frame();
    if (!app.backstage || !app.backstage->print.preview) {
        state.SkipWithError("no preview");
        return;
    }
    // Marks the cached value: a frame that asked the engine again would drop the mark.
    app.backstage->print.preview->second["cached"] = true;
    for (auto _ : state) frame();
    if (!app.backstage || !app.backstage->print.preview->second.contains("cached"))
        state.SkipWithError("a frame asked for the preview again");
}
BENCHMARK(print_page_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
