/*
 * Exercises the file dialogs by drawing frames and answering them: the save-changes prompt, saving
 * a copy, the start page, the report dialogs, the journal and the pick list. A test edits the
 * active document with put, opens a dialog with ask_to_close or open, then clicks or presses keys
 * as a user would. Both openers empty routes as their last step, so commands() tells what the
 * answer itself ran. Saved files really reach the disk, in a folder that the fixture makes and
 * removes.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialog_frames.h"
#include "answered_chooser.h"
#include "orlith_ui/dialogs/files_reports.h"

namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// A folder of its own for a test's files, removed afterwards.
class TempDir {
public:
    // The process id keeps two runs at the same time apart. Tests of one process get the same path
    // one after another, each starting afresh because the destructor removed the folder.
    TempDir() : path_(fs::temp_directory_path() / ("orlith-prompts-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    // A copy's destructor would delete the folder while the original still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Only builds the path and creates nothing, so a name with folders in it, such as
    // "missing/folder/kept.xlsx", points to a place that does not exist.
    std::string operator/(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Gives the bytes as they are on disk, binary mode leaving line ends alone. A file that cannot be
// opened reads as an empty string.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FilePrompts : public DialogWindow {
protected:
    // Dereferences without a check, so a document must be open; after closing the last one a test
    // has to make a new workbook first.
    orlith_engine::DocState& doc() { return *app.session.active_doc(); }
    // Compares the identity of the workbook with the one remembered as saved, not their contents.
    bool unsaved() { return !doc().wb.ptr_eq(doc().saved); }
    // Runs on the session directly, which leaves no entry in routes. A failed ASSERT returns from
    // this helper only, and the test goes on.
    void put(const char* cell, const char* input) {
        ASSERT_TRUE(app.session.run("cell.set", {{"cell", cell}, {"input", input}})) << cell;
    }
    // "file.close" on the edited document asks, and the prompt shows.
    void ask_to_close() {
        // Sent without force, so that the edits lead to the question; the prompt's own close later
        // carries force.
        app.run_or_alert("file.close", json::object());
        ASSERT_TRUE(app.dialog);
        ASSERT_EQ(app.dialog->kind, "saveChanges");
        // The buttons must be laid out before a click can find them. Routes are emptied after
        // that, so the request that raised the prompt is not counted as part of its answer.
        settle();
        routes = json::array();
    }
    void open(const char* kind, const json& argument = json::object()) {
        app.open_dialog(kind, argument);
        ASSERT_TRUE(app.dialog) << kind;
        settle();
        routes = json::array();
    }
    // The commands the window ran since it opened, in order.
    json commands() const {
        // A route is [kind, id, params]. Entries of another kind, such as "open_dialog", are
        // skipped, and ["run_command", "file.save", {}] becomes ["file.save", {}].
        json ran = json::array();
        for (const json& route : routes)
            if (route[0] == "run_command") ran.push_back(json::array({route[1], route[2]}));
        return ran;
    }

    TempDir dir;
};

TEST_F(FilePrompts, SaveChangesAsksAboutTheDocument) {
    put("A1", "x");
    ask_to_close();
    // The document has no path yet, so the question uses the name Book1.
    EXPECT_EQ(labels("note"), Strings{"Do you want to save the changes you made to Book1?"});
    EXPECT_EQ(labels("button"), (Strings{"Don't Save", "Cancel", "Save"}));
}

TEST_F(FilePrompts, DontSaveClosesTheEditedDocument) {
    put("A1", "x");
    ask_to_close();
    click("Don't Save");
    EXPECT_FALSE(app.dialog);
    EXPECT_TRUE(app.session.docs.empty());
    // Force lets the close through; without it file.close would ask about the same edits again.
    EXPECT_EQ(commands(), json::parse(R"([["file.close", {"force": true}]])"));
}

TEST_F(FilePrompts, CancelAndEscapeKeepTheChanges) {
    put("A1", "x");
    // The second round needs no new edit: cancelling the first one left the document open and
    // unsaved, so closing asks again.
    for (const bool escape : {false, true}) {
        ask_to_close();
        if (escape) {
            dialog_frame({press(Key::Escape)});
        } else {
            click("Cancel");
        }
        EXPECT_FALSE(app.dialog) << escape;
        ASSERT_EQ(app.session.docs.size(), 1u);
        EXPECT_TRUE(unsaved());
        EXPECT_EQ(commands(), json::array());
    }
}

// Save is the prompt's default button: Enter answers as a click on it does.
TEST_F(FilePrompts, SaveWritesTheDocumentThenClosesIt) {
    for (const bool enter : {false, true}) {
        // The first round closes the only document, and put needs an active one.
        if (app.session.docs.empty()) app.session.new_workbook();
        put("A1", "x");
        // Each round has its own file, so the second cannot pass because of what the first one
        // wrote.
        const std::string path = dir / (enter ? "entered.xlsx" : "kept.xlsx");
        // With a path set, file.save writes there without asking for a name.
        doc().path = path;
        ask_to_close();
        if (enter) {
            dialog_frame({press(Key::Enter)});
        } else {
            click("Save");
        }
        EXPECT_FALSE(app.dialog) << enter;
        EXPECT_TRUE(app.session.docs.empty()) << enter;
        EXPECT_TRUE(fs::exists(path)) << enter;
        // The order matters: the forced close would drop the edits if it ran before the write.
        EXPECT_EQ(commands(), json::parse(R"([["file.save", {}], ["file.close", {"force": true}]])")) << enter;
    }
}

TEST_F(FilePrompts, SaveThatDoesNotCompleteKeepsTheDocument) {
    put("A1", "x");
    // The folder is not there, so the write fails. The forced close must not follow then, or the
    // edits would be lost.
    doc().path = dir / "missing/folder/kept.xlsx";
    ask_to_close();
    click("Save");
    EXPECT_FALSE(app.dialog);
    ASSERT_EQ(app.session.docs.size(), 1u);
    EXPECT_TRUE(unsaved());
    EXPECT_TRUE(app.message) << "the failure is shown";

    // No path: the save dialog asks, and is cancelled.
    doc().path.reset();
    app.message.reset();
    std::vector<std::string> asked;
    // Stands in for the system's save dialog: it records the suggested name and answers with no
    // path, which is a cancel.
    app.services.pick_save_path = [&](const std::string& name) -> std::unique_ptr<orlith_ui::OpenChooser> {
        asked.push_back(name);
        return answered_chooser(std::nullopt);
    };
    ask_to_close();
    click("Save");
    EXPECT_EQ(asked, Strings{"Book1"});
    EXPECT_FALSE(app.dialog);
    ASSERT_EQ(app.session.docs.size(), 1u);
    EXPECT_TRUE(unsaved());
}

TEST_F(FilePrompts, SaveWithARefusedEntryKeepsThePrompt) {
    put("A1", "x");
    doc().path = dir / "kept.xlsx";
    ask_to_close();
    // Saving first has to take in the entry being typed. This formula's brackets are not closed,
    // so it is refused, and neither the save nor the close is run.
    app.begin_edit("=SUM(((((((((1", false);
    click("Save");
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "saveChanges");
    EXPECT_TRUE(app.editor) << "the entry stays to be corrected";
    EXPECT_TRUE(app.message);
    EXPECT_EQ(commands(), json::array());
    EXPECT_EQ(app.session.docs.size(), 1u);
}

TEST_F(FilePrompts, ThePromptActsOnItsOwnDocumentAfterAWindowSwitch) {
    put("A1", "asked about");
    doc().path = dir / "asked.xlsx";
    ask_to_close();
    // The new workbook is now the active one, with edits of its own. A prompt that acted on the
    // active document would discard those.
    app.session.new_workbook();
    put("A1", "other work");
    // The uid still names the document after others close and positions in the list shift.
    const std::uint64_t other = doc().uid;

    click("Don't Save");
    EXPECT_FALSE(app.dialog);
    ASSERT_EQ(app.session.docs.size(), 1u);
    EXPECT_EQ(doc().uid, other) << "the other edited document stays";
    EXPECT_TRUE(unsaved());
    EXPECT_EQ(commands(), json::parse(R"([["file.close", {"force": true}]])"));

    // Save: the asked document is the one written and closed.
    app.session.new_workbook();
    put("A1", "second");
    doc().path = dir / "second.xlsx";
    ask_to_close();
    // Brings the other document to the front while the prompt asks about second.xlsx.
    ASSERT_TRUE(app.session.run("window.activate", {{"index", 0}}));
    click("Save");
    ASSERT_EQ(app.session.docs.size(), 1u);
    EXPECT_EQ(doc().uid, other);
    EXPECT_TRUE(fs::exists(dir / "second.xlsx"));
    // This path belonged to the document closed with Don't Save, so nothing was ever written
    // there.
    EXPECT_FALSE(fs::exists(dir / "asked.xlsx"));
}

// Closing the window never drops work: the first document with unsaved changes is
// brought forward and asked about, an entry still being typed included.
TEST_F(FilePrompts, ClosingTheWindowAsksAboutUnsavedWorkFirst) {
    // The result tells whether a prompt was raised; false means that the window may close.
    EXPECT_FALSE(app.ask_about_unsaved_work()) << "a blank workbook closes at once";

    put("A1", "kept");
    // The blank workbook is now in front and the edited one behind it, so looking at the active
    // document alone would miss the work.
    app.session.new_workbook();
    const std::uint64_t saved_one = doc().uid;
    EXPECT_TRUE(app.ask_about_unsaved_work());
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "saveChanges");
    EXPECT_NE(doc().uid, saved_one) << "the edited document comes forward";
    settle();
    click("Don't Save");
    ASSERT_EQ(app.session.docs.size(), 1u);
    // Don't Save closed the edited document, which leaves only the blank one.
    EXPECT_FALSE(app.ask_about_unsaved_work());

    // Nothing is in the cell yet. Asking first enters the text, which ends the editor, puts
    // "typed" in A1 and so makes the document an edited one.
    app.begin_edit("typed", false);
    EXPECT_TRUE(app.ask_about_unsaved_work());
    EXPECT_FALSE(app.editor);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "saveChanges");
    EXPECT_EQ(app.session.run("cell.get", {{"cell", "A1"}}).value()["value"], "typed");
}

TEST_F(FilePrompts, ThePromptOfADocumentClosedMeanwhileOnlyCloses) {
    for (const char* button : {"Don't Save", "Save"}) {
        put("A1", "x");
        ask_to_close();
        // Closes the asked document behind the prompt's back. The session is called directly, so
        // the empty commands() below speaks for the button alone.
        ASSERT_TRUE(app.session.run("file.close", {{"force", true}}));
        app.session.new_workbook();
        put("A1", "unsaved work");
        click(button);
        EXPECT_FALSE(app.dialog) << button;
        ASSERT_EQ(app.session.docs.size(), 1u) << button;
        EXPECT_TRUE(unsaved()) << button;
        EXPECT_EQ(commands(), json::array()) << button;
    }
}

TEST_F(FilePrompts, SaveACopyAsksForANameWhenNoneIsTyped) {
    put("A1", "copied");
    const std::string path = dir / "out.csv";
    std::vector<std::string> asked;
    app.services.pick_save_path = [&](const std::string& name) -> std::unique_ptr<orlith_ui::OpenChooser> {
        asked.push_back(name);
        return answered_chooser(path);
    };
    open("saveCopy", {{"format", "csv"}});
    EXPECT_EQ(labels("note"), Strings{"Save a copy as .csv"});
    click("OK");
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(asked, Strings{"Copy.csv"});
    EXPECT_EQ(commands(), json::array({json::array({"file.exportCsv", {{"path", path}}})}));
    // Six bytes cover the cell's text; what the export writes after it is left open.
    EXPECT_EQ(read(path).substr(0, 6), "copied");
}

TEST_F(FilePrompts, SaveACopyRunsTheFormatsCommandOnTheTypedPath) {
    // The format is matched exactly: "CSV" keeps its spelling in the note but runs file.saveAs,
    // not the csv export. A format that is no string, or none at all, counts as xlsx.
    const struct {
        json argument;
        const char* label;
        const char* command;
    } CASES[] = {
        {{{"format", "html"}}, "Save a copy as .html", "file.exportHtml"},
        {{{"format", "CSV"}}, "Save a copy as .CSV", "file.saveAs"},
        {{{"format", 5}}, "Save a copy as .xlsx", "file.saveAs"},
        {json::object(), "Save a copy as .xlsx", "file.saveAs"},
    };
    app.services.pick_save_path = [](const std::string&) -> std::unique_ptr<orlith_ui::OpenChooser> {
        ADD_FAILURE() << "a typed path needs no save dialog";
        return answered_chooser(std::nullopt);
    };
    // The path has no extension, and the command receives it just as typed.
    const std::string path = dir / "typed";
    for (const auto& c : CASES) {
        open("saveCopy", c.argument);
        EXPECT_EQ(labels("note"), Strings{c.label});
        app.dialog->set_value("path", path);
        dialog_frame({press(Key::Enter)});
        EXPECT_FALSE(app.dialog) << c.argument;
        EXPECT_EQ(commands(), json::array({json::array({c.command, {{"path", path}}})})) << c.argument;
        // Only the command and its path are checked, so a message it may have left is cleared
        // before the next case.
        app.message.reset();
    }
}

TEST_F(FilePrompts, SaveACopyWithoutASaveDialogAsksInTheWindowsOwnChooser) {
    // No pick_save_path service is set here, so the window's own chooser takes over. It carries
    // the command to run afterwards in "then" and the suggested name in "name"; nothing runs until
    // it is answered.
    open("saveCopy", {{"format", "csv"}});
    click("OK");
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "fileChooser");
    EXPECT_EQ(app.dialog->values["then"], "file.exportCsv");
    EXPECT_EQ(app.dialog->values["name"], "Copy.csv");
    EXPECT_EQ(commands(), json::array());
    app.dialog.reset();

    // With a service present, a cancel is final: the window's own chooser does not open as a
    // second question.
    app.services.pick_save_path = [](const std::string&) -> std::unique_ptr<orlith_ui::OpenChooser> { return answered_chooser(std::nullopt); };
    open("saveCopy", {{"format", "csv"}});
    click("OK");
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(commands(), json::array());
}

TEST_F(FilePrompts, StartPageButtonsMakeWorkbooksAndClose) {
    const struct {
        const char* caption;
        json params;
    } CASES[] = {
        {"Blank workbook", json::object()},
        {"Household Budget", {{"sample", "budget"}}},
        {"Quarterly Sales Dashboard", {{"sample", "sales"}}},
        {"Gradebook", {{"sample", "grades"}}},
    };
    for (const auto& c : CASES) {
        // The workbooks of earlier cases stay open, so the count is compared with the one before
        // the click.
        const std::size_t before = app.session.docs.size();
        open("start");
        click(c.caption);
        EXPECT_FALSE(app.dialog) << c.caption;
        EXPECT_EQ(commands(), json::array({json::array({"file.new", c.params})})) << c.caption;
        EXPECT_EQ(app.session.docs.size(), before + 1) << c.caption;
        EXPECT_FALSE(app.message) << c.caption;
    }
}

TEST_F(FilePrompts, StartPageOpensRecentWorkbooksAndTheOpenDialog) {
    const std::string kept = dir / "kept.xlsx";
    ASSERT_TRUE(app.session.run("file.save", {{"path", kept}}));
    // Closed so that the click on the recent link has to open the file again from disk.
    app.session.close_document(0);
    app.session.new_workbook();
    const std::string missing = dir / "gone.xlsx";
    app.state.recent = {kept, missing};
    open("start");
    // The missing file is listed as well; that it is gone shows only on the click.
    EXPECT_EQ(labels("link"), (Strings{kept, missing}));

    click(missing);
    EXPECT_FALSE(app.dialog) << "closed although the file did not open";
    EXPECT_TRUE(app.message);
    EXPECT_EQ(app.session.docs.size(), 1u);

    app.message.reset();
    open("start");
    click(kept);
    EXPECT_FALSE(app.dialog);
    ASSERT_TRUE(doc().path);
    EXPECT_EQ(doc().path->string(), kept);
    EXPECT_EQ(app.state.recent.front(), kept);

    open("start");
    click("Open\u2026");
    ASSERT_TRUE(app.dialog) << "no system chooser here: the window's own shows";
    EXPECT_EQ(app.dialog->kind, "fileChooser");
    // The button hands over through an "open_dialog" route, which commands() would leave out, so
    // routes is compared whole.
    EXPECT_EQ(routes, json::array({json::array({"open_dialog", "open", json::object()})}));
}

TEST_F(FilePrompts, InformationDialogsShowTheResultTakenAtOpening) {
    open("statistics");
    ASSERT_TRUE(app.dialog->data);
    EXPECT_EQ((*app.dialog->data)["workbook"]["sheets"], 1);
    EXPECT_EQ(labels("note").front(), "Current sheet: Sheet1");

    put("B2", "=1/0");
    open("errorChecking");
    ASSERT_TRUE(app.dialog->data);
    EXPECT_EQ(labels("note"), (Strings{"#DIV/0! in Sheet1!B2", "    =1/0"}));

    // Rows and columns count from 0, so {1, 1} is B2, the cell with the formula.
    doc().sel = orlith_engine::selection::Selection::at({1, 1});
    open("evaluateFormula");
    ASSERT_TRUE(app.dialog->data);
    const Strings shown = labels("note");
    // Changes the formula under the open dialog; the next frame must still show the result for
    // =1/0.
    put("B2", "=2*3");
    dialog_frame();
    EXPECT_EQ(labels("note"), shown) << "run once, at opening";

    // Without a document there is no result to keep, yet each of these dialogs still opens.
    app.session.close_document(0);
    for (const char* kind : {"statistics", "evaluateFormula", "errorChecking", "accessibility"}) {
        open(kind);
        EXPECT_FALSE(app.dialog->data) << kind;
        EXPECT_EQ(labels("note").size(), 1u) << kind << ": one line saying there is no report";
    }
}

TEST_F(FilePrompts, JournalShowsNewestFirstAndFollowsNewCommands) {
    put("A1", "1");
    ASSERT_TRUE(app.session.run("edit.find", {{"what", "1"}}));
    open("journal");
    const Strings lines = labels("note");
    // Guards the two indexed reads below.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "edit.find {\"what\":\"1\"}");
    EXPECT_EQ(lines[1], "cell.set {\"cell\":\"A1\",\"input\":\"1\"}");
    // Unlike the reports, the open journal follows the session: the next frame has the new command
    // on top.
    put("A2", "2");
    dialog_frame();
    EXPECT_EQ(labels("note")[0], "cell.set {\"cell\":\"A2\",\"input\":\"2\"}");
}

TEST_F(FilePrompts, PickFromListEntersTheClickedText) {
    put("A1", "b");
    put("A2", "a");
    put("A3", "b");
    // A4, the empty cell right below the three entries. They are offered sorted, with the double
    // "b" once.
    doc().sel = orlith_engine::selection::Selection::at({3, 0});
    open("pickList");
    EXPECT_EQ(labels("button"), (Strings{"a", "b"}));
    click("a");
    EXPECT_FALSE(app.dialog);
    // No cell is named, so the text goes to the active cell, A4.
    EXPECT_EQ(commands(), json::array({json::array({"cell.set", {{"input", "a"}}})}));
    EXPECT_EQ(app.session.run("cell.get", {{"cell", "A4"}}).value()["value"], "a");
}

}  // namespace
