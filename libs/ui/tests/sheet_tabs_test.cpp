#include <gtest/gtest.h>

#include "orlith_ui/gui/key.h"
#include "sheet_tabs_frames.h"

namespace {

using orlith_ui::gui::Key;
using orlith_ui::gui::PointerButton;
using nlohmann::json;

class SheetTabs : public TabFrames {
protected:
    void SetUp() override {
        sheets("ABC");
        doc().wb.make_mut().sheet_mut(1)->visibility = orlith_model::sheet::Visibility::Hidden;
        doc().saved = doc().wb;
        frame();
        frame();
        routes.clear();
    }
};

TEST_F(SheetTabs, StripSitsAboveTheStatusBarAndShowsVisibleSheets) {
    EXPECT_EQ(app.status_bar_rect.min.y, HEIGHT - 26);
    EXPECT_EQ(app.tab_strip_rect.min.y, HEIGHT - 26 - 32);
    EXPECT_EQ(left.max.y, HEIGHT - 26 - 32);
    EXPECT_EQ(labels("tab"), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(labels("button"), (std::vector<std::string>{"Previous sheet", "Next sheet", "All sheets", "New sheet",
                                                          "Zoom", "Zoom In", "Zoom Out", "Page Layout",
                                                          "Page Break Preview"}));
    app.state.status_bar = false;
    frame();
    EXPECT_EQ(app.tab_strip_rect.min.y, HEIGHT - 32);
}

TEST_F(SheetTabs, ButtonsAndTabClicksRunTheirCommands) {
    click("C");
    click("New sheet");
    click("Previous sheet");
    EXPECT_EQ(commands(), (std::vector<Route>{command("sheet.activate", {{"sheet", 2}}),
                                              command("home.insertSheet", json::object()),
                                              command("sheet.previous", json::object())}));
}

TEST_F(SheetTabs, DragMovesByWholeTabWidthsFromTheCentre) {
    const auto* a = item("A");
    ASSERT_NE(a, nullptr);
    const auto from = centre(*a);
    const float width = a->rect.max.x - a->rect.min.x;
    press_move_release(from, {from.x + width * 0.4f, from.y});
    EXPECT_TRUE(commands().empty());
    press_move_release(from, {from.x + width, from.y});
    EXPECT_EQ(commands(), (std::vector<Route>{command("sheet.move", {{"sheet", 0}, {"to", 1}})}));
}

TEST_F(SheetTabs, DoubleClickRenamesInPlace) {
    double_click("C");
    ASSERT_EQ(app.tab_rename, 2u);
    EXPECT_EQ(app.tab_rename_text, "C");
    EXPECT_EQ(commands().front(), command("sheet.activate", {{"sheet", 2}}));
    routes.clear();
    const orlith_ui::gui::Modifiers ctrl{.ctrl = true, .command = true};
    frame({orlith_ui::gui::event::KeyEvent{Key::A, true, false, ctrl, {}}, orlith_ui::gui::event::Text{"  Q1  "}});
    key(Key::Enter);
    EXPECT_FALSE(app.tab_rename);
    // Blanks as typed: the command trims them.
    EXPECT_EQ(commands(), (std::vector<Route>{command("sheet.rename", {{"name", "  Q1  "}, {"sheet", 2}})}));
}

TEST_F(SheetTabs, RenameRunsWhenAnotherWidgetTakesTheKeyboard) {
    double_click("C");
    frame({orlith_ui::gui::event::Text{"C2"}});
    routes.clear();
    ctx.focus = "grid";  // a click on the grid after the strip was drawn
    frame();
    EXPECT_FALSE(app.tab_rename);
    EXPECT_EQ(commands(), (std::vector<Route>{command("sheet.rename", {{"name", "C2"}, {"sheet", 2}})}));
    EXPECT_EQ(ctx.focus, "grid");
}

TEST_F(SheetTabs, RenameClosesWithoutCommandOnEscapeOrAnUnchangedName) {
    for (const Key end : {Key::Escape, Key::Enter}) {
        double_click("A");
        frame();
        if (end == Key::Escape) frame({orlith_ui::gui::event::Text{"x"}});
        routes.clear();
        key(end);
        EXPECT_FALSE(app.tab_rename);
        EXPECT_TRUE(commands().empty()) << std::get<1>(commands().front());
    }
}

TEST_F(SheetTabs, SecondaryClickOpensTheMenuWithoutActivating) {
    click("C", PointerButton::Secondary);
    EXPECT_TRUE(commands().empty());
    EXPECT_NE(item("Protect Sheet\u2026", "menuItem"), nullptr);
    click("Duplicate");
    EXPECT_EQ(commands(), (std::vector<Route>{command("sheet.move", {{"copy", true}, {"sheet", 2}, {"to", 3}})}));
    EXPECT_EQ(item("Duplicate", "menuItem"), nullptr);  // chosen: the menu closed
}

TEST_F(SheetTabs, MenuEntries) {
    const struct {
        const char* entry;
        Route route;
    } cases[] = {
        {"Insert Sheet", command("home.insertSheet", {{"before", 2}})},
        {"Delete", command("home.deleteSheet", {{"sheet", 2}})},
        {"Hide", command("sheet.hide", {{"sheet", 2}})},
        {"Unhide\u2026", command("sheet.unhide", json::object())},
        {"Move or Copy\u2026", {"open_dialog", "moveSheet", {{"sheet", 2}}}},
        {"Protect Sheet\u2026", {"open_dialog", "protectSheet", json::object()}},
    };
    for (const auto& c : cases) {
        routes.clear();
        const std::size_t steps = doc().undo.size();
        click("C", PointerButton::Secondary);
        click(c.entry);
        // The entry's route comes first; what its command asks for (a dialog) may follow.
        ASSERT_FALSE(routes.empty()) << c.entry;
        EXPECT_EQ(routes.front(), c.route) << c.entry;
        // The command ran: take it back, so every entry finds the same three tabs.
        if (doc().undo.size() > steps) {
            ASSERT_TRUE(app.session.run("edit.undo", json::object())) << c.entry;
        }
        frame();
        app.dialog.reset();
        app.message.reset();
    }
    routes.clear();
    click("C", PointerButton::Secondary);
    click("Select All Sheets");
    EXPECT_TRUE(routes.empty());
    click("C", PointerButton::Secondary);
    click("Rename");
    EXPECT_EQ(app.tab_rename, 2u);
    EXPECT_EQ(doc().wb->active_sheet, 0u);
}

TEST_F(SheetTabs, ProtectionEntryFollowsTheActiveSheet) {
    doc().wb.make_mut().sheet_mut(0)->protection.emplace();
    frame();
    click("C", PointerButton::Secondary);
    EXPECT_NE(item("Unprotect Sheet\u2026", "menuItem"), nullptr);
}

TEST_F(SheetTabs, NavigatorPicksAVisibleSheetByItsIndex) {
    for (const char* typed : {"zz", "C"}) {
        routes.clear();
        click("All sheets");
        frame({orlith_ui::gui::event::Text{typed}});
        key(Key::Enter);
        frame();
        if (std::string_view(typed) == "zz") {
            EXPECT_TRUE(commands().empty()) << "a typed text is ignored";
            key(Key::Escape);
            frame();
        } else {
            EXPECT_EQ(commands(), (std::vector<Route>{command("sheet.activate", {{"sheet", 2}})}));
        }
    }
}

TEST_F(SheetTabs, NarrowWindowKeepsTheTabArea) {
    ImGui::GetIO().DisplaySize = ImVec2(150, 400);
    frame();
    frame();
    const auto* a = item("A");
    const auto* plus = item("New sheet");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(plus, nullptr);
    EXPECT_GE(plus->rect.min.x - a->rect.min.x, 100 + 6);
}

TEST_F(SheetTabs, WheelOverTheTabsScrollsThemSideways) {
    sheets("DEFGHIJKLMNOPQRSTUVWXYZ");
    frame();
    const auto second = item("E")->rect.min.x;
    const auto at = centre(*item("D"));
    ImGui::GetIO().MousePos = ImVec2(at.x, at.y);
    ctx.input.scroll_y = -50;
    frame({orlith_ui::gui::event::PointerMoved{at.x, at.y}});
    ctx.input.scroll_y = 0;
    frame();
    EXPECT_EQ(item("E")->rect.min.x, second - 50);
    // The same wheel under the strip's buttons leaves the tabs alone.
    const auto button = centre(*item("Next sheet"));
    ImGui::GetIO().MousePos = ImVec2(button.x, button.y);
    ctx.input.scroll_y = -50;
    frame({orlith_ui::gui::event::PointerMoved{button.x, button.y}});
    ctx.input.scroll_y = 0;
    frame();
    EXPECT_EQ(item("E")->rect.min.x, second - 50);
}

class Pointing : public TabFrames {
protected:
    void SetUp() override {
        sheets("AB");
        frame();
        routes.clear();
    }
};

TEST_F(Pointing, FormulaPointingKeepsTheEntryOpen) {
    app.begin_edit("=A1+", false);
    click("B");
    EXPECT_TRUE(app.editor);
    EXPECT_TRUE(commands().empty());  // straight to the session, past the routes
}

TEST_F(Pointing, OtherEntriesAreCommittedFirst) {
    app.begin_edit("=5", false);
    click("B");
    EXPECT_FALSE(app.editor);
    const auto& journal = app.session.journal;
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2].first, "cell.set");
    EXPECT_EQ(journal.back().first, "sheet.activate");
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ(commands().back(), command("sheet.activate", {{"sheet", 1}}));
}

}  // namespace
