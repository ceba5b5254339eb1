#include <gtest/gtest.h>
#include <imgui.h>

#include <set>
#include <string>
#include <string_view>

#include "drawn_texts.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/gui/text_layout.h"
#include "real_font_frames.h"

namespace {

namespace gui = orlith_ui::gui;
using orlith_ui::i18n::Language;

// A line in each of twelve scripts; the fonts scripts/setup installs have
// every character of them.
constexpr std::string_view LINES[] = {
    "Příliš žluťoučký kůň úpěl ďábelské ódy",  // Latin with diacritics
    "Ελληνικό κείμενο",
    "Русский текст",
    "Ћирилица Ђорђе Џеп",  // Serbian Cyrillic
    "نص عربي",
    "טקסט עברי",
    "हिन्दी पाठ",  // Devanagari
    "ข้อความภาษาไทย",
    "中文简体字测试",
    "繁體中文測試",
    "日本語のテキスト",
    "한국어 텍스트",
};
// Where else the user's text is drawn: a sheet's name, a note and a dialog's
// field, each with characters of its own, so that each place is checked.
constexpr std::string_view SHEET_NAME = "Ωψ Жэ 表格 시트";
constexpr std::string_view NOTE = "Σημείωση заметка 批注 메모 הערה";
constexpr std::string_view FIELD = "Щука Ξ 檔案 파일 ไทย";

// The characters of a text as the toolkit draws them: right-to-left runs
// joined and reordered, blanks drawing no glyph.
void add_drawn(std::set<char32_t>& characters, std::string_view text) {
    std::string buffer;
    const std::string_view drawn = gui::drawn_line(text, buffer);
    for (std::size_t pos = 0; pos < drawn.size();)
        if (const char32_t c = orlith_core::utf8::decode(drawn, pos); c != ' ') characters.insert(c);
}

// The whole window in its real fonts, the atlas rebuilt between frames as the
// window host rebuilds it, with the user's text in twelve scripts.
class ScriptsDrawn : public RealFontFrames {
protected:
    ScriptsDrawn() {
        for (std::size_t row = 0; row < std::size(LINES); ++row)
            EXPECT_TRUE(app.run("cell.set", {{"cell", "A" + std::to_string(row + 1)}, {"input", std::string(LINES[row])}}));
        EXPECT_TRUE(app.run("sheet.rename", {{"name", std::string(SHEET_NAME)}}));
        EXPECT_TRUE(app.run("review.newNote", {{"cell", "H3"}, {"text", std::string(NOTE)}}));
        EXPECT_TRUE(app.run("review.showAllNotes", {{"on", true}}));
    }

    // The characters the window drew once the atlas has settled, in `language`.
    std::set<char32_t> drawn_in(Language language) {
        settle(language, 6);
        std::set<char32_t> drawn;
        for (const DrawnText& text : drawn_texts(*ImGui::GetDrawData(), *ImGui::GetIO().Fonts))
            for (std::size_t pos = 0; pos < text.text.size();) drawn.insert(orlith_core::utf8::decode(text.text, pos));
        return drawn;
    }
};

}  // namespace

// For each interface language, every character of the user's text is drawn
// as itself: none as the replacement glyph or "?".
TEST_F(ScriptsDrawn, EveryCharacterOfTwelveScriptsIsDrawnInEveryLanguage) {
    std::set<char32_t> wanted;
    for (const std::string_view line : LINES) add_drawn(wanted, line);
    add_drawn(wanted, SHEET_NAME);
    add_drawn(wanted, NOTE);
    add_drawn(wanted, FIELD);
    for (std::size_t i = 0; i < Language::COUNT; ++i) {
        const Language language(static_cast<Language::Value>(i));
        SCOPED_TRACE(language.code());
        app.open_dialog("renameSheet", nlohmann::json::object());
        ASSERT_TRUE(app.dialog);
        app.dialog->set_value("name", std::string(FIELD));
        const std::set<char32_t> drawn = drawn_in(language);
        std::string missing;
        for (const char32_t c : wanted)
            if (!drawn.contains(c)) orlith_core::utf8::encode(c, missing);
        EXPECT_EQ(missing, "") << "characters of the user's text not drawn as themselves";
        EXPECT_FALSE(drawn.contains(orlith_core::utf8::REPLACEMENT)) << "a replacement glyph was drawn";
    }
}
