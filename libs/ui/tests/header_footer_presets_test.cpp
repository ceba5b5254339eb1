#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <utility>
#include <vector>

#include "controller_fixture.h"
#include "imgui_context.h"
#include "orlith_ui/paper_view/header_footer.h"

namespace {

using nlohmann::json;
using orlith_ui::paper_view::PageOption;
using orlith_ui::paper_view::Preset;
using orlith_ui::paper_view::Section;

TEST(HeaderFooterPresets, LabelsAndCodesInMenuOrder) {
    EXPECT_EQ(orlith_ui::paper_view::presets("Q1", "Book.xlsx"), (std::vector<Preset>{
                                                                      {"(none)", ""},
                                                                      {"Page 1", "&CPage &P"},
                                                                      {"Page 1 of ?", "&CPage &P of &N"},
                                                                      {"Q1", "&C&A"},
                                                                      {"Book.xlsx", "&C&F"},
                                                                      {"Q1, Page 1", "&C&A, Page &P"},
                                                                      {"Book.xlsx, Page 1", "&C&F, Page &P"},
                                                                  }));
}

TEST(HeaderFooterPresets, SectionKeys) {
    const std::pair<Section, std::string_view> cases[] = {
        {{0, false}, "header"},     {{0, true}, "footer"},     {{1, false}, "evenHeader"},
        {{1, true}, "evenFooter"},  {{2, false}, "firstHeader"}, {{2, true}, "firstFooter"},
    };
    for (const auto& [section, key] : cases) EXPECT_EQ(orlith_ui::paper_view::section_key(section), key) << key;
}

TEST(HeaderFooterPresets, PageOptions) {
    EXPECT_EQ(orlith_ui::paper_view::page_option_label(PageOption::DifferentFirst), "Different First Page");
    EXPECT_EQ(orlith_ui::paper_view::page_option_name(PageOption::DifferentFirst), "differentFirst");
    EXPECT_EQ(orlith_ui::paper_view::page_option_label(PageOption::DifferentOddEven), "Different Odd & Even Pages");
    EXPECT_EQ(orlith_ui::paper_view::page_option_name(PageOption::DifferentOddEven), "differentOddEven");
}

TEST(HeaderFooterPresets, SectionsConvertEachInTurn) {
    const orlith_ui::paper_view::Sections codes{"&LLeft", "Page &P", "&&"};
    const auto fields = orlith_ui::paper_view::sections_to_fields(codes);
    EXPECT_NE(fields[1], codes[1]) << "codes become editable fields";
    EXPECT_EQ(orlith_ui::paper_view::sections_to_codes(fields)[1], "Page &P");
}

class ChoosingAPreset : public Controller {
protected:
    ChoosingAPreset() {
        app.on_route = [this](std::string_view route, std::string_view id, const json& params) {
            if (route == "run_command") routed.emplace_back(std::string(id), params);
        };
    }
    std::vector<std::pair<std::string, json>> routed;
};

TEST_F(ChoosingAPreset, AppliesItsCodeToTheEditedSection) {
    orlith_ui::paper_view::choose_preset(app, Section{1, true}, "&CPage &P of &N");
    orlith_ui::paper_view::choose_preset(app, Section{0, false}, "");
    EXPECT_EQ(routed, (std::vector<std::pair<std::string, json>>{
                          {"pageLayout.headerFooter", {{"sheet", 0}, {"evenFooter", "&CPage &P of &N"}}},
                          {"pageLayout.headerFooter", {{"sheet", 0}, {"header", ""}}},
                      }));
    EXPECT_EQ(doc().wb->sheet(0)->print.even_footer, "&CPage &P of &N");
}

class RulerProbes : public ImGuiTest {
protected:
    RulerProbes() { headless_io({800, 600}); }
};

TEST_F(RulerProbes, ReadThePointerOnlyInsideTheWindow) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {120, 80};
    EXPECT_EQ(orlith_ui::paper_view::hover_position(), (orlith_ui::gui::Vec2{120, 80}));
    EXPECT_EQ(orlith_ui::paper_view::interaction_position(), (orlith_ui::gui::Vec2{120, 80}));
    io.MouseDown[0] = true;
    io.MouseClickedPos[0] = {30, 40};
    EXPECT_EQ(orlith_ui::paper_view::interaction_position(), (orlith_ui::gui::Vec2{30, 40})) << "where the press began";
    io.MouseDown[0] = false;
    io.MousePos = {-FLT_MAX, -FLT_MAX};
    EXPECT_FALSE(orlith_ui::paper_view::hover_position());
    EXPECT_FALSE(orlith_ui::paper_view::interaction_position());
    io.MousePos = {900, 80};
    EXPECT_FALSE(orlith_ui::paper_view::hover_position());
}

}  // namespace
