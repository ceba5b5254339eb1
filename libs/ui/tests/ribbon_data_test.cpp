/*
 * Tests the Data tab from the routes of its controls to their effects on the workbook: sorting,
 * filtering, opening a CSV file, icon-only buttons and key-tip badges. The route table draws the
 * tab's body alone, which lets it run without a document; most other tests use whole application
 * frames. Clicks, rectangles and badges are all looked up by control name in the log, so a control
 * must have been drawn before it can be used. Leftover alerts, dialogs and menus are removed
 * between clicks.
 */
#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_engine/cmd/table.h"
#include "answered_chooser.h"
#include "orlith_ui/gui/shapes.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon_frames.h"

using nlohmann::json;

class DataTab : public RibbonFrames {
protected:
    DataTab() {
        headless_io(ImVec2(1600, 800));  // the whole tab, unscrolled
        app.state.ribbon_tab = "Data";
        watch_routes();
        frame();
    }

    // An alert or dialog left by the last click is dropped before the idle frames, so neither is
    // up when the next click comes.
    void settle() {
        app.message.reset();
        app.dialog.reset();
        for (int i = 0; i < 30; ++i) frame();  // past the double-click time, menus closed
    }
    // The badges drawn inside the named control, as menu entries carry them.
    std::vector<std::string> badges_in(std::string_view control) const {
        const auto* logged = log.find(control);
        // A marker instead of an empty list, so a test that expects no badges still fails if the
        // control is missing.
        if (logged == nullptr) return {"(not drawn)"};
        const orlith_ui::gui::Rect r = logged->rect;
        // A badge counts if its top left corner lies within the control, edges included. The seven
        // characters of `keytip ` are cut off, so `keytip V` is listed as `V`.
        std::vector<std::string> found;
        for (const auto& c : log.controls)
            if (c.name.starts_with("keytip ") && c.rect.min.x >= r.min.x && c.rect.min.x <= r.max.x &&
                c.rect.min.y >= r.min.y && c.rect.min.y <= r.max.y)
                found.push_back(c.name.substr(7));
        return found;
    }
};

// Runs the table twice, with a workbook and without one. The tab must send the same route both
// times and leave it to the receiver to cope with a missing document.
TEST_F(DataTab, EveryControlPassesItsCommandOrDialogOnWithOrWithoutADocument) {
    const struct {
        const char* button;
        const char* entry;  // empty: the button acts itself
        Route route;
    } cases[] = {
        {"Get Data (Text/CSV)", "", {"open_dialog", "open", json::object()}},
        {"Sort A to Z", "", {"run_command", "data.sortAscending", json::object()}},
        {"Sort Z to A", "", {"run_command", "data.sortDescending", json::object()}},
        {"Sort", "", {"open_dialog", "sort", json::object()}},
        {"Filter", "", {"run_command", "data.filter", json::object()}},
        {"Clear", "", {"run_command", "data.clearFilter", json::object()}},
        {"Reapply", "", {"run_command", "data.reapply", json::object()}},
        {"Text to Columns", "", {"open_dialog", "textToColumns", json::object()}},
        {"Flash Fill", "", {"run_command", "edit.flashFill", json::object()}},
        {"Remove Duplicates", "", {"open_dialog", "removeDuplicates", json::object()}},
        {"Data Validation", "Data Validation…", {"open_dialog", "dataValidation", json::object()}},
        {"Data Validation", "Circle Invalid Data", {"run_command", "data.circleInvalid", json::object()}},
        {"Data Validation", "Clear Validation", {"run_command", "data.validation", {{"clear", true}}}},
        {"What-If Analysis", "Goal Seek…", {"open_dialog", "goalSeek", json::object()}},
        {"What-If Analysis", "Scenario Manager…", {"run_command", "data.scenarioManager", json::object()}},
        {"What-If Analysis", "Data Table…", {"run_command", "data.dataTable", json::object()}},
        {"Forecast Sheet", "", {"open_dialog", "forecastSheet", json::object()}},
        {"Group", "", {"run_command", "data.group", json::object()}},
        {"Ungroup", "", {"run_command", "data.ungroup", json::object()}},
        {"Subtotal", "", {"open_dialog", "subtotal", json::object()}},
        {"Show Detail", "", {"run_command", "data.showDetail", json::object()}},
        {"Hide Detail", "", {"run_command", "data.hideDetail", json::object()}},
        {"Data Analysis", "", {"open_dialog", "analysisToolPak", json::object()}},
        {"Solver", "", {"open_dialog", "solver", json::object()}},
    };
    for (const bool document : {true, false}) {
        // Frames begin by opening a workbook when none is open, so the body is drawn after closing it.
        const auto draw = [&](orlith_ui::gui::Surface ui) {
            if (!document) app.session.docs.clear();
            orlith_ui::ribbon::data(app, ui);
        };
        for (const auto& c : cases) {
            routes.clear();
            click_in(c.button, draw);
            if (*c.entry != '\0') click_in(c.entry, draw);
            // Reading the front of an empty list would be undefined, so this check has to stop the
            // test.
            ASSERT_FALSE(routes.empty()) << c.button << " / " << c.entry << " document " << document;
            // Only the first route is compared, so any that follow from it do not matter here.
            EXPECT_EQ(routes.front(), c.route) << c.button << " / " << c.entry << " document " << document;
            // Draws the tab once more after the click, so the log shows whether the entry is gone.
            window_frame(draw);
            if (*c.entry != '\0') {
                EXPECT_FALSE(drawn(c.entry)) << c.entry << ": the menu closes";
            }
            // Does the work of settle() with the body alone, because full application frames would
            // open a workbook again and spoil the pass without a document.
            app.message.reset();
            app.dialog.reset();
            for (int i = 0; i < 30; ++i) window_frame(draw);
        }
    }
}

