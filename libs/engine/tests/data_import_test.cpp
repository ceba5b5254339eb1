/*
 * Runs the data import commands through a session and checks three things: the JSON answer, the
 * cells of the sheet that was added, and the table laid over them. Text comes in as JSON,
 * delimited text or a file path, and refused input must leave the workbook with its single sheet.
 * Later tests cover the journal and undo entries of the nested steps, copying a range to a new
 * sheet, and the listing of tables. Cases that change a workbook start from a fresh session, since
 * each import adds a sheet.
 */
#include <fstream>
#include <string>
#include <variant>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/display.h"
#include "orlith_xlsx/csv/read_csv.h"
#include "table_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::UiRequest;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::sales_book;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_core::value::Value;

// The only sheet is called Sales, so the first default name still free is Sheet1, and an imported
// sheet is found at index 1.
Session one_sheet() { return session_with(book_of({"Sales"})); }

// The used cells of the new sheet as shown, rows by "/", cells by ",", then its table's range.
std::string imported(const Session& session, std::size_t index = 1) {
    const auto& wb = *session.active_doc()->wb;
    const auto& sheet = *wb.sheet(index);
    const auto used = sheet.used_range();
    std::string out = used ? orlith_engine::display::range_text(wb, index, *used) : "";
    // The newline after the last row has to go before the loop below, or the text would end in a
    // stray slash.
    if (out.ends_with('\n')) out.pop_back();
    // Commas inside a cell are not escaped: "k/[1,2]" is a single column whose second cell holds
    // "[1,2]". The `cols` number in the command's answer tells such cases apart.
    for (char& c : out) {
        if (c == '\t') c = ',';
        if (c == '\n') c = '/';
    }
    return out + " | " + (sheet.tables.empty() ? "no table" : sheet.tables[0].range.a1());
}

