#include <benchmark/benchmark.h>
#include <imgui.h>

#include <array>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/surface.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/color_palette.h"

namespace {

namespace gui = orlith_ui::gui;
namespace widgets = orlith_ui::widgets;
using orlith_ui::icons::Icon;

constexpr std::array<orlith_model::style::RgbTriple, 12> THEME = {{{0xFF, 0xFF, 0xFF}, {0, 0, 0}, {0xE8, 0xE8, 0xE8},
                                                                   {0x0E, 0x28, 0x41}, {0x15, 0x60, 0x82},
                                                                   {0xE9, 0x71, 0x32}, {0x19, 0x6B, 0x24},
                                                                   {0x0F, 0x9E, 0xD5}, {0xA0, 0x2B, 0x93},
                                                                   {0x4E, 0xA7, 0x2E}, {0x46, 0x78, 0x86},
                                                                   {0x96, 0x60, 0x7D}}};

// One headless frame of a ribbon of 200 buttons (big, small, split and toggle
// in turn) beside an open palette, the cursor on a swatch.
void BM_RibbonFrame(benchmark::State& state) {
    ImGuiContext* imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1600, 1000);
    io.DeltaTime = 1.0f / 60;
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);

    std::vector<std::string> tooltips;
    for (int i = 0; i < 200; ++i) tooltips.push_back("Command " + std::to_string(i));
    gui::Context ctx;
    gui::Painter painter({{0, 0}, {1600, 1000}});
    ctx.input.events.emplace_back(
        gui::event::KeyEvent{.key = gui::Key::Right, .pressed = true, .repeat = false, .modifiers = {}, .physical = {}});

    std::size_t memory_after_first = 0, memory_now = 0;
    std::uint64_t allocations = 0;
    bool first = true;
    for (auto _ : state) {
        const std::uint64_t before = orlith_bench::allocations();
        ImGui::NewFrame();
        painter = gui::Painter({{0, 0}, {1600, 1000}});
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("ribbon", nullptr, ImGuiWindowFlags_NoDecoration);
        const gui::Surface ui{ctx, painter};
        for (int i = 0; i < 200; ++i) {
            const auto icon = static_cast<Icon>(i % orlith_ui::icons::ICON_COUNT);
            const std::string& tip = tooltips[static_cast<std::size_t>(i)];
            if (i % 20 != 0) ImGui::SameLine();
            switch (i % 4) {
                case 0: widgets::big_button(ui, icon, "Conditional\nFormatting", tip, true); break;
                case 1: widgets::small_button(ui, icon, "Wrap Text", tip, false); break;
                case 2: widgets::split_button(ui, icon, gui::Rgba::opaque(0xFFFF00), tip); break;
                default: widgets::toggle_button(ui, icon, i % 8 == 3, tip); break;
            }
        }
        benchmark::DoNotOptimize(widgets::color_palette(ui, THEME, "No Fill"));
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
        allocations = orlith_bench::allocations() - before;
        memory_now = ctx.memory.size();
        if (first) memory_after_first = memory_now;
        first = false;
    }
    state.counters["shapes"] = static_cast<double>(painter.len());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations);
    state.counters["memory_entries_growth"] = static_cast<double>(memory_now - memory_after_first);
    ImGui::DestroyContext(imgui);
}
BENCHMARK(BM_RibbonFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
