/*
 * Tests the Find and Replace dialog on two levels. FindModel calls its functions directly, often
 * with made-up outcomes, and checks the toast, message, status and match list they leave.
 * FindWindow types and clicks in drawn frames and checks which commands ran and which cell became
 * active. In both, the dialog's values are turned into a request for edit.find or edit.replace,
 * and the outcome comes back as something to show. Each successful search moves the selection, so
 * the order of steps within a window test matters.
 */
#include <optional>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "dialog_frames.h"
#include "orlith_ui/dialogs/find.h"

namespace {

using nlohmann::json;
using orlith_ui::dialogs::Dialog;
namespace find = orlith_ui::dialogs::find;
using Outcome = orlith_core::Result<json>;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FindModel : public Controller {};

TEST_F(FindModel, OpensOnReplaceOnlyForTheBooleanTrue) {
    // The text "yes" and an array holding true both open the Find tab: the argument must be an
    // object whose "replace" is the boolean itself.
    const struct {
        json argument;
        const char* tab;
    } cases[] = {{{{"replace", true}}, "Replace"}, {{{"replace", "yes"}}, "Find"}, {json::object(), "Find"},
                 {json::array({true}), "Find"}};
    for (const auto& c : cases) {
        app.open_dialog("find", c.argument);
        ASSERT_TRUE(app.dialog) << c.argument;
        EXPECT_EQ(app.dialog->tab, c.tab) << c.argument;
        // The starting values are the same for each argument; "replace" only chooses the tab.
        EXPECT_EQ(app.dialog->values, json({{"lookIn", "formulas"}, {"what", ""}, {"with", ""}, {"within", "sheet"}}));
        EXPECT_EQ(app.dialog->title, "Find and Replace");
        EXPECT_FALSE(app.dialog->command) << "driven by its own buttons, never by the channel's confirm";
    }
}

TEST_F(FindModel, TheRequestReadsWrongTypesAsDefaultsAndWritesThemBack) {
    // Matching is strict: "yes" and 1 are not booleans, and "Workbook" with a capital is not
    // "workbook", so each of them falls back to its default.
    const struct {
        json values;
        json request;
    } cases[] = {
        {{{"what", "x"}, {"matchCase", true}, {"within", "workbook"}},
         {{"matchCase", true}, {"what", "x"}, {"wholeCell", false}, {"within", "workbook"}}},
        {{{"what", 5}, {"with", nullptr}, {"matchCase", "yes"}, {"wholeCell", 1}, {"within", "Workbook"}},
         {{"matchCase", false}, {"what", ""}, {"wholeCell", false}, {"within", "sheet"}}},
        {json::array(), {{"matchCase", false}, {"what", ""}, {"wholeCell", false}, {"within", "sheet"}}},
    };
    // Copied, not referenced, because request writes the cleaned values back into its argument.
    // Values given as an array come back as an object.
    for (auto c : cases) {
        const json request = find::request(c.values);
        EXPECT_EQ(request, c.request) << c.values;
        // The replacement text is not part of the request, but the values get it as a string too,
        // so it is added to what is expected of them.
        json expected = c.request;
        expected["with"] = c.values.is_object() && c.values["with"].is_string() ? c.values["with"] : json("");
        for (const auto& [key, value] : expected.items()) EXPECT_EQ(c.values[key], value) << key;
    }
}

TEST_F(FindModel, OutcomesBecomeToastsMessagesAndTheList) {
    // Each case sets either the toast or the message and leaves the other empty. Of the engine's
    // failure text only the reason after the colon is shown.
    const struct {
        Outcome outcome;
        std::optional<std::string> toast, message;
    } replaced[] = {
        {Outcome(json{{"replaced", 3}}), "All done. We made 3 replacements.", {}},
        {Outcome(json{{"replaced", 0}}), "All done. We made 0 replacements.", {}},
        {Outcome(json::object()), "All done. We made null replacements.", {}},
        {Outcome(json("done")), "All done. We made null replacements.", {}},
        {Outcome(orlith_core::fail("command `edit.replace` is not available right now: the sheet is protected")), {},
         "the sheet is protected"},
    };
    for (const auto& c : replaced) {
        // The same app serves all cases, so what the last one showed has to go first.
        app.toast.reset();
        app.message.reset();
        find::replaced_all(app, c.outcome);
        EXPECT_EQ(app.toast ? std::optional(app.toast->text) : std::nullopt, c.toast);
        EXPECT_EQ(app.message, c.message ? std::optional(orlith_ui::Message{"Find and Replace", *c.message})
                                         : std::nullopt);
    }

    // Held here and not in app.dialog: the functions below work on the dialog they are given.
    Dialog dialog = *find::open(app, json::object());
    app.message.reset();
    // Cleared by hand before each search, so that a true afterwards is found_next's doing.
    app.grid.reveal_active = false;
    find::found_next(app, dialog, Outcome(json::object()));
    EXPECT_FALSE(app.message);
    EXPECT_TRUE(app.grid.reveal_active);
    app.grid.reveal_active = false;
    // Both failures arrive as plain text and are told apart by the wording: this one becomes the
    // dialog's status line, the next one a message.
    find::found_next(app, dialog, Outcome(orlith_core::fail("We couldn't find what you were looking for: x")));
    EXPECT_FALSE(app.message) << "no match is said in the dialog";
    EXPECT_EQ(find::status(dialog), "No cells match.");
    EXPECT_TRUE(app.grid.reveal_active) << "either way";
    find::found_next(app, dialog, Outcome(orlith_core::fail("no workbook is open")));
    EXPECT_EQ(app.message, orlith_ui::Message("Find and Replace", "no workbook is open")) << "other failures stay messages";

    const json two = {{"count", 2}, {"results", json::array({json::object(), json::object()})}};
    find::found_all(dialog, Outcome(two));
    // The pointer is null when there is no list, so it is checked before the size is read.
    ASSERT_NE(find::matches(dialog), nullptr);
    EXPECT_EQ(find::matches(dialog)->size(), 2u);
    find::found_all(dialog, Outcome(orlith_core::fail("nothing")));
    EXPECT_EQ(find::matches(dialog), nullptr) << "a failing Find All removes the list";
    find::found_all(dialog, Outcome(json{{"results", "x"}}));
    EXPECT_EQ(find::matches(dialog), nullptr) << "no list without an array";
}

TEST_F(FindModel, AMatchShowsItsTextsAndSelectsItsCell) {
    EXPECT_EQ(find::match_caption({{"sheet", "Sheet1"}, {"cell", "B2"}, {"value", "x"}}), "Sheet1  B2  x");
    // A part that is no string becomes empty, but the two spaces on either side of it stay. With
    // sheet and cell both gone, four spaces come before the value.
    EXPECT_EQ(find::match_caption({{"cell", 5}, {"value", "\xF0\x9F\x98\x80"}}), "    \xF0\x9F\x98\x80");
    EXPECT_EQ(find::match_caption(json(3)), "    ");

    json routes = json::array();
    // Records each step as [kind, id, params]. The commands are still carried out, as the
    // selection at the end shows.
    app.on_route = [&](std::string_view route, std::string_view id, const json& params) {
        routes.push_back(json::array({route, id, params}));
    };
    // The sheet is activated first, as selection.set names only a cell. A sheet that is not a
    // string skips that step, and a missing cell is passed on as null.
    const struct {
        json match;
        json routes;
    } cases[] = {
        {{{"sheet", "Sheet1"}, {"cell", "C3"}},
         json::array({json::array({"run_command", "sheet.activate", {{"sheet", "Sheet1"}}}),
                      json::array({"run_command", "selection.set", {{"cell", "C3"}}})})},
        {{{"sheet", 1}, {"cell", "C4"}},
         json::array({json::array({"run_command", "selection.set", {{"cell", "C4"}}})})},
        {json::object(), json::array({json::array({"run_command", "selection.set", {{"cell", nullptr}}})})},
    };
    for (const auto& c : cases) {
        routes = json::array();
        app.grid.reveal_active = false;
        find::go_to_match(app, c.match);
        EXPECT_EQ(routes, c.routes) << c.match;
        EXPECT_TRUE(app.grid.reveal_active);
    }
    // The last case's null cell moved nothing, so the selection is still where the second case put
    // it.
    EXPECT_EQ(doc().sel.active.a1(), "C4");
}

TEST_F(FindModel, ReplaceAllChangesTheCellsAndCountsThem) {
    // Three cells with "ax" and one with an emoji before the x make four matches, all of them
    // inside a longer text, hence wholeCell false below.
    for (const char* cell : {"A1", "B2", "C3"}) (void)app.run_command("cell.set", {{"cell", cell}, {"input", "ax"}});
    (void)app.run_command("cell.set", {{"cell", "D4"}, {"input", "\xF0\x9F\x98\x80x"}});
    // Not const, because request fills in the missing values here.
    json values = {{"what", "x"}, {"wholeCell", false}};
    Dialog dialog = *find::open(app, json::object());
    // The replacement is handed over on its own, since the request does not carry it.
    find::replace_all(app, dialog, find::request(values), "\xF0\x9F\x98\x80");
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "All done. We made 4 replacements.");
    EXPECT_EQ(app.run_command("cell.get", {{"cell", "B2"}}).value()["value"], "a\xF0\x9F\x98\x80");
    EXPECT_EQ(app.run_command("cell.get", {{"cell", "D4"}}).value()["value"], "\xF0\x9F\x98\x80\xF0\x9F\x98\x80")
        << "characters above U+FFFF go through whole";
}

