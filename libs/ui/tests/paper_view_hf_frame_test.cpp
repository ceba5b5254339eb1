/*
 * Runs headers and footers through real frames: what is painted on each page, what the pointer
 * outlines, and how clicks and typing reach the editor. Positions are worked out from the paper's
 * measures and compared with the recorded shapes. A click opens an edit in app.hf_edit, later
 * frames draw it and pass typing to it, and leaving the band or the view saves it through a
 * command. A Dear ImGui context must exist for all of this, so the fixture owns one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "imgui_context.h"
#include "page_layout_fixture.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/paper_view/edit.h"
#include "orlith_ui/paper_view/headers_footers.h"

namespace {

namespace gui = orlith_ui::gui;
namespace paper_view = orlith_ui::paper_view;
using nlohmann::json;

// Letter at 100 %: 0.8 points a unit, pages 14 units apart, margins as a new sheet has them.
class HeaderFooterFrame : public RulerFrame {
protected:
    // A unit is 1/96 inch, so Letter is 816 × 1056 units. With 0.7-inch side margins, a third of
    // the printable width is (816 - 134.4) × 0.8 / 3 = 181.76 points.
    static constexpr float S = 0.8f;
    static constexpr float PAGE = 14 * S;              // the first page's top-left, from the cells' corner
    static constexpr float LEFT = 0.7f * 96 * S;       // the left margin
    static constexpr float TOP = 0.75f * 96 * S;       // the top margin
    static constexpr float THIRD = (816 - 2 * 0.7f * 96) * S / 3;
    static constexpr float HEIGHT = 1056 * S;

    // The context, its display size and its fonts must be ready before the first frame. That frame
    // runs here because at() reads the geometry it leaves behind. The Home tab gives the tests a
    // known tab to find again when an edit closes.
    HeaderFooterFrame() : toolkit_(ImGui::CreateContext()) {
        headless_io({REGION.max.x, REGION.max.y});
        build_font_atlas();
        app.state.ribbon_tab = "Home";
        frame();
    }
    // Runs before the base class is torn down, and frees the context made in the constructor.
    ~HeaderFooterFrame() override { ImGui::DestroyContext(toolkit_); }

    // Takes points from the corner of the cells area as of the last frame. It does not follow
    // scrolling, so callers subtract the scrolled distance themselves.
    gui::Vec2 at(float x, float y) const { return {geo().cells.min.x + x, geo().cells.min.y + y}; }
    // A press and its release a frame apart, as a hand gives them.
    void click_at(gui::Vec2 p) {
        pointer_at(p.x, p.y);
        button(p.x, p.y, true);
        frame();
        button(p.x, p.y, false);
        frame();
        // One frame more than the release needs, so that whatever the click opened is drawn and
        // focused before a test types into it.
        frame();
    }
    void type(const std::string& text) {
        ctx.input.events.emplace_back(gui::event::Text{text});
        frame();
    }
    std::vector<gui::shape::Rectangle> outlined(gui::Rgba colour) const {
        std::vector<gui::shape::Rectangle> found;
        for (const auto& r : shapes_of<gui::shape::Rectangle>())
            if (r.outline == colour) found.push_back(r);
        return found;
    }

private:
    ImGuiContext* toolkit_;
};

TEST_F(HeaderFooterFrame, PagesShowTheirHeadersAndFootersWithFieldsFilledIn) {
    sheet().print.header = "&LConfidential&CPage &P of &N";
    sheet().print.footer = "&R&B&14Big\nend";
    frame();
    struct Case {
        std::string text;
        gui::Vec2 pos;
        float anchor;
        gui::FontId font;
    };
    // Headers hang 0.3 inch below the page's top edge, and footers stand 0.3 inch above its bottom
    // edge.
    const float header_top = PAGE + 0.3f * 96 * S, footer_bottom = PAGE + HEIGHT - 0.3f * 96 * S;
    const float big = 14 * 96.0f / 72 * S, line = big * 1.2f;
    // The footer's lines stack upwards from its bottom, so "Big" starts two line heights above it
    // and "end" one. The anchors 0, 0.5 and 1 tie the text to the left, centre and right of the
    // printable width.
    const Case cases[] = {
        {"Confidential", at(PAGE + LEFT, header_top), 0, {"ui", 10 * 96.0f / 72 * S}},
        {"Page 1 of 1", at(PAGE + LEFT + 1.5f * THIRD, header_top), 0.5f, {"ui", 10 * 96.0f / 72 * S}},
        {"Big", at(PAGE + LEFT + 3 * THIRD, footer_bottom - 2 * line), 1, {"ui-bold", big}},
        {"end", at(PAGE + LEFT + 3 * THIRD, footer_bottom - line), 1, {"ui-bold", big}},
    };
    for (const Case& c : cases) {
        const auto found = texts(c.text);
        ASSERT_EQ(found.size(), 1u) << c.text << ": the page beside the data shows none";
        EXPECT_NEAR(found[0].pos.x, c.pos.x, 0.01) << c.text;
        EXPECT_NEAR(found[0].pos.y, c.pos.y, 0.01) << c.text;
        EXPECT_EQ(found[0].anchor.x, c.anchor) << c.text;
        EXPECT_EQ(found[0].font.family, c.font.family) << c.text;
        EXPECT_NEAR(found[0].font.size, c.font.size, 0.001) << c.text;
        EXPECT_EQ(found[0].color, gui::Rgba::opaque(0x000000)) << c.text;
    }
}

TEST_F(HeaderFooterFrame, PointingAtABandOutlinesItsSectionsAndInvitesWhenEmpty) {
    struct Case {
        const char* what;
        gui::Vec2 pointer;
        float scroll;  // units down
        std::size_t outlines;
        const char* hint;
    };
    const float beside = PAGE + 816 * S + PAGE + LEFT + 10;  // the second page across, beyond the data
    // The footer case scrolls 500 units down to bring the page's end into view, so its pointer is
    // 500 × 0.8 = 400 points higher than the unscrolled place.
    const Case cases[] = {
        {"header", at(PAGE + LEFT + 10, PAGE + 20), 0, 3, "Add header"},
        {"footer", at(PAGE + LEFT + 10, PAGE + HEIGHT - 20 - 500 * S), 500, 3, "Add footer"},
        {"page beside the data", at(beside, PAGE + 20), 0, 3, "Add header"},
        {"cells", at(PAGE + LEFT + 10, PAGE + TOP + 10), 0, 0, nullptr},
        {"between pages", at(PAGE + 816 * S + 5, PAGE + 20), 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        scroll_to(0, c.scroll);
        pointer_at(c.pointer.x, c.pointer.y);
        frame();
        EXPECT_EQ(outlined(gui::Rgba::opaque(0xB9B9B9)).size(), c.outlines) << c.what;
        for (const char* hint : {"Add header", "Add footer"}) {
            const auto found = texts(hint);
            EXPECT_EQ(found.size(), c.hint != nullptr && std::string(c.hint) == hint ? 1u : 0u) << c.what << hint;
            if (!found.empty()) {
                EXPECT_EQ(found[0].color, gui::Rgba::opaque(0x787878)) << c.what;
            }
        }
    }
    // The page beside the data shows no text of its own, so this checks that the invitation
    // depends on the band's text and not on what that page paints.
    sheet().print.header = "&Cx";
    scroll_to(0, 0);
    pointer_at(at(PAGE + 816 * S + PAGE + LEFT + 10, PAGE + 20).x, at(0, PAGE + 20).y);
    frame();
    EXPECT_TRUE(texts("Add header").empty()) << "a band with text invites nowhere";
    EXPECT_TRUE(texts("x").size() == 1u) << "only the data page shows it";
}

TEST_F(HeaderFooterFrame, AClickOpensTheSectionUnderItAndAClickElsewhereSaves) {
    struct Case {
        const char* what;
        gui::Vec2 click;
        float scroll;  // units down
        bool saved;
        bool opened;
        bool footer;
        std::uint32_t section;
    };
    // A click in the header keeps the edit and only changes its section, even left of the
    // printable width, where the left section takes it. The footer saves the header and opens in
    // its place; the side margin and the cells save and close.
    const Case cases[] = {
        {"top margin over the middle third", at(PAGE + LEFT + 1.5f * THIRD, PAGE + 30), 0, false, true, false, 1},
        {"bottom margin near the left margin", at(PAGE + LEFT + 2, PAGE + HEIGHT - 10 - 500 * S), 500, true, true, true, 0},
        {"left of the printable width", at(PAGE + 5, PAGE + 10), 0, false, true, false, 0},
        {"side margin beside the cells", at(PAGE + 20, PAGE + TOP + 50), 0, true, false, false, 0},
        {"a cell", at(PAGE + LEFT + 40, PAGE + TOP + 8), 0, true, false, false, 0},
    };
    for (const Case& c : cases) {
        scroll_to(0, c.scroll);
        frame();
        paper_view::begin(app, 0, *doc().wb->sheet(0), 0, 0, 2, false);  // the right of the header
        // The case's name doubles as the typed text, so a saved command shows which case it came
        // from.
        app.hf_edit->texts[2] = c.what;
        // Leaves only what the click itself causes, without the commands of earlier cases.
        commands.clear();
        click_at(c.click);
        ASSERT_EQ(commands.size(), c.saved ? 1u : 0u) << c.what;
        if (c.saved) {
            EXPECT_EQ(commands[0].second, (json{{"sheet", 0}, {"header", std::string("&R") + c.what}})) << c.what;
        } else {
            EXPECT_EQ(app.hf_edit->texts[2], c.what) << c.what << ": another section of the same band";
        }
        ASSERT_EQ(app.hf_edit.has_value(), c.opened) << c.what;
        if (!c.opened) {
            EXPECT_EQ(app.state.ribbon_tab, "Home") << c.what;
            continue;
        }
        EXPECT_EQ(app.hf_edit->footer, c.footer) << c.what;
        EXPECT_EQ(app.hf_edit->section, c.section) << c.what;
        EXPECT_EQ(app.state.ribbon_tab, "Header & Footer") << c.what;
        // Drops the edit still open, or the next begin would find it and either keep its text or
        // save it.
        paper_view::cancel(app);
    }
    EXPECT_EQ(doc().sel.active.a1(), "A1") << "the click on a cell also selects it";
}

TEST_F(HeaderFooterFrame, TypingGoesIntoTheSectionAndEscapeDropsIt) {
    sheet().print.header = "&CPage &P";
    click_at(at(PAGE + LEFT + 1.5f * THIRD, PAGE + 30));
    ASSERT_TRUE(app.hf_edit);
    EXPECT_TRUE(ctx.has_focus(orlith_ui::editor::HEADER_FOOTER_EDITOR_ID));
    EXPECT_TRUE(texts("Page 1").empty()) << "the edited band is left to its editor";
    type("!");
    EXPECT_EQ(app.hf_edit->texts[1], "Page &[Page]!");
    // "Page &[Page]!" is 13 characters, so the caret moved on past the typed mark.
    EXPECT_EQ(app.hf_edit->caret, 13u);

    // The section being edited has the thick selection outline on white; the other two keep thin
    // grey boxes.
    const auto current = outlined(tokens.selection_border);
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0].width, 1.5f);
    EXPECT_EQ(current[0].fill, gui::Rgba::opaque(0xFFFFFF));
    EXPECT_EQ(outlined(gui::Rgba::opaque(0xA0A0A0)).size(), 2u);

    click_at(at(PAGE + LEFT + 10, PAGE + 30));  // the left section's box
    EXPECT_EQ(app.hf_edit->section, 0u);
    type("L");
    EXPECT_EQ(app.hf_edit->texts, (std::array<std::string, 3>{"L", "Page &[Page]!", ""}));
    ASSERT_EQ(texts("Page &[Page]!").size(), 1u) << "another section shows its fields";

    press_escape();
    frame();
    EXPECT_FALSE(app.hf_edit);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(app.state.ribbon_tab, "Home");
    EXPECT_TRUE(ctx.has_focus(orlith_ui::editor::GRID_FOCUS));
}

TEST_F(HeaderFooterFrame, AnEditThatNoLongerAppliesIsSaved) {
    ASSERT_TRUE(app.session.run("home.insertSheet", json::object()));
    // The workbook now has two sheets, so 1 - edited is the index of the other one.
    const auto edited = static_cast<std::uint32_t>(doc().wb->active_sheet);
    struct Case {
        const char* what;
        const char* command;
        json params;
    };
    const Case cases[] = {
        {"another sheet", "sheet.activate", {{"sheet", 1 - edited}}},
        {"the normal view", "view.normal", json::object()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(app.session.run("sheet.activate", {{"sheet", edited}}));
        ASSERT_TRUE(app.session.run("view.pageLayout", json::object()));
        // A frame in page layout before the edit begins, so that the next one sees the sheet or
        // view change under an open edit.
        frame();
        paper_view::begin(app, edited, *doc().wb->sheet(edited), 0, 0, 1, false);
        app.hf_edit->texts[1] = c.what;
        ASSERT_TRUE(app.session.run(c.command, c.params)) << c.what;
        // The save must come from the frame that notices the change, not from the command that
        // made it.
        commands.clear();
        frame();
        EXPECT_FALSE(app.hf_edit) << c.what;
        // The command names the sheet that was edited, not the one now active, so the text lands
        // where it was typed.
        EXPECT_EQ(commands, (std::vector<std::pair<std::string, json>>{
                                {"pageLayout.headerFooter", {{"sheet", edited}, {"header", std::string("&C") + c.what}}}}))
            << c.what;
    }
    // Another document's sheet of the same number must not take the text.
    paper_view::begin(app, edited, *doc().wb->sheet(edited), 0, 0, 1, false);
    app.hf_edit->texts[1] = "elsewhere";
    // The new document becomes the active one. The frame closes the edit without sending anything,
    // because the command carries only a sheet number and would write to the new document.
    app.session.new_workbook();
    commands.clear();
    frame();
    EXPECT_FALSE(app.hf_edit);
    EXPECT_TRUE(commands.empty());
}

TEST_F(HeaderFooterFrame, TheInsertTabsRequestOpensTheFirstDataPagesHeader) {
    // The request is a flag that the next frame clears as it acts on it, so it opens the header
    // once.
    app.hf_begin_request = true;
    frame();
    EXPECT_FALSE(app.hf_begin_request);
    ASSERT_TRUE(app.hf_edit);
    EXPECT_EQ(std::make_pair(app.hf_edit->page_row, app.hf_edit->page_col), std::make_pair(std::size_t{0}, std::size_t{0}));
    EXPECT_EQ(app.hf_edit->section, 1u);
    EXPECT_FALSE(app.hf_edit->footer);
}

TEST_F(HeaderFooterFrame, APartlyHiddenSectionShowsNoFieldButStaysOpen) {
    click_at(at(PAGE + LEFT + 1.5f * THIRD, PAGE + 30));
    type("kept");
    // The page starts 14 units down, so scrolling by 30 puts its first 16 units above the cells.
    scroll_to(0, 30);  // the header's boxes run out of the top of the cells
    frame();
    ASSERT_TRUE(app.hf_edit);
    EXPECT_TRUE(texts("kept").empty());
    // With no field drawn, typing has nowhere to go. The text must stay as it was, and it shows
    // again once the boxes are fully in view.
    type("lost");
    EXPECT_EQ(app.hf_edit->texts[1], "kept");
    scroll_to(0, 0);
    frame();
    EXPECT_EQ(texts("kept").size(), 1u);
}

TEST_F(HeaderFooterFrame, ThePageUnderAClickDecidesTheKind) {
    sheet().print.different_odd_even = true;
    sheet().print.even_footer = "&Ceven";
    sheet().print.footer = "&Codd";
    // Entries in rows 1 and 120 stretch the printed data over more than one page down, so that the
    // second page counts as data and gets number 2.
    for (const char* cell : {"A1", "A120"}) ASSERT_TRUE(app.session.run("cell.set", {{"cell", cell}, {"input", "1"}}));
    // Pages repeat every 1056 + 14 = 1070 units, so the second one starts at 14 + 1070 = 1084, and
    // 1084 - 1570 = -486.
    scroll_to(0, 1570);  // the second page's top 486 units above the cells
    frame();
    // Without a second printed page the click would land beyond the data, where a page counts as
    // page 1 and the odd footer would open.
    ASSERT_GE(pages().print_row_bands.second, 1u);
    // Aims 10 points above the page's bottom edge: -486 × 0.8 + 844.8 - 10 = 446 points below the
    // top of the cells, inside the bottom margin.
    click_at(at(PAGE + LEFT + 1.5f * THIRD, (1084 - 1570) * S + HEIGHT - 10));
    ASSERT_TRUE(app.hf_edit);
    EXPECT_EQ(app.hf_edit->page_row, 1u);
    EXPECT_EQ(app.hf_edit->kind, 1u);
    EXPECT_EQ(app.hf_edit->texts[1], "even");
}

}  // namespace
