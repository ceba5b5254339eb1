/*
 * Checks the commands for the interface and the ways their outcome reaches the user. run_command
 * returns a JSON value or an error text, while run_or_alert shows the error through alert, as a
 * toast or a message. Requests from the engine wait in session.requests until after_engine empties
 * the queue into the editor, a dialog, a message or a link. The services are replaced with
 * lambdas, so no real clipboard, file chooser or browser is needed.
 */
#include <string>

#include "controller_fixture.h"
#include "answered_chooser.h"
#include "orlith_ui/clean_error.h"

using nlohmann::json;

using ControllerRoutes = Controller;

TEST_F(ControllerRoutes, InterfaceCommands) {
    struct Case {
        std::string id;
        json params;
        json result;  // null with an error
        std::string error;
    };
    // An empty error means success, even where the result is null. The scale is rounded, with
    // halves going up, and kept within its range: 74.5 gives 75, 150.5 gives 151 and 1e300 gives
    // 200. "auto" is taken in any case, but a number written as text is refused. Page names are
    // trimmed and lowered, while "close" has to be written exactly so. A "language" that is
    // present wins over "code" even when it is not a text, and then reads as empty.
    const Case cases[] = {
        {"view.interfaceScale", {{"percent", 74.5}}, {{"percent", 75}}, ""},
        {"view.interfaceScale", {{"percent", 150.5}}, {{"percent", 151}}, ""},
        {"view.interfaceScale", {{"percent", 1e300}}, {{"percent", 200}}, ""},
        {"view.interfaceScale", {{"percent", "AUTO"}}, {{"percent", 100}}, ""},
        {"view.interfaceScale", {{"percent", "120"}}, nullptr, "missing `percent` (75\u2013200, or \"auto\")"},
        {"view.interfaceScale", json::object(), nullptr, "missing `percent` (75\u2013200, or \"auto\")"},
        {"ui.backstage",
         {{"page", "Close"}},
         nullptr,
         "unknown File page \"Close\" (use home, new, open, info, saveAs, print, export, options or close)"},
        {"ui.backstage", {{"page", " OPTIONS "}}, {{"page", "options"}}, ""},
        {"ui.backstage", {{"page", "close"}}, {{"page", nullptr}}, ""},
        {"ui.backstage", json::object(), {{"page", "home"}}, ""},
        {"app.language.set", {{"code", "fr-CA"}}, {{"language", "fr"}}, ""},
        {"app.language.set",
         {{"language", 5}, {"code", "de"}},
         nullptr,
         "unknown language \"\" (use \"en\", \"es\", \"zh\", \"ja\", \"ko\", \"ru\", \"pt\" or \"cs\")"},
        {"view.theme", {{"mode", "x"}}, nullptr, "theme mode must be system, light, or dark"},
        {"view.theme", {{"mode", "system"}}, {{"mode", "system"}}, ""},
        {"view.theme", {{"mode", "dark"}}, {{"mode", "dark"}}, ""},
        {"ui.ribbonTab", {{"tab", 3}}, nullptr, ""},
        {"ui.notice", json::object(), nullptr, ""},
        {"ui.dialog", {{"name", "goTo:cell"}}, {{"dialog", nullptr}}, ""},
        {"ui.dialog", {{"name", "solverResults"}, {"x", 1}}, {{"dialog", "solverResults"}}, ""},
    };
    // The cases share one controller and run in order, and the checks after the loop read what
    // they left behind: French from "fr-CA", and the dialog from the last case.
    for (const auto& c : cases) {
        auto result = app.run_command(c.id, c.params);
        if (c.error.empty()) {
            ASSERT_TRUE(result) << c.id << " " << c.params << ": " << result.error();
            EXPECT_EQ(result.value(), c.result) << c.id << " " << c.params;
        } else {
            ASSERT_FALSE(result) << c.id << " " << c.params;
            EXPECT_EQ(result.error(), c.error);
        }
    }
    EXPECT_EQ(app.state.ribbon_tab, "Home") << "a tab that is not a text";
    EXPECT_EQ(app.state.language, orlith_ui::i18n::Language::French) << "a failed language leaves it";
    // Parameters given along with the dialog's name end up in its values.
    EXPECT_EQ(app.dialog->values["x"], 1);
}

TEST_F(ControllerRoutes, DarkModeWithoutOnLeavesTheSystemTheme) {
    app.state.system_theme = true;
    app.dark_effective = true;  // following a dark system
    // Dark is what the user sees, so without `on` the command ends in light. It must also stop
    // following the system, or the dark system theme would win over that choice.
    auto result = app.run_command("view.darkMode", json::object());
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value(), (json{{"on", false}}));
    EXPECT_FALSE(app.state.dark);
    EXPECT_FALSE(app.state.system_theme);
}