class FindWindow : public DialogWindow {
protected:
    // The active cell in A1 style, which is how these tests see where a search has landed.
    std::string doc_active() const { return app.session.active_doc()->sel.active.a1(); }

    FindWindow() {
        // Three cells contain x: B2, C5 and D7. The ## in D7 has to come through whole in the
        // label of its match row.
        for (const char* cell : {"B2", "C5"}) (void)app.run_command("cell.set", {{"cell", cell}, {"input", "x"}});
    (void)app.run_command("cell.set", {{"cell", "D7"}, {"input", "x##y"}});
    }

    // Lets the dialog settle before any click, then drops the routes so far, so that only later
    // commands are counted.
    void open(json argument) {
        app.open_dialog("find", argument);
        settle();
        routes = json::array();
    }

    void type_what(const char* text) {
        // A click on the label gives its field the focus, and the text event then goes there.
        click("Find what:");
        dialog_frame({orlith_ui::gui::event::Text{text}});
    }

    json commands_run() const {
        json ids = json::array();
        // Takes the id of each route of whatever kind, without its parameters.
        for (const auto& route : routes) ids.push_back(route[1]);
        return ids;
    }
};

TEST_F(FindWindow, TheTabDecidesTheButtons) {
    open({{"replace", true}});
    EXPECT_EQ(labels("button"),
              (std::vector<std::string>{"Replace All", "Replace", "Find All", "Find Next", "Close"}));
    EXPECT_EQ(labels("text"), (std::vector<std::string>{"Find what:", "Replace with:"}));
    // The kind picks out the tab.
    click("Find", "tab");
    EXPECT_EQ(app.dialog->tab, "Find");
    EXPECT_EQ(labels("button"), (std::vector<std::string>{"Find All", "Find Next", "Close"}));
    EXPECT_EQ(labels("text"), (std::vector<std::string>{"Find what:"}));
    // Draws once more, so that the items show the tabs as they are after the switch.
    dialog_frame();
    const auto& items = app.dialog->items;
    EXPECT_TRUE(std::ranges::find(items, "Find", &orlith_ui::dialogs::Item::label)->on);
}

