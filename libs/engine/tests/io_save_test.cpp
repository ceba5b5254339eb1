#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "orlith_engine/io/open.h"
#include "orlith_engine/io/save.h"
#include "orlith_model/doc/workbook.h"
#include "orlith_model/features/rich_text.h"
#include "orlith_xlsx/package/package.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_model::workbook::Workbook;
namespace io = orlith_engine::io;

std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// "a,b" over "1;2": commas in text and a field holding the semicolon.
Workbook two_rows() {
    Workbook wb = Workbook::make();
    wb.sheet_mut(0)->set_value(0, 0, Value::from("a,b"));
    wb.sheet_mut(0)->set_value(0, 1, Value::from("c"));
    wb.sheet_mut(0)->set_value(1, 0, Value::from("1;2"));
    return wb;
}

std::string saved(const Workbook& wb, std::string_view path) {
    const auto bytes = io::save_bytes(wb, path);
    EXPECT_TRUE(bytes.ok()) << path << ": " << (bytes.ok() ? "" : bytes.error());
    return bytes.ok() ? text(*bytes) : std::string();
}

std::string main_part_type(const std::string& package) {
    const std::vector<std::uint8_t> bytes(package.begin(), package.end());
    auto opened = orlith_xlsx::package::Package::open(bytes);
    if (!opened) return "not a package";
    auto types = opened->read_limited("[Content_Types].xml", 1 << 20);
    if (!types || !*types) return "no content types";
    const std::string& xml = **types;
    const auto at = xml.find("PartName=\"/xl/workbook.xml\" ContentType=\"");
    if (at == std::string::npos) return "no workbook part";
    const auto start = xml.find('"', at + 27) + 1;
    return xml.substr(start, xml.find('"', start) - start);
}

TEST(SaveBytesTest, TheExtensionChoosesTheKind) {
    const Workbook wb = two_rows();
    const std::string tsv = "a,b\tc\r\n1;2\t\r\n";
    EXPECT_EQ(saved(wb, "out/a.csv"), "\"a,b\",c\r\n1;2,\r\n");
    EXPECT_EQ(saved(wb, "a.tsv"), tsv);
    EXPECT_EQ(saved(wb, "a.TXT"), tsv);
    EXPECT_EQ(saved(wb, "a.tab"), tsv);
    EXPECT_TRUE(saved(wb, "a.htm").starts_with("<!doctype html>"));
    EXPECT_EQ(saved(wb, "a.htm"), saved(wb, "a.html"));

    EXPECT_EQ(main_part_type(saved(wb, "a.xlsx")), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    EXPECT_EQ(main_part_type(saved(wb, "a.XLSM")), "application/vnd.ms-excel.sheet.macroEnabled.main+xml");
    EXPECT_EQ(main_part_type(saved(wb, "a.xltx")),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml");

    const std::string document = saved(wb, "a.vqjson");
    EXPECT_EQ(document, saved(wb, "a.json"));
    const auto back = orlith_model::doc::open(document);
    ASSERT_TRUE(back.ok()) << back.error();
    std::string again;
    ASSERT_TRUE(orlith_model::doc::write(*back, again));
    EXPECT_EQ(again, document);
}

TEST(SaveBytesTest, RefusesWhatItCannotWrite) {
    const Workbook wb = two_rows();
    const struct {
        std::string_view path;
        std::string_view message;
    } cases[] = {
        {"a.xls", "Excel 97-2003 (.xls) is supported for import only. Save as .xlsx or another supported export format."},
        {"a.XLSB", "XLSB is supported for data import only. Save as .xlsx or another supported export format."},
        {"a.ods", "ODS is supported for data import only. Save as .xlsx or another supported export format."},
        {"dir/Report", "Report: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html."},
        {"x.pdf", "x.pdf: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html."},
        {"dir/..", "dir/..: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html."},
        {"dir/r\xff.pdf", "dir/r\xff.pdf: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html."},
    };
    for (const auto& c : cases) {
        const auto bytes = io::save_bytes(wb, c.path);
        ASSERT_FALSE(bytes.ok()) << c.path;
        EXPECT_EQ(bytes.error(), c.message);
    }
}

TEST(SaveBytesTest, DelimitedTextFollowsTheWorkbooksOwnDelimiter) {
    const auto open = [](std::string_view path, std::string_view content) {
        const std::vector<std::uint8_t> bytes(content.begin(), content.end());
        auto opened = io::open_bytes_with_password(path, bytes, std::nullopt);
        EXPECT_TRUE(opened.ok());
        return opened.ok() ? std::move(opened->workbook) : Workbook::make();
    };
    EXPECT_EQ(saved(open("in.csv", "x;y;z,w\n1;2;3\n"), "out.csv"), "x;y;z,w\r\n1;2;3\r\n");
    EXPECT_EQ(saved(open("in.txt", "x;y\t1\n"), "out.csv"), "x;y,1\r\n");

    Workbook high = two_rows();
    high.csv_delimiter = 0xA7;
    EXPECT_EQ(saved(high, "out.csv"), "a,b\xC2\xA7" "c\r\n1;2\xC2\xA7\r\n");
}

TEST(SaveBytesTest, NoActiveSheetGivesEmptyTextAndPages) {
    Workbook wb = two_rows();
    wb.active_sheet = 5;
    for (const std::string_view path : {"a.csv", "a.tsv", "a.html"}) EXPECT_EQ(saved(wb, path), "") << path;
    EXPECT_FALSE(saved(wb, "a.json").empty());
}

}  // namespace

// A package's runs, saved as a native document and opened again, go back into the package.
TEST(SaveBytesTest, TextRunsLiveThroughTheNativeDocument) {
    Workbook wb = Workbook::make();
    const Value rich = Value::from("boldred");
    wb.sheet_mut(0)->set_value(0, 0, rich);
    orlith_model::features::TextRun bold;
    bold.length = 4;
    bold.bold = true;
    bold.properties = "<rPr><b/></rPr>";
    orlith_model::features::TextRun red;
    red.length = 3;
    red.color = orlith_model::style::Color::Rgb(0xFF0000);
    red.properties = "<rPr><color rgb=\"FFFF0000\"/></rPr>";
    auto runs = std::make_shared<orlith_model::features::RichTexts>();
    runs->add(rich.as_text(), {bold, red});
    wb.rich_texts = runs;

    auto through = [](const std::string& bytes, std::string_view from, std::string_view to) {
        const std::vector<std::uint8_t> in(bytes.begin(), bytes.end());
        auto opened = io::open_plain(from, in);
        EXPECT_TRUE(opened) << from;
        return opened ? saved(opened->workbook, to) : std::string();
    };
    const std::string package = through(through(saved(wb, "a.xlsx"), "a.xlsx", "a.json"), "a.json", "b.xlsx");
    const std::vector<std::uint8_t> bytes(package.begin(), package.end());
    auto opened = orlith_xlsx::package::Package::open(bytes);
    ASSERT_TRUE(opened);
    auto strings = opened->read_limited("xl/sharedStrings.xml", 1 << 20);
    ASSERT_TRUE(strings && *strings);
    EXPECT_NE((**strings).find("<si><r><rPr><b/></rPr><t>bold</t></r><r><rPr><color rgb=\"FFFF0000\"/></rPr><t>red</t></r></si>"),
              std::string::npos)
        << **strings;
}
