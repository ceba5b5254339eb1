#include <imgui.h>

#include <string>
#include <vector>

#include "fake_font_files.h"
#include "imgui_context.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/text_layout.h"

namespace {

using namespace orlith_ui::gui;

const std::string SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// An atlas as the host bakes it: "ui" at 13 and 26 points (the default font
// at 13), "mono" at 12, nothing else.
class TextFamilies : public ImGuiTest {
protected:
    void SetUp() override {
        if (FakeFontFiles::installed_bytes(SANS).empty() || FakeFontFiles::installed_bytes(MONO).empty())
            GTEST_SKIP() << "DejaVu fonts are not installed";
        headless_io(ImVec2(800, 600));
        ImGuiIO& io = ImGui::GetIO();
        bake(SANS, "ui", 13);
        bake(SANS, "ui", 26);
        bake(MONO, "mono", 12);
        build_font_atlas();
        io.FontDefault = io.Fonts->Fonts[0];
        ImGui::NewFrame();
        started_ = true;
    }
    void TearDown() override {
        if (started_) ImGui::EndFrame();
    }

    static void bake(const std::string& path, const char* family, float points) {
        std::vector<std::byte> bytes = FakeFontFiles::installed_bytes(path);
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;  // ImGui keeps a copy
        ASSERT_TRUE(name_baked_family(config, family));
        ImGui::GetIO().Fonts->AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), points, &config);
    }

    // The width of the text as the painter draws it.
    static float drawn_width(const std::string& text, const FontId& font) {
        Painter painter({{0, 0}, {800, 600}});
        painter.text({{0, 0}, text, font, Rgba::opaque(0)});
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        emit(painter.shapes(), list);
        float left = 1e9f, right = -1e9f;
        for (const ImDrawVert& v : list.VtxBuffer) {
            left = std::min(left, v.pos.x);
            right = std::max(right, v.pos.x);
        }
        return right - left;
    }

    bool started_ = false;
};

std::string family_of(const ImFont* font) { return font != nullptr ? font->ConfigData->Name : "(none)"; }

TEST_F(TextFamilies, TextTakesItsFamilysNearestSizeOrTheDefaultFamily) {
    struct Case {
        FontId asked;
        std::string family;
        float baked;
    };
    const Case cases[] = {
        {{"ui", 13}, "ui", 13},    {{"ui", 8}, "ui", 13},      {{"ui", 20}, "ui", 26},
        {{"ui", 72}, "ui", 26},    {{"mono", 30}, "mono", 12},  // the family's only size, not a nearer "ui"
        {{"cell", 12}, "ui", 13},  {{"cell-bold", 24}, "ui", 26}, {{"", 12}, "ui", 13},
    };
    for (const Case& c : cases) {
        const TextLayout layout(c.asked);
        EXPECT_EQ(family_of(layout.font()), c.family) << c.asked.family << " " << c.asked.size;
        ASSERT_NE(layout.font(), nullptr);
        EXPECT_EQ(layout.font()->FontSize, c.baked) << c.asked.family << " " << c.asked.size;
        EXPECT_EQ(layout.points(), c.asked.size);
    }
}

TEST_F(TextFamilies, ThePainterDrawsInTheFamilyAsked) {
    const float sans = drawn_width("iiii", {"ui", 12});
    const float mono = drawn_width("iiii", {"mono", 12});
    EXPECT_GT(mono, 1.5f * sans);  // a monospaced i is as wide as an m
    EXPECT_NEAR(drawn_width("iiii", {"cell-italic", 12}), sans, 0.01f);
    EXPECT_NEAR(TextLayout({"mono", 12}).size("iiii", 0).x, mono, 1.0f);
}

TEST(TextFamilyNames, OnlyNamesTheAtlasCanHoldAreTaken) {
    ImFontConfig config;
    EXPECT_TRUE(name_baked_family(config, "cell-bold-italic"));
    EXPECT_STREQ(config.Name, "cell-bold-italic");
    EXPECT_FALSE(name_baked_family(config, std::string(40, 'f')));
    EXPECT_STREQ(config.Name, "cell-bold-italic");
}

}  // namespace
