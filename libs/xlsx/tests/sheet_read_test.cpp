#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/sheet_read/read_sheet.h"
#include "zip_fixtures.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_model::sheet::Sheet;

namespace {

// The sheet read from part "s.xml" with the body and relationships given.
struct SheetRead {
    std::optional<Sheet> sheet;
    std::vector<std::string> warnings;
    std::string error;
};

SheetRead read_part(const std::vector<std::uint8_t>& bytes) {
    auto package = package::Package::open(bytes);
    if (!package) return {std::nullopt, {}, package.error().display()};
    read::Ctx ctx(std::move(*package));
    auto sheet = sheet_read::read_sheet(ctx, "s.xml", "S");
    if (!sheet) return {std::nullopt, ctx.report.warnings(), sheet.error().display()};
    return {std::move(*sheet), ctx.report.warnings(), ""};
}

SheetRead read_body(std::string_view body, const std::vector<std::string>& sheet_rels = {}) {
    std::vector<Part> parts = {{"s.xml", worksheet(body)}};
    if (!sheet_rels.empty()) parts.emplace_back("_rels/s.xml.rels", rels(sheet_rels));
    return read_part(package_of(parts));
}

Sheet sheet_of(std::string_view body, const std::vector<std::string>& sheet_rels = {}) {
    SheetRead read = read_body(body, sheet_rels);
    if (!read.sheet) {
        ADD_FAILURE() << read.error;
        return Sheet::make("S");
    }
    return std::move(*read.sheet);
}

std::string fmt(float px) {
    std::string text = std::to_string(px);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Columns as "first-last: size hidden outline collapsed style" runs of equal records.
std::string show_cols(const Sheet& sheet) {
    std::string out;
    const auto& cols = *sheet.cols;
    for (auto it = cols.begin(); it != cols.end();) {
        auto last = it;
        while (std::next(last) != cols.end() && std::next(last)->first == last->first + 1 &&
               std::next(last)->second == it->second) {
            ++last;
        }
        const auto& info = it->second;
        if (!out.empty()) out += "; ";
        out += std::to_string(it->first) + "-" + std::to_string(last->first) + ":";
        out += info.size ? " size " + fmt(*info.size) : "";
        out += info.hidden ? " hidden" : "";
        out += info.outline ? " outline " + std::to_string(info.outline) : "";
        out += info.collapsed ? " collapsed" : "";
        it = std::next(last);
    }
    return out;
}

}  // namespace

TEST(SheetPass, DefaultSizesFromSheetFormat) {
    const struct {
        std::string_view attrs;
        std::string expected;  // column width, row height
    } cases[] = {
        {R"(defaultColWidth="8.43")", "59 20"},
        {R"(baseColWidth="8")", "64 20"},
        {R"(baseColWidth="10")", "80 20"},
        {R"(defaultColWidth="-1" baseColWidth="10")", "64 20"},
        {R"(defaultColWidth="x" baseColWidth="10")", "80 20"},
        {R"(defaultColWidth="1000")", "1785 20"},
        {R"(defaultRowHeight="15")", "64 20"},
        {R"(defaultRowHeight="500")", "64 546"},
        {R"(defaultRowHeight="0")", "64 20"},
        {R"(defaultRowHeight=" 30 ")", "64 40"},
        {R"(defaultRowHeight="1e-50")", "64 20"},
    };
    for (const auto& c : cases) {
        const Sheet sheet = sheet_of("<sheetFormatPr " + std::string(c.attrs) + "/>");
        EXPECT_EQ(fmt(sheet.default_col_width) + " " + fmt(sheet.default_row_height), c.expected) << c.attrs;
    }
}

TEST(SheetPass, ColumnRecords) {
    const struct {
        std::string_view body;
        std::string expected;
    } cases[] = {
        {R"(<cols><col min="1" max="3" width="9.140625"/></cols>)", "0-2: size 64"},
        {R"(<cols><col min="1" max="3" width="9.140625" customWidth="1"/></cols>)", "0-2: size 64"},
        {R"(<cols><col min="2" max="2" width="20"/></cols>)", "1-1: size 140"},
        {R"(<cols><col min="0" max="2" width="20"/><col min="3" max="2" width="20"/></cols>)", ""},
        {R"(<cols><col min="16384" max="20000" hidden="1"/></cols>)", "16383-16383: hidden"},
        {R"(<cols><col min="1" max="1" outlineLevel="9" collapsed="true"/></cols>)", "0-0: outline 7 collapsed"},
        {R"(<cols><col min="1" max="1" width="x"/></cols>)", "0-0: size 0"},
        {R"(<cols><col min="1" max="1" style="0"/></cols>)", ""},
        {R"(<sheetFormatPr defaultColWidth="20"/><cols><col min="1" max="1" width="20"/></cols>)", "0-0: size 140"},
        // The last record of a column wins; a record that changes nothing claims nothing.
        {R"(<cols><col min="1" max="5" width="20"/><col min="2" max="3" hidden="1"/></cols>)",
         "0-0: size 140; 1-2: hidden; 3-4: size 140"},
        {R"(<cols><col min="1" max="5" width="20"/></cols><cols><col min="2" max="3" width="9.140625"/></cols>)",
         "0-0: size 140; 1-2: size 64; 3-4: size 140"},
    };
    for (const auto& c : cases) EXPECT_EQ(show_cols(sheet_of(c.body)), c.expected) << c.body;
}

TEST(SheetPass, ViewSettings) {
    const struct {
        std::string_view body;
        std::string expected;  // zoom, mode, freeze, top-left, active, flags
    } cases[] = {
        {R"(<sheetViews><sheetView zoomScale="5"/></sheetViews>)", "10 0 - A1 A1 gh-z-"},
        {R"(<sheetViews><sheetView zoomScale="1000" view="pageLayout"/></sheetViews>)", "400 1 - A1 A1 gh-z-"},
        {R"(<sheetViews><sheetView zoomScale="x" view="odd"/></sheetViews>)", "100 0 - A1 A1 gh-z-"},
        {R"(<sheetViews><sheetView view="pageBreakPreview" showGridLines="0" showRowColHeaders="false"
             showFormulas="1" showZeros="off" rightToLeft="true"/></sheetViews>)",
         "100 2 - A1 A1 --f-r"},
        {R"(<sheetViews><sheetView showGridLines="no" showFormulas="yes"/></sheetViews>)", "100 0 - A1 A1 gh-z-"},
        {R"(<sheetViews><sheetView topLeftCell="C5"/><sheetView zoomScale="50"/></sheetViews>)",
         "100 0 - C5 A1 gh-z-"},
        {R"(<sheetViews><sheetView topLeftCell="C5x"/></sheetViews>)", "100 0 - A1 A1 gh-z-"},
        {R"(<sheetViews><sheetView><pane ySplit="1" topLeftCell="A2" state="frozen"/></sheetView></sheetViews>)",
         "100 0 1,0 A2 A1 gh-z-"},
        {R"(<sheetViews><sheetView><pane ySplit="1" topLeftCell="A2" state="split"/></sheetView></sheetViews>)",
         "100 0 - A1 A1 gh-z-"},
        {R"(<sheetViews><sheetView><pane xSplit="2.9" ySplit="2e9" state="frozenSplit"/></sheetView></sheetViews>)",
         "100 0 1048575,2 A1 A1 gh-z-"},
        {R"(<sheetViews><sheetView topLeftCell="B2"><pane xSplit="0" ySplit="-3" topLeftCell="D4" state="frozen"/>
             </sheetView></sheetViews>)",
         "100 0 - B2 A1 gh-z-"},
        // The selection of the active pane, else the one without a pane, else the last.
        {R"(<sheetViews><sheetView><pane ySplit="1" activePane="bottomLeft" state="frozen"/>
             <selection activeCell="B1"/><selection pane="bottomLeft" activeCell="C7"/></sheetView></sheetViews>)",
         "100 0 1,0 A1 C7 gh-z-"},
        {R"(<sheetViews><sheetView><selection pane="topRight" activeCell="B1"/><selection activeCell="D2"/>
             </sheetView></sheetViews>)",
         "100 0 - A1 D2 gh-z-"},
        {R"(<sheetViews><sheetView><pane activePane="bottomRight"/><selection activeCell="B1"/>
             <selection pane="topRight" activeCell="E3"/></sheetView></sheetViews>)",
         "100 0 - A1 E3 gh-z-"},
        {R"(<sheetViews><sheetView><selection activeCell="nope"/></sheetView></sheetViews>)", "100 0 - A1 A1 gh-z-"},
    };
    for (const auto& c : cases) {
        const Sheet s = sheet_of(c.body);
        const std::string freeze =
            s.freeze ? std::to_string(s.freeze->first) + "," + std::to_string(s.freeze->second) : "-";
        const std::string flags = std::string(s.show_gridlines ? "g" : "-") + (s.show_headings ? "h" : "-") +
                                  (s.show_formulas ? "f" : "-") + (s.show_zeros ? "z" : "-") +
                                  (s.right_to_left ? "r" : "-");
        EXPECT_EQ(std::to_string(s.zoom) + " " + std::to_string(int(s.view)) + " " + freeze + " " +
                      s.view_top_left.a1() + " " + s.view_active.a1() + " " + flags,
                  c.expected)
            << c.body;
    }
}