// Binary mode writes the line ends exactly as given on each platform. The stream is a temporary,
// so it is flushed and closed at the end of its statement, before the path is handed to a command.
std::string write_file(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(DataImport, TextBecomesANewSheetHoldingATable) {
    // Text whose first character after white space is "[" is read as JSON, with the keys in sorted
    // order as columns; an element that is no object, such as the 5, still takes an empty row. A
    // tab splits fields without being asked for and wins over a comma, so "c,d" stays one cell
    // followed by an empty one, while a semicolon splits only when given as `delimiter`. Empty
    // leading rows and columns are dropped, which moves "h" to A1. `rows` counts the header.
    const struct {
        json params;
        const char* result;
        const char* cells;
    } cases[] = {
        {{{"text", R"([{"b":1,"a":2},{"c":true}])"}}, R"({"cols":3,"rows":3,"sheet":"Sheet1"})",
         "a,b,c/2,1,/,,TRUE | A1:C3"},
        {{{"text", "[]"}}, R"({"cols":1,"rows":1,"sheet":"Sheet1"})", "Column1 | A1"},
        {{{"text", " \n[{\"k\":[1,2]},5]"}}, R"({"cols":1,"rows":3,"sheet":"Sheet1"})", "k/[1,2] | A1:A3"},
        {{{"text", "[{\"k\":\"a\xff" "b\"}]"}}, R"({"cols":1,"rows":2,"sheet":"Sheet1"})", "k/a\ufffdb | A1:A2"},
        {{{"text", "a;b"}}, R"({"cols":1,"rows":1,"sheet":"Sheet1"})", "a;b | A1"},
        {{{"text", "a;b"}, {"delimiter", ";"}}, R"({"cols":2,"rows":1,"sheet":"Sheet1"})", "a,b | A1:B1"},
        {{{"text", "a\tb\nc,d"}}, R"({"cols":2,"rows":2,"sheet":"Sheet1"})", "a,b/c,d, | A1:B2"},
        {{{"text", "x,y\n=1+1,3"}, {"sheet", "Q1"}}, R"({"cols":2,"rows":2,"sheet":"Q1"})", "x,y/2,3 | A1:B2"},
        {{{"text", "\n\n,,h\n,,1"}}, R"({"cols":1,"rows":2,"sheet":"Sheet1"})", "h/1 | A1:A2"},
    };
    for (const auto& c : cases) {
        // The two commands share one list of expected answers, so a difference between them fails
        // here.
        for (const char* command : {"data.fromTextCsv", "data.getData"}) {
            Session session = one_sheet();
            EXPECT_EQ(exec(session, command, c.params), c.result) << command << c.params;
            EXPECT_EQ(imported(session), c.cells) << command << c.params;
        }
    }
}

TEST(DataImport, WarnsWhenTheReaderCutTheText) {
    std::string wide = "a";
    // One "a" and 16,384 times ",b" make 16,385 fields, one more than a sheet has columns.
    for (int field = 1; field <= 16'384; ++field) wide += ",b";
    Session session = one_sheet();
    const auto result = session.execute("data.fromTextCsv", {{"text", wide + "\n1"}});
    ASSERT_TRUE(result) << result.error().message();
    // Comparing JSON values instead of text leaves the key order out of it and takes the warning's
    // wording from the reader's own constant.
    EXPECT_EQ(*result, json({{"cols", 16'384},
                             {"rows", 2},
                             {"sheet", "Sheet1"},
                             {"warning", orlith_xlsx::csv::TRUNCATED_WARNING}}));
    // Only the width was cut; the second line still arrives below the header.
    EXPECT_EQ(sheet_at(session, 1).value(1, 0), Value::number(1));
    ASSERT_EQ(sheet_at(session, 1).tables.size(), 1u);
    EXPECT_EQ(sheet_at(session, 1).tables[0].range.a1(), "1:2");  // every column
}

TEST(DataImport, CutsTextsPastTheCellLimitWithOneWarning) {
    const std::string long_text(40'000, 'x');
    const std::string warning = "2 cells hold more than 32,767 characters; the text was cut to the first 32,767.";
    // Each element is a JSON string holding the text to import. Nothing is parsed here, so both
    // the JSON and the comma-separated form reach the command as plain text.
    const json texts[] = {
        "[{\"k\":\"" + long_text + "\",\"m\":\"" + long_text + "\"}]",
        "k,m\n" + long_text + "," + long_text,
    };
    for (const json& text : texts) {
        Session session = one_sheet();
        const auto result = session.execute("data.fromTextCsv", {{"text", text}});
        ASSERT_TRUE(result) << result.error().message();
        // A missing warning gives "" and fails as a mismatch instead of throwing. The message must
        // count both long cells at once.
        EXPECT_EQ(result->value("warning", ""), warning);
        // B2 is the second of the two long cells, so the cut is shown to go on after the first.
        // The text is plain ASCII, so its length in bytes is its length in characters.
        EXPECT_EQ(sheet_at(session, 1).value(1, 1).as_text().view().size(), 32'767u);
    }
}

TEST(DataImport, AFormulaFieldIsEnteredAsAFormula) {
    Session session = one_sheet();
    ASSERT_EQ(exec(session, "data.fromTextCsv", {{"text", "x\n=1+1"}}), R"({"cols":1,"rows":2,"sheet":"Sheet1"})");
    // The shown text "2" would look the same for a typed number, so the test asks the cell itself
    // for a formula and then checks the computed value.
    const auto* entered = sheet_at(session, 1).cells.get(1, 0);
    ASSERT_NE(entered, nullptr);
    EXPECT_TRUE(entered->formula);
    EXPECT_EQ(sheet_at(session, 1).value(1, 0), Value::number(2));
}

// Few bytes that ask for more cells than a text may load: 4,097 keys over
// 4,097 objects, or two fields 16,383 columns and 1,025 rows apart.
std::string wide_json() {
    // Only the first object carries the keys; the others are empty. 4,097 columns over 4,097 rows
    // come to 16,785,409 cells, just past the 16,777,216 that are allowed.
    json first = json::object();
    for (int key = 0; key < 4'097; ++key) first["k" + std::to_string(key)] = 1;
    json array = json::array({first});
    for (int element = 1; element < 4'097; ++element) array.push_back(json::object());
    return array.dump();
}

// The commas put "b" in column 16,384 and the line ends put "c" in row 1,026. That spans
// 16,809,984 cells, although only three hold anything.
std::string sparse_csv() { return "a" + std::string(16'383, ',') + "b" + std::string(1'025, '\n') + "c"; }

TEST(DataImport, RefusesWithoutAddingASheet) {
    const std::string too_large = "error: the file is too large: the text holds more than 16,777,216 cells";
    const struct {
        json params;
        std::string want;
    } cases[] = {
        {{{"text", "[x],y"}},
         "error: invalid parameters for `data.getData`: parse error: syntax error while parsing value - invalid "
         "literal; last read: '[x' at line 1 column 2"},
        {{{"text", "\n [1,\n"}},
         "error: invalid parameters for `data.getData`: parse error: syntax error while parsing value - unexpected "
         "end of input; expected '[', '{', or a literal at line 3 column 1"},
        {{{"text", std::string(600, '[')}},
         "error: invalid parameters for `data.getData`: nested deeper than 512 levels"},
        {{{"text", "a,b"}, {"delimiter", "\u00e9"}},
         "error: invalid parameters for `delimiter`: the delimiter must be an ASCII character"},
        {{{"text", "a,b"}, {"delimiter", "\""}},
         "error: the file is not a valid spreadsheet: the delimiter and quote character must differ"},
        {{{"text", wide_json()}}, too_large},
        {{{"text", sparse_csv()}}, too_large},
        {{{"text", ""}}, "error: The file is empty."},
        {{{"text", "\n\n"}}, "error: The file is empty."},
        {{{"path", "/nonexistent/report.csv"}}, "error: /nonexistent/report.csv: No such file or directory"},
    };
    // Both commands must give the same refusal, so a JSON error names `data.getData` even when
    // data.fromTextCsv was called. Text such as "[x],y" is refused as bad JSON and does not fall
    // back to delimited text.
    for (const auto& c : cases) {
        for (const char* command : {"data.fromTextCsv", "data.getData"}) {
            Session session = one_sheet();
            EXPECT_EQ(exec(session, command, c.params), c.want) << command;
            // The refusal has to come before any sheet is added.
            EXPECT_EQ(session.active_doc()->wb->sheets.size(), 1u) << command;
        }
    }
}

TEST(DataImport, WithoutTextOrPathAsksForTheOpenDialog) {
    Session session = one_sheet();
    // A `path` that is not a string counts as no path. It is not passed on either: the dialog's
    // params are an empty object.
    EXPECT_EQ(exec(session, "data.getData", {{"path", 3}}), "null");
    ASSERT_EQ(session.requests.size(), 1u);
    const auto* open = std::get_if<UiRequest::OpenDialog>(&session.requests[0]);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->kind, "open");
    EXPECT_EQ(open->params, json::object());
    EXPECT_EQ(session.active_doc()->wb->sheets.size(), 1u);
}

TEST(DataImport, NamesTheSheetAfterTheFileUnlessTaken) {
    // Only the last extension is taken off, giving "report.final". In ".data" the leading dot
    // starts the name and is no extension, so the whole name stays.
    const std::string path = write_file("report.final.csv", "Name,Qty\npen,3\n");
    const std::string hidden = write_file(".data", "Name\npen\n");
    const struct {
        json params;
        const char* sheet;
    } cases[] = {
        {{{"path", path}}, "report.final"},
        {{{"path", hidden}}, ".data"},
        {{{"path", path}, {"sheet", "Q1"}}, "Q1"},
        {{{"path", path}, {"sheet", "Sales"}}, "Sheet1"},
        {{{"text", "a"}, {"sheet", std::string(40, 'x') + "\u00e9"}}, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {{{"text", "a"}, {"sheet", std::string(30, 'x') + "\u00e9\u00e9"}}, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u00e9"},
    };
    for (const auto& c : cases) {
        Session session = one_sheet();
        const auto result = session.execute("data.fromTextCsv", c.params);
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ((*result)["sheet"], c.sheet) << c.params;
        EXPECT_EQ(session.active_doc()->wb->sheets[1]->name, c.sheet) << c.params;
    }
}

TEST(DataImport, EachNestedStepLeavesItsOwnUndoEntry) {
    Session session = one_sheet();
    ASSERT_EQ(exec(session, "data.getData", {{"text", "a,b\n1,2"}}), R"({"cols":2,"rows":2,"sheet":"Sheet1"})");
    // A nested command is journaled when it finishes, so the inner steps come first and
    // data.getData comes last.
    std::vector<std::string> journal;
    for (const auto& [id, params] : session.journal) journal.push_back(id);
    EXPECT_EQ(journal, (std::vector<std::string>{"home.insertSheet", "range.setValues", "insert.table",
                                                 "home.autofitColumnWidth", "data.getData"}));
    ASSERT_EQ(session.active_doc()->undo.size(), 5u);
    // The outer step holds the workbook as it was before the import.
    EXPECT_EQ(session.active_doc()->undo.back().wb->sheets.size(), 1u);
    // The first undo already brings back the one-sheet workbook. The other four entries must still
    // undo without an error and end at one sheet again.
    for (int step = 0; step < 5; ++step) EXPECT_FALSE(exec(session, "edit.undo").starts_with("error")) << step;
    EXPECT_EQ(session.active_doc()->wb->sheets.size(), 1u);
}

TEST(DataImport, CopiesARangeAsItsShownText) {
    auto book = sales_book();
    auto& sheet = *book.sheet_mut(0);
    sheet.name = "Sales";
    // C2 is shown as "1,234.50" under the format set below. The copy must read that text back as
    // the number 1234.5, not keep it as text.
    sheet.set_value(1, 2, Value::number(1234.5));
    sheet.set_style(1, 2, book.styles.derive(0, [](orlith_model::style::Style& s) {
        s.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("#,##0.00"));
    }));
    Session session = session_with(std::move(book));
    // A single cell grows to the whole block of 3 columns and 10 rows around it.
    ASSERT_EQ(exec(session, "data.fromTableRange", {{"range", "B2"}}),
              R"~({"cols":3,"rows":10,"sheet":"Sales (2)"})~");
    EXPECT_EQ(sheet_at(session, 1).value(1, 2), Value::number(1234.5));
    EXPECT_EQ(sheet_at(session, 1).value(0, 0), Value::from("Region"));
    // With "Sales (2)" taken, a second copy of Sales takes a default name.
    session.active_doc()->wb.make_mut().active_sheet = 0;
    // A range of more than one cell is taken as given. Sheet1 is free as a default name because
    // the first sheet was renamed above.
    ASSERT_EQ(exec(session, "data.fromTableRange", {{"range", "A1:B2"}}), R"({"cols":2,"rows":2,"sheet":"Sheet1"})");
}

TEST(DataImport, ListsEveryTableInSheetOrder) {
    Session session = one_sheet();
    EXPECT_EQ(exec(session, "data.queriesConnections"), "[]");
    session = session_with(sales_book());
    // This answer counts the header, giving 4 rows, while the listing below counts data rows only,
    // giving 3 for the same A1:A4.
    ASSERT_EQ(exec(session, "data.getData", {{"text", "a\n1\n2\n3"}}), R"({"cols":1,"rows":4,"sheet":"Sheet3"})");
    EXPECT_EQ(exec(session, "data.queriesConnections"),
              R"([{"name":"Sales","range":"A1:C10","rows":9,"sheet":"Sheet1"},)"
              R"({"name":"Table1","range":"A1:A4","rows":3,"sheet":"Sheet3"}])");
}

TEST(DataImport, TableRemoveDuplicatesAnswersAsTheDataCommand) {
    const json params{{"range", "A1:A10"}, {"header", true}};
    // Each command gets its own workbook, because the first call removes rows and a shared one
    // would give the second call nothing to remove.
    Session data = session_with(sales_book());
    Session table = session_with(sales_book());
    const std::string want = exec(data, "data.removeDuplicates", params);
    EXPECT_EQ(exec(table, "table.removeDuplicates", params), want);
    // These calls run on what the first ones left behind. The two answers are only compared with
    // each other, so the test fixes no wording of its own.
    EXPECT_EQ(exec(table, "table.removeDuplicates", {{"columns", json::array({"nope"})}}),
              exec(data, "data.removeDuplicates", {{"columns", json::array({"nope"})}}));
}

}  // namespace
