/*
 * Checks the file chooser against real folders: listing and filtering, completing typed paths, and
 * turning the dialog's values into an open, a save or an export. Each test gets a temporary folder
 * with a few one-byte files, removed again at its end. The chooser's state travels as a JSON
 * object, which a typed path changes in place and choosing reads. Choosing either runs the command
 * the values name or returns a message, so the tests compare messages for refusals and look at the
 * disk and the document after a success.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "orlith_ui/dialogs/file_chooser.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
namespace chooser = orlith_ui::dialogs::file_chooser;
using Names = std::vector<std::string>;

// Works on a copy, so a base object can serve several cases; keys in `more` win over those already
// there.
json chooser_values_with(json values, const json& more) {
    values.update(more);
    return values;
}

// A controller with a folder of its own for the chooser to look in.
class FileChooser : public Controller {
protected:
    FileChooser() {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folder. What an earlier run may have left under this name is removed first.
        dir = fs::temp_directory_path() / ("orlith_chooser_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "Sub");
        fs::create_directories(dir / "alpha");
        // One byte each, which later tests rely on: a size of 1 means the file wasn't written, a
        // larger one that it was replaced.
        for (const char* name : {"b.xlsx", "A.CSV", "notes.txt", "picture.png", ".hidden.csv"})
            std::ofstream(dir / name) << "x";
    }
    ~FileChooser() override { fs::remove_all(dir); }

    // `then` names the command to run once the choice stands, and `name` may hold a path relative
    // to `folder`.
    json save_values(const std::string& name) {
        return {{"mode", "save"}, {"then", "file.save"}, {"folder", dir.string()}, {"name", name},
                {"filter", "Excel Workbook (.xlsx)"}};
    }

    fs::path dir;
};

TEST_F(FileChooser, ListsFoldersAndTheFilesOfTheFilterInNameOrder) {
    const auto& spreadsheets = orlith_ui::dialogs::workbook_filters().front();
    const chooser::Listing shown = chooser::list_folder(dir.string(), spreadsheets, false);
    // The order ignores case; by plain character codes "Sub" would come before "alpha".
    EXPECT_EQ(shown.folders, (Names{"alpha", "Sub"}));
    EXPECT_EQ(shown.files, (Names{"A.CSV", "b.xlsx", "notes.txt"})) << "extensions in any case; no pictures";
    EXPECT_EQ(shown.problem, "");
    // The last argument lets in names that begin with a dot, which still have to pass the filter.
    EXPECT_EQ(chooser::list_folder(dir.string(), spreadsheets, true).files,
              (Names{".hidden.csv", "A.CSV", "b.xlsx", "notes.txt"}));

    const chooser::Listing missing = chooser::list_folder((dir / "gone").string(), spreadsheets, false);
    EXPECT_TRUE(missing.files.empty() && missing.folders.empty());
    EXPECT_TRUE(missing.problem.starts_with("Can't read '" + (dir / "gone").string() + "': ")) << missing.problem;
    const chooser::Listing file = chooser::list_folder((dir / "b.xlsx").string(), spreadsheets, false);
    EXPECT_TRUE(file.problem.starts_with("Can't read ")) << "a file is no folder";
}

TEST_F(FileChooser, TypedPathsAreMadeWhole) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    struct Case {
        std::string typed, whole;
    };
    // Relative paths start from /work/q, and dots are resolved in the text alone, as these folders
    // needn't exist. A ~ means the home folder only by itself or before a slash, so "~other" is a
    // plain name. A closing slash is dropped, except from the root itself.
    const std::vector<Case> cases = {
        {"/srv/data", "/srv/data"},
        {"/srv/data/", "/srv/data"},
        {"book.xlsx", "/work/q/book.xlsx"},
        {"../up", "/work/up"},
        {"./a/./b", "/work/q/a/b"},
        {"~", fs::path(home).lexically_normal().string()},
        {"~/x.csv", (fs::path(home) / "x.csv").lexically_normal().string()},
        {"~other", "/work/q/~other"},
        {"/", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(chooser::resolve(c.typed, "/work/q"), c.whole) << c.typed;
    EXPECT_EQ(chooser::recent_folders({(dir / "b.xlsx").string(), (dir / "A.CSV").string(), "/gone/x.xlsx"}),
              (Names{dir.string()}))
        << "each folder once, missing ones left out";
}

TEST_F(FileChooser, ATypedPathListsAFolderOrChoosesAFile) {
    // False means no file was chosen: the path was a folder, which becomes the one to list, and
    // the path field is rewritten without its closing slash.
    json values = {{"mode", "open"}, {"folder", "/"}, {"path", dir.string() + "/"}};
    EXPECT_FALSE(chooser::take_typed_path(values));
    EXPECT_EQ(values["folder"], dir.string());
    EXPECT_EQ(values["path"], dir.string());

    // Relative to the folder the call above has set, so the order of these steps counts. The
    // detour through Sub is gone from the result.
    values["path"] = "Sub/../b.xlsx";
    EXPECT_TRUE(chooser::take_typed_path(values));
    EXPECT_EQ(values["name"], "b.xlsx");
    EXPECT_EQ(values["folder"], dir.string());

    values["path"] = "new.xlsx";
    EXPECT_FALSE(chooser::take_typed_path(values)) << "opening needs a file that is there";
    EXPECT_EQ(values["problem"], "There is no folder or file at '" + (dir / "new.xlsx").string() + "'.");
    // A copy, so the French wording doesn't replace the English message that `values` carries into
    // the next step.
    json typed = values;
    EXPECT_FALSE(chooser::take_typed_path(typed, orlith_ui::i18n::Language::French));
    EXPECT_EQ(typed["problem"], "Il n\u2019y a ni dossier ni fichier \u00E0 l\u2019emplacement \u00AB " +
                                    (dir / "new.xlsx").string() + " \u00BB.");
    // The same missing file, now for a save. Success must also clear the message left by the
    // failed attempt.
    values["mode"] = "save";
    EXPECT_TRUE(chooser::take_typed_path(values)) << "a save may name a new file";
    EXPECT_FALSE(values.contains("problem"));
    EXPECT_EQ(values["name"], "new.xlsx");
}

TEST_F(FileChooser, ChoosingRefusesWithAMessageTheUserCanActOn) {
    struct Case {
        json values;
        std::string message;
    };
    json open_values = {{"mode", "open"}, {"then", "open"}, {"folder", dir.string()}};
    // A name of blanks counts as none. A name may lead through folders, and then the last folder
    // must exist. An existing file is refused with a question as long as the values don't say
    // `replace`.
    const std::vector<Case> cases = {
        {open_values, "Type a file name, or choose a file in the list."},
        {chooser_values_with(open_values, {{"name", "  "}}), "Type a file name, or choose a file in the list."},
        {chooser_values_with(open_values, {{"name", "gone.xlsx"}}),
         "'" + (dir / "gone.xlsx").string() + "' doesn't exist. Check the name and the folder."},
        {chooser_values_with(open_values, {{"name", "Sub"}}),
         "'" + (dir / "Sub").string() + "' is a folder. Choose a file in it."},
        {save_values("none/Book1.xlsx"), "The folder '" + (dir / "none").string() + "' doesn't exist."},
        {save_values("alpha.xlsx/"), "'" + (dir / "alpha").string() + ".xlsx' is a folder. Type a file name."},
        {save_values("b.xlsx"), "'b.xlsx' already exists. Do you want to replace it?"},
    };
    // Made after the table but before any case runs, so the name "alpha.xlsx/" meets a folder
    // although it ends like a workbook.
    fs::create_directories(dir / "alpha.xlsx");
    for (const Case& c : cases) {
        const auto chosen = chooser::choose(app, c.values);
        ASSERT_FALSE(chosen) << c.values;
        EXPECT_EQ(chosen.error(), c.message) << c.values;
    }
    EXPECT_EQ(fs::file_size(dir / "b.xlsx"), 1u) << "nothing was written";

    // Worded in the interface language, the path as it is; the replace question stays
    // English, as the dialog reads it to ask in the language.
    app.state.language = orlith_ui::i18n::Language::German;
    const std::vector<Case> german = {
        {open_values, "Geben Sie einen Dateinamen ein, oder wählen Sie eine Datei in der Liste."},
        {chooser_values_with(open_values, {{"name", "Sub"}}),
         "\u201E" + (dir / "Sub").string() + "\u201C ist ein Ordner. Wählen Sie eine Datei darin."},
        {save_values("b.xlsx"), "'b.xlsx' already exists. Do you want to replace it?"},
    };
    for (const Case& c : german) EXPECT_EQ(chooser::choose(app, c.values).error(), c.message) << c.values;
}

TEST_F(FileChooser, ASaveGetsTheKindsExtensionAndRunsWhatItIsFor) {
    json values = save_values("Report");
    // The name has no extension, so the one in the chosen kind is added: "Report" becomes
    // Report.csv.
    values["filter"] = "CSV UTF-8 (.csv)";
    auto saved = chooser::choose(app, values);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(fs::exists(dir / "Report.csv"));

    values = save_values("b.xlsx");
    // The answer to the replace question; without it the same values are refused, as the test
    // above shows.
    values["replace"] = true;
    saved = chooser::choose(app, values);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_GT(fs::file_size(dir / "b.xlsx"), 1u) << "replaced once the user agreed";
    // The document now belongs to the saved file, so its path has changed too.
    EXPECT_EQ(doc().path, dir / "b.xlsx");

    values = save_values("page.txt");
    values["then"] = "file.exportHtml";
    // A given extension wins over both the filter, which still says .xlsx, and the typed .txt, so
    // page.txt is written as page.html.
    values["extension"] = "html";
    saved = chooser::choose(app, values);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(fs::exists(dir / "page.html")) << "an export keeps its own extension";
}

TEST_F(FileChooser, OpensInTheActiveWorkbooksFolderAndOpenDialogFallsBackToIt) {
    app.open_dialog("open", json::object());
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "fileChooser");
    EXPECT_EQ(app.dialog->title, "Open");
    EXPECT_EQ(app.dialog->command, chooser::CHOOSE_COMMAND);

    // Saves first, since a workbook has no folder to offer until it has a path. Save As then
    // starts from that folder and name.
    ASSERT_TRUE(chooser::choose(app, chooser_values_with(save_values("kept.xlsx"), {{"replace", true}})));
    app.open_dialog("saveAs", json::object());
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->title, "Save As");
    EXPECT_EQ(app.dialog->values["folder"], dir.string());
    EXPECT_EQ(app.dialog->values["name"], "kept.xlsx");
}

}  // namespace
