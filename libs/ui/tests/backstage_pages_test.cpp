/*
 * Drives the Info and Options pages through whole frames: a test opens a page, presses an item
 * found by its label and role, and then reads what came out of it. That can be a routed command or
 * dialog, a changed workbook, or a flag in the app state. Routes pile up over a test, so the tests
 * that look at the first entry after earlier presses clear them in between. Text typed on Info
 * sits in the view's own buffer and reaches the workbook when its field loses the focus.
 */
#include <gtest/gtest.h>

#include "backstage_frames.h"

namespace {

using nlohmann::json;
namespace gui = orlith_ui::gui;

using BackstagePages = BackstageFrames;

TEST_F(BackstagePages, InfoDescribesTheWorkbook) {
    auto& book = doc().wb.make_mut();
    // Two copies on top of the one sheet the document starts with make the 3 expected below.
    book.sheets.push_back(book.sheets[0]);
    book.sheets.push_back(book.sheets[0]);
    // With the saved copy equal to the workbook, "Not saved yet" cannot come from a difference
    // between the two.
    doc().saved = doc().wb;
    open(Page::Info);
    EXPECT_EQ(count("label", "Not saved yet"), 2u) << "under the title and as the location";
    EXPECT_EQ(count("label", "3"), 1u) << "the sheet count";
    EXPECT_EQ(labels("text"),
              (std::vector<std::string>{"Title", "Subject", "Author", "Company", "Keywords", "Description"}));
}

TEST_F(BackstagePages, APropertyCommitsOnceWhenItsFieldLetsGo) {
    open(Page::Info);
    click("Title", "text");
    click("Subject", "text");  // focus in and out without typing
    EXPECT_TRUE(commands().empty());

    click("Author", "text");
    frame({gui::event::Text{"Ann"}});
    key(gui::Key::Tab);
    frame();
    // Typing alone routes nothing; the Tab that moves the focus on makes the one command, and it
    // carries the changed property without the five untouched ones.
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(std::get<1>(commands()[0]), "file.properties");
    EXPECT_EQ(std::get<2>(commands()[0]), (json{{"author", "Ann"}}));
    EXPECT_EQ(doc().wb->props.author, "Ann");
}

TEST_F(BackstagePages, AnAgentsChangeDoesNotOverwriteTyping) {
    open(Page::Info);
    click("Title", "text");
    frame({gui::event::Text{"Draft"}});
    // The command runs past the view while Title still has the focus, so the workbook says "Agent"
    // and the buffer "Draft". The buffer wins when the field lets go, as the later checks show.
    ASSERT_TRUE(app.session.run("file.properties", {{"title", "Agent"}}));
    frame();
    EXPECT_EQ(app.backstage->properties[0], "Draft");
    // A plain label is enough to take the focus away, which commits the field.
    click("Properties", "label");  // a press elsewhere
    EXPECT_EQ(doc().wb->props.title, "Draft");
    EXPECT_EQ(app.backstage->properties[0], "Draft");
}

TEST_F(BackstagePages, LeavingInfoThroughTheColumnKeepsTheTyping) {
    open(Page::Info);
    click("Company", "text");
    frame({gui::event::Text{"Acme"}});
    // The press that turns the page must also commit the field; if the page went first, "Acme"
    // would be lost with its field.
    click("Options", "button");
    EXPECT_EQ(app.backstage->page, Page::Options);
    EXPECT_EQ(doc().wb->props.company, "Acme");
    EXPECT_TRUE(ctx.focus.empty()) << "the field gave the keyboard back";
}

TEST_F(BackstagePages, ProtectWorkbookFollowsTheLock) {
    const std::string_view unlocked = "Lock the sheet structure so sheets can't be added, moved, renamed or deleted.";
    const std::string_view locked = "Sheet structure is locked: sheets can't be added, moved, renamed or deleted.";
    open(Page::Info);
    EXPECT_TRUE(shows(unlocked));
    click("Protect Workbook", "button");
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(std::get<1>(dialogs()[0]), "protectWorkbook");
    EXPECT_EQ(std::get<2>(dialogs()[0]), json::object());

    // The dialog from the first press is dropped by hand, so that the next frames draw the page
    // without it.
    app.dialog.reset();
    doc().wb.make_mut().protected_structure = true;
    frame();
    EXPECT_TRUE(shows(locked)) << "the wording follows the lock at once";
    // Clearing the routes makes entry 0 below the one from the coming press.
    routes.clear();
    click("Protect Workbook", "button");
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(std::get<1>(commands()[0]), "review.protectWorkbook");
    EXPECT_EQ(std::get<2>(commands()[0]), (json{{"on", false}}));
    EXPECT_FALSE(doc().wb->protected_structure) << "a lock without a password opens at once";
    EXPECT_FALSE(app.message);
    frame();
    EXPECT_TRUE(shows(unlocked));

    doc().wb.make_mut().protected_structure = true;
    // A default hash will do: that a password is set at all decides between unlocking at once and
    // asking for it.
    doc().wb.make_mut().structure_password = orlith_model::password::PasswordHash{};
    routes.clear();
    click("Protect Workbook", "button");
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(std::get<1>(dialogs()[0]), "unprotectWorkbook");
}

TEST_F(BackstagePages, ThemeListRunsTheChosenMode) {
    // Following the system is set first, so "System" is the option that starts on and choosing
    // "Dark" has a flag to turn off.
    app.state.system_theme = true;
    open(Page::Options);
    click("Display theme", "list");
    EXPECT_EQ(labels("option"), (std::vector<std::string>{"System", "Light", "Dark"}));
    EXPECT_TRUE(item("System", "option")->on);
    click("Dark", "option");
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(std::get<2>(commands()[0]), (json{{"mode", "dark"}}));
    EXPECT_FALSE(app.state.system_theme);
    EXPECT_TRUE(app.state.dark);
}

TEST_F(BackstagePages, LanguagesAreListedInTheirOwnNames) {
    const std::vector<std::string> names = {"English", "Español",  "简体中文", "日本語",  "한국어", "Русский",
                                            "Português (Brasil)", "Deutsch", "Čeština", "Français", "Srpski"};
    // The same list is expected under two interface languages, which shows that the names are not
    // translated along with the rest of the page.
    for (const orlith_ui::i18n::Language language :
         {orlith_ui::i18n::Language::English, orlith_ui::i18n::Language::Japanese}) {
        app.state.language = language;
        open(Page::Options);
        click("Interface language", "list");
        EXPECT_EQ(labels("option"), names) << language.code();
        // Dropping the view and drawing a frame without it lets the next round start from a page
        // whose list is closed.
        app.backstage.reset();
        frame();
    }
    app.state.language = orlith_ui::i18n::Language::English;
    open(Page::Options);
    click("Interface language", "list");
    routes.clear();
    click("Español", "option");
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(std::get<1>(commands()[0]), "app.language.set");
    EXPECT_EQ(std::get<2>(commands()[0]), (json{{"language", "es"}}));
}

TEST_F(BackstagePages, CalculationChoicesRunOnlyChanges) {
    open(Page::Options);
    click("Automatic", "radio");
    // Pressing the mode that is already on routes nothing, so the two commands counted below
    // belong to the two later presses.
    EXPECT_TRUE(commands().empty()) << "the selected mode";
    click("Manual", "radio");
    click("Enable iterative calculation", "check");
    ASSERT_EQ(commands().size(), 2u);
    EXPECT_EQ(std::get<2>(commands()[0]), (json{{"mode", "manual"}}));
    EXPECT_EQ(std::get<2>(commands()[1]), (json{{"iterative", true}}));
}

TEST_F(BackstagePages, SwitchesShowAndChangeTheirSettings) {
    open(Page::Options);
    EXPECT_FALSE(item("Save .xlsx workbooks automatically after every change", "check")->on) << "off at start";
    click("Save .xlsx workbooks automatically after every change", "check");
    EXPECT_TRUE(app.grid.autosave) << "the title bar's flag";
    EXPECT_TRUE(item("Save .xlsx workbooks automatically after every change", "check")->on);
    click("Enable AutoComplete for cell values", "check");
    click("Show formula bar", "check");
    // Three switches were pressed but two commands came out: the autosave switch sets its flag
    // without routing one.
    ASSERT_EQ(commands().size(), 2u);
    EXPECT_EQ(commands()[0], (Route{"run_command", "options.autoComplete", {{"on", false}}}));
    EXPECT_EQ(commands()[1], (Route{"run_command", "view.formulaBar", {{"on", false}}}));
}

}  // namespace
