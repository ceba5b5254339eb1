// The whole font set in ImGui's atlas, as the window host installs it.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "host/font_atlas.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/theme/apply.h"
#include "orlith_ui/theme/font_set.h"

using orlith_ui::i18n::Language;

namespace {

// Argument 0 picks the language (0 English, 1 Japanese), argument 1 the pixels per point.
void BM_InstallFonts(benchmark::State& state) {
    const Language language = state.range(0) == 0 ? Language::English : Language::Japanese;
    const auto pixels_per_point = static_cast<float>(state.range(1));
    const orlith_ui::gui::FontSet set = orlith_ui::theme::font_definitions_with(language, {});
    orlith_ui::gui::Context ctx;
    // Must come before the styles are read below. They are a reference into `ctx`, which therefore
    // has to outlive the loop.
    orlith_ui::theme::apply(ctx, false);
    const auto& styles = ctx.active_style().text_styles;
    int width = 0, height = 0, fonts = 0, glyphs = 0;
    for (auto _ : state) {
        // A new context each time means every iteration starts from an empty atlas. Creating and
        // destroying it is part of the measured time.
        ImGuiContext* context = ImGui::CreateContext();
        orlith::host::install_fonts(set, styles, language, pixels_per_point);
        const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        width = atlas.TexWidth;
        height = atlas.TexHeight;
        fonts = atlas.Fonts.Size;
        // Reset so that the counter reports one atlas, not the sum over the iterations.
        glyphs = 0;
        for (const ImFont* font : atlas.Fonts) glyphs += font->Glyphs.Size;
        ImGui::DestroyContext(context);
    }
    state.counters["fonts"] = fonts;
    state.counters["glyphs"] = glyphs;
    // A 2048 x 1024 atlas gives 8 MiB. The figures were copied out because the atlas is gone with
    // its context.
    state.counters["tex_mib"] = static_cast<double>(width) * height * 4 / (1024 * 1024);  // as uploaded, RGBA
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
// Four runs: each language at one and at two pixels per point.
BENCHMARK(BM_InstallFonts)->ArgsProduct({{0, 1}, {1, 2}})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
