#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "host/font_atlas.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/gui/glyph_demand.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/ribbon/insert.h"

namespace gui = orlith_ui::gui;
using orlith::host::TextStyles;
using orlith_ui::i18n::Language;

namespace {

class FontAtlas : public ::testing::Test {
protected:
    FontAtlas() : context_(ImGui::CreateContext()) {}
    ~FontAtlas() override { ImGui::DestroyContext(context_); }

    static const ImFontAtlas& atlas() { return *ImGui::GetIO().Fonts; }

    // The sizes in points the atlas holds for a family.
    static std::set<float> sizes_of(std::string_view family) {
        std::set<float> sizes;
        for (const ImFont* font : atlas().Fonts)
            if (font->ConfigData != nullptr && family == font->ConfigData->Name)
                sizes.insert(font->FontSize * font->Scale);
        return sizes;
    }

    const TextStyles styles_{{gui::TextStyle::Small, {"ui", 11}},
                             {gui::TextStyle::Body, {"ui", 13}},
                             {gui::TextStyle::Monospace, {"mono", 12}}};

private:
    ImGuiContext* context_;
};

// A font file that scripts/setup installs.
gui::FontData installed(const std::string& file, const std::string& folder = "truetype/dejavu") {
    std::ifstream in("/usr/share/fonts/" + folder + "/" + file, std::ios::binary);
    std::vector<std::byte> bytes;
    for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it)
        bytes.push_back(std::byte(*it));
    return {std::make_shared<const std::vector<std::byte>>(std::move(bytes)), 0, {}};
}

gui::FontSet dejavu_set() {
    gui::FontSet set = gui::FontSet::defaults();
    set.font_data["sans"] = installed("DejaVuSans.ttf");
    set.font_data["mono"] = installed("DejaVuSansMono.ttf");
    set.families["ui"] = {"sans", gui::BUILT_IN_FONT};
    set.families["mono"] = {"missing", "mono", "sans"};
    set.families["cell"] = {"sans"};
    set.families["nothing-loaded"] = {"missing"};
    set.proportional = set.families["ui"];
    return set;
}

}  // namespace

TEST_F(FontAtlas, EveryFamilyIsBakedAtItsSizesAndTheBodyFontIsTheDefault) {
    const gui::FontSet set = dejavu_set();
    ASSERT_FALSE(set.font_data.at("sans").bytes->empty());
    orlith::host::install_fonts(set, styles_, Language::Russian, 2.0f);

    for (const char* family : {"ui", "mono", "cell"}) {
        const auto expected = orlith::host::baked_sizes(family, styles_);
        EXPECT_EQ(sizes_of(family), std::set<float>(expected.begin(), expected.end())) << family;
        EXPECT_GE(expected.size(), 3u) << family;  // text at any size scales a near one
    }
    EXPECT_TRUE(sizes_of("ui").contains(11.0f));  // the text styles' sizes exactly
    EXPECT_TRUE(sizes_of("mono").contains(12.0f));
    EXPECT_TRUE(sizes_of("nothing-loaded").empty());
    EXPECT_TRUE(sizes_of("").empty());  // the generic family copies "ui"

    const ImFont* body = ImGui::GetIO().FontDefault;
    ASSERT_NE(body, nullptr);
    EXPECT_STREQ(body->ConfigData->Name, "ui");
    EXPECT_EQ(body->FontSize, 26.0f);  // rasterised at the pixel scale
    EXPECT_EQ(body->Scale, 0.5f);
    EXPECT_NE(body->FindGlyphNoFallback(u'Ж'), nullptr);  // the language's script is in
    // The monospace family's first font that exists draws.
    const ImFont* mono = gui::layout_font({"mono", 12});
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->ConfigData->FontData, set.font_data.at("mono").bytes->data());
}

TEST_F(FontAtlas, FontsAreBakedAtWholePixelsAndDrawnAtTheSizeAsked) {
    const gui::FontSet set = dejavu_set();
    // At half a pixel a point 11 and 12 points are both 6 pixels: baked once.
    for (const float pixels_per_point : {1.25f, 0.5f}) {
        orlith::host::install_fonts(set, styles_, Language::English, pixels_per_point);
        std::set<std::pair<std::string, float>> baked;
        for (const ImFont* font : atlas().Fonts) {
            EXPECT_EQ(font->FontSize, std::round(font->FontSize)) << pixels_per_point;
            EXPECT_TRUE(baked.emplace(font->ConfigData->Name, font->FontSize).second) << pixels_per_point;
        }
    }
    // 13 points at 1.25 pixels a point: 16.25 pixels, rasterised at 16 and scaled.
    orlith::host::install_fonts(set, styles_, Language::English, 1.25f);
    const ImFont* body = ImGui::GetIO().FontDefault;
    EXPECT_EQ(body->FontSize, 16.0f);
    const float m = body->FindGlyph('M')->AdvanceX;
    EXPECT_FLOAT_EQ(gui::TextLayout({"ui", 13}).size("M", 0).x, m * 13 / 16);
}

