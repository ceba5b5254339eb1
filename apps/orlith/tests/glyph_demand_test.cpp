#include <gtest/gtest.h>
#include <imgui.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drawn_texts.h"
#include "host/font_atlas.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/gui/glyph_demand.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/font_set.h"

namespace gui = orlith_ui::gui;
using orlith_ui::i18n::Language;

namespace {

// A line in each script the user's text may be in; the fonts scripts/setup
// installs have every character of them.
constexpr std::string_view SCRIPTS[] = {
    "Příliš žluťoučký kůň úpěl ďábelské ódy",  // Latin with diacritics
    "Ελληνικό κείμενο",
    "Русский текст",
    "Ћирилица: Ђорђе, Џеп, Љиљана, Њива",  // Serbian Cyrillic
    "نص عربي",
    "טקסט עברי",
    "हिन्दी पाठ",  // Devanagari
    "ข้อความภาษาไทย",
    "中文简体字测试",
    "繁體中文測試",
    "日本語のテキスト、カタカナ",
    "한국어 텍스트",
};

// The characters of the texts, as the toolkit draws them (right-to-left
// lines joined and reordered), without the blanks, which draw no glyph.
std::set<char32_t> characters_of(std::span<const std::string_view> texts) {
    std::set<char32_t> characters;
    for (const std::string_view text : texts) {
        std::string buffer;
        const std::string_view drawn = gui::drawn_line(text, buffer);
        for (std::size_t pos = 0; pos < drawn.size();) {
            const char32_t c = orlith_core::utf8::decode(drawn, pos);
            if (c != ' ') characters.insert(c);
        }
    }
    return characters;
}

// Frames in the window's real fonts, rebuilt between frames as the host does.
class GlyphDemand : public ::testing::Test {
protected:
    GlyphDemand() : context_(ImGui::CreateContext()) {
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetIO().DisplaySize = ImVec2(1440, 900);
        gui::glyph_demand().clear();
    }
    ~GlyphDemand() override {
        ImGui::DestroyContext(context_);
        gui::glyph_demand().clear();
    }

    void install(Language language) {
        set_ = orlith_ui::theme::font_definitions_with(language, {});
        language_ = language;
        rebuild();
    }
    void rebuild() {
        gui::glyph_demand().take_new();
        orlith::host::install_fonts(set_, STYLES, language_, 1.0f);
    }

    // The characters a frame drew, one text a line in the cell and interface families.
    std::set<char32_t> frame(std::span<const std::string_view> texts) {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("texts", nullptr, ImGuiWindowFlags_NoDecoration);
        for (const std::string_view family : {"ui", "cell"}) {
            gui::FontScope font({std::string(family), 13});
            for (const std::string_view text : texts) {
                std::string buffer;
                const std::string_view drawn = gui::drawn_line(text, buffer);
                ImGui::TextUnformatted(drawn.data(), drawn.data() + drawn.size());
            }
        }
        ImGui::End();
        ImGui::Render();
        std::set<char32_t> drawn;
        for (const DrawnText& text : drawn_texts(*ImGui::GetDrawData(), *ImGui::GetIO().Fonts))
            for (std::size_t pos = 0; pos < text.text.size();)
                if (const char32_t c = orlith_core::utf8::decode(text.text, pos); c != ' ') drawn.insert(c);
        return drawn;
    }

    static inline const orlith::host::TextStyles STYLES{{gui::TextStyle::Body, {"ui", 13}}};

private:
    ImGuiContext* context_;
    gui::FontSet set_;
    Language language_ = Language::English;
};

}  // namespace

// In every interface language, the frame that meets a script the atlas lacks
// asks for its characters, and the frame after the rebuild draws each of them.
TEST_F(GlyphDemand, TextInEveryScriptIsDrawnFromTheFrameAfterItIsMet) {
    const std::set<char32_t> expected = characters_of(SCRIPTS);
    for (std::size_t i = 0; i < Language::COUNT; ++i) {
        const Language language(static_cast<Language::Value>(i));
        SCOPED_TRACE(language.code());
        gui::glyph_demand().clear();
        install(language);
        frame(SCRIPTS);
        ASSERT_TRUE(gui::glyph_demand().has_new());
        rebuild();
        EXPECT_EQ(frame(SCRIPTS), expected);
        EXPECT_FALSE(gui::glyph_demand().has_new()) << "the second frame still met characters the atlas lacks";
    }
}

// A character no face has draws the replacement glyph, and is asked for once:
// the atlas is not rebuilt for it frame after frame.
TEST_F(GlyphDemand, ACharacterNoFaceHasDrawsTheReplacementGlyphOnce) {
    constexpr std::string_view TIBETAN[] = {"ༀ"};
    install(Language::English);
    EXPECT_EQ(frame(TIBETAN), std::set<char32_t>{orlith_core::utf8::REPLACEMENT});
    ASSERT_TRUE(gui::glyph_demand().has_new());
    rebuild();
    EXPECT_EQ(frame(TIBETAN), std::set<char32_t>{orlith_core::utf8::REPLACEMENT});
    EXPECT_FALSE(gui::glyph_demand().has_new());
}

// Text the atlas already holds asks for nothing: an ASCII workbook never rebuilds it.
TEST_F(GlyphDemand, TextTheAtlasHoldsAsksForNothing) {
    constexpr std::string_view HELD[] = {"Revenue 2026: $1,234.50 (+3%)", "Größe – “Zoë” €"};
    install(Language::English);
    frame(HELD);
    EXPECT_FALSE(gui::glyph_demand().has_new());
    EXPECT_EQ(gui::glyph_demand().size(), 0u);
}
