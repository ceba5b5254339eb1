#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_ui/editor/hint_popup.h"
#include "widget_frames.h"

namespace {

using orlith_formula::input::FormulaLocale;
using orlith_ui::editor::EditState;
using orlith_ui::editor::signature_parts;

// The labels joined, the bold ones in brackets: "IF(a, [b], c)".
std::string line_of(std::string_view signature, FormulaLocale locale, std::uint32_t argument) {
    std::string out;
    for (const auto& part : signature_parts(signature, locale, argument))
        out += part.bold ? "[" + part.text + "]" : part.text;
    return out;
}

TEST(SignatureParts, BoldsTheArgumentAtTheCaret) {
    const struct {
        std::string signature;
        FormulaLocale locale;
        std::uint32_t argument;
        std::string want;
    } cases[] = {
        {"IF(logical_test, [value_if_true], [value_if_false])", FormulaLocale::Canonical, 1,
         "IF(logical_test, [[value_if_true]], [value_if_false])"},
        {"SUM(number1, [number2], ...)", FormulaLocale::Canonical, 4, "SUM(number1, [number2], [...])"},
        {"SUM(number1, [number2], ...)", FormulaLocale::Canonical, 0, "SUM([number1], [number2], ...)"},
        {"SUMA(número1; [número2]; ...)", FormulaLocale::Spanish, 1, "SUMA(número1; [[número2]]; ...)"},
        {"SUMIF(range; criteria; [sum_range])", FormulaLocale::Spanish, 0, "SUMAR.SI([range]; criteria; [sum_range])"},
        {"HOY()", FormulaLocale::Spanish, 0, "HOY()"},
    };
    for (const auto& c : cases) EXPECT_EQ(line_of(c.signature, c.locale, c.argument), c.want) << c.signature;
}

class HintPopup : public WidgetFrames {};

TEST_F(HintPopup, SuggestionButtonsAreAtLeast220By20AndAClickAcceptsOne) {
    EditState edit;
    edit.text = "=su";
    edit.caret = 3;
    edit.suggestions = {"SUBSTITUTE", "SUM", "SUMIF"};
    std::vector<orlith_ui::widgets::Response> buttons;
    const auto draw = [&](orlith_ui::gui::Surface) {
        buttons = orlith_ui::editor::hint_popup(edit, "orlith.cell_editor", {{10, 10}, {210, 30}}, {{0, 0}, {800, 600}});
    };
    frame(draw);
    frame(draw);
    ASSERT_EQ(buttons.size(), 3u);
    for (const auto& b : buttons) {
        EXPECT_GE(b.rect.width(), 220);
        EXPECT_GE(b.rect.height(), 20);
        EXPECT_GE(b.rect.min.y, 34) << "4 points under the text";
    }
    const auto sum = buttons[1].rect;
    click((sum.min.x + sum.max.x) / 2, (sum.min.y + sum.max.y) / 2, draw);
    EXPECT_EQ(edit.text, "=SUM(");
    EXPECT_TRUE(edit.want_focus);
}

}  // namespace