TEST_F(FontAtlas, TheAtlasReadsTheSetsBytesWithoutCopies) {
    const gui::FontSet set = dejavu_set();
    orlith::host::install_fonts(set, styles_, Language::English, 1.0f);
    std::set<const void*> lent;
    for (const auto& [name, data] : set.font_data)
        if (!data.built_in()) lent.insert(data.bytes->data());
    int from_files = 0;
    for (const ImFontConfig& config : atlas().ConfigData) {
        if (config.FontDataSize == 0 || config.FontNo != 0 || !lent.contains(config.FontData)) continue;
        EXPECT_FALSE(config.FontDataOwnedByAtlas);
        ++from_files;
    }
    // ImGui's built-in font is its own; every other configuration reads the set.
    int built_in = 0;
    for (const ImFontConfig& config : atlas().ConfigData) built_in += !lent.contains(config.FontData);
    EXPECT_EQ(from_files + built_in, atlas().ConfigData.Size);
    EXPECT_GT(from_files, 0);
}

TEST_F(FontAtlas, ASetWithoutTheInterfaceFamilyBakesTheGenericOne) {
    gui::FontSet set = gui::FontSet::defaults();
    set.font_data["sans"] = installed("DejaVuSans.ttf");
    set.proportional = {"sans"};
    orlith::host::install_fonts(set, styles_, Language::English, 1.0f);
    EXPECT_FALSE(sizes_of("").empty());
    EXPECT_EQ(gui::layout_font({"ui", 13}), ImGui::GetIO().FontDefault);
    EXPECT_STREQ(ImGui::GetIO().FontDefault->ConfigData->Name, "");
}

TEST_F(FontAtlas, ASetWithoutUsableFontsLeavesTheBuiltInFont) {
    gui::FontSet set;
    set.font_data["broken"] = {std::make_shared<const std::vector<std::byte>>(16, std::byte{0}), 0, {}};
    set.families["ui"] = {"broken", "missing"};
    orlith::host::install_fonts(set, styles_, Language::English, 1.0f);
    ASSERT_EQ(atlas().Fonts.Size, 1);
    EXPECT_EQ(ImGui::GetIO().FontDefault, atlas().Fonts[0]);
    EXPECT_NE(ImGui::GetIO().FontDefault->FindGlyphNoFallback('A'), nullptr);
    EXPECT_EQ(gui::layout_font({"cell", 40}), ImGui::GetIO().FontDefault);
}

