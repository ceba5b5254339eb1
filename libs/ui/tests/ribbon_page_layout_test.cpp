/*
 * Feeds clicks to the ribbon's page layout body in a headless window and compares what comes out:
 * the commands and dialogs routed, the shapes painted and the key tip badges. A click goes through
 * the `draw` callback, `routes` collects what it triggers, and `log` and `painter` hold what was
 * drawn. Lookups by name read that drawn state, so a test that changes the sheet, the language or
 * the key tips calls show() before it looks or clicks.
 */
#include <imgui.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/theme/tokens.h"
#include "ribbon_frames.h"

using nlohmann::json;
using orlith_ui::i18n::Language;

class PageLayoutTab : public RibbonFrames {
protected:
    // Recording starts before the body is first drawn, and the closing show() fills `log`, which
    // lets a test look up a control as its first step. `draw` is a default member initializer, so
    // it is already set when this constructor body calls show().
    PageLayoutTab() {
        headless_io(ImVec2(1600, 800));  // the whole tab, unscrolled
        watch_routes();
        show();
    }
    void show() { window_frame(draw); }
    void click_control(std::string_view name) { click_in(name, draw); }
    // Dropping the message and dialog keeps one case's result out of the next. The idle frames
    // matter where a table names the same control twice in a row, as with Margins and Print Area.
    void settle() {
        app.message.reset();
        app.dialog.reset();
        for (int i = 0; i < 30; ++i) show();  // past the double-click time, menus closed
    }
    // The outlines painted exactly around the named control's inside edge.
    std::vector<orlith_ui::gui::shape::Rectangle> outlines_of(std::string_view name) {
        // The match is exact on two coordinates, the left and the bottom edge, each moved half a
        // pixel inwards: a control spanning x 100 to 180 needs a rectangle starting at 100.5. An
        // unknown name gives an empty list, just as a control without an outline does.
        std::vector<orlith_ui::gui::shape::Rectangle> found;
        const auto* control = log.find(name);
        if (control == nullptr) return found;
        for (const auto& shape : painter.shapes())
            if (const auto* r = std::get_if<orlith_ui::gui::shape::Rectangle>(&shape.kind))
                if (!r->fill && r->outline && r->rect.min.x == control->rect.min.x + 0.5f &&
                    r->rect.max.y == control->rect.max.y - 0.5f)
                    found.push_back(*r);
        return found;
    }

    std::function<void(orlith_ui::gui::Surface)> draw = [this](orlith_ui::gui::Surface ui) {
        orlith_ui::ribbon::page_layout(app, ui);
    };
};

TEST_F(PageLayoutTab, ControlsAndMenuEntriesRunTheirCommands) {
    // A box sends the opposite of what it shows: Gridlines View starts on and sends false, while
    // the print boxes and the right-to-left button start off and send true.
    const struct {
        const char* control;
        const char* entry;  // empty: the control acts itself
        std::vector<Route> routes;
    } cases[] = {
        {"Themes", "Meadow", {{"run_command", "pageLayout.theme", {{"name", "Meadow"}}}}},
        {"Margins", "Narrow", {{"run_command", "pageLayout.margins", {{"preset", "narrow"}}}}},
        {"Margins", "Custom Margins…", {{"open_dialog", "pageSetup", json::object()}}},
        {"Orientation", "Landscape", {{"run_command", "pageLayout.orientation", {{"orientation", "landscape"}}}}},
        {"Size", "A4", {{"run_command", "pageLayout.size", {{"paper", "A4"}}}}},
        {"Print Area", "Clear Print Area", {{"run_command", "pageLayout.printArea", {{"clear", true}}}}},
        {"Print Area", "Set Print Area", {{"run_command", "pageLayout.printArea", json::object()}}},
        {"Breaks", "Reset All Page Breaks", {{"run_command", "pageLayout.breaks", {{"reset", true}}}}},
        {"Print Titles", "", {{"open_dialog", "pageSetup", {{"tab", "Sheet"}}}}},
        {"Gridlines Print", "", {{"run_command", "pageLayout.printGridlines", {{"on", true}}}}},
        {"Headings Print", "", {{"run_command", "pageLayout.printHeadings", {{"on", true}}}}},
        {"Gridlines View", "", {{"run_command", "view.gridlines", {{"on", false}}}}},
        {"Sheet Right-to-Left", "", {{"run_command", "view.rightToLeft", {{"on", true}}}}},
    };
    for (const auto& c : cases) {
        // Cleared before the first click, so a menu button that routed something merely by opening
        // would fail the comparison of the whole list below.
        routes.clear();
        click_control(c.control);
        if (*c.entry != '\0') {
            // The entries exist only once the opened menu has been drawn, hence a frame between
            // the two clicks.
            show();
            click_control(c.entry);
        }
        EXPECT_EQ(routes, c.routes) << c.control << " / " << c.entry;
        settle();
    }
}

