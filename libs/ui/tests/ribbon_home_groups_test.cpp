/*
 * Checks the Home tab's menus for cells, editing and searching, together with their key tips. Each
 * menu entry is picked with real clicks over several frames, and the watched routes must show
 * exactly the command or dialog it stands for. The key tip tests write the typed letters straight
 * into app.keytips and draw frames to see which menu opens and which badges appear. Menus,
 * messages and dialogs are cleared between cases, as the same frames and workbook serve a whole
 * test.
 */
#include <string>
#include <vector>

#include "ribbon_frames.h"

using nlohmann::json;

class HomeGroups : public RibbonFrames {
protected:
    HomeGroups() { watch_routes(); }

    void settle() {
        for (int i = 0; i < 30; ++i) frame();  // past the double-click time, menus closed
    }
    // Opens the menu of `button` with a click and picks `entry` in it.
    void pick(std::string_view button, std::string_view entry) {
        click(button);
        // The entries can be clicked once the open menu has been drawn, which takes a frame after
        // the click on the button.
        frame();
        click(entry);
    }
};

TEST_F(HomeGroups, MenuEntriesRunCommandsAndOpenDialogs) {
    const struct {
        const char* button;
        const char* entry;
        Route route;
    } cases[] = {
        {"Insert Cells", "Insert Cells…", {"open_dialog", "insertCells", json::object()}},
        {"Insert Cells", "Insert Sheet Rows", {"run_command", "home.insertRows", json::object()}},
        {"Format Cells", "Unhide Sheet…", {"run_command", "sheet.unhide", json::object()}},
        {"Format Cells", "Rename Sheet", {"open_dialog", "renameSheet", json::object()}},
        {"AutoSum arrow", "COUNT", {"run_command", "formulas.autoSum", {{"function", "COUNT"}}}},
        {"AutoSum arrow", "More Functions…", {"open_dialog", "insertFunction", json::object()}},
        {"Fill", "Series…", {"open_dialog", "series", json::object()}},
        {"Fill", "Flash Fill", {"run_command", "edit.flashFill", json::object()}},
        {"Clear", "Clear Comments and Notes", {"run_command", "edit.clearComments", json::object()}},
        {"Sort & Filter", "Custom Sort…", {"open_dialog", "sort", json::object()}},
        {"Sort & Filter", "Reapply", {"run_command", "data.reapply", json::object()}},
        {"Find & Select", "Find…", {"open_dialog", "find", json::object()}},
        {"Find & Select", "Replace…", {"open_dialog", "find", {{"replace", true}}}},
        {"Find & Select", "Notes", {"run_command", "edit.goToSpecial", {{"kind", "notes"}}}},
        {"Find & Select", "Data Validation", {"run_command", "edit.goToSpecial", {{"kind", "dataValidation"}}}},
    };
    for (const auto& c : cases) {
        routes.clear();
        pick(c.button, c.entry);
        // The whole log is compared, so opening the menu must record nothing and the entry must
        // record one route.
        EXPECT_EQ(routes, std::vector<Route>{c.route}) << c.button << " / " << c.entry;
        // A command may leave a message and an entry may open a dialog; either is removed before
        // the next case clicks the ribbon.
        app.message.reset();
        app.dialog.reset();
        settle();
    }
    routes.clear();
    // The button itself sends no function name, unlike the entries behind its arrow, where COUNT
    // sends one.
    click("AutoSum");
    EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "formulas.autoSum", json::object()}}));
}

TEST_F(HomeGroups, TypedLettersOpenTheFormatMenu) {
    // Both sequences lead to the same menu, one through H and the other without it.
    for (const char* typed : {"HO", "OC"}) {
        app.keytips.active = true;
        app.keytips.typed = typed;
        frame();
        frame();
        EXPECT_TRUE(drawn("Rename Sheet")) << typed;
        // The letters are cleared before the click away from the menu, so that they cannot open it
        // again while the frames settle.
        app.keytips = {};
        click_at(1300, 700);
        settle();
    }
    // H alone reaches the tab but must leave the Format menu closed.
    app.keytips.active = true;
    app.keytips.typed = "H";
    frame();
    frame();
    EXPECT_FALSE(drawn("Rename Sheet"));
}

TEST_F(HomeGroups, BadgesAfterH) {
    app.keytips.active = true;
    app.keytips.typed = "H";
    frame();
    const struct {
        const char* control;
        std::vector<std::string> badges;
    } cases[] = {
        {"Conditional Formatting", {"L"}}, {"Format as Table", {"T"}}, {"Cell Styles", {"J"}},
        {"Insert Cells", {"I"}},           {"Delete Cells", {"D"}},    {"Format Cells", {"O", "F"}},
        {"AutoSum arrow", {"U"}},          {"Fill", {"F"}},            {"Clear", {"E"}},
        {"Sort & Filter", {"S"}},          {"Find & Select", {"F"}},
    };
    for (const auto& c : cases) EXPECT_EQ(badges_under(c.control), c.badges) << c.control;
}