TEST_F(FindWindow, EnterRunsFindNextWithTheTypedRequestOncePerFrame) {
    open(json::object());
    type_what("x");
    dialog_frame({press(Key::Enter)});
    // Reading the last entry of an empty journal would be undefined, so this stops the test first.
    ASSERT_FALSE(app.session.journal.empty());
    EXPECT_EQ(app.session.journal.back().first, "edit.find");
    EXPECT_EQ(*app.session.journal.back().second,
              json({{"matchCase", false}, {"what", "x"}, {"wholeCell", false}, {"within", "sheet"}}));
    // The search begins at the blank A1, and B2 is the first match after it.
    EXPECT_EQ(doc_active(), "B2");

    click("Within workbook");
    EXPECT_EQ(app.dialog->values["within"], "workbook");
    // The same control switches back, so a second click returns the scope to the sheet.
    click("Within workbook");
    EXPECT_EQ(app.dialog->values["within"], "sheet");

    routes = json::array();
    // Click and Enter both ask for Find Next here. From B2 one search lands on C5; a second in the
    // same frame would go on to D7.
    click("Find Next", "button", {press(Key::Enter)});
    EXPECT_EQ(commands_run(), json::array({"edit.find"})) << "Enter in the frame of the click runs no second search";
    EXPECT_EQ(doc_active(), "C5");
}