TEST(SheetPass, TabColorAndMerges) {
    const Sheet sheet = sheet_of(R"(<sheetPr><tabColor rgb="FF00FF00"/></sheetPr>
        <mergeCells><mergeCell ref="B2"/><mergeCell ref="A1:B2"/><mergeCell ref="x"/><mergeCell ref="C3:C1"/></mergeCells>)");
    EXPECT_EQ(sheet.tab_color, orlith_model::style::Color::Rgb(0x00FF00));
    std::vector<std::string> merges;
    for (const auto& m : sheet.merges) merges.push_back(m.a1());
    EXPECT_EQ(merges, (std::vector<std::string>{"A1:B2", "C1:C3"}));
}

TEST(SheetPass, Hyperlinks) {
    const std::vector<std::string> sheet_rels = {rel("rId1", "hyperlink", "report.pdf", true),
                                                 rel("rId2", "hyperlink", "", true)};
    const Sheet sheet = sheet_of(R"(<hyperlinks>
        <hyperlink ref="A1" location="#Sheet2!A1"/>
        <hyperlink ref="A2" r:id="rId1" location="Sheet2!A1" tooltip=""/>
        <hyperlink ref="A3" r:id="rId1" location="#x" tooltip="t"/>
        <hyperlink ref="A4" r:id="rId2"/>
        <hyperlink ref="A5" r:id="rId9" location=""/>
        <hyperlink ref="bad" location="x"/>
        <hyperlink ref="B1:C2" r:id="rId1"/>
        <hyperlink ref="C2" location="last"/>
        </hyperlinks>)",
                                 sheet_rels);
    std::vector<std::string> links;
    for (const auto& [cell, link] : *sheet.hyperlinks) {
        links.push_back(cell.a1() + " " + link.target + (link.external ? " external" : "") +
                        (link.tooltip ? " [" + *link.tooltip + "]" : ""));
    }
    EXPECT_EQ(links, (std::vector<std::string>{"A1 Sheet2!A1", "B1 report.pdf external", "C1 report.pdf external",
                                               "A2 report.pdf#Sheet2!A1 external []", "B2 report.pdf external",
                                               "C2 last", "A3 report.pdf##x external [t]"}));
}

