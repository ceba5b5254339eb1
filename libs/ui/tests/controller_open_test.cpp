/*
 * Opens files in the controller and checks what the user is left with: a document, a notice, an
 * error message or a password dialog. A file comes in by path through open_path, or as a name and
 * bytes queued in services.incoming_files, which one frame of logic empties. A reader's warnings
 * go through show_open_warnings, which replaces the notice. The recent list changes in after_open,
 * so the tests of a failed open and of a password prompt by path check that it stays as it was.
 */
#include <fstream>
#include <iterator>
#include <string>

#include "controller_fixture.h"
#include "orlith_engine/io/base64.h"
#include "orlith_engine/io/open.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/i18n/shown_message.h"
#include "orlith_xlsx/csv/read_csv.h"
#include "orlith_xlsx/ods/import.h"
#include "orlith_xlsx/read/read_xlsx.h"

using nlohmann::json;

using ControllerOpen = Controller;

TEST_F(ControllerOpen, RecentListMovesAPathToTheFrontAndKeepsTwenty) {
    app.state.recent = {"a", "b", "c", "d"};
    app.backstage = orlith_ui::backstage::Backstage::make(orlith_ui::backstage::Page::Open);
    // "c" is already in the list, so it moves to the front instead of going in twice, and a, b and
    // d keep their order.
    app.after_open("c", json::object());
    EXPECT_EQ(app.state.recent, (std::vector<std::string>{"c", "a", "b", "d"}));
    EXPECT_FALSE(app.backstage);

    app.state.recent.clear();
    // One path more than the limit: "21" comes in last and stands first, and "1", the oldest,
    // drops off the end, which leaves "2" last.
    for (int i = 1; i <= 21; ++i) app.after_open(std::to_string(i), json::object());
    ASSERT_EQ(app.state.recent.size(), 20u);
    EXPECT_EQ(app.state.recent.front(), "21");
    EXPECT_EQ(app.state.recent.back(), "2");
}

TEST_F(ControllerOpen, ImportWarningsBecomeTheNotice) {
    const std::string macros =
        "This workbook contains VBA macros. Plenara Zarara keeps them intact when you save, but does not run them.";
    struct Case {
        json result;
        std::optional<orlith_ui::Notice> notice;
    };
    // The macros-kept warning wins even when it comes second, and it alone here sets the warning
    // flag and an action. Otherwise one text is shown as it is, and several give their count and
    // the first of them. Entries that are not texts are not counted: the list with 4 in the middle
    // has three entries but says 2 items. With no text left, or no list, there is no notice.
    const Case cases[] = {
        {{{"warnings", {"a chart was simplified", orlith_xlsx::read::MACROS_KEPT_WARNING}}},
         orlith_ui::Notice{macros, true, std::pair<std::string, std::string>{"What this means", "macros"}}},
        // Macros dropped or skipped: nothing is kept, so the bar must not say it is.
        {{{"warnings", {"macros (VBA project) reference a missing part and were dropped"}}},
         orlith_ui::Notice{"macros (VBA project) reference a missing part and were dropped", false, std::nullopt}},
        {{{"warnings", {"Excel 4.0 macro sheets were skipped.", "a chart was simplified"}}},
         orlith_ui::Notice{"2 items in this file were handled differently. First: Excel 4.0 macro sheets were skipped.",
                           false, std::nullopt}},
        {{{"warnings", {"a chart was simplified", 4, "the vba project"}}},
         orlith_ui::Notice{"2 items in this file were handled differently. First: a chart was simplified", false,
                           std::nullopt}},
        {{{"warnings", {"one", "two", "three"}}},
         orlith_ui::Notice{"3 items in this file were handled differently. First: one", false, std::nullopt}},
        {{{"warnings", {"only one"}}}, orlith_ui::Notice{"only one", false, std::nullopt}},
        {{{"warnings", json::array()}}, std::nullopt},
        {{{"warnings", {7}}}, std::nullopt},
        {json::object(), std::nullopt},
        {json(nullptr), std::nullopt},
    };
    for (const auto& c : cases) {
        // An old notice is in place for each case, so those that expect none prove that it is
        // cleared.
        app.notice = orlith_ui::Notice{"earlier", false, std::nullopt};
        app.show_open_warnings(c.result);
        // What agents read; the bar words it in the interface language.
        ASSERT_EQ(app.notice.has_value(), c.notice.has_value()) << c.result;
        if (!c.notice) continue;
        EXPECT_EQ(app.notice->text, c.notice->text) << c.result;
        EXPECT_EQ(app.notice->warning, c.notice->warning) << c.result;
        EXPECT_EQ(app.notice->action, c.notice->action) << c.result;
    }
}