TEST_F(DataTab, SortAndFilterActOnTheSelection) {
    using orlith_core::value::Value;
    sheet().set_value(0, 0, Value::from("n"));
    // Writes 3, 2, 1 under the header, so after an ascending sort each row holds its own number.
    for (std::uint32_t row = 1; row <= 3; ++row) sheet().set_value(row, 0, Value::number(4 - row));
    // The selection leaves out the header, so only the three numbers are to be moved.
    ASSERT_TRUE(app.run_command("selection.set", {{"range", "A2:A4"}, {"active", "A2"}}));
    click("Sort A to Z");
    // Both outcomes are accepted: a registered command sorts the rows, and an unregistered one
    // must raise an alert that names it.
    if (orlith_engine::cmd::find_command("data.sortAscending") == nullptr) {
        ASSERT_TRUE(app.message);
        EXPECT_EQ(app.message->second, "unknown command `data.sortAscending`");
    } else {
        // The text after << is evaluated only when the check fails, so an absent message is not
        // dereferenced.
        EXPECT_FALSE(app.message) << app.message->second;
        for (std::uint32_t row = 1; row <= 3; ++row) EXPECT_EQ(doc().wb->sheet(0)->value(row, 0), Value::number(row));
    }
    settle();
    // One cell is selected, so the extent of the filter is left to the command.
    ASSERT_TRUE(app.run_command("selection.set", {{"range", "A1"}, {"active", "A1"}}));
    click("Filter");
    EXPECT_FALSE(app.message) << app.message->second;
    EXPECT_TRUE(doc().wb->sheet(0)->autofilter) << "the current region gets its filter";
}

TEST_F(DataTab, TheSortButtonsShowOnlyTheirIcons) {
    const auto draw = [&](orlith_ui::gui::Surface ui) { orlith_ui::ribbon::data(app, ui); };
    window_frame(draw);
    using orlith_ui::icons::Icon;
    // Assigns a text to a button by its position. The right and bottom edges are excluded, so a
    // text that starts on the edge shared with a neighbour is counted for one of them only.
    const auto texts_in = [](const orlith_ui::gui::Painter& p, orlith_ui::gui::Rect r) {
        std::vector<std::string> texts;
        for (const auto& s : p.shapes())
            if (const auto* text = std::get_if<orlith_ui::gui::shape::Text>(&s.kind))
                if (text->pos.x >= r.min.x && text->pos.x < r.max.x && text->pos.y >= r.min.y && text->pos.y < r.max.y)
                    texts.push_back(text->text);
        return texts;
    };
    const std::pair<const char*, Icon> buttons[] = {{"Sort A to Z", Icon::SortAscending},
                                                     {"Sort Z to A", Icon::SortDescending}};
    for (const auto& [name, icon] : buttons) {
        const auto* button = log.find(name);
        ASSERT_NE(button, nullptr) << name;
        // The icon's own letters are all the text there is.
        orlith_ui::gui::Painter alone(button->rect);
        // The colour has no bearing on the result, as only the texts are read.
        orlith_ui::icons::paint(alone, button->rect, icon, {0, 0, 0, 255});
        EXPECT_EQ(texts_in(painter, button->rect), texts_in(alone, button->rect)) << name;
    }
}