// The Insert tab's Symbol menu draws its characters in every interface language.
TEST_F(FontAtlas, TheSymbolMenuCharactersAreBakedInEveryLanguage) {
    const gui::FontSet set = dejavu_set();
    for (const Language language : {Language::English, Language::Japanese, Language::Russian}) {
        orlith::host::install_fonts(set, styles_, language, 1.0f);
        const ImFont* body = ImGui::GetIO().FontDefault;
        ASSERT_NE(body, nullptr);
        for (const std::string_view symbol : orlith_ui::ribbon::SYMBOLS) {
            std::size_t at = 0;
            const char32_t c = orlith_core::utf8::decode(symbol, at);
            ASSERT_EQ(at, symbol.size()) << symbol;
            EXPECT_NE(body->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                << Language(language).code() << " " << symbol;
        }
    }
}

// A glyph's ink height in pixels as baked: its rows, each weighed by its
// darkest pixel, so that antialiased edges count by how much they show.
float ink_height(const ImFontGlyph& glyph) {
    ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    fonts.GetTexDataAsAlpha8(&pixels, &width, &height);
    const int left = int(std::lround(glyph.U0 * float(width))), right = int(std::lround(glyph.U1 * float(width)));
    const int top = int(std::lround(glyph.V0 * float(height))), bottom = int(std::lround(glyph.V1 * float(height)));
    float ink = 0;
    for (int y = top; y < bottom; ++y) {
        int darkest = 0;
        for (int x = left; x < right; ++x) darkest = std::max(darkest, int(pixels[y * width + x]));
        ink += float(darkest) / 255.0f;
    }
    return ink;
}

TEST_F(FontAtlas, IdeographsStandAsTallAsTheCapitalsBesideThem) {
    gui::FontSet set = dejavu_set();
    set.font_data["cjk"] = installed("NotoSansCJK-Regular.ttc", "opentype/noto");
    ASSERT_FALSE(set.font_data.at("cjk").bytes->empty());
    set.families["ui"] = {"sans", "cjk"};
    for (const float pixels_per_point : {1.0f, 2.0f}) {
        orlith::host::install_fonts(set, styles_, Language::Japanese, pixels_per_point);
        for (const float points : {11.0f, 13.0f, 18.0f}) {
            const ImFont* font = gui::layout_font({"ui", points});
            ASSERT_NE(font, nullptr);
            const ImFontGlyph* capital = font->FindGlyphNoFallback('H');
            const ImFontGlyph* ideograph = font->FindGlyphNoFallback(u'日');
            ASSERT_TRUE(capital && ideograph);
            // Hinting snaps each face to whole pixels its own way: at small sizes a pixel is a tenth.
            EXPECT_NEAR(ink_height(*ideograph) / ink_height(*capital), 1.0f, 0.12f)
                << points << " points at " << pixels_per_point << " pixels a point";
        }
    }
}
// A bold family's fallback faces have no bold of their own: FreeType emboldens them.
TEST_F(FontAtlas, IdeographsOfABoldFamilyAreEmboldened) {
    gui::FontSet set = dejavu_set();
    set.font_data["sys-ui-bold"] = installed("DejaVuSans-Bold.ttf");
    set.font_data["cjk"] = installed("NotoSansCJK-Regular.ttc", "opentype/noto");
    ASSERT_FALSE(set.font_data.at("cjk").bytes->empty());
    set.families["ui"] = {"sans", "cjk"};
    set.families["ui-bold"] = {"sys-ui-bold", "cjk"};
    orlith::host::install_fonts(set, styles_, Language::Japanese, 1.0f);
    const ImFont* regular = gui::layout_font({"ui", 18});
    const ImFont* bold = gui::layout_font({"ui-bold", 18});
    ASSERT_TRUE(regular && bold && regular != bold);
    const ImFontGlyph* plain = regular->FindGlyphNoFallback(u'\u65E5');
    const ImFontGlyph* heavy = bold->FindGlyphNoFallback(u'\u65E5');
    ASSERT_TRUE(plain && heavy);
    EXPECT_GT(heavy->X1 - heavy->X0, plain->X1 - plain->X0) << "日 of the bold family is not bolder";
    // The bold family's own face is drawn as it is, not emboldened again.
    const float own_advance = bold->FindGlyphNoFallback('H')->AdvanceX;
    set.families["ui-bold"] = {"sys-ui-bold"};
    orlith::host::install_fonts(set, styles_, Language::Japanese, 1.0f);
    EXPECT_EQ(own_advance, gui::layout_font({"ui-bold", 18})->FindGlyphNoFallback('H')->AdvanceX);
}
// A Thai face's line extent leaves room for stacked marks: matched by that
// extent, its letters would come out half the size of the Latin beside them.
TEST_F(FontAtlas, ThaiLettersStandAsTallAsTheLatinOnesBesideThem) {
    gui::FontSet set = dejavu_set();
    set.font_data["thai"] = installed("Garuda.ttf", "truetype/tlwg");
    if (set.font_data.at("thai").bytes->empty()) GTEST_SKIP() << "Garuda is not installed";
    set.families["ui"] = {"sans", "thai"};
    orlith::host::install_fonts(set, styles_, Language::English, 1.0f);
    ASSERT_NE(gui::layout_font({"ui", 18}), nullptr);
    gui::glyph_demand().clear();
    gui::glyph_demand().meet(*gui::layout_font({"ui", 18}), "\u0E27");  // as a frame drawing it would
    orlith::host::install_fonts(set, styles_, Language::English, 1.0f);
    gui::glyph_demand().clear();
    const ImFont* font = gui::layout_font({"ui", 18});
    // ว has no marks above or below: they stand on the baseline at the x-height.
    const ImFontGlyph* latin = font->FindGlyphNoFallback('x');
    const ImFontGlyph* thai = font->FindGlyphNoFallback(u'\u0E27');
    ASSERT_TRUE(latin && thai);
    EXPECT_NEAR(ink_height(*thai) / ink_height(*latin), 1.0f, 0.25f);
}
// Text fields size their lines by the baked extent, so it must hold the glyphs below the baseline.
TEST_F(FontAtlas, TheExtentHoldsTheGlyphsBelowTheBaseline) {
    const gui::FontSet set = dejavu_set();
    for (const float pixels_per_point : {1.0f, 1.25f, 2.0f}) {
        orlith::host::install_fonts(set, styles_, Language::English, pixels_per_point);
        for (const ImFont* font : atlas().Fonts)
            for (const char c : {'_', 'g', 'j', 'y'})
                EXPECT_LE(font->FindGlyph(ImWchar(c))->Y1, font->Ascent - font->Descent)
                    << c << " at " << font->FontSize << " pixels";
    }
}