// The bar draws a warning sentence by sentence, and a sentence too long for a key clause
// by clause; put together in English they are the reader's words exactly.
TEST_F(ControllerOpen, AReadersFixedWarningsHaveTheirTextsAndTheFilesOwnWordsStay) {
    struct Case {
        std::string warning;
        bool translated;  // else shown as written in every language
    };
    const Case cases[] = {
        {std::string(orlith_xlsx::csv::TRUNCATED_WARNING), true},
        {std::string(orlith_engine::io::PROTECTED_WARNING), true},
        {std::string(orlith_xlsx::ods::DATA_ONLY_WARNING), true},
        {std::string(orlith_xlsx::ods::RENAMED_WARNING), true},
        {"Imported from an Excel 97-2003 (.xls) workbook: values, formulas, number formats, merged cells, column "
         "widths, row heights and defined names were read. Fonts, fills, borders, charts, pictures, comments and other "
         "features are not imported yet. Save as .xlsx; saving .xls is not supported.",
         true},
        {"Hyperlinks in .xls files are not imported yet.", true},
        {"missing part xl/styles.xml", true},
        {"skipped xl/drawings/drawing1.xml: the part is not well-formed XML", true},
        // A "|" would read as a lookup's context and cut the text.
        {"sheet \"Q1|Q2\" has no part; skipped", false},
    };
    const orlith_ui::i18n::Language german = orlith_ui::i18n::Language::German;
    for (const Case& c : cases) {
        app.show_open_warnings({{"warnings", {c.warning}}});
        ASSERT_TRUE(app.notice) << c.warning;
        EXPECT_EQ(app.notice->text, c.warning);
        // The bar shows the warning as the window shows a reader's message.
        ASSERT_EQ(app.notice->parts.size(), 1u);
        const auto& values = app.notice->parts.front().values;
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values.front().lookup, orlith_ui::NoticePart::Lookup::Message);
        EXPECT_EQ(values.front().text, c.warning);
        // A text without a translation comes back unchanged, so differing from the English is the
        // sign that one was found.
        const std::string shown = orlith_ui::i18n::shown_message(german, c.warning);
        EXPECT_EQ(shown != c.warning, c.translated) << shown;
    }
}

TEST_F(ControllerOpen, AFailedOpenShowsTheCleanedErrorAndLeavesTheRecentList) {
    app.state.recent = {"kept"};
    // The path does not exist, so the open fails. The message is a pair of title and text, and the
    // text must not show the "command `" wording that a command's error can carry.
    app.open_path("/nonexistent/folder/book.xlsx");
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Plenara Zarara");
    EXPECT_EQ(app.message->second.find("command `"), std::string::npos);
    EXPECT_EQ(app.state.recent, (std::vector<std::string>{"kept"}));
}

TEST_F(ControllerOpen, HandedOverFilesOpenOrAskOrFail) {
    app.services.incoming_files = std::make_shared<orlith_ui::IncomingFiles>();
    app.services.incoming_files->files.push_back({"table.csv", {'1', ',', '2', '\n'}});
    // These four bytes begin like a zip archive, which an .xlsx file is, but no archive follows,
    // so the read fails.
    app.services.incoming_files->files.push_back({"broken.xlsx", {'P', 'K', 0, 0}});
    orlith_ui::gui::Context ctx;
    app.fonts_ready = true;  // keeps the frame from building fonts
    app.state.recent = {"kept"};
    // One frame takes both files, and the failure of the second leaves the first open as the
    // active document.
    app.logic(ctx);
    EXPECT_TRUE(app.services.incoming_files->files.empty());
    ASSERT_NE(app.session.active_doc(), nullptr);
    EXPECT_EQ(app.session.active_doc()->display_title(), "table.csv");
    ASSERT_TRUE(app.message) << "the second file does not read";
    EXPECT_EQ(app.message->first, "Plenara Zarara");
    EXPECT_EQ(app.state.recent, (std::vector<std::string>{"kept"}));
}

namespace {

// ORLITH_TESTS_DIR has to be a string literal, since it is joined to the path by standing next to
// it.
const std::string SECRET = ORLITH_TESTS_DIR "/../../xlsx/tests/corpus/files/agile_secret.xlsx";

// A file that can't be opened gives an empty vector and no error, so the caller has to check for
// that. Binary mode keeps the bytes unchanged on platforms that translate line ends.
std::vector<std::uint8_t> secret_bytes() {
    std::ifstream file(SECRET, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(ControllerOpen, APasswordProtectedFileAsksForThePassword) {
    app.state.recent = {"kept"};
    app.open_path(SECRET);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "openPassword");
    // The dialog keeps the path next to an empty password, so it has what another try at opening
    // needs. Asking is not a failure, hence no message.
    EXPECT_EQ(app.dialog->values, (json{{"password", ""}, {"path", SECRET}}));
    EXPECT_FALSE(app.message);
    EXPECT_EQ(app.state.recent, (std::vector<std::string>{"kept"}));
}

TEST_F(ControllerOpen, APasswordProtectedHandedOverFileCarriesItsBytesToTheDialog) {
    auto bytes = secret_bytes();
    ASSERT_FALSE(bytes.empty());
    app.services.incoming_files = std::make_shared<orlith_ui::IncomingFiles>();
    app.services.incoming_files->files.push_back({"secret.xlsx", bytes});
    app.backstage = orlith_ui::backstage::Backstage::make(orlith_ui::backstage::Page::Open);
    orlith_ui::gui::Context ctx;
    app.fonts_ready = true;
    app.logic(ctx);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "openPassword");
    // There is no path to go back to here, so the dialog carries the file itself: its name and its
    // bytes, in base64 because JSON text can't hold raw bytes.
    EXPECT_EQ(app.dialog->values, (json{{"name", "secret.xlsx"},
                                       {"base64", orlith_engine::io::base64_encode(bytes)},
                                       {"password", ""}}));
    EXPECT_FALSE(app.backstage);
}
