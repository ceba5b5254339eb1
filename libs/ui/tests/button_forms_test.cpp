/*
 * Draws rows of ribbon-style buttons in different button forms and checks where they land and what
 * text they paint. A fixture method draws one row per call inside a form scope and keeps the
 * returned rectangles, which the tests compare with each other and with the text shapes left in
 * the painter. The current language is shared by the whole program, so the fixture puts English
 * back when a test ends.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "orlith_ui/i18n/language.h"
#include "orlith_ui/widgets/button_form.h"
#include "orlith_ui/widgets/buttons.h"
#include "widget_frames.h"

namespace {

namespace gui = orlith_ui::gui;
namespace widgets = orlith_ui::widgets;
using orlith_ui::i18n::Language;
using orlith_ui::icons::Icon;
using widgets::ButtonForm;

std::vector<std::string> texts(const gui::Painter& painter) {
    std::vector<std::string> out;
    for (const gui::Shape& s : painter.shapes())
        if (const auto* t = std::get_if<gui::shape::Text>(&s.kind)) out.push_back(t->text);
    return out;
}

class ButtonForms : public WidgetFrames {
protected:
    ~ButtonForms() override { orlith_ui::i18n::set_current(Language::English); }

    // Draws big buttons side by side in `form`, as a ribbon group does, and keeps their rectangles.
    void row(ButtonForm form, const std::vector<std::string>& labels) {
        rects.clear();
        frame([&](gui::Surface ui) {
            const widgets::ButtonFormScope scope(form);
            for (std::size_t i = 0; i < labels.size(); ++i) {
                // SameLine goes between the buttons, as a caller laying out a plain row would do;
                // the stacking into columns has to come from the buttons themselves.
                if (i > 0) ImGui::SameLine();
                rects.push_back(widgets::big_button(ui, Icon::Table, labels[i], labels[i], false).rect);
            }
            ImGui::SameLine();
            // The small button comes last, so rects holds one more entry than there are labels:
            // five labels give six.
            rects.push_back(widgets::small_button(ui, Icon::Table, "After", "After", false).rect);
        });
    }
    std::vector<gui::Rect> rects;
};

}  // namespace

TEST_F(ButtonForms, NarrowerFormsStackBigButtonsThreeToAColumnAndTheRowGoesOnRightOfTheWidest) {
    row(ButtonForm::Caption, {"One", "Two\nLines", "Three", "Four", "Five"});
    ASSERT_EQ(rects.size(), 6u);
    for (const gui::Rect& r : rects) EXPECT_FLOAT_EQ(r.height(), 23);
    EXPECT_FLOAT_EQ(rects[1].min.x, rects[0].min.x) << "second below the first";
    EXPECT_FLOAT_EQ(rects[1].min.y, rects[0].max.y + ImGui::GetStyle().ItemSpacing.y);
    EXPECT_FLOAT_EQ(rects[2].min.x, rects[0].min.x);
    // A column is as wide as its widest button, so the fourth must clear all three, not just the
    // first.
    const float widest = std::max({rects[0].max.x, rects[1].max.x, rects[2].max.x});
    EXPECT_GT(rects[3].min.x, widest) << "a fourth starts a new column right of the widest";
    EXPECT_FLOAT_EQ(rects[3].min.y, rects[0].min.y);
    EXPECT_FLOAT_EQ(rects[4].min.x, rects[3].min.x);
    EXPECT_GT(rects[5].min.x, std::max(rects[3].max.x, rects[4].max.x)) << "the next control on the row";
    EXPECT_FLOAT_EQ(rects[5].min.y, rects[0].min.y);
    const auto drawn = texts(painter);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Two Lines"), drawn.end());

    row(ButtonForm::Icon, {"One", "Two\nLines"});
    EXPECT_FLOAT_EQ(rects[0].width(), 24);
    EXPECT_EQ(texts(painter), std::vector<std::string>{}) << "icons alone, the small button's caption too";

    row(ButtonForm::Full, {"One"});
    EXPECT_FLOAT_EQ(rects[0].height(), 72);
}

TEST_F(ButtonForms, ACaptionJoinsTheTranslatedLinesAsTheLanguageWritesThem) {
    struct Case {
        Language language;
        const char* label;
        const char* caption;
    };
    // English and Korean lines join with a blank, Chinese ones with none, and a German hyphen at
    // the line's end goes away in the join.
    const Case cases[] = {
        {Language::English, "Conditional\nFormatting", "Conditional Formatting"},
        {Language::German, "Cell\nStyles", "Zellformate"},  // "Zell-" and "formate"
        {Language::Chinese, "Cell\nStyles", "单元格样式"},
        {Language::Korean, "Cell\nStyles", "셀 스타일"},
    };
    for (const Case& c : cases) {
        orlith_ui::i18n::set_current(c.language);
        // Used only in the failure message, to show the lines before they were joined.
        const std::string translated(orlith_ui::i18n::current().tr(c.label));
        row(ButtonForm::Caption, {c.label});
        const auto drawn = texts(painter);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.caption), drawn.end()) << translated;
    }
}