TEST(SheetPass, HyperlinkCellsAreCappedOncePerSheet) {
    std::string body = R"(<hyperlinks><hyperlink ref="A:A" r:id="rId1"/><hyperlink ref="B1" location="x"/></hyperlinks>)";
    for (int i = 0; i < 3; ++i) body += R"(<hyperlinks><hyperlink ref="C1" location="x"/></hyperlinks>)";
    const SheetRead read = read_body(body, {rel("rId1", "hyperlink", "http://a/", true)});
    ASSERT_TRUE(read.sheet) << read.error;
    const auto& links = *read.sheet->hyperlinks;
    EXPECT_EQ(links.size(), 10'000u);
    EXPECT_EQ(links.rbegin()->first.a1(), "A10000");
    EXPECT_EQ(read.warnings, std::vector<std::string>{"sheet \"S\": hyperlinks past the first 10000 cells were dropped"});

    // The cap counts the sheet's cells, not one element's.
    std::string spread;
    for (int i = 0; i < 3; ++i) spread += R"(<hyperlinks><hyperlink ref="A1:A4000" location="x"/></hyperlinks>)";
    const SheetRead spread_read = read_body(spread);
    ASSERT_TRUE(spread_read.sheet) << spread_read.error;
    EXPECT_EQ(spread_read.sheet->hyperlinks->size(), 4000u);
    EXPECT_EQ(spread_read.warnings.size(), 1u);
}

TEST(SheetPass, DamagedPartKeepsRowsAndNoSettings) {
    const SheetRead read = read_part(package_of({{"s.xml", R"(<worksheet><sheetFormatPr defaultColWidth="20"/>
        <cols><col min="1" max="1" hidden="1"/></cols><sheetData><row r="1"/><row r="2"/><row r="3"><c r="A3")"}}));
    ASSERT_TRUE(read.sheet) << read.error;
    EXPECT_EQ(read.sheet->default_col_width, 64.0f);
    EXPECT_TRUE(read.sheet->cols->empty());
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_TRUE(read.warnings[0].starts_with("sheet \"S\" is damaged (the file contains invalid XML: ")) << read.warnings[0];
    EXPECT_TRUE(read.warnings[0].ends_with("); kept 2 rows")) << read.warnings[0];
}

TEST(SheetPass, Failures) {
    EXPECT_EQ(read_part(package_of({{"other.xml", "<worksheet/>"}})).error,
              "the file is not a valid spreadsheet: missing part s.xml");

    // A damaged entry that is also malformed fails as an archive error, with no warnings held.
    const auto bad_crc = forge_zip({{.name = "s.xml", .data = "<worksheet><sheetData><row/><", .crc = 1}});
    const SheetRead read = read_part(bad_crc);
    EXPECT_TRUE(read.error.starts_with("the file is not a valid zip package: s.xml")) << read.error;
    EXPECT_TRUE(read.warnings.empty());

    const auto too_large = package_of({{"s.xml", worksheet(std::string(3000, ' '))}});
    auto package = package::Package::open(too_large, {.part = 1000});
    ASSERT_TRUE(package);
    read::Ctx ctx(std::move(*package));
    const auto sheet = sheet_read::read_sheet(ctx, "s.xml", "S");
    ASSERT_FALSE(sheet);
    EXPECT_EQ(sheet.error().kind, IoError::Kind::TooLarge);
}