TEST_F(FindWindow, FindAllListsTheMatchesAndARowSelectsItsCell) {
    open(json::object());
    type_what("x");
    click("Find All");
    settle();  // the window grows round the list
    EXPECT_EQ(labels("note"), std::vector<std::string>{"3 cell(s) found"});
    const std::vector<std::string> rows = {"Sheet1  B2  x", "Sheet1  C5  x", "Sheet1  D7  x##y"};
    // Counted and not just looked up, so a row listed twice would fail as well.
    for (const auto& row : rows) EXPECT_EQ(std::ranges::count(labels("button"), row), 1) << row;

    click("Sheet1  D7  x##y");
    // The click leads to the row's own cell, the last of the three, and not merely to the next
    // match.
    EXPECT_EQ(doc_active(), "D7");
    EXPECT_TRUE(app.grid.reveal_active);

    type_what("zz");
    click("Find All");
    EXPECT_TRUE(labels("note").empty()) << "a failing Find All removes the list";
    EXPECT_FALSE(app.message) << "and shows nothing";
}

TEST_F(FindWindow, FindNextWithoutAMatchSaysSoInTheDialogAndStays) {
    open(json::object());
    type_what("q");
    click("Find Next");
    ASSERT_TRUE(app.dialog);
    EXPECT_FALSE(app.message);
    // The dialog stays open with the answer in it, so the text can be corrected and searched
    // again.
    EXPECT_EQ(labels("status"), std::vector<std::string>{"No cells match."});
}

TEST_F(FindWindow, ReplaceAllAndReplaceRunThroughTheEngine) {
    open({{"replace", true}});
    type_what("x");
    click("Replace with:");
    dialog_frame({orlith_ui::gui::event::Text{"y"}});
    click("Replace All");
    ASSERT_TRUE(app.toast);
    // One replacement each in B2, C5 and D7, which leaves no x on the sheet; the step below needs
    // that.
    EXPECT_EQ(app.toast->text, "All done. We made 3 replacements.");
    EXPECT_EQ(app.run_command("cell.get", {{"cell", "C5"}}).value()["value"], "y");

    (void)app.run_command("cell.set", {{"cell", "A1"}, {"input", "x"}});
    (void)app.run_command("selection.set", {{"cell", "A1"}});
    // Leaves out the commands that set up A1, so that only the click is counted.
    routes = json::array();
    // "Replace" is also the caption of a tab, so the kind is needed to hit the button.
    click("Replace", "button");
    // Replace changes the active cell and then looks for the next match. A1 held the only x left,
    // so that search finds nothing.
    EXPECT_EQ(commands_run(), json::array({"edit.replace", "edit.find"}));
    // False limits the change to one match, where Replace All takes them all.
    EXPECT_EQ(routes[0][2]["all"], false);
    EXPECT_EQ(app.run_command("cell.get", {{"cell", "A1"}}).value()["value"], "y");
    EXPECT_FALSE(app.message) << "Replace's failing search is silent";
}

}  // namespace
