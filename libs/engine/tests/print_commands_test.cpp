// The export, print and preview commands: their rows, their options, their
// results and errors, and the file they write as other PDF tools read it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/print.h"
#include "orlith_engine/io/base64.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"
#include "row_table.h"
#include "command_output.h"

namespace {

namespace cmd = orlith_engine::cmd;
namespace fs = std::filesystem;
using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;

// What one command's row must say. An empty shortcut stands for a row that has none.
struct Row {
    std::string_view id;
    std::string_view label;
    std::vector<std::string_view> menu;
    std::string_view shortcut;
    bool journaled;
    bool undoable;
    std::string_view params;
};

const Row EXPECTED[] = {
    {"file.exportPdf", "Export as PDF", {"File", "Export"}, "", true, false,
     "{path?, sheets?: active|all, range?: \"A1:F40\" (active sheet), fitToPage?: bool} \u2192 {pages, bytes, path} "
     "or {pages, bytes, base64} when no path. Honours each sheet's Page Setup."},
    {"file.print", "Print\u2026", {"File"}, "Cmd+P", true, false,
     "{path?, sheets?: active|all, range?, fitToPage?: bool} \u2192 {pages, bytes, base64} \u2014 the PDF the UI "
     "hands to the system print dialog"},
    {"file.printPreview", "Print Preview", {"File"}, "", false, false,
     "{page? (1-based), sheets?: active|all, range?, fitToPage?} \u2192 {pages, pageList: [{page, sheet, range, "
     "rows, columns, scale, paper, orientation, width, height}]}"},
    {"pageLayout.pageSetup", "Page Setup\u2026", {"Page Layout", "Page Setup"}, "", true, true,
     "{sheet?, orientation?: portrait|landscape, paper?: Letter|Legal|A4|A3|A5|Tabloid|Executive|Ledger|B5, "
     "margins?: {left,right,top,bottom,header,footer} (inches; also accepted as top-level keys), scale?: 10..400, "
     "fitWidth?, fitHeight? (pages; 0 = automatic), fitToPage?: bool, centerH?, centerV?, gridlines?, headings?, "
     "header?: \"&L&A&RPage &P of &N\", footer?, printArea?: \"A1:F50\" (\"\" clears), titleRows?: \"1:2\", "
     "titleCols?: \"A:A\", rowBreaks?: [46, 91], colBreaks?: [\"K\"]} \u2192 the sheet's print settings"},
};

// The number of rows is asserted first, so the comparison in pairs starts only when both lists are
// equally long.
TEST(PrintRows, MatchTheTable) {
    const auto rows = cmd::print::specs();
    ASSERT_EQ(rows.size(), std::size(EXPECTED));
    orlith_engine::testing::expect_rows_in_order(rows, std::span<const Row>(EXPECTED),
                                                 [](const cmd::CommandSpec& row, const Row& want) {
                                                     EXPECT_EQ(row.shortcut.value_or(""), want.shortcut) << row.id;
                                                     // Compares the address of the function, so a row
                                                     // with another check fails even if that check would
                                                     // give the same answer.
                                                     EXPECT_EQ(row.enabled, &cmd::has_doc) << row.id;
                                                     EXPECT_EQ(row.journaled, want.journaled) << row.id;
                                                     EXPECT_EQ(row.undoable, want.undoable) << row.id;
                                                 });
}

// Sheet1 (active) holds numbers in A1:H90, two pages; Sheet2 holds A1:B2.
class PrintCommands : public ::testing::Test {
protected:
    // The process id in the folder's name keeps test runs that go on at the same time from writing
    // into, or deleting, each other's files.
    PrintCommands() : dir_(fs::temp_directory_path() / ("orlith_print_commands_" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
        auto book = orlith_model::workbook::Workbook::make();
        for (std::uint32_t r = 0; r < 90; ++r)
            for (std::uint32_t c = 0; c < 8; ++c) book.sheet_mut(0)->set_value(r, c, Value::number(r * 8 + c));
        book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
        book.sheet_mut(1)->set_value(1, 1, Value::from("b2"));
        session_.docs.push_back(orlith_engine::DocState::make(std::move(book), std::nullopt, "Book1"));
    }
    ~PrintCommands() override { fs::remove_all(dir_); }

    std::string at(std::string_view name) const { return (dir_ / name).string(); }

    // Changes the workbook directly and not through a command, so a test can prepare a sheet's
    // print settings without adding to the journal or the undo list.
    orlith_model::features::PrintSettings& settings(std::size_t sheet = 0) {
        return session_.active_doc()->wb.make_mut().sheet_mut(sheet)->print;
    }

    // Gives the result as JSON text, or the message after "error: ", so a single string comparison
    // covers success and failure alike.
    std::string run(std::string_view id, json params = json::object()) {
        auto result = cmd::execute_with(cmd::print::specs(), session_, id, std::move(params));
        return result ? orlith_engine::json_text(*result) : "error: " + result.error().message();
    }
    // For calls that must succeed. A failure is recorded without stopping the test, and the caller
    // goes on with a null value.
    json result(std::string_view id, json params = json::object()) {
        auto result = cmd::execute_with(cmd::print::specs(), session_, id, std::move(params));
        EXPECT_TRUE(result) << (result ? "" : result.error().message());
        return result ? *result : json();
    }
    // The names of a result's keys, in order.
    static std::vector<std::string> keys(const json& object) {
        std::vector<std::string> out;
        // The JSON library keeps an object's keys sorted, so the expected lists are alphabetical
        // whatever order the command added them in.
        for (const auto& item : object.items()) out.push_back(item.key());
        return out;
    }

    fs::path dir_;
    Session session_;
};

TEST_F(PrintCommands, OptionsChooseSheetsRangeAndFitting) {
    struct Case {
        json params;
        std::string want;  // the page count and the first page's sheet and range, or the error
    };
    // An option of the wrong JSON type counts as not given, as with sheets 2, range 5 or fitToPage
    // "yes", while a string that cannot be understood is an error. A sheet name in the range is
    // dropped: Sheet2!B2:C3 still prints from the active Sheet1. All sheets make 2 + 1 = 3 pages.
    const Case cases[] = {
        {json::object(), "2 Sheet1 A1:H45"},
        {{{"sheets", "workbook"}}, "3 Sheet1 A1:H45"},
        {{{"sheets", "all"}}, "3 Sheet1 A1:H45"},
        {{{"sheets", "active"}}, "2 Sheet1 A1:H45"},
        {{{"sheets", "ACTIVE"}}, "error: invalid parameters for `file.printPreview`: `sheets` must be active or all, "
                                 "not `ACTIVE`"},
        {{{"sheets", 2}}, "2 Sheet1 A1:H45"},
        {{{"range", "Sheet2!B2:C3"}}, "1 Sheet1 B2:C3"},
        {{{"range", " 'Any sheet'!c4 "}}, "1 Sheet1 C4:C4"},
        {{{"range", "  "}}, "2 Sheet1 A1:H45"},
        {{{"range", 5}}, "2 Sheet1 A1:H45"},
        {{{"range", "B2:"}}, "error: invalid parameters for `file.printPreview`: not a range: `B2:`"},
        {{{"fitToPage", true}}, "1 Sheet1 A1:H90"},
        {{{"fitToPage", "yes"}}, "2 Sheet1 A1:H45"},
        {json::array({1, 2}), "2 Sheet1 A1:H45"},
    };
    for (const Case& c : cases) {
        auto got = cmd::execute_with(cmd::print::specs(), session_, "file.printPreview", c.params);
        std::string text = got ? std::to_string((*got)["pages"].get<std::size_t>()) + " " +
                                     (*got)["pageList"][0]["sheet"].get<std::string>() + " " +
                                     (*got)["pageList"][0]["range"].get<std::string>()
                               : "error: " + got.error().message();
        EXPECT_EQ(text, c.want) << c.params.dump();
    }

    // The sheet's own fitting holds unless the request turns it off.
    settings().fit_to = {{1, 1}};
    // A fitToPage that is not a boolean is ignored, so the sheet's own fit to one page stands. A
    // real false overrides it and brings back both pages.
    EXPECT_EQ(result("file.printPreview", {{"fitToPage", "yes"}})["pages"], 1);
    EXPECT_EQ(result("file.printPreview", {{"fitToPage", false}})["pages"], 2);
}

TEST_F(PrintCommands, PreviewEntriesAndPageChoice) {
    // Pages count from 1, and 0 is taken as the first page. A chosen page comes back as a single
    // "page" object instead of the "pageList" array.
    EXPECT_EQ(run("file.printPreview", {{"page", 0}}),
              R"({"page":{"columns":"A:H","height":792.0,"orientation":"portrait","page":1,"paper":"Letter",)"
              R"("range":"A1:H45","rows":"1:45","scale":100.0,"sheet":"Sheet1","width":612.0},"pages":2})");
    EXPECT_EQ(json::parse(run("file.printPreview", {{"page", 2}}))["page"]["rows"], "46:90");
    EXPECT_EQ(run("file.printPreview", {{"page", 3}}),
              "error: invalid parameters for `file.printPreview`: there are only 2 pages");
    // None of these is a non-negative integer, so the option is ignored and the full list comes
    // back. 2.0 is among them because the JSON library stores it as a floating-point number, not
    // as an integer.
    for (const json& page : {json(-1), json(1.5), json(2.0), json(1.7e10), json("1"), json(nullptr)}) {
        const json got = result("file.printPreview", {{"page", page}});
        EXPECT_EQ(keys(got), (std::vector<std::string>{"pageList", "pages"})) << page.dump();
        EXPECT_EQ(got["pageList"].size(), 2u) << page.dump();
    }
    // A number that does not fit in 32 bits is still a page number, so it must give the error and
    // not be ignored like the values above.
    EXPECT_EQ(run("file.printPreview", {{"page", 5'000'000'000}}),
              "error: invalid parameters for `file.printPreview`: there are only 2 pages");

    // A fitted scale prints as the shortest decimal of its 32-bit value.
    settings().orientation = orlith_model::features::Orientation::Landscape;
    settings().margins[0] = settings().margins[1] = 0.5;
    for (std::uint32_t c = 8; c < 16; ++c)
        session_.active_doc()->wb.make_mut().sheet_mut(0)->set_value(0, c, Value::number(c));
    const json fitted = result("file.printPreview", {{"page", 1}, {"fitToPage", true}})["page"];
    EXPECT_EQ(fitted["orientation"], "landscape");
    // Compared as text, because 792 and 792.0 are equal as JSON numbers and only the text shows
    // that the decimal point is written.
    EXPECT_EQ(orlith_engine::json_text(fitted["width"]), "792.0");
    const std::string scale = orlith_engine::json_text(fitted["scale"]);
    // A 32-bit value widened to 64 bits prints with a long tail, as 0.1 becomes
    // 0.10000000149011612. Four characters leave room for two digits, the point and one decimal.
    EXPECT_LE(scale.size(), 4u) << scale;
}

TEST_F(PrintCommands, ExportWritesOrReturnsThePdf) {
    // An empty path counts as no path, so the PDF comes back in the result.
    const json inline_pdf = result("file.exportPdf", {{"path", ""}});
    EXPECT_EQ(keys(inline_pdf), (std::vector<std::string>{"base64", "bytes", "pages"}));
    const auto bytes = orlith_engine::io::base64_decode(inline_pdf["base64"].get<std::string>());
    ASSERT_TRUE(bytes);
    // "bytes" is the size of the PDF itself, not of its longer base64 text.
    EXPECT_EQ(bytes->size(), inline_pdf["bytes"]);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 5), "%PDF-");
    EXPECT_EQ(inline_pdf["pages"], 2);

    const json written = result("file.exportPdf", {{"path", at("a.pdf")}});
    // The whole object is compared, which also shows that an export to a file carries no base64.
    EXPECT_EQ(written, (json{{"bytes", bytes->size()}, {"pages", 2}, {"path", at("a.pdf")}}));
    EXPECT_EQ(fs::file_size(at("a.pdf")), bytes->size());
    EXPECT_FALSE(fs::exists(at("a.pdf.vqtmp")));

    const std::string missing = at("no/such/folder/a.pdf");
    const std::string failed = run("file.exportPdf", {{"path", missing}});
    // Only the path at the start of the message is fixed; the reason after it is left open.
    EXPECT_TRUE(failed.starts_with("error: " + missing + ": ")) << failed;
}

TEST_F(PrintCommands, PrintReturnsThePdfAndWritesOnlyWhenAsked) {
    const json plain = result("file.print");
    EXPECT_EQ(keys(plain), (std::vector<std::string>{"base64", "bytes", "pages"}));
    const json with_path = result("file.print", {{"path", at("p.pdf")}});
    EXPECT_EQ(keys(with_path), (std::vector<std::string>{"base64", "bytes", "pages", "path"}));
    // Printing returns the PDF even when it also writes a file, unlike an export. The equal text
    // needs two runs to produce the same bytes, so nothing in the PDF may differ from one run to
    // the next.
    EXPECT_EQ(with_path["base64"], plain["base64"]);
    EXPECT_EQ(fs::file_size(at("p.pdf")), plain["bytes"]);

    const std::string missing = at("none/p.pdf");
    EXPECT_TRUE(run("file.print", {{"path", missing}}).starts_with("error: " + missing + ": "));
}

TEST_F(PrintCommands, NothingChangesAndPreviewIsNotJournaled) {
    // Keeps a handle on the workbook as it was. The check with ptr_eq below asks for the very same
    // object, so a changed copy would fail, and so would an equal one.
    const auto before = session_.active_doc()->wb;
    result("file.exportPdf");
    result("file.print");
    result("file.printPreview");
    EXPECT_TRUE(session_.active_doc()->wb.ptr_eq(before));
    EXPECT_TRUE(session_.active_doc()->undo.empty());
    // Three commands ran but two entries are expected, since the preview's row is marked as not
    // journaled.
    ASSERT_EQ(session_.journal.size(), 2u);
    EXPECT_EQ(session_.journal[0].first, "file.exportPdf");
    EXPECT_EQ(session_.journal[1].first, "file.print");

    Session none;
    // The handlers are called directly, so the error about a missing workbook has to come from
    // each handler itself and not from the lookup of the command.
    for (auto handler : {cmd::print::export_pdf, cmd::print::print, cmd::print::print_preview}) {
        const auto got = handler(none, json::object());
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error().message(), "no workbook open");
    }
}

// What poppler and qpdf make of a two-sheet export with page numbers in the footer.
TEST_F(PrintCommands, TwoSheetExportReadsBackInOtherTools) {
    auto& book = session_.active_doc()->wb.make_mut();
    for (std::uint32_t r = 45; r < 90; ++r) book.sheet_mut(0)->set_value(r, 0, Value());
    // The print area cuts Sheet1 to one page, so with Sheet2's single page the export has two.
    book.sheet_mut(0)->print.print_area = *orlith_core::addr::RangeRef::parse("A1:H40");
    // &P is the page number and &N the number of pages. Both must count through the whole export,
    // so Sheet2's only page reads "Page 2 of 2".
    for (std::size_t s = 0; s < 2; ++s) book.sheet_mut(s)->print.footer = "&CPage &P of &N";
    book.props.title = "Quarterly figures";
    const std::string pdf = at("two.pdf");
    // Asserted, because the tools below can say nothing useful without the file.
    ASSERT_EQ(result("file.exportPdf", {{"path", pdf}, {"sheets", "all"}})["pages"], 2);

    EXPECT_NE(orlith_test::command_output("qpdf --check " + pdf + " 2>&1").find("No syntax or stream encoding errors"), std::string::npos);
    // The added line break lets the lookup find a field on the first line too, as it searches for
    // a name that directly follows a line break.
    const std::string info = "\n" + orlith_test::command_output("pdfinfo " + pdf);
    auto field = [&](const std::string& name) {
        const std::size_t at = info.find("\n" + name + ":");
        if (at == std::string::npos) return std::string();
        // Steps over the line break, the name and the colon, which is the name's length plus 2,
        // and then over the spaces that pad the column.
        const std::size_t start = info.find_first_not_of(' ', at + name.size() + 2);
        return info.substr(start, info.find('\n', start) - start);
    };
    EXPECT_EQ(field("Pages"), "2") << info;
    EXPECT_EQ(field("Page size"), "612 x 792 pts (letter)") << info;
    EXPECT_EQ(field("Title"), "Quarterly figures") << info;
    const std::string text = orlith_test::command_output("pdftotext -layout " + pdf + " -");
    EXPECT_NE(text.find("Page 1 of 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 2 of 2"), std::string::npos) << text;
    EXPECT_NE(text.find("b2"), std::string::npos) << text;
}

// Text in five scripts prints in embedded system faces and reads back as written.
TEST_F(PrintCommands, ExportGivesBackTextBeyondTheStandardFonts) {
    if (!fs::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc") ||
        std::system("command -v pdftotext >/dev/null") != 0)
        GTEST_SKIP() << "Noto Sans CJK or pdftotext is missing (scripts/setup installs them)";
    const char* lines[] = {"Příliš žluťoučký kůň úpěl", "Съешь же ещё этих мягких французских булок",
                           "日本語のテキストです", "中文文本测试", "한국어 텍스트"};
    auto& book = session_.active_doc()->wb.make_mut();
    // Five cells in one column fit on a single page and keep the fixture's remaining numbers out
    // of the export.
    book.sheet_mut(0)->print.print_area = *orlith_core::addr::RangeRef::parse("A1:A5");
    for (std::uint32_t r = 0; r < 5; ++r) book.sheet_mut(0)->set_value(r, 0, Value::from(lines[r]));
    ASSERT_EQ(result("file.exportPdf", {{"path", at("u.pdf")}})["pages"], 1);
    result("file.exportPdf", {{"path", at("again.pdf")}});

    const auto contents = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(contents(at("u.pdf")), contents(at("again.pdf")));  // the same workbook gives the same file
    std::string text;
    // The pipe is closed by pclose when the pointer goes out of scope. If popen fails the pointer
    // is null: the loop then reads nothing, pclose is not called, and the searches below fail on
    // the empty text.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("pdftotext -layout " + at("u.pdf") + " -").c_str(), "r"),
                                               ::pclose);
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) text += buffer.data();
    // Searches for the line anywhere in the text, because the -layout option may put spaces around
    // it.
    for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
