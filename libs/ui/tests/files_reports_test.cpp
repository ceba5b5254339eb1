/*
 * Checks the wording and the data behind the file dialogs without drawing anything. Most tests
 * feed a table of inputs to plain functions and compare the text that comes back; those for the
 * pick list and the comments work on a document of the Controller fixture. JournalView and
 * PickList are instead asked repeatedly on one object while the journal, the cells or the
 * selection change under it, so that an outdated answer would show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controller_fixture.h"
#include "orlith_ui/dialogs/files_reports.h"
#include "orlith_ui/dialogs/report_lines.h"
#include "orlith_ui/i18n/language.h"

namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::value::CellError;
using orlith_core::value::Value;
namespace reports = orlith_ui::dialogs::files_reports;
using Strings = std::vector<std::string>;

// The information dialogs word their command's result; the engine's words are never shown.
TEST(ReportLines, WordTheResultInTheLanguage) {
    using orlith_ui::i18n::Language;
    // No data means that the command gave no result, which is worded differently from an empty
    // result: an empty accessibility list says that no issues were found.
    struct Case {
        const char* kind;
        std::optional<json> data;
        Language language;
        Strings lines;
    };
    const json statistics = {
        {"sheet",
         {{"cellsWithData", 2}, {"charts", 0}, {"comments", 1}, {"endOfSheet", "B3"}, {"formulas", 1},
          {"name", "Data"}, {"tables", 0}}},
        {"workbook", {{"cellsWithData", 5}, {"charts", 1}, {"names", 2}, {"sheets", 3}, {"tables", 0}}}};
    // One issue of each shape: with an object, with a count, and with a sheet alone. Each is
    // worded in its own way, as in "Picture 7 on Data", "2 ranges on Data" and "Sheet2".
    const json issues = json::array(
        {{{"issue", "Missing alternative text"}, {"object", "Picture 7"}, {"sheet", "Data"}},
         {{"count", 2}, {"issue", "Merged cells"}, {"sheet", "Data"}},
         {{"issue", "Default sheet name"}, {"sheet", "Sheet2"}}});
    // Circular references are listed ahead of the errors. The null formula of C1 gives no indented
    // line below its error.
    const json errors = {{"circular", {"Data!A1"}},
                         {"errors", json::array({{{"cell", "B2"}, {"error", "#DIV/0!"}, {"formula", "=1/0"}, {"sheet", "Data"}},
                                                 {{"cell", "C1"}, {"error", "#N/A"}, {"formula", nullptr}, {"sheet", "Data"}}})}};
    // The result 8.0 is shown as 8. In the steps a range value is written row by row, with a
    // semicolon between rows and a word for null, so 1 above an empty cell reads {1;(empty)}. An
    // error object is shown as its bare code.
    const json evaluation = {{"formula", "=SUM(A1:A2)*2"},
                             {"result", 8.0},
                             {"steps", json::array({{{"expression", "SUM(A1:A2)"}, {"value", 4}},
                                                    {{"expression", "A1:A2"}, {"value", {{1}, {nullptr}}}},
                                                    {{"expression", "A3"}, {"value", {{"error", "#REF!"}}}}})}};
    // Missing parts do not shorten the statistics: the German case has only a sheet name and a
    // null end, yet all its lines appear, with 0 for each count and a word for the end. Texts in a
    // formula's result are quoted, as "aTRUE" is, so they differ from numbers.
    const Case cases[] = {
        {"statistics", statistics, Language::English,
         {"Current sheet: Data", "End of sheet: B3", "Cells with data: 2", "Formulas: 1", "Tables: 0", "Charts: 0",
          "Comments: 1", "Entire workbook", "Sheets: 3", "Cells with data: 5", "Tables: 0", "Charts: 1",
          "Defined names: 2"}},
        {"statistics", json{{"sheet", {{"endOfSheet", nullptr}, {"name", "Data"}}}}, Language::German,
         {"Aktuelles Blatt: Data", "Ende des Blatts: (keine)", "Zellen mit Daten: 0", "Formeln: 0", "Tabellen: 0",
          "Diagramme: 0", "Kommentare: 0", "Gesamte Arbeitsmappe", "Blätter: 0", "Zellen mit Daten: 0", "Tabellen: 0",
          "Diagramme: 0", "Definierte Namen: 0"}},
        {"accessibility", issues, Language::English,
         {"Missing alternative text: Picture 7 on Data", "Merged cells: 2 ranges on Data",
          "Default sheet name: Sheet2"}},
        {"accessibility", json::array(), Language::English, {"No accessibility issues found."}},
        {"accessibility", json::array({{{"issue", "Merged cells"}, {"count", 3}, {"sheet", "S"}}}), Language::Japanese,
         {"結合されたセル: S に 3 個の範囲"}},
        {"errorChecking", errors, Language::English,
         {"Circular reference: Data!A1", "#DIV/0! in Data!B2", "    =1/0", "#N/A in Data!C1"}},
        {"errorChecking", json{{"circular", json::array()}, {"errors", json::array()}}, Language::French,
         {"Aucune erreur trouvée."}},
        {"evaluateFormula", evaluation, Language::English,
         {"Formula: =SUM(A1:A2)*2", "Result: 8", "Steps, innermost first:", "    SUM(A1:A2) = 4",
          "    A1:A2 = {1;(empty)}", "    A3 = #REF!"}},
        {"evaluateFormula", json{{"formula", "=\"a\"&TRUE"}, {"result", "aTRUE"}, {"steps", json::array()}},
         Language::English, {"Formula: =\"a\"&TRUE", "Result: \"aTRUE\""}},
        {"evaluateFormula", std::nullopt, Language::English, {"The active cell has no formula."}},
        {"statistics", std::nullopt, Language::English, {"The report could not be made."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::dialogs::report_lines::lines(c.kind, c.data, c.language), c.lines)
            << c.kind << " " << c.language.code();
}

// Takes both arguments by value and moves them in; the parameters end up behind a shared pointer
// to const, as a journal entry holds them.
reports::JournalEntry entry(std::string command, json params) {
    return {std::move(command), std::make_shared<const json>(std::move(params))};
}

// The number tells the age: 1 is the oldest entry and count the newest. A count of 0 gives an
// empty journal.
std::vector<reports::JournalEntry> numbered(std::size_t count) {
    std::vector<reports::JournalEntry> journal;
    for (std::size_t i = 1; i <= count; ++i) journal.push_back(entry("cell.set", {{"n", i}}));
    return journal;
}

TEST(JournalLines, NewestFirstAtMostFiveHundredCompactJson) {
    // One entry more than the limit. Read from the newest, 501 down to 2 makes 500 lines, and
    // number 1 falls off.
    const Strings lines = reports::journal_lines(numbered(501));
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines.front(), "cell.set {\"n\":501}");
    EXPECT_EQ(lines.back(), "cell.set {\"n\":2}") << "the oldest is not shown";
    const std::vector<reports::JournalEntry> find = {entry("edit.find", {{"what", "x"}}),
                                                     entry("file.save", json::object())};
    // Empty parameters are still written, as {}.
    EXPECT_EQ(reports::journal_lines(find), (Strings{"file.save {}", "edit.find {\"what\":\"x\"}"}));
    EXPECT_EQ(reports::journal_lines({}), Strings{});
}

TEST(JournalLines, ViewFollowsANewEntryAlsoWhenTheLengthStays) {
    // The same view answers every call below, so anything it kept from an earlier call must not
    // hide a newer entry.
    reports::JournalView view;
    auto journal = numbered(3);
    EXPECT_EQ(view.lines(journal).front(), "cell.set {\"n\":3}");
    journal.push_back(entry("edit.undo", json::object()));
    EXPECT_EQ(view.lines(journal).front(), "edit.undo {}");
    // A full journal drops its oldest entries as it takes a new one.
    journal.erase(journal.begin());
    journal.back() = entry("edit.redo", json::object());
    EXPECT_EQ(view.lines(journal).front(), "edit.redo {}");
    EXPECT_EQ(view.lines({}), Strings{});
}

class PickList : public Controller {
protected:
    // A1 "b", A2 "a", A3 "b", A4 empty, A5 "c".
    void column() {
        // Written straight into the sheet, with row and column counted from 0, so (4, 0) is A5.
        auto& cells = sheet();
        cells.set_value(0, 0, Value::from("b"));
        cells.set_value(1, 0, Value::from("a"));
        cells.set_value(2, 0, Value::from("b"));
        cells.set_value(4, 0, Value::from("c"));
    }
    // Moves the selection before asking, since the list depends on the active cell. Row 4 means
    // A5.
    Strings at(std::uint32_t row, std::uint32_t col = 0) {
        doc().sel = orlith_engine::selection::Selection::at(CellRef{row, col});
        return reports::pick_list_values(doc());
    }
};

TEST_F(PickList, WalksUpToTheFirstEmptyCellDistinctInByteOrder) {
    column();
    // The active cell's own text does not count: A5 holds "c", but the walk begins at A4 and ends
    // there.
    EXPECT_EQ(at(4), Strings{}) << "A4 above A5 is empty";
    // From A4 the walk meets b, a and b; the double goes and the rest is sorted.
    EXPECT_EQ(at(3), (Strings{"a", "b"}));
    EXPECT_EQ(at(0), Strings{}) << "row 1";
    // From A6 it takes "c" and stops at the empty A4, so a and b are not reached.
    EXPECT_EQ(at(5), (Strings{"c"}));
    EXPECT_EQ(at(3, 1), Strings{}) << "another column";
}

TEST_F(PickList, ErrorsNumbersAndCaseAsText) {
    auto& cells = sheet();
    cells.set_value(0, 2, Value::error(CellError::NA));
    cells.set_value(1, 2, Value::number(2.5));
    cells.set_value(2, 2, Value::from("apple"));
    cells.set_value(3, 2, Value::from("Zebra"));
    cells.set_value(4, 2, Value::boolean(true));
    // Values are listed as their text, and the order is by byte: # comes before digits, digits
    // before capitals, and capitals before small letters, which puts Zebra ahead of apple.
    EXPECT_EQ(at(5, 2), (Strings{"#N/A", "2.5", "TRUE", "Zebra", "apple"}));
}

TEST_F(PickList, RememberedListFollowsEditsAndTheActiveCell) {
    column();
    reports::PickList list;
    doc().sel = orlith_engine::selection::Selection::at(CellRef{3, 0});
    EXPECT_EQ(list.values(doc()), (Strings{"a", "b"}));
    // The active cell stays at A4, so only the edit can tell the remembered list that "a" is now
    // "z".
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "A2"}, {"input", "z"}}));
    EXPECT_EQ(list.values(doc()), (Strings{"b", "z"}));
    doc().sel = orlith_engine::selection::Selection::at(CellRef{2, 0});
    EXPECT_EQ(list.values(doc()), (Strings{"b", "z"}));
    // From A2 only A1 lies above, so "z" drops out although no cell has changed.
    doc().sel = orlith_engine::selection::Selection::at(CellRef{1, 0});
    EXPECT_EQ(list.values(doc()), (Strings{"b"}));
    app.session.new_workbook();
    EXPECT_EQ(list.values(*app.session.active_doc()), Strings{}) << "another document";
}

TEST_F(PickList, CommentListByCell) {
    // A sheet without comments gives an empty list, not a missing one.
    EXPECT_EQ(reports::comment_list(*doc().wb), json::array());
    auto& comments = sheet().comments.make_mut();
    // Row 9 and column 26, counted from 0, are AA10. This comment is added first but listed
    // second, because the list goes by cell and B1 comes earlier.
    comments[CellRef{9, 26}] = {.author = "Ann", .text = "check", .replies = {}, .threaded = false,
                               .resolved = false, .visible = false, .dates = {}, .kept_runs = nullptr};
    comments[CellRef{0, 1}] = {.author = "Bo", .text = "first", .replies = {}, .threaded = true,
                               .resolved = false, .visible = false, .dates = {}, .kept_runs = nullptr};
    EXPECT_EQ(reports::comment_list(*doc().wb),
              json::parse(R"([{"author":"Bo","cell":"B1","text":"first"},
                              {"author":"Ann","cell":"AA10","text":"check"}])"));
    // No sheet has this index, so there is no list at all, in contrast to the empty one above.
    doc().wb.make_mut().active_sheet = 7;
    EXPECT_FALSE(reports::comment_list(*doc().wb));
}

TEST(PickedFiles, TakenLastFirstUntilNone) {
    orlith_ui::IncomingFiles list;
    list.files.push_back({"a.png", {1}});
    list.files.push_back({"b.png", {2, 3}});
    // Taking a file also removes it from the list, so repeated calls work from the back to the
    // front.
    const auto first = reports::take_picked(list);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->first, "b.png");
    EXPECT_EQ(first->second, (std::vector<std::uint8_t>{2, 3}));
    EXPECT_EQ(reports::take_picked(list)->first, "a.png");
    // An empty list gives no value, which tells a caller's loop to stop.
    EXPECT_FALSE(reports::take_picked(list));
}

TEST(FileNameText, LastComponentOnlyWhenUtf8) {
    EXPECT_EQ(reports::file_name_text("/home/me/Pictures/Logo.png"), "Logo.png");
    EXPECT_EQ(reports::file_name_text("été.jpeg"), "été.jpeg");
    // The byte FF cannot occur in UTF-8, so this path yields no name instead of a damaged one.
    EXPECT_FALSE(reports::file_name_text("/tmp/\xFF.png"));
}

TEST(SaveCopy, FormatNameAndCommand) {
    // Only the exact small-letter "csv" and "html" have an export command; other formats go to
    // file.saveAs. The spelling is kept in the file name, so "CSV" suggests Copy.CSV. A number or
    // null counts as xlsx.
    const struct {
        json values;
        const char* format;
        const char* name;
        const char* command;
    } CASES[] = {
        {{{"format", "csv"}}, "csv", "Copy.csv", "file.exportCsv"},
        {{{"format", "html"}}, "html", "Copy.html", "file.exportHtml"},
        {{{"format", "CSV"}}, "CSV", "Copy.CSV", "file.saveAs"},
        {{{"format", "xlsx"}}, "xlsx", "Copy.xlsx", "file.saveAs"},
        {{{"format", 5}}, "xlsx", "Copy.xlsx", "file.saveAs"},
        {{{"format", nullptr}}, "xlsx", "Copy.xlsx", "file.saveAs"},
    };
    for (const auto& c : CASES) {
        // The format is settled once from the dialog's values; name and command both follow from
        // it and so cannot disagree.
        const std::string format = reports::copy_format(c.values);
        EXPECT_EQ(format, c.format) << c.values;
        EXPECT_EQ(reports::copy_name(format), c.name);
        EXPECT_EQ(reports::save_copy_command(format), c.command);
    }
}

TEST(SaveQuestion, TitleOrThisWorkbook) {
    EXPECT_EQ(reports::save_question({{"title", "Budget.xlsx"}}),
              "Do you want to save the changes you made to Budget.xlsx?");
    // A title that is missing, a number or null falls back to the general wording.
    for (const json& values : {json::object(), json({{"title", 5}}), json({{"title", nullptr}})})
        EXPECT_EQ(reports::save_question(values), "Do you want to save the changes you made to this workbook?");
}

}  // namespace
