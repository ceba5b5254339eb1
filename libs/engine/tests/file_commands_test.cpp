/*
 * Tests the file commands from opening to closing: their table rows, how documents are named and
 * numbered, which saves count as saved, and what is written to disk. The fixture gives each test
 * its own session and temporary folder, and runs commands by id, turning the result into JSON text
 * or a string starting with `error: `. Where a command needs the user, it does not wait but queues
 * a request in the session, which the tests read back as text. Whether a document has unsaved
 * changes is judged by comparing its workbook handle with the one last saved.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/file.h"
#include "orlith_engine/io/base64.h"
#include "orlith_engine/io/open.h"
#include "orlith_engine/io/save.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/features/pivot.h"
#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/sniff/sniff.h"

namespace {

using namespace orlith_engine;

namespace fs = std::filesystem;
using nlohmann::json;

// Joins the levels with ">", so File and Export give "File>Export". A command without a menu gives
// an empty string.
std::string menu_text(const cmd::MenuPath& menu) {
    std::string text;
    for (std::string_view level : menu.levels()) text += (text.empty() ? "" : ">") + std::string(level);
    return text;
}

TEST(FileRows, MatchTheTable) {
    // An empty `menu` or `shortcut` means the command has none. `always` marks a command that can
    // run with no workbook open.
    struct Row {
        std::string_view id, label, menu, shortcut;
        bool always, journaled, undoable;
        std::string_view params;
    };
    const Row expected[] = {
        {"file.new", "New Workbook", "File", "Cmd+N", true, true, false,
         "{sample?: \"budget\"|\"sales\"|\"grades\"}"},
        {"file.open", "Open\u2026", "File", "Cmd+O", true, true, false,
         "{path} | {name, base64}, plus {password} for a password-protected workbook (xlsx, xlsm, xls import, xlsb "
         "and ods data import, csv, tsv, txt, json)"},
        {"file.save", "Save", "File", "Cmd+S", false, true, false,
         "{path?} (xlsx by default; .csv/.tsv/.json/.html/.pdf by extension)"},
        {"file.saveAs", "Save As\u2026", "File", "Cmd+Shift+S", false, true, false,
         "{path} (.xlsx, .csv, .tsv, .json, .html, or .pdf: a PDF of the active sheet)"},
        {"file.saveBytes", "Encode Workbook", "", "", false, false, false,
         "{format?: xlsx|csv|tsv|json|html} \u2192 {base64}"},
        {"file.close", "Close", "File", "Cmd+W", false, true, false, "{force?: bool}"},
        {"file.exportCsv", "Export as CSV", "File>Export", "", false, true, false, "{path, sheet?}"},
        {"file.exportHtml", "Save as Web Page", "File>Export", "", false, true, false, "{path}"},
        {"file.properties", "Properties", "File", "", false, true, true,
         "{title?, subject?, author?, company?, keywords?, description?}"},
        {"file.options", "Options", "File", "", true, false, false,
         "{} \u2192 {calculation: {mode, iterative, maxIterations, maxChange}} for the active workbook (the interface "
         "opens File \u203a Options; change settings with their own commands, e.g. formulas.calculationOptions, "
         "view.theme, app.language.set)"},
        {"window.activate", "Switch Window", "Window", "", false, true, false, "{index}"},
    };
    const auto rows = cmd::file::specs();
    ASSERT_EQ(rows.size(), std::size(expected));
    // A session without documents is enough to test `always`: `enabled` returns a reason for
    // refusing or nothing, so an empty result means the command may run.
    const Session none;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& want = expected[i];
        const cmd::CommandSpec& row = rows[i];
        SCOPED_TRACE(want.id);
        EXPECT_EQ(row.id, want.id);
        EXPECT_EQ(row.label, want.label);
        EXPECT_EQ(menu_text(row.menu), want.menu);
        EXPECT_EQ(row.shortcut.value_or(""), want.shortcut);
        EXPECT_EQ(!row.enabled(none), want.always);
        EXPECT_EQ(row.journaled, want.journaled);
        EXPECT_EQ(row.undoable, want.undoable);
        EXPECT_EQ(row.params, want.params);
    }
    // Counted by hand: the escaped quotes in the literal are one character each in the final text.
    EXPECT_EQ(std::string_view(expected[0].params).size(), 36u);
}

// The base for the tests that run commands. The test framework builds a new object for each test,
// so no document, request or file carries over to the next one.
class FileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orlith_file_cmd_XXXXXX").string();
        // `mkdtemp` replaces the six X characters in place, so it needs the writable buffer of
        // `pattern`. The real folder name is known only after the call, which is why `dir_` is set
        // last.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail a test that has passed.
        fs::remove_all(dir_, ignored);
    }

    std::string at(std::string_view name) const { return (dir_ / name).string(); }
    void put(std::string_view name, std::string_view content) const {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a command reads it.
        std::ofstream(at(name), std::ios::binary) << content;
    }
    // Reads in binary mode, so line ends such as "\r\n" can be compared exactly. A file that
    // cannot be opened gives an empty string.
    std::string content(std::string_view name) const {
        std::ifstream in(at(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Goes through `execute`, so availability checks, the journal and undo entries apply as they
    // do for any command run in the session.
    std::string run(std::string_view id, json params = json::object()) {
        auto result = session_.execute(id, std::move(params));
        return result ? json_text(*result) : "error: " + result.error().message();
    }
    std::string titles() const {
        std::string text;
        for (const DocState& doc : session_.docs) text += (text.empty() ? "" : ",") + doc.display_title();
        return text;
    }
    // Compares handles and not contents: installing a new workbook makes this true even if its
    // cells are equal. It needs an open document.
    bool changed() const { return !session_.active_doc()->wb.ptr_eq(session_.active_doc()->saved); }
    // Describes just the newest request, so a test that expects the same text twice has to clear
    // `requests` in between. Kinds other than dialogs and messages come back as "other".
    std::string last_request() const {
        if (session_.requests.empty()) return "none";
        return std::visit(
            [](const auto& r) -> std::string {
                using R = std::decay_t<decltype(r)>;
                // The branches must be `if constexpr`, since the lambda is compiled for every
                // request type and some have no `kind` or `text` member.
                if constexpr (std::is_same_v<R, UiRequest::OpenDialog>) return r.kind + " " + json_text(r.params);
                else if constexpr (std::is_same_v<R, UiRequest::ShowMessage>) return "message " + r.text;
                else return "other";
            },
            static_cast<const UiRequest::variant&>(session_.requests.back()));
    }
    // Gives the active document an unsaved change. A failed ASSERT in a helper leaves only the
    // helper, so the calling test would go on after reporting it.
    void type_a1() { ASSERT_EQ(run("cell.set", {{"cell", "A1"}, {"input", "5"}}), R"({"cell":"A1","value":"5"})"); }

    fs::path dir_;
    Session session_;
};

TEST_F(FileCommands, WithoutDocumentOnlyNewOpenAndOptionsRun) {
    for (const cmd::CommandSpec& row : cmd::file::specs()) {
        // No parameters are passed. That is enough, because a command that needs a workbook is
        // refused before its parameters matter, and the expected text tells this refusal from any
        // other error.
        const std::string reply = run(row.id);
        const bool refused = reply == "error: command `" + std::string(row.id) +
                                          "` is not available right now: no workbook open";
        const bool runs = row.id == "file.new" || row.id == "file.open" || row.id == "file.options";
        EXPECT_EQ(refused, !runs) << row.id << ": " << reply;
        // `file.new` leaves a workbook open, which would make the rows after it available and
        // spoil their check.
        session_.docs.clear();
    }
}

TEST_F(FileCommands, NewNumbersBlankBooksAndRefusesUnknownSamples) {
    EXPECT_EQ(run("file.new"), R"({"index":0,"title":"Book1"})");
    EXPECT_EQ(run("file.new"), R"({"index":1,"title":"Book2"})");
    // `file.new` activates the book it makes, so Book1 must be activated again before `file.close`
    // can close it.
    ASSERT_EQ(run("window.activate", {{"index", 0}}), "null");
    ASSERT_EQ(run("file.close"), R"({"closed":true})");
    // A sample that is not a string is treated as absent. The number 1 is free again after Book1
    // was closed, so the new blank book is Book1 although it stands at index 1.
    EXPECT_EQ(run("file.new", {{"sample", 3}}), R"({"index":1,"title":"Book1"})");
    EXPECT_EQ(run("file.new", {{"sample", "nope"}}), "error: invalid parameters for `file.new`: unknown sample `nope`");
    // The unknown sample must not have added a document.
    EXPECT_EQ(titles(), "Book2,Book1");
}

// The title and sheet name come from the given name or path, and bytes without a name become
// "Book". None of these documents gets a path: the text found in sales.xls is an import under a
// new title, so a plain save has to ask where to write and cannot overwrite the source.
TEST_F(FileCommands, OpenNamesDocumentsByTheirSource) {
    const std::string csv = io::base64_encode(std::vector<std::uint8_t>{'a', ',', 'b', '\n', '1', ',', '2', '\n'});
    put("sales.xls", "a,b\n1,2\n");
    struct Case {
        json params;
        std::string reply;
        bool has_path;
    };
    const Case cases[] = {
        {{{"base64", csv}}, R"({"index":0,"sheets":["Book"],"title":"Book.xlsx","warnings":[]})", false},
        {{{"base64", csv}, {"name", "Q3.csv"}}, R"({"index":1,"sheets":["Q3"],"title":"Q3.csv","warnings":[]})", false},
        {{{"path", at("sales.xls")}}, R"({"index":2,"sheets":["sales"],"title":"sales (imported).xlsx","warnings":[]})",
         false},
        {{{"base64", "@@"}}, "error: invalid parameters for `file.open`: invalid base64", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.dump());
        EXPECT_EQ(run("file.open", c.params), c.reply);
        // After an error the active document is still the one from the previous case, so its path
        // would say nothing about this one.
        if (c.reply.starts_with("{")) {
            EXPECT_EQ(session_.active_doc()->path.has_value(), c.has_path);
        }
    }
    // Parameters that name no source ask for the open dialog instead of failing, and this covers
    // null and a bare number as well as an empty object. The requests are cleared each time so
    // that an earlier dialog cannot satisfy the check.
    for (const json& none : {json::object(), json(nullptr), json(7)}) {
        session_.requests.clear();
        EXPECT_EQ(run("file.open", none), "null");
        EXPECT_EQ(last_request(), "open {}");
    }
}

// Cells of one long formula text hold one formula as read; each still computes and edits alone.
TEST_F(FileCommands, CellsOfOneLongFormulaComputeAndEditApart) {
    // With A1 at 1, adding 1 two thousand times gives 2001. The text is 4,002 characters long and
    // identical in all the rows.
    std::string formula = "A1";
    for (int i = 0; i < 2'000; ++i) formula += "+1";
    std::string rows = R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>)" + formula + "</f></c></row>";
    // Row 1 is written by hand because it also holds A1, and the loop adds rows 2 to 40. The
    // formula cells carry no stored value, so the numbers read later must have been computed.
    constexpr std::uint32_t ROWS = 40;
    for (std::uint32_t r = 2; r <= ROWS; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"><c r=\"B" + n + "\"><f>" + formula + "</f></c></row>";
    }
    const std::string relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The relationships part of one relationship, of the given type.
    const auto rels = [&](std::string_view type, std::string_view target) {
        return R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
               R"(<Relationship Id="r1" Type=")" +
               relationships + "/" + std::string(type) + "\" Target=\"" + std::string(target) + "\"/></Relationships>";
    };
    // The smallest set of parts that leads a reader to the cells: the root relationships name the
    // workbook, whose own relationships resolve `r1` to the sheet.
    const std::string parts[][2] = {
        {"_rels/.rels", rels("officeDocument", "xl/workbook.xml")},
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + relationships +
                                R"("><sheets><sheet name="S" sheetId="1" r:id="r1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", rels("worksheet", "worksheets/s.xml")},
        {"xl/worksheets/s.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
    };
    auto zip = orlith_xlsx::package::ZipOut::make();
    for (const auto& [name, text] : parts) ASSERT_TRUE(zip.add(name, text));
    // `finish` is called on an rvalue, so `zip` is used up here and must not be touched
    // afterwards.
    const auto bytes = std::move(zip).finish();
    ASSERT_TRUE(bytes);
    ASSERT_EQ(run("file.open", {{"base64", io::base64_encode(*bytes)}, {"name", "long.xlsx"}}).substr(0, 10),
              R"({"index":0)");
    const auto column_b = [this] {
        std::string values;
        for (std::uint32_t r = 0; r < ROWS; ++r) {
            values += (r ? "," : "") + session_.active_doc()->wb->sheet(0)->value(r, 1).display();
        }
        return values;
    };
    // Builds the expected column: B1, then B2 on its own, then the 38 rows left of the 40. Just B2
    // may differ from the rest.
    const auto column_with_b2 = [](std::string_view others, std::string_view b2) {
        std::string values(others);
        values += "," + std::string(b2);
        for (std::uint32_t r = 2; r < ROWS; ++r) values += "," + std::string(others);
        return values;
    };
    EXPECT_EQ(column_b(), column_with_b2("2001", "2001"));
    // Overwriting B2 must not change the formula the other cells share, so they still show 2001.
    ASSERT_EQ(run("cell.set", {{"cell", "B2"}, {"input", "5"}}), R"({"cell":"B2","value":"5"})");
    EXPECT_EQ(column_b(), column_with_b2("2001", "5"));
    // With A1 at 3 the formula cells recompute to 2003, while B2 keeps the typed 5 and no longer
    // follows A1.
    ASSERT_EQ(run("cell.set", {{"cell", "A1"}, {"input", "3"}}), R"({"cell":"A1","value":"3"})");
    EXPECT_EQ(column_b(), column_with_b2("2003", "5"));
}

TEST_F(FileCommands, OpenByPathComparesTheTextAndReplacesOnlyAnUntouchedBlank) {
    put("a.csv", "1,2\n");
    session_.new_workbook();
    // Opening a missing file must fail before the untouched Book1 is replaced, or the session
    // would lose its only document.
    ASSERT_EQ(run("file.open", {{"path", at("nothing.csv")}}).substr(0, 6), "error:");
    EXPECT_EQ(titles(), "Book1");
    ASSERT_EQ(run("file.open", {{"path", at("a.csv")}}).substr(0, 11), R"({"index":0,)");
    EXPECT_EQ(titles(), "a.csv");
    // An opened CSV takes the place of the blank at index 0 and remembers both its folder and its
    // path, unlike the imports above.
    EXPECT_EQ(session_.active_doc()->wb->source_dir, dir_);
    EXPECT_EQ(session_.active_doc()->path, fs::path(at("a.csv")));

    session_.docs.clear();
    session_.new_workbook();
    // The typed value makes the blank a changed document, so the next open must add one at index 1
    // instead of replacing it.
    type_a1();
    ASSERT_EQ(run("file.open", {{"path", at("a.csv")}}).substr(0, 11), R"({"index":1,)");
    EXPECT_EQ(run("window.activate", {{"index", 0}}), "null");
    EXPECT_EQ(run("file.open", {{"path", at("a.csv")}}), R"({"alreadyOpen":true,"index":1})");
    // Joining with "." does not normalize, so this is other text for the same file. The check for
    // open documents compares path text, and the file is therefore opened a second time.
    const std::string other = (dir_ / "." / "a.csv").string();
    EXPECT_EQ(run("file.open", {{"path", other}}).substr(0, 11), R"({"index":2,)");
    EXPECT_EQ(titles(), "Book1,a.csv,a.csv");
}

// Readers whose package reader warns `warnings` times; bytes starting "ENC" are an encrypted package.
io::Readers fake_readers(int warnings) {
    io::Readers readers = io::Readers::standard();
    // The size is tested first, so the two-byte "PK" contents are never read past their end and
    // count as a package.
    readers.sniff = [](io::Bytes bytes) -> std::uint8_t {
        return bytes.size() >= 3 && bytes[0] == 'E' && bytes[1] == 'N' && bytes[2] == 'C' ? orlith_xlsx::sniff::ENCRYPTED
                                                                                          : orlith_xlsx::sniff::PACKAGE;
    };
    readers.read_xlsx = [warnings](io::Bytes) -> io::Readers::Import {
        orlith_xlsx::read::Imported imported{orlith_model::workbook::Workbook::make(), {}};
        for (int i = 1; i <= warnings; ++i) imported.report.warn("w" + std::to_string(i));
        return imported;
    };
    // An empty result means no error, so the encryption check passes for any input and the
    // password goes on to `decrypt`.
    readers.check_encryption = [](io::Bytes) -> orlith_core::Result<void, io::Readers::DecryptError> { return {}; };
    readers.decrypt = [](io::Bytes, std::string_view) -> orlith_core::Result<std::vector<std::uint8_t>,
                                                                            io::Readers::DecryptError> {
        // The password is ignored and the answer is two bytes which the fake `sniff` calls a
        // package, so the flow can go on to the fake `read_xlsx`.
        return std::vector<std::uint8_t>{'P', 'K'};
    };
    return readers;
}

TEST_F(FileCommands, OpenQueuesAtMostFiveWarnings) {
    put("w.xlsx", "PK");
    const auto opened = cmd::file::open_with(session_, {{"path", at("w.xlsx")}}, fake_readers(7));
    ASSERT_TRUE(opened);
    // The reply lists all seven warnings, while the queued message shows the first five and counts
    // the other two.
    EXPECT_EQ((*opened)["warnings"].size(), 7u);
    EXPECT_EQ(last_request(), "message w1\n\nw2\n\nw3\n\nw4\n\nw5\n\n2 additional import warnings.");
}

TEST_F(FileCommands, EncryptedOpenHasNoPathAndKeepsThePasswordWarningOutOfTheMessage) {
    put("locked.xlsx", "ENC");
    const auto opened =
        cmd::file::open_with(session_, {{"path", at("locked.xlsx")}, {"password", "pw"}}, fake_readers(1));
    ASSERT_TRUE(opened);
    // The notice about protection comes first in the reply but is left out of the message, which
    // shows just "w1".
    EXPECT_EQ(json_text((*opened)["warnings"]), json_text(json{io::PROTECTED_WARNING, "w1"}));
    // Without a path, a plain save asks for a target and does not write over the encrypted file.
    // The title still shows where the document came from.
    EXPECT_FALSE(session_.active_doc()->path);
    EXPECT_EQ(session_.active_doc()->display_title(), "locked.xlsx");
    EXPECT_EQ(last_request(), "message w1");
}

TEST_F(FileCommands, OpenJournalsWithoutThePassword) {
    put("a.csv", "1\n");
    // A password given for a file that needs none is accepted, and it must be kept out of the
    // journal all the same.
    ASSERT_EQ(run("file.open", {{"path", at("a.csv")}, {"password", "secret"}}).substr(0, 5), R"({"ind)");
    ASSERT_FALSE(session_.journal.empty());
    EXPECT_EQ(json_text(*session_.journal.back().second), json_text(json{{"path", at("a.csv")}}));
}

TEST_F(FileCommands, CloseAsksForChangedDocumentsAndActivatesTheNeighbour) {
    session_.new_workbook();
    type_a1();
    // A changed document is not closed. The reply says so and a question is queued for the user,
    // and `force` is what skips that question.
    EXPECT_EQ(run("file.close"), R"({"closed":false,"dirty":true})");
    EXPECT_EQ(last_request(), R"(saveChanges {"title":"Book1"})");
    EXPECT_EQ(run("file.close", {{"force", true}}), R"({"closed":true})");
    EXPECT_TRUE(session_.docs.empty());

    for (int i = 0; i < 3; ++i) session_.new_workbook();
    // The third book is active at index 2. Closing it leaves two, and the new last one, index 1,
    // becomes active.
    ASSERT_EQ(run("file.close"), R"({"closed":true})");
    EXPECT_EQ(session_.active, 1u);
    ASSERT_EQ(run("window.activate", {{"index", 0}}), "null");
    // Closing the first book moves Book2 down to index 0, where it becomes active.
    ASSERT_EQ(run("file.close"), R"({"closed":true})");
    EXPECT_EQ(session_.active_doc()->display_title(), "Book2");
}

TEST_F(FileCommands, ActivateWindowTakesOnlyAnIndexBelowTheCount) {
    session_.new_workbook();
    session_.new_workbook();
    const std::string missing = "error: invalid parameters for `window.activate`: missing `index`";
    // The number 2.0 is whole but is stored as a JSON float, so it is treated as no index at all,
    // just like the string and the negative number.
    for (const json& index : {json(1.5), json(-1), json("1"), json(2.0)})
        EXPECT_EQ(run("window.activate", {{"index", index}}), missing) << index;
    EXPECT_EQ(run("window.activate", {{"index", 2}}),
              "error: invalid parameters for `window.activate`: no such window");
    EXPECT_EQ(run("window.activate", {{"index", 0}}), "null");
    EXPECT_EQ(session_.active, 0u);
}

TEST_F(FileCommands, SaveAsksForAPathThenWritesByExtension) {
    session_.new_workbook();
    type_a1();
    EXPECT_EQ(run("file.save"), "null");
    EXPECT_EQ(last_request(), "saveAs {}");
    // Both calls queue the same request, so the first must be removed or the second check could
    // pass on it.
    session_.requests.clear();
    EXPECT_EQ(run("file.saveAs", {{"path", nullptr}}), "null");
    EXPECT_EQ(last_request(), "saveAs {}");

    // A PDF of the active sheet; the document stays unsaved.
    const json pdf = json::parse(run("file.save", {{"path", at("x.PDF")}}));
    EXPECT_EQ(pdf["pages"], 1);
    EXPECT_EQ(pdf["path"], at("x.PDF"));
    EXPECT_EQ(std::to_string(content("x.PDF").size()), pdf["bytes"].dump());
    EXPECT_TRUE(changed());

    // The cell "5" and the line end "\r\n" make three bytes. This save leaves the document marked
    // as changed and without a path.
    EXPECT_EQ(run("file.save", {{"path", at("b.csv")}}), json_text(json{{"bytes", 3}, {"path", at("b.csv")}}));
    EXPECT_EQ(content("b.csv"), "5\r\n");
    EXPECT_TRUE(changed());
    EXPECT_FALSE(session_.active_doc()->path);

    const std::string saved = run("file.saveAs", {{"path", at("b.json")}});
    EXPECT_TRUE(saved.starts_with(R"({"bytes":)")) << saved;
    EXPECT_EQ(std::to_string(content("b.json").size()), json::parse(saved)["bytes"].dump());
    // After the JSON save the current workbook counts as the saved one, and the document takes its
    // title from the file.
    EXPECT_FALSE(changed());
    EXPECT_EQ(session_.active_doc()->display_title(), "b.json");
}

TEST_F(FileCommands, SaveKeepsTheRememberedKindOnlyForTheDocumentsOwnPath) {
    session_.new_workbook();
    // The name passed here only selects the format, and nothing is written until `put`.
    const auto package = io::save_bytes(*session_.active_doc()->wb, "x.xlsx");
    ASSERT_TRUE(package);
    put("report", std::string(package->begin(), package->end()));
    // "report" has no extension, so the kind is found from its contents when it is opened. A save
    // without a path then reuses that kind, while the new name "other" has neither an extension
    // nor a remembered kind and is refused.
    ASSERT_EQ(run("file.open", {{"path", at("report")}}).substr(0, 5), R"({"ind)");
    type_a1();
    EXPECT_TRUE(run("file.save").starts_with(R"({"bytes":)"));
    EXPECT_FALSE(changed());
    EXPECT_EQ(content("report").substr(0, 2), "PK");
    EXPECT_TRUE(run("file.save", {{"path", at("other")}}).starts_with("error: other: unknown file format."));
}

TEST_F(FileCommands, FailedSaveLeavesDocumentAndTarget) {
    session_.new_workbook();
    type_a1();
    // The folder "missing" is never created, so the write has to fail. Document state may change
    // only after the write has succeeded.
    const std::string into = at("missing/b.xlsx");
    EXPECT_EQ(run("file.save", {{"path", into}}).substr(0, 6), "error:");
    EXPECT_TRUE(changed());
    EXPECT_FALSE(session_.active_doc()->path);
    EXPECT_FALSE(fs::exists(into));

    // A link to nothing is not followed to make its target.
    fs::create_symlink(at("nowhere.json"), at("link.json"));
    EXPECT_EQ(run("file.saveAs", {{"path", at("link.json")}}),
              "error: `" + at("link.json") + "` is a symbolic link to a file that does not exist; save elsewhere.");
    EXPECT_TRUE(changed());
    EXPECT_FALSE(session_.active_doc()->path);
    // `fs::exists` is asked about the link's target, as a write through the link would have
    // created that file.
    EXPECT_FALSE(fs::exists(at("nowhere.json")));
}

// A file another account left in a shared sticky folder is not replaced: the save
// would hand them the document under their name.
TEST_F(FileCommands, SaveAsRefusesAnotherUsersFileInASharedFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to give it away";
    const fs::path shared = dir_ / "shared";
    fs::create_directory(shared);
    // Mode 01777 is the sticky bit plus write access for everyone. It is set by a separate call
    // because the mode of a new folder is cut down by the umask.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path theirs = shared / "b.csv";
    std::ofstream(theirs) << "theirs";
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);  // nobody
    session_.new_workbook();
    type_a1();

    EXPECT_EQ(run("file.saveAs", {{"path", theirs.string()}}),
              "error: `" + theirs.string() + "` belongs to another user (nobody); save elsewhere.");
    EXPECT_TRUE(changed());
    EXPECT_FALSE(session_.active_doc()->path);
    // The contents are checked as well as the reply, since a refusal that came after truncating
    // the file would still lose the other user's data.
    EXPECT_EQ(content("shared/b.csv"), "theirs");
}

TEST_F(FileCommands, SaveSaysWhichPivotTablesTheFileLeftOut) {
    session_.new_workbook();
    type_a1();
    // Edits a copy and installs it as a new handle, which goes around the commands and so adds no
    // undo or journal entry.
    orlith_model::workbook::Workbook book = *session_.active_doc()->wb;
    orlith_model::features::PivotTable kept;
    kept.source = "Sheet1!A1:A2";
    orlith_model::features::PivotTable orphan;
    orphan.name = "Orphan";
    // No sheet is called Gone, so this pivot table cannot be saved with its source. The other one
    // reads from Sheet1 and gives no warning.
    orphan.source = "'Gone'!A1:B5";
    book.sheet_mut(0)->pivots = {kept, orphan};
    session_.active_doc()->wb = WorkbookHandle(std::move(book));

    const json saved = json::parse(run("file.save", {{"path", at("b.xlsx")}}));
    const std::string lost = "the pivot table Orphan was not saved: its source sheet is missing";
    EXPECT_EQ(saved["warnings"], json::array({lost}));
    EXPECT_EQ(last_request(), "message " + lost);

    session_.requests.clear();
    // Saving the same workbook as JSON gives no `warnings` key and no message. The requests were
    // cleared first so that "none" can be seen.
    EXPECT_FALSE(json::parse(run("file.save", {{"path", at("b.json")}})).contains("warnings"));
    EXPECT_EQ(last_request(), "none");
}

TEST_F(FileCommands, SaveBytesNamesTheFileAfterTheTitle) {
    session_.new_workbook();
    // The ending of the title is replaced by the requested format, in the case in which it was
    // given: "csv" gives "Budget 2024.csv" and "XLSX" gives "Budget 2024.XLSX".
    session_.active_doc()->title = "Budget 2024.xlsx";
    const json csv = json::parse(run("file.saveBytes", {{"format", "csv"}}));
    EXPECT_EQ(csv["name"], "Budget 2024.csv");
    const auto bytes = io::save_bytes(*session_.active_doc()->wb, "x.csv");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(io::base64_decode(csv["base64"].get<std::string>()), *bytes);
    EXPECT_EQ(json::parse(run("file.saveBytes", {{"format", "XLSX"}}))["name"], "Budget 2024.XLSX");
    EXPECT_TRUE(run("file.saveBytes", {{"format", "pdf"}}).starts_with("error: x.pdf: unknown file format."));
    // Encoding is not journaled, whether it succeeds or, as with pdf, fails.
    EXPECT_TRUE(session_.journal.empty());
}

TEST_F(FileCommands, ExportWritesOneSheetAndLeavesTheDocument) {
    // Three sheets are needed because the export below picks the third. The preference has to be
    // set before the workbook is made.
    session_.prefs.sheets_in_new_workbook = 3;
    session_.new_workbook();
    type_a1();
    orlith_model::workbook::Workbook book = *session_.active_doc()->wb;
    book.sheet_mut(2)->set_value(0, 0, orlith_core::value::Value::number(7));
    session_.active_doc()->wb = WorkbookHandle(std::move(book));
    fs::create_directory(dir_ / "out");

    // ".csv" is added to the name and the reply carries the final path, so a caller can find the
    // file. The name ending in ".CSV" also gets ".csv" added.
    EXPECT_EQ(run("file.exportCsv", {{"path", at("out/data")}}),
              json_text(json{{"bytes", 3}, {"path", at("out/data.csv")}}));
    EXPECT_EQ(content("out/data.csv"), "5\r\n");
    EXPECT_EQ(run("file.exportCsv", {{"path", at("out/data.CSV")}}),
              json_text(json{{"bytes", 3}, {"path", at("out/data.CSV.csv")}}));
    EXPECT_EQ(run("file.exportCsv", {{"path", at("out/none")}, {"sheet", "Nope"}}).substr(0, 6), "error:");
    // The unknown sheet is reported before a file is created.
    EXPECT_FALSE(fs::exists(at("out/none.csv")));
    EXPECT_EQ(run("file.exportHtml", {}), "error: invalid parameters for `file.export`: missing `path`");

    // A number selects the sheet by index from zero, so 2 is the third sheet, holding the 7. The 5
    // in A1 of the first sheet must not appear in the page.
    ASSERT_TRUE(run("file.exportHtml", {{"path", at("out/third")}, {"sheet", 2}}).starts_with(R"({"bytes":)"));
    const std::string page = content("out/third.html");
    EXPECT_NE(page.find(">7<"), std::string::npos);
    EXPECT_EQ(page.find(">5<"), std::string::npos);
    EXPECT_TRUE(changed());
    EXPECT_FALSE(session_.active_doc()->path);
    EXPECT_EQ(session_.active_doc()->wb->active_sheet, 0u);
}

TEST_F(FileCommands, PropertiesAlwaysRecordAnUndoEntry) {
    session_.new_workbook();
    EXPECT_EQ(run("file.properties", {{"title", "T"}, {"author", "A"}}),
              R"({"author":"A","company":"","description":"","keywords":"","subject":"","title":"T"})");
    // A value that is not text is ignored, so the title stays "T", while an empty string is a real
    // value and clears the author.
    EXPECT_EQ(run("file.properties", {{"title", 5}, {"author", ""}}),
              R"({"author":"","company":"","description":"","keywords":"","subject":"","title":"T"})");
    ASSERT_EQ(session_.active_doc()->undo.size(), 2u);
    EXPECT_EQ(session_.active_doc()->undo.back().label, "Properties");
    // Both calls run, each undoing one of the two property changes, and their replies match
    // because the label is the same. The order in which they are evaluated does not matter.
    ASSERT_EQ(run("edit.undo"), run("edit.undo"));
    EXPECT_EQ(session_.active_doc()->wb->props.author, "");
    EXPECT_EQ(session_.active_doc()->wb->props.title, "");
}

TEST_F(FileCommands, OptionsReportsCalculationSettings) {
    // With no workbook open there are no settings to report, so `calculation` is null, but the
    // options dialog is still requested.
    EXPECT_EQ(run("file.options"), R"({"calculation":null})");
    EXPECT_EQ(last_request(), "options {}");
    session_.new_workbook();
    orlith_model::workbook::Workbook book = *session_.active_doc()->wb;
    book.calc.mode = orlith_model::workbook::CalcMode::Manual;
    // JSON has no way to write NaN, so `maxChange` must come out as null and the reply stays valid
    // JSON.
    book.calc.max_change = std::numeric_limits<double>::quiet_NaN();
    session_.active_doc()->wb = WorkbookHandle(std::move(book));
    EXPECT_EQ(run("file.options"),
              R"({"calculation":{"iterative":false,"maxChange":null,"maxIterations":100,"mode":"manual"}})");
    EXPECT_TRUE(session_.journal.empty());
}

}  // namespace