TEST_F(PageLayoutTab, ThemeRowsShowTheirOwnAccentsWhateverTheWorkbookTheme) {
    // Gives the workbook's own theme a color that no row below expects. A swatch taken from the
    // workbook instead of the row's theme would then be logged under another hex value and not be
    // found.
    doc().wb.make_mut().theme.colors[4] = 0x123456;
    click_control("Themes");
    show();
    const char* meadow[] = {"4D8B3F", "9BC53D", "E4B33A", "2E8C83", "C4643C", "7B6A9E"};
    float last_x = 0;
    for (const char* hex : meadow) {
        const auto* swatch = log.find(std::string("Meadow swatch ") + hex);
        ASSERT_NE(swatch, nullptr) << hex;
        EXPECT_EQ(swatch->rect.max.x - swatch->rect.min.x, 12) << hex;
        EXPECT_EQ(swatch->rect.max.y - swatch->rect.min.y, 12) << hex;
        // Each swatch must start strictly to the right of the one before, so the array above also
        // fixes the order, 4D8B3F first and 7B6A9E last.
        EXPECT_GT(swatch->rect.min.x, last_x) << hex << " in accent order";
        last_x = swatch->rect.min.x;
    }
    EXPECT_TRUE(drawn("Kestro swatch 156082"));
}

// With the session empty there is no sheet to read flags from. The params reveal the assumed
// state, being its opposite: the two View boxes count as on and send false, the print boxes and
// right-to-left count as off and send true.
TEST_F(PageLayoutTab, WithNoDocumentTheBoxesShowTheDefaults) {
    app.session.docs.clear();
    show();
    const struct {
        const char* box;
        json params;
    } cases[] = {
        {"Gridlines View", {{"on", false}}},
        {"Headings View", {{"on", false}}},
        {"Gridlines Print", {{"on", true}}},
        {"Headings Print", {{"on", true}}},
        {"Sheet Right-to-Left", {{"on", true}}},
    };
    for (const auto& c : cases) {
        routes.clear();
        click_control(c.box);
        ASSERT_EQ(routes.size(), 1u) << c.box;
        EXPECT_EQ(routes[0].params, c.params) << c.box;
        settle();
    }
}

TEST_F(PageLayoutTab, TheSheetOptionCaptionsStandApart) {
    const auto* gridlines = log.find("Gridlines View");
    const auto* headings = log.find("Headings View");
    ASSERT_NE(gridlines, nullptr);
    ASSERT_NE(headings, nullptr);
    // The caption may be wider than the control it belongs to, so the larger width counts. With a
    // width of 50 and Gridlines at x 100, Headings must start at 162 or further right.
    const float caption = std::max(ImGui::CalcTextSize("Gridlines").x, gridlines->rect.width());
    EXPECT_GE(headings->rect.min.x - gridlines->rect.min.x, caption + 12);
}

TEST_F(PageLayoutTab, ARightToLeftSheetOutlinesItsButton) {
    // The check before the flag is set shows that the outline comes from the flag and not from the
    // button's usual look.
    EXPECT_TRUE(outlines_of("Sheet Right-to-Left").empty());
    sheet().right_to_left = true;
    show();
    const auto outlines = outlines_of("Sheet Right-to-Left");
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].outline, orlith_ui::theme::Tokens::get(ctx).separator);
    EXPECT_EQ(outlines[0].width, 1);
    routes.clear();
    click_control("Sheet Right-to-Left");
    EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "view.rightToLeft", {{"on", false}}}}));
}

TEST_F(PageLayoutTab, InAnotherLanguageOrientationShowsItsKeyAndNamesStayAsWritten) {
    // The language is set through a free function and not on the fixture, which is why the test
    // puts English back at its end. The checks between are EXPECTs, so a failed one still reaches
    // that line.
    orlith_ui::i18n::set_current(Language::German);
    show();
    // Compares the painted text as a whole. Control names are no help here, since "Size" and
    // "Themes" are still found by their English names while German is on.
    const auto painted = [&](std::string_view text) {
        for (const auto& shape : painter.shapes())
            if (const auto* t = std::get_if<orlith_ui::gui::shape::Text>(&shape.kind); t != nullptr && t->text == text)
                return true;
        return false;
    };
    EXPECT_TRUE(painted("Seitenausrichtung"));
    EXPECT_FALSE(painted("Ausrichtung")) << "the key's context picks the page's word";
    click_control("Size");
    show();
    for (const char* paper : {"Letter", "A4"}) EXPECT_TRUE(drawn(paper)) << paper;
    click_control("A4");  // closes the menu
    settle();
    click_control("Themes");
    show();
    EXPECT_TRUE(drawn("Meadow"));
    orlith_ui::i18n::set_current(Language::English);
}

TEST_F(PageLayoutTab, BadgesAfterP) {
    app.keytips.active = true;
    app.keytips.typed = "P";
    show();
    // An empty list asserts that the control carries no badge, and Margins is expected to carry
    // two.
    const struct {
        const char* control;
        std::vector<std::string> badges;
    } cases[] = {
        {"Themes", {"T"}},          {"Margins", {"M", "S"}},     {"Orientation", {"O"}},
        {"Size", {"SZ"}},           {"Print Area", {"R"}},       {"Breaks", {"B"}},
        {"Print Titles", {"I"}},    {"Gridlines View", {"VG"}},  {"Headings View", {"VH"}},
        {"Gridlines Print", {"PG"}}, {"Headings Print", {"PH"}}, {"Sheet Right-to-Left", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(badges_under(c.control), c.badges) << c.control;
}
