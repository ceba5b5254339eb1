#include <gtest/gtest.h>
#include <imgui.h>

#include <fstream>
#include <iterator>

#include "host/font_atlas.h"

namespace gui = orlith_ui::gui;
using orlith_ui::i18n::Language;

namespace {

class FontAtlas : public ::testing::Test {
protected:
    FontAtlas() : context_(ImGui::CreateContext()) {}
    ~FontAtlas() override { ImGui::DestroyContext(context_); }

private:
    ImGuiContext* context_;
};

// DejaVu Sans, which scripts/setup installs, under the name "dejavu".
gui::FontData dejavu() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<std::byte> bytes;
    for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it)
        bytes.push_back(std::byte(*it));
    return {std::make_shared<const std::vector<std::byte>>(std::move(bytes)), 0, {}};
}

}  // namespace

TEST_F(FontAtlas, TheBodyFamilyIsTheDefaultFontRasterisedAtThePixelScale) {
    gui::FontSet set;
    set.font_data["dejavu"] = dejavu();
    ASSERT_FALSE(set.font_data["dejavu"].bytes->empty());
    set.font_data[gui::BUILT_IN_FONT] = {};
    set.families["ui"] = {"dejavu", gui::BUILT_IN_FONT};
    orlith::host::install_fonts(set, {"ui", 13.0f}, Language::Russian, 2.0f);

    const ImFont* font = ImGui::GetIO().FontDefault;
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 1);
    EXPECT_EQ(font->FontSize, 26.0f);
    EXPECT_EQ(font->Scale, 0.5f);
    EXPECT_NE(font->FindGlyphNoFallback(u'Ж'), nullptr);  // the language's script is in
}

TEST_F(FontAtlas, ASetWithoutUsableFontsLeavesTheBuiltInFont) {
    gui::FontSet set;
    set.font_data["broken"] = {std::make_shared<const std::vector<std::byte>>(16, std::byte{0}), 0, {}};
    set.families["ui"] = {"broken", "missing"};
    orlith::host::install_fonts(set, {"ui", 13.0f}, Language::English, 1.0f);
    ASSERT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 1);
    EXPECT_NE(ImGui::GetIO().FontDefault->FindGlyphNoFallback('A'), nullptr);
}
