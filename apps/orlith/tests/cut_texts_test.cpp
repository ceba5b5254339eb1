#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawn_texts.h"
#include "real_font_frames.h"

namespace {

namespace gui = orlith_ui::gui;
using orlith_ui::i18n::Language;

// The window's texts, read back glyph by glyph for texts cut by their boxes.
class CutTexts : public RealFontFrames {
protected:
    // The texts drawn once the atlas has settled.
    std::vector<DrawnText> drawn_in(Language language) {
        settle(language, 8);
        return drawn_texts(*ImGui::GetDrawData(), *ImGui::GetIO().Fonts);
    }
};

// The title bar's row: the window's name, AutoSave and the quick commands.
constexpr float TITLE_BAR_BOTTOM = 30;

// Two texts whose glyphs share more than a pixel of the same rows and columns.
bool overdrawn(const DrawnText& a, const DrawnText& b) {
    const float across = std::min(a.box.z, b.box.z) - std::max(a.box.x, b.box.x);
    const float down = std::min(a.box.w, b.box.w) - std::max(a.box.y, b.box.y);
    return across > 1 && down > 1;
}

}  // namespace

// The View tab's lists show their choices whole in every language, the
// language list its language's own name, "Português (Brasil)" among them: a
// glyph past a list's box is left out, not cut, so the whole name is looked for.
TEST_F(CutTexts, TheViewTabsListsShowTheirChoicesWhole) {
    app.state.ribbon_tab = "View";
    for (std::size_t i = 0; i < Language::COUNT; ++i) {
        const Language language(static_cast<Language::Value>(i));
        std::vector<std::string> cut;
        bool named = false;
        for (const DrawnText& text : drawn_in(language)) {
            if (text.clipped) cut.push_back(text.text);
            named = named || text.text == language.native_name();
        }
        EXPECT_EQ(cut, std::vector<std::string>{}) << language.code();
        EXPECT_TRUE(named) << language.native_name() << " is not drawn whole";
    }
}

// Every tab of Format Cells, in every language, draws its texts whole and in
// their own glyphs: none cut by its box or overdrawn, none as the replacement glyph (which
// every font of the atlas has, so a "?" drawn is a question mark, as in the
// fraction formats' "# ?/?").
TEST_F(CutTexts, TheFormatCellsTabsDrawTheirTextsWholeInEveryLanguage) {
    for (std::size_t i = 0; i < Language::COUNT; ++i) {
        const Language language(static_cast<Language::Value>(i));
        for (const char* tab : {"Number", "Alignment", "Font", "Border", "Fill", "Protection"}) {
            app.open_dialog("formatCells", nlohmann::json::object());
            ASSERT_TRUE(app.dialog);
            app.dialog->tab = tab;
            std::vector<std::string> wrong;
            const std::vector<DrawnText> texts = drawn_in(language);
            for (const DrawnText& text : texts)
                if (text.clipped || text.text.find("\uFFFD") != std::string::npos)
                    wrong.push_back(text.text);
            // A label and the control after it on its row must not overdraw each other.
            for (std::size_t a = 0; a < texts.size(); ++a)
                for (std::size_t b = a + 1; b < texts.size(); ++b)
                    if (overdrawn(texts[a], texts[b])) wrong.push_back(texts[a].text + " over " + texts[b].text);
            EXPECT_EQ(wrong, std::vector<std::string>{}) << tab << " in " << language.code();
            app.dialog.reset();
        }
    }
}

// The title bar, in every language, draws its texts whole and apart, and
// the AutoSave label clear of its switch.
TEST_F(CutTexts, TheTitleBarDrawsItsTextsWholeAndApart) {
    for (std::size_t i = 0; i < Language::COUNT; ++i) {
        const Language language(static_cast<Language::Value>(i));
        std::vector<DrawnText> bar;
        for (const DrawnText& text : drawn_in(language))
            if (text.box.w <= TITLE_BAR_BOTTOM) bar.push_back(text);
        ASSERT_FALSE(bar.empty()) << language.code();
        const auto* track = log.find("AutoSave switch");
        const std::string label(language.tr("AutoSave"));
        const auto drawn = std::find_if(bar.begin(), bar.end(), [&](const DrawnText& t) { return t.text == label; });
        ASSERT_TRUE(track != nullptr && drawn != bar.end()) << label;
        EXPECT_GE(track->rect.min.x - drawn->box.z, 8.0f) << label << " touches its switch";
        std::vector<std::string> wrong;
        for (std::size_t a = 0; a < bar.size(); ++a) {
            if (bar[a].clipped || bar[a].text.find("\uFFFD") != std::string::npos) wrong.push_back(bar[a].text);
            for (std::size_t b = a + 1; b < bar.size(); ++b)
                if (overdrawn(bar[a], bar[b])) wrong.push_back(bar[a].text + " over " + bar[b].text);
        }
        EXPECT_EQ(wrong, std::vector<std::string>{}) << language.code();
    }
}