TEST_F(DataTab, GetDataOpensTheChosenFileAndACancelledPanelChangesNothing) {
    const std::filesystem::path csv = std::filesystem::path(testing::TempDir()) / "get_data.csv";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the tab reads it.
    std::ofstream(csv) << "7,8\n";
    std::optional<std::string> chosen;
    // Refers to `chosen` instead of copying it, so the same chooser answers as cancelled while it
    // is empty and with the path once it is set.
    app.services.pick_workbook = [&] { return answered_chooser(chosen); };
    const std::size_t before = app.session.docs.size();
    // The uid tells whether the same document is still in front, which the count alone would not
    // show.
    const std::uint64_t shown = doc().uid;

    click("Get Data (Text/CSV)");
    EXPECT_EQ(app.session.docs.size(), before) << "cancelled";
    EXPECT_EQ(doc().uid, shown) << "cancelled";
    EXPECT_FALSE(app.message);
    // Keeps the second click on the same button from being taken as a double-click.
    settle();

    chosen = csv.string();
    click("Get Data (Text/CSV)");
    EXPECT_FALSE(app.message);
    EXPECT_NE(doc().uid, shown);
    EXPECT_EQ(doc().display_title(), "get_data.csv");
    // The second field of `7,8` lands in B1 as a number, so the line was split at the comma and
    // its text converted.
    EXPECT_EQ(doc().wb->sheet(0)->value(0, 1), orlith_core::value::Value::number(8));
    std::filesystem::remove(csv);
}

TEST_F(DataTab, BadgesAfterAAndInTheValidationMenu) {
    app.keytips.active = true;
    app.keytips.typed = "A";
    frame();
    const struct {
        const char* control;
        std::vector<std::string> badges;
    } cases[] = {
        {"Get Data (Text/CSV)", {"PNG"}}, {"Sort A to Z", {"SA"}},     {"Sort Z to A", {"SD"}},
        {"Sort", {"SS"}},                 {"Filter", {"T"}},           {"Clear", {"C"}},
        {"Reapply", {"Y"}},               {"Text to Columns", {"E"}},  {"Flash Fill", {"FF"}},
        {"Remove Duplicates", {"M"}},     {"Data Validation", {"V"}},  {"What-If Analysis", {"W"}},
        {"Group", {"GG"}},                {"Ungroup", {"UU"}},         {"Subtotal", {"B"}},
        {"Forecast Sheet", {}},           {"Show Detail", {}},         {"Hide Detail", {}},
        {"Data Analysis", {}},            {"Solver", {}},
    };
    // Controls with an empty list are checked as well: they must show no badge after A.
    for (const auto& c : cases) EXPECT_EQ(badges_under(c.control), c.badges) << c.control;

    // Key tips are off while the menu is opened by a click. V is the badge of Data Validation
    // after A, so `AV` is then set by hand as the keys that lead to this menu.
    app.keytips.active = false;
    app.keytips.typed.clear();
    click("Data Validation");
    app.keytips.active = true;
    app.keytips.typed = "AV";
    frame();
    // Entries of a menu carry their badges inside their rectangle, so badges_in is used here
    // instead of badges_under.
    EXPECT_EQ(badges_in("Circle Invalid Data"), std::vector<std::string>{"I"});
    EXPECT_EQ(badges_in("Clear Validation"), std::vector<std::string>{"V"});
    EXPECT_EQ(badges_in("Data Validation…"), std::vector<std::string>{});
    // Opening the menu and showing badges must not send anything by itself.
    EXPECT_TRUE(routes.empty());
}
