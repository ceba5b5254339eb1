// The first frame that meets characters the atlas lacks, beside the first
// frame of an ASCII workbook: the frame, and the atlas rebuilt for the
// characters it met, as the window host does before the next frame.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <string>

#include "host/font_atlas.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/glyph_demand.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/apply.h"
#include "orlith_ui/theme/font_set.h"

using orlith_ui::i18n::Language;
namespace gui = orlith_ui::gui;

namespace {

// The workbook's text, 100 characters a line: ASCII, or `distinct` Han
// characters from U+4E00 on.
std::string workbook_text(int distinct) {
    std::string text;
    for (int i = 0; i < (distinct == 0 ? 20'000 : distinct); ++i) {
        if (distinct == 0) text.push_back(static_cast<char>('A' + i % 26));
        else orlith_core::utf8::encode(static_cast<char32_t>(0x4E00 + i), text);
        if (i % 100 == 99) text.push_back('\n');
    }
    return text;
}

// Argument 0: the distinct Han characters of the workbook (0 for ASCII);
// argument 1: the pixels per point.
void BM_FirstFrameMeetingText(benchmark::State& state) {
    const int distinct = static_cast<int>(state.range(0));
    const auto pixels_per_point = static_cast<float>(state.range(1));
    const gui::FontSet set = orlith_ui::theme::font_definitions_with(Language::English, {});
    gui::Context ctx;
    orlith_ui::theme::apply(ctx, false);
    const auto& styles = ctx.active_style().text_styles;
    const std::string text = workbook_text(distinct);
    int width = 0, height = 0;
    double frame_ms = 0, rebuild_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImGuiContext* context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1440, 900);
        io.DeltaTime = 1.0f / 60;
        gui::glyph_demand().clear();
        orlith::host::install_fonts(set, styles, Language::English, pixels_per_point);
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        ImGui::NewFrame();
        ImGui::Begin("sheet");
        {
            gui::FontScope font({"cell", 11});
            // All of it at once, as a sheet scrolled through its text meets it.
            ImGui::GetWindowDrawList()->AddText(ImGui::GetCursorScreenPos(), 0xFF000000, text.data(),
                                                text.data() + text.size());
        }
        ImGui::End();
        ImGui::Render();
        const auto drawn = std::chrono::steady_clock::now();
        if (gui::glyph_demand().has_new()) {
            gui::glyph_demand().take_new();
            orlith::host::install_fonts(set, styles, Language::English, pixels_per_point);
        }
        const auto rebuilt = std::chrono::steady_clock::now();
        frame_ms += std::chrono::duration<double, std::milli>(drawn - started).count();
        rebuild_ms += std::chrono::duration<double, std::milli>(rebuilt - drawn).count();
        state.PauseTiming();
        width = ImGui::GetIO().Fonts->TexWidth;
        height = ImGui::GetIO().Fonts->TexHeight;
        ImGui::DestroyContext(context);
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = benchmark::Counter(frame_ms, benchmark::Counter::kAvgIterations);
    state.counters["rebuild_ms"] = benchmark::Counter(rebuild_ms, benchmark::Counter::kAvgIterations);
    state.counters["met"] = static_cast<double>(gui::glyph_demand().size());
    state.counters["tex_mib"] = static_cast<double>(width) * height * 4 / (1024 * 1024);  // as uploaded, RGBA
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
    gui::glyph_demand().clear();
}
BENCHMARK(BM_FirstFrameMeetingText)
    ->ArgsProduct({{0, 200, 20'000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