TEST_F(ControllerRoutes, NoticeReportsItsKindAndAction) {
    app.notice = orlith_ui::Notice{"Read only", true, std::pair<std::string, std::string>{"Why", "macros"}};
    EXPECT_EQ(app.run_command("ui.notice", json::object()).value(),
              (json{{"text", "Read only"}, {"kind", "warning"}, {"action", {"Why", "macros"}}}));
    ASSERT_TRUE(app.run_command("ui.notice.dismiss", json::object()));
    EXPECT_FALSE(app.notice);
}

TEST_F(ControllerRoutes, AlertsShowUnavailableCommandsAsToastsAndOthersAsMessages) {
    const std::string unavailable = "command `x.y` is not available right now: Select a cell.";
    // alert goes by the text: an error saying the command is not available right now becomes a
    // toast with its full wording. Other errors, such as the unknown command below, become a
    // message with a title.
    app.alert(unavailable);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, unavailable);
    EXPECT_GT(app.toast->time_ms, 0);
    EXPECT_FALSE(app.message);

    app.run_or_alert("x.y", json::object());
    ASSERT_TRUE(app.message);
    EXPECT_EQ(*app.message, (orlith_ui::Message{"Plenara Zarara", "unknown command `x.y`"}));
    EXPECT_EQ(orlith_ui::clean_error(unavailable), "Select a cell.");
}

TEST_F(ControllerRoutes, CopyAndCutKeepTheClipboardText) {
    // Line ends are stored as "\n", so the "\r\n" here must not appear in the remembered text. A
    // copy sets copied_text alone; a cut sets cut_text as well.
    app.services.clipboard_text = [] { return std::optional<std::string>("1\r\n2\r\n"); };
    ASSERT_TRUE(app.run("edit.copy", json::object()));
    EXPECT_EQ(app.copied_text, "1\n2\n");
    EXPECT_FALSE(app.cut_text);
    ASSERT_TRUE(app.run("edit.cut", json::object()));
    EXPECT_EQ(app.copied_text, "1\n2\n");
    EXPECT_EQ(app.cut_text, "1\n2\n");

    // copied_text still holds the earlier copy, so this shows that an empty clipboard clears it.
    app.services.clipboard_text = [] { return std::optional<std::string>(""); };
    ASSERT_TRUE(app.run("edit.copy", json::object()));
    EXPECT_FALSE(app.copied_text) << "an empty clipboard is not remembered";
}

TEST_F(ControllerRoutes, ExportPdfWithTheSaveDialogCancelledRunsNothing) {
    std::string suggested;
    app.services.pick_save_path = [&](const std::string& name) {
        suggested = name;
        // The chooser answers with no path, as when the user cancels. That is not an error: the
        // journal does not grow, and neither a message nor a toast appears.
        return answered_chooser(std::nullopt);
    };
    auto journal = app.session.journal.size();
    app.run_or_alert("file.exportPdf", json::object());
    EXPECT_EQ(suggested, "Book1.pdf");
    EXPECT_EQ(app.session.journal.size(), journal);
    EXPECT_FALSE(app.message);
    EXPECT_FALSE(app.toast);
}

TEST_F(ControllerRoutes, BeginEditShowsTheFunctionInTheInterfaceLanguage) {
    struct Case {
        orlith_ui::i18n::Language language;
        bool name_suma;
        std::string shown;
    };
    // The engine's "=SUM(" is shown in Spanish as "=SUMA(". If the workbook defines a name SUMA,
    // the translated function would read as that name, so the English one stays.
    const Case cases[] = {
        {orlith_ui::i18n::Language::Spanish, false, "=SUMA("},
        {orlith_ui::i18n::Language::Spanish, true, "=SUM("},
        {orlith_ui::i18n::Language::English, false, "=SUM("},
    };
    for (const auto& c : cases) {
        app.state.language = c.language;
        auto& names = doc().wb.make_mut().names;
        // The cases share one document, so a name left by one of them would change what the next
        // one shows.
        names.clear();
        if (c.name_suma) names.push_back({"SUMA", std::nullopt, "1", "", false});
        app.session.requests.push_back(orlith_engine::UiRequest::BeginEdit{"=SUM("});
        app.after_engine();
        ASSERT_TRUE(app.editor);
        EXPECT_EQ(app.editor->text, c.shown);
        EXPECT_TRUE(app.session.requests.empty());
    }
}

TEST_F(ControllerRoutes, EngineRequestsReachDialogsMessagesAndLinks) {
    std::string opened;
    app.services.open_link = [&](const std::string& link) { opened = link; };
    // The backticks and colon make this look like a command's error, whose front clean_error cuts
    // off; a message from the engine must not be cut that way.
    app.session.requests.push_back(orlith_engine::UiRequest::ShowMessage{"Done: `a`: b"});
    app.session.requests.push_back(orlith_engine::UiRequest::OpenDialog{"openLink", {{"url", "u"}}});
    app.session.requests.push_back(orlith_engine::UiRequest::OpenLink{"https://example.org"});
    app.after_engine();
    EXPECT_EQ(*app.message, (orlith_ui::Message{"Plenara Zarara", "Done: `a`: b"})) << "shown unchanged";
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "openLink");
    EXPECT_EQ(opened, "https://example.org");
}
