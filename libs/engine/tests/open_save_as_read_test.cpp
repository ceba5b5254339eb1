#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "orlith_xlsx/package/package.h"

// Books other programs wrote (libs/xlsx/tests/round_trip/make_kept_books.py), opened with
// file.open and saved with file.saveAs: what the file held comes back as it was read until
// it is edited.

namespace {

using namespace orlith_engine;
namespace fs = std::filesystem;

fs::path book(const char* name) { return fs::path(ORLITH_TESTS_DIR) / "../../xlsx/tests/round_trip" / name; }

class SaveAsRead : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }

    void open(const char* name) {
        const auto opened = session_.execute("file.open", {{"path", book(name).string()}});
        ASSERT_TRUE(opened) << name << ": " << opened.error().message();
    }

    void set(const char* sheet, const char* cell, const char* input) {
        ASSERT_TRUE(session_.execute("cell.set", {{"sheet", sheet}, {"cell", cell}, {"input", input}}));
    }

    // Every part of the package file.saveAs writes that relationships reach, by name.
    std::map<std::string, std::string> saved_parts() {
        const fs::path path = dir_ / "saved.xlsx";
        const auto saved = session_.execute("file.saveAs", {{"path", path.string()}});
        EXPECT_TRUE(saved) << saved.error().message();
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        std::map<std::string, std::string> out;
        auto package = orlith_xlsx::package::Package::open(bytes_);
        if (!package) return out;
        std::vector<std::string> queue = {""};
        while (!queue.empty()) {
            const std::string part = queue.back();
            queue.pop_back();
            if (!part.empty()) {
                const auto text = package->read_limited(part, orlith_xlsx::package::MAX_PART);
                out[part] = text && *text ? **text : "";
            }
            const auto rels = package->rels(part);
            if (!rels) continue;
            for (const auto& rel : *rels) {
                if (!rel.external && !out.contains(rel.target)) queue.push_back(rel.target);
            }
        }
        return out;
    }

    std::string saved_part(const std::string& part) { return saved_parts()[part]; }

    const orlith_model::sheet::Sheet& sheet(const char* name) const {
        for (const auto& sheet : session_.docs[0].wb->sheets) {
            if (sheet->name == name) return *sheet;
        }
        throw std::out_of_range(name);
    }

    Session session_;

private:
    fs::path dir_ = fs::temp_directory_path() / ("orlith_save_as_read_" + std::to_string(::getpid()));
    std::vector<std::uint8_t> bytes_;
};

TEST_F(SaveAsRead, APrintAreaOfTwoRangesKeepsBoth) {
    for (const char* name : {"openpyxl_kept.xlsx", "libreoffice_kept.xlsx"}) {
        open(name);
        EXPECT_NE(saved_part("xl/workbook.xml").find(">South!$A$1:$B$40,South!$A$50:$B$70</definedName>"),
                  std::string::npos)
            << name;
    }
    // Set here, a print area keeps every range of the selection.
    ASSERT_TRUE(session_.execute("pageLayout.printArea", {{"range", "C1:D4,F1:F2"}}));
    EXPECT_NE(saved_part("xl/workbook.xml").find(">Total!$C$1:$D$4,Total!$F$1:$F$2</definedName>"), std::string::npos);
}

