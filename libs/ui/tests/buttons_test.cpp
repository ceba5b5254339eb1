#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "widget_frames.h"

namespace {

namespace gui = orlith_ui::gui;
namespace widgets = orlith_ui::widgets;
using orlith_ui::icons::Icon;

float text_width(std::string_view text, float size) { return gui::TextLayout({"ui", size}).size(text, 0).x; }

std::vector<gui::shape::Text> texts(const gui::Painter& painter) {
    std::vector<gui::shape::Text> out;
    for (const gui::Shape& s : painter.shapes())
        if (const auto* t = std::get_if<gui::shape::Text>(&s.kind)) out.push_back(*t);
    return out;
}

std::vector<gui::shape::Rectangle> rects(const gui::Painter& painter) {
    std::vector<gui::shape::Rectangle> out;
    for (const gui::Shape& s : painter.shapes())
        if (const auto* r = std::get_if<gui::shape::Rectangle>(&s.kind)) out.push_back(*r);
    return out;
}

bool tooltip_shown() {
    const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
    return tip != nullptr && tip->Active;
}

class Buttons : public WidgetFrames {
protected:
    const orlith_ui::theme::Tokens tokens = orlith_ui::theme::LIGHT;

    Buttons() { ctx.theme_preference = gui::ThemePreference::Light; }
};

TEST_F(Buttons, BigButtonWidthAndLineCentres) {
    struct Case {
        std::string label;
        bool arrow;
        std::vector<float> line_centres;  // below the top, one per painted line
    };
    const Case cases[] = {
        {"Paste", false, {46}},
        {"Conditional\nFormatting", false, {46, 59}},
        {"Insert\nPivot\nTable", false, {46, 59, 72}},
        {"Paste", true, {46}},
        {"Conditional\nFmt", true, {46, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        widgets::Response response;
        frame([&](gui::Surface ui) { response = widgets::big_button(ui, Icon::Paste, c.label, "Tip", c.arrow); });

        std::vector<float> widths;
        for (std::size_t at = 0, next = 0; next != std::string::npos; at = next + 1) {
            next = c.label.find('\n', at);
            widths.push_back(text_width(c.label.substr(at, next - at), 11.5f));
        }
        if (c.arrow) widths.back() += 14;
        const float expected_width = std::max(*std::max_element(widths.begin(), widths.end()) + 12, 44.0f);
        EXPECT_FLOAT_EQ(response.rect.width(), expected_width);
        EXPECT_FLOAT_EQ(response.rect.height(), 72);

        const auto lines = texts(painter);
        ASSERT_EQ(lines.size(), c.line_centres.size());
        const float centre_x = (response.rect.min.x + response.rect.max.x) / 2;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            EXPECT_FLOAT_EQ(lines[l].pos.y + 11.5f / 2 - response.rect.min.y, c.line_centres[l]);
            // Centred with its counted width, so the last line of an arrow button sits 7 left of centre.
            EXPECT_FLOAT_EQ(lines[l].pos.x + widths[l] / 2, centre_x);
            EXPECT_EQ(lines[l].font.family, "ui");
            EXPECT_EQ(lines[l].color, tokens.text);
        }
    }
    ASSERT_LT(text_width("Paste", 11.5f) + 12, 44) << "the short label no longer is";
    ASSERT_GT(text_width("Paste", 11.5f) + 26, 44) << "the arrow no longer widens Paste";
}

TEST_F(Buttons, BigButtonSplitsItsLabelAfterTranslation) {
    struct Case {
        orlith_ui::i18n::Language language;
        std::size_t lines;
    };
    // Japanese gives "Cell\nStyles" one line.
    for (const Case c : {Case{orlith_ui::i18n::Language::English, 2}, Case{orlith_ui::i18n::Language::Japanese, 1}}) {
        SCOPED_TRACE(c.language.code());
        orlith_ui::i18n::set_current(c.language);
        frame([&](gui::Surface ui) { widgets::big_button(ui, Icon::CellStyles, "Cell\nStyles", "Cell Styles", false); });
        EXPECT_EQ(texts(painter).size(), c.lines);
    }
    orlith_ui::i18n::set_current(orlith_ui::i18n::Language::English);
}

TEST_F(Buttons, BigButtonChevronFollowsTheLastLine) {
    widgets::Response response;
    frame([&](gui::Surface ui) { response = widgets::big_button(ui, Icon::Paste, "Conditional\nFmt", "Tip", true); });
    const float last_width = text_width("Fmt", 11.5f) + 14;
    const float right = (response.rect.min.x + response.rect.max.x) / 2 + last_width / 2;
    const float centre_y = response.rect.min.y + 59 + 1;
    // Whatever the chevron is made of lies in its 10 × 10 square, after the label's last line.
    const auto shapes = painter.shapes();
    const auto last_text = std::find_if(shapes.rbegin(), shapes.rend(), [](const gui::Shape& s) {
        return std::holds_alternative<gui::shape::Text>(s.kind);
    });
    for (auto s = shapes.begin() + (shapes.rend() - last_text); s != shapes.end(); ++s) {
        std::visit(
            [&](const auto& shape) {
                if constexpr (requires { shape.points; }) {
                    for (gui::Vec2 p : shape.points) {
                        EXPECT_GE(p.x, right - 10 - 0.01f);
                        EXPECT_LE(p.x, right + 0.01f);
                        EXPECT_NEAR(p.y, centre_y, 5.01f);
                    }
                }
            },
            s->kind);
    }
}

TEST_F(Buttons, SmallButtonWidths) {
    struct Case {
        const char* label;
        bool arrow;
        float extra;  // beyond the label's width
    };
    const Case cases[] = {{"", false, 24}, {"", true, 36}, {"Wrap Text", false, 30}, {"Wrap Text", true, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.label << '"' << (c.arrow ? " with arrow" : ""));
        widgets::Response response;
        frame([&](gui::Surface ui) { response = widgets::small_button(ui, Icon::WrapText, c.label, "Tip", c.arrow); });
        EXPECT_FLOAT_EQ(response.rect.width(), text_width(c.label, 12.5f) + c.extra);
        EXPECT_FLOAT_EQ(response.rect.height(), 23);
        const auto labels = texts(painter);
        ASSERT_EQ(labels.size(), *c.label ? 1u : 0u);
        if (labels.empty()) continue;
        EXPECT_FLOAT_EQ(labels[0].pos.x, response.rect.min.x + 24);
        EXPECT_FLOAT_EQ(labels[0].pos.y + 12.5f / 2, response.rect.min.y + 11.5f);
    }
}

TEST_F(Buttons, HeldShowsPressedAndHoverShowsHover) {
    const auto draw = [&](gui::Surface ui) {
        widgets::big_button(ui, Icon::Paste, "Paste", "Paste", false);
        widgets::small_button(ui, Icon::Cut, "Cut", "Cut", false);
        widgets::icon_button(ui, Icon::Close, tokens.text_muted, "Dismiss", {20, 20});
    };
    frame(draw);  // lays the buttons out
    const float xs[] = {20, 20, 14};
    const float ys[] = {40, 90, 112};  // inside each button, top to bottom
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        pointer(xs[b], ys[b]);
        frame(draw);
        ASSERT_EQ(rects(painter).size(), 1u);
        EXPECT_EQ(rects(painter)[0].fill, tokens.hover);
        pointer(xs[b], ys[b], true);
        frame(draw);
        ASSERT_EQ(rects(painter).size(), 1u);
        EXPECT_EQ(rects(painter)[0].fill, tokens.pressed);
        pointer(xs[b], ys[b], false);
        frame(draw);
    }
}

TEST_F(Buttons, ButtonsClickOnRelease) {
    widgets::Response response;
    const auto draw = [&](gui::Surface ui) { response = widgets::icon_button(ui, Icon::Close, tokens.text, "Dismiss", {18, 18}); };
    frame(draw);
    EXPECT_FLOAT_EQ(response.rect.width(), 18);
    pointer(12, 12, true);
    frame(draw);
    EXPECT_FALSE(response.clicked);
    EXPECT_TRUE(response.held);
    pointer(12, 12, false);
    frame(draw);
    EXPECT_TRUE(response.clicked);
}

TEST_F(Buttons, SplitButtonPartsHoverAndBar) {
    widgets::SplitResponse result;
    std::optional<gui::Rgba> color;
    const auto draw = [&](gui::Surface ui) { result = widgets::split_button(ui, Icon::FillColor, color, "Fill Color"); };
    frame(draw);
    const gui::Rect r = result.second.rect;
    EXPECT_FLOAT_EQ(r.width(), 13);
    EXPECT_FLOAT_EQ(r.height(), 24);
    const float left = r.min.x - 25, top = r.min.y;
    EXPECT_TRUE(rects(painter).empty()) << "no colour, no bar";

    color = gui::Rgba::opaque(0xFFFF00);
    frame(draw);
    ASSERT_EQ(rects(painter).size(), 1u);
    EXPECT_EQ(rects(painter)[0].rect, (gui::Rect{{left + 4, top + 19}, {left + 21, top + 22}}));
    EXPECT_EQ(rects(painter)[0].fill, color);

    struct Case {
        float x;
        bool tooltip;
    };
    for (const Case c : {Case{left + 5, true}, Case{left + 30, false}}) {
        SCOPED_TRACE(c.x - left);
        pointer(c.x, top + 5);
        frame(draw);
        const auto filled = rects(painter);
        ASSERT_GE(filled.size(), 1u);
        EXPECT_EQ(filled[0].rect, (gui::Rect{{left, top}, {left + 38, top + 24}}));
        EXPECT_EQ(filled[0].fill, tokens.hover);
        bool separator = false;
        for (const gui::Shape& s : painter.shapes())
            if (const auto* line = std::get_if<gui::shape::Line>(&s.kind))
                separator = line->from == gui::Vec2{left + 25, top + 3} && line->to == gui::Vec2{left + 25, top + 21} &&
                            line->color == tokens.separator;
        EXPECT_TRUE(separator);
        EXPECT_EQ(tooltip_shown(), c.tooltip);
    }

    click(left + 5, top + 5, draw);
    EXPECT_TRUE(result.first);
    EXPECT_FALSE(result.second.clicked);
    click(left + 30, top + 5, draw);
    EXPECT_FALSE(result.first);
    EXPECT_TRUE(result.second.clicked);
}

TEST_F(Buttons, ToggleShowsItsStateAndHoverOnlyWhenOff) {
    struct Case {
        bool on, hovered;
        std::vector<std::pair<std::optional<gui::Rgba>, std::optional<gui::Rgba>>> paint;  // fill, outline
    };
    const Case cases[] = {
        {true, false, {{tokens.pressed, std::nullopt}, {std::nullopt, tokens.separator}}},
        {true, true, {{tokens.pressed, std::nullopt}, {std::nullopt, tokens.separator}}},
        {false, true, {{tokens.hover, std::nullopt}}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.on << " hovered " << c.hovered);
        widgets::Response response;
        const auto draw = [&](gui::Surface ui) { response = widgets::toggle_button(ui, Icon::Bold, c.on, "Bold"); };
        pointer(c.hovered ? 12 : 500, 12);
        frame(draw);
        frame(draw);
        EXPECT_FLOAT_EQ(response.rect.width(), 26);
        EXPECT_FLOAT_EQ(response.rect.height(), 24);
        const auto painted = rects(painter);
        ASSERT_EQ(painted.size(), c.paint.size());
        for (std::size_t i = 0; i < painted.size(); ++i) {
            EXPECT_EQ(painted[i].fill, c.paint[i].first);
            EXPECT_EQ(painted[i].outline, c.paint[i].second);
        }
    }
}

}  // namespace
