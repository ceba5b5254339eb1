/*
 * Builds an ImGui font atlas from the CJK collection for three languages, once with the program's
 * own character ranges and once with ImGui's generic ones, to compare build time, glyph count and
 * texture size. The font file is read once and shared by every run, while each iteration makes a
 * new atlas over those bytes.
 */
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <imgui_freetype.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "orlith_ui/i18n/glyph_ranges.h"

using orlith_ui::i18n::Language;

namespace {

// The CJK collection scripts/setup installs; its faces 0, 1 and 2 are the
// Japanese, Korean and Simplified Chinese ones.
const char* const CJK_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

const std::vector<char>& cjk_bytes() {
    // Read on the first call and kept until the program exits. A file that cannot be opened gives
    // an empty vector, which the benchmark takes as a missing font.
    static const std::vector<char> bytes = [] {
        std::ifstream in(CJK_FONT, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

// Argument 0 picks the language (Japanese, Korean, Chinese), argument 1 the
// ranges: 0 the characters the tables use, 1 ImGui's generic ranges.
void BM_CjkAtlas(benchmark::State& state) {
    const int face = static_cast<int>(state.range(0));
    const Language language = face == 0 ? Language::Japanese : face == 1 ? Language::Korean : Language::Chinese;
    const bool generic = state.range(1) != 0;
    std::vector<char>& bytes = const_cast<std::vector<char>&>(cjk_bytes());
    if (bytes.empty()) {
        state.SkipWithError("the CJK font is not installed");
        return;
    }
    int width = 0, height = 0, glyphs = 0;
    for (auto _ : state) {
        ImFontAtlas atlas;
        atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
        // ImGui keeps this pointer and reads the ranges during Build(), so the table behind it
        // must stay alive until then.
        const ImWchar* ranges = orlith_ui::i18n::glyph_ranges(language).data();
        if (generic)
            ranges = face == 0 ? atlas.GetGlyphRangesJapanese()
                     : face == 1 ? atlas.GetGlyphRangesKorean()
                                 : atlas.GetGlyphRangesChineseSimplifiedCommon();
        ImFontConfig config;
        // The bytes belong to the static vector; without this the atlas would free them when it is
        // destroyed.
        config.FontDataOwnedByAtlas = false;
        config.FontNo = face;
        ImFont* font = atlas.AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), 32.0f, &config, ranges);
        if (font == nullptr || !atlas.Build()) {
            state.SkipWithError("the atlas does not build");
            return;
        }
        // Copied out here because the atlas and its font are gone once the iteration ends.
        width = atlas.TexWidth;
        height = atlas.TexHeight;
        glyphs = font->Glyphs.Size;
    }
    state.counters["glyphs"] = glyphs;
    state.counters["tex_kib"] = static_cast<double>(width) * height * 4 / 1024;  // as uploaded, RGBA
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(BM_CjkAtlas)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