TEST_F(SaveAsRead, FormulasKeepTheTextTheirFileGaveUntilEdited) {
    const struct {
        const char* book;
        const char* sum;  // the 3-D sum as its writer wrote it
    } cases[] = {
        {"openpyxl_kept.xlsx", "<f>SUM(Q1:Q4!B2)</f>"},
        {"libreoffice_kept.xlsx", ">SUM(Q1:Q4!B2:B2)</f>"},
    };
    for (const auto& c : cases) {
        open(c.book);
        const std::string part = saved_part("xl/worksheets/sheet1.xml");
        EXPECT_NE(part.find(c.sum), std::string::npos) << c.book << ": " << part;
        EXPECT_NE(part.find(">Q1!B2*2</f>"), std::string::npos) << c.book << ": " << part;
    }
    // Typed here, a span of sheets named like cells is written bare, the one form
    // LibreOffice reads; a single such sheet keeps its quotes.
    open("openpyxl_kept.xlsx");
    set("Total", "A1", "=SUM(Q1:Q4!B2)+1");
    set("Total", "A2", "=Q1!B2*3");
    const std::string part = saved_part("xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find("<f>SUM(Q1:Q4!B2)+1</f><v>101</v>"), std::string::npos) << part;
    EXPECT_NE(part.find("<f>'Q1'!B2*3</f><v>30</v>"), std::string::npos) << part;
}

TEST_F(SaveAsRead, RowsKeepTheHeightsTheFileGaveUntilTheirContentChanges) {
    const auto height = [&](std::uint32_t row) -> std::optional<double> {
        const auto& rows = *sheet("South").rows;
        const auto found = rows.find(row);
        return found == rows.end() ? std::nullopt : found->second.file_size;
    };
    open("openpyxl_kept.xlsx");
    EXPECT_EQ(height(0), 15.0);   // a merged 16 pt title
    EXPECT_EQ(height(1), std::nullopt);  // a line feed without wrapping, no height in the file
    EXPECT_EQ(height(2), 17.35);
    EXPECT_EQ(height(3), 15.0);   // 14 pt text
    EXPECT_NE(saved_part("xl/worksheets/sheet6.xml").find("<row r=\"1\" ht=\"15\""), std::string::npos);
    set("South", "A4", "still larger");
    const auto& rows = *sheet("South").rows;
    ASSERT_TRUE(rows.contains(3));
    EXPECT_GT(rows.at(3).size.value_or(0), 20.0f);  // refitted to its 14 pt text
}

// A one-input data table over B3:B5 (formula in B2, inputs in A3:A5, input cell A1) is
// written back while the cells it reads and fills are those read; an edit there leaves
// its results as values. It does not follow rows inserted above it.
TEST_F(SaveAsRead, AWhatIfDataTableIsWrittenBackWhileItsCellsAreUnchanged) {
    constexpr std::string_view TABLE = "<c r=\"B3\"><f t=\"dataTable\" ref=\"B3:B5\" dt2D=\"0\" dtr=\"0\" r1=\"A1\"/>";
    const struct {
        const char* label;
        const char* cell;  // typed on its sheet, or none
        const char* input;
        bool kept;
    } cases[] = {
        {"unedited", nullptr, nullptr, true},
        {"a cell typed beside it", "D9", "1", true},
        {"its input cell changed", "A1", "3", true},
        {"a result typed over", "B4", "7", false},
        {"an input value changed", "A4", "9", false},
        {"its formula changed", "B2", "=A1*20", false},
        {"a formula typed on its first result", "B3", "=1", false},
    };
    for (const auto& c : cases) {
        open("openpyxl_kept.xlsx");
        if (c.cell) set("What if", c.cell, c.input);
        const std::string part = saved_part("xl/worksheets/sheet7.xml");
        EXPECT_EQ(part.find(std::string(TABLE) + "<v>10</v></c>") != std::string::npos, c.kept) << c.label << ": " << part;
        EXPECT_EQ(part.find("dataTable") != std::string::npos, c.kept) << c.label;
    }
    open("openpyxl_kept.xlsx");
    ASSERT_TRUE(session_.execute("sheet.activate", {{"sheet", "What if"}}));
    ASSERT_TRUE(session_.execute("home.insertRows", {{"rows", "1:1"}}));
    const std::string part = saved_part("xl/worksheets/sheet7.xml");
    EXPECT_EQ(part.find("dataTable"), std::string::npos) << part;
    EXPECT_NE(part.find("<c r=\"B4\"><v>10</v></c>"), std::string::npos) << "the results stay as values: " << part;
}

// Sheet Data's colour scale on B1:B3 (a minimum and maximum with a value, a middle
// threshold to be exceeded) and solid data bar on C1:C3 (automatic ends in its
// extension) keep their thresholds as written while their rules are those read.
TEST_F(SaveAsRead, ThresholdsKeepTheAttributesTheFileGaveThem) {
    constexpr std::string_view SCALE_READ =
        "<cfvo type=\"min\" val=\"0\"/><cfvo type=\"percentile\" val=\"50\" gte=\"0\"/><cfvo type=\"max\" val=\"0\"/>";
    constexpr std::string_view SCALE_MADE = "<cfvo type=\"min\"/><cfvo type=\"percentile\" val=\"50\"/><cfvo type=\"max\"/>";
    constexpr std::string_view BAR_ENDS = "<x14:cfvo type=\"autoMin\"/><x14:cfvo type=\"autoMax\"/>";
    const auto formatting = [](const std::string& part, const std::string& sqref) {
        const auto at = part.find("<conditionalFormatting sqref=\"" + sqref + "\">");
        return at == std::string::npos ? std::string("(none)") : part.substr(at, part.find("</conditionalFormatting>", at) - at);
    };
    const struct {
        const char* label;
        std::vector<std::pair<std::string, nlohmann::json>> edits;
        const char* scale;  // where the scale is after the edits
        const char* made;   // where one made here with the same thresholds is, if any
    } cases[] = {
        {"unedited", {}, "B1:B3", nullptr},
        {"rows inserted above", {{"home.insertRows", {{"rows", "1:1"}}}}, "B2:B4", nullptr},
        {"the same scale made on other cells",
         {{"home.conditionalFormat", {{"range", "D1:D3"}, {"rule", {{"type", "colorScale"}}}}}},
         "B1:B3",
         "D1:D3"},
    };
    for (const auto& c : cases) {
        open("xlsxwriter_kept_parts.xlsx");
        for (const auto& [id, params] : c.edits) ASSERT_TRUE(session_.execute(id, params)) << c.label << " " << id;
        const std::string part = saved_part("xl/worksheets/sheet1.xml");
        EXPECT_NE(formatting(part, c.scale).find(SCALE_READ), std::string::npos) << c.label << ": " << part;
        EXPECT_NE(part.find(BAR_ENDS), std::string::npos) << c.label;
        if (c.made) {
            EXPECT_NE(formatting(part, c.made).find(SCALE_MADE), std::string::npos) << c.label << ": " << part;
        }
    }
}

// The part without one row and the used range: what typing a cell there may change.
std::string without_row(std::string part, std::string_view row) {
    if (const auto at = part.find("<dimension "); at != std::string::npos) part.erase(at, part.find("/>", at) + 2 - at);
    if (const auto at = part.find("<row r=\"" + std::string(row) + "\""); at != std::string::npos)
        part.erase(at, part.find("</row>", at) + 6 - at);
    return part;
}

TEST_F(SaveAsRead, ACellTypedFarFromWhatWasKeptChangesOnlyItself) {
    const struct {
        const char* book;
        const char* sheet;  // a sheet none of the book's features is on
        const char* part;   // its part in the save
    } cases[] = {
        {"openpyxl_kept.xlsx", "Q2", "xl/worksheets/sheet3.xml"},
        {"libreoffice_kept.xlsx", "Q2", "xl/worksheets/sheet3.xml"},
        {"xlsxwriter_kept_parts.xlsx", "Other", "xl/worksheets/sheet2.xml"},
    };
    for (const auto& c : cases) {
        open(c.book);
        const auto before = saved_parts();
        open(c.book);
        set(c.sheet, "Z99", "7");
        auto after = saved_parts();
        EXPECT_NE(after[c.part].find("<c r=\"Z99\"><v>7</v></c>"), std::string::npos) << c.book;
        ASSERT_EQ(before.size(), after.size()) << c.book;
        for (const auto& [name, text] : before) {
            if (name == "docProps/core.xml") continue;  // the time of the save
            if (name == c.part) {
                EXPECT_EQ(without_row(text, "99"), without_row(after[name], "99")) << c.book << " " << name;
            } else {
                EXPECT_EQ(text, after[name]) << c.book << " " << name;
            }
        }
    }
    // A cell a kept chart shows: the chart's caches change with it.
    open("xlsxwriter_kept_parts.xlsx");
    set("Data", "A1", "100");
    EXPECT_NE(saved_part("xl/charts/chart1.xml").find("<c:v>100</c:v>"), std::string::npos);
}

}  // namespace
