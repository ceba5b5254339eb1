#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_xlsx/xls/read_xls.h"
#include "orlith_xlsx/xlsb/read_xlsb.h"

// Workbooks that other programs wrote, beside the checkout in shared/ (its README says
// where they come from), against what LibreOffice reads of them.

using namespace orlith_xlsx;
using orlith_core::value::Value;

namespace {

namespace fs = std::filesystem;

fs::path folder() { return fs::path(ORLITH_TESTS_DIR) / "../../../../shared/fixtures/other-programs"; }

std::vector<std::uint8_t> bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// LibreOffice counts the cells that show something: an empty text is no content.
std::uint64_t cells_with_content(const orlith_model::sheet::Sheet& sheet) {
    std::uint64_t n = 0;
    for (const auto& entry : sheet.cells.iter()) {
        const Value& v = entry.cell.value;
        if (!v.is_empty() && !(v.is_text() && v.as_text().view().empty())) ++n;
    }
    return n;
}

std::string shown(const orlith_model::sheet::Sheet& sheet, const char* a1) {
    const auto at = orlith_core::addr::CellRef::parse(a1);
    EXPECT_TRUE(at) << a1;
    const auto* cell = at ? sheet.cells.get(at->row, at->col) : nullptr;
    if (!cell) return "none";
    if (cell->formula) return "=" + cell->formula.text();
    return cell->value.display();
}

class OtherPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(folder() / "libreoffice-reading.json"))
            GTEST_SKIP() << "no fixtures at " << folder() << " (shared/ is beside the checkout in CI)";
        std::ifstream in(folder() / "libreoffice-reading.json");
        libreoffice_ = nlohmann::json::parse(in);
    }

    // The sheets and their cell counts against LibreOffice's reading of the file, but for
    // `fewer` cells of the first sheet that the import means to leave without content.
    void expect_as_libreoffice(const char* file, const orlith_model::workbook::Workbook& book,
                               std::uint64_t fewer = 0) {
        const auto& sheets = libreoffice_.at(file);
        ASSERT_EQ(book.sheets.size(), sheets.size()) << file;
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            EXPECT_EQ(book.sheets[i]->name, sheets[i].at("name").get<std::string>()) << file;
            EXPECT_EQ(cells_with_content(*book.sheets[i]) + (i == 0 ? fewer : 0),
                      sheets[i].at("cells").get<std::uint64_t>())
                << file << " " << book.sheets[i]->name;
        }
    }

    nlohmann::json libreoffice_;
};

// Thousands of formulas over four sheets; cells keep the results the file saved. Three
// T() over a range saved empty texts, which LibreOffice computes afresh when it loads
// the file: those three have no content here. Their result could span several cells,
// so each shows its first value ("@"), as the program that wrote them did.
TEST_F(OtherPrograms, FormulaEvalTestDataXlsReadsAsLibreOfficeReadsIt) {
    const auto read = xls::read_xls(bytes_of(folder() / "FormulaEvalTestData.xls"));
    ASSERT_TRUE(read) << read.error().display();
    const auto& book = read->workbook;
    const auto& everything = *book.sheets[0];
    for (const auto& [a1, formula] : {std::pair{"M1392", "=@T(H12:J12)"}, std::pair{"N1392", "=@T(L7:N7)"},
                                      std::pair{"O1392", "=@T(J1391:J1393)"}}) {
        EXPECT_EQ(shown(everything, a1), formula);
        EXPECT_EQ(everything.cells.get(1391, orlith_core::addr::CellRef::parse(a1)->col)->value, Value::from(""));
    }
    expect_as_libreoffice("FormulaEvalTestData.xls", book, 3);
    // An area read as a value meets the formula's cell; a whole result of several values shows its first.
    EXPECT_EQ(shown(everything, "K23"), "=C7+@G7:J7");
    EXPECT_EQ(shown(everything, "F304"), "=COUNTIF(G7:K7,@E8:G8)");
    EXPECT_EQ(shown(everything, "I256"), "=@COLUMN(G17:H21)");

    const auto& misc = *book.sheets[3];
    EXPECT_EQ(shown(misc, "A1"), "string");
    EXPECT_EQ(shown(misc, "C2"), "123.23");
    EXPECT_EQ(shown(misc, "E6"), "=CONCATENATE(E2,\"1\")");
    EXPECT_EQ(misc.cells.get(5, 4)->value, Value::from("31"));
    EXPECT_EQ(shown(misc, "A18"), "=AVERAGEA(\"1\",1,A16,B16)");
    const auto& stats = *book.sheets[2];
    EXPECT_EQ(shown(stats, "B12"), "=AVEDEV(B1:B10)");
    EXPECT_EQ(stats.cells.get(11, 1)->value, Value::number(2.5));
    EXPECT_EQ(shown(stats, "H18"), "=MODE(B1:D4,D5)");
    EXPECT_EQ(shown(everything, "D1208"), "=RIGHT(\"a string\",0)");
    EXPECT_EQ(everything.cells.get(1207, 3)->value, Value::from(""));
}

// Shared strings of Japanese text with phonetic runs. A data-only import: the file holds
// no formulas, so nothing differs.
TEST_F(OtherPrograms, PhoneticStringsXlsbReadsAsLibreOfficeReadsIt) {
    const auto read = xlsb::read_xlsb(bytes_of(folder() / "51519.xlsb"));
    ASSERT_TRUE(read) << read.error().display();
    const auto& book = read->workbook;
    expect_as_libreoffice("51519.xlsb", book);

    const auto& sheet = *book.sheets[0];
    EXPECT_EQ(shown(sheet, "A1"), "RecordSpec");
    EXPECT_EQ(shown(sheet, "A18"), "17");
    EXPECT_EQ(shown(sheet, "B2"), "\u8C4A\u7530");
    EXPECT_EQ(shown(sheet, "C3"), "\u30AA\u30E9\u30AF\u30EB\u65E5\u672C\u4F1A\u793E");
    EXPECT_EQ(shown(sheet, "D18"), "\u5927\u8336\u96E8\u53F0\u9F8D\u98A8\u60C5\u97F3\u5831");
}

}  // namespace
