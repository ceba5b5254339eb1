/*
 * Opens workbooks whose formulas carry no dynamic-array mark and compares the computed values and
 * the formula text shown. It then saves the books and looks at the formulas written. Each test
 * drives a Session through file.open and reads the model from docs[0]. Two tests save to memory
 * and search the sheet XML that sheet_part extracts; the one between them saves to disk and has
 * openpyxl read the file back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "command_output.h"
#include "orlith_engine/io/save.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/package/package.h"

namespace {

using namespace orlith_engine;
using orlith_core::value::Value;
namespace fs = std::filesystem;

const std::string LEGACY_BOOKS = ORLITH_TESTS_DIR "/../../xlsx/tests/legacy_ranges/";

// A failure comes back as a short text instead of stopping the test. Such a text holds no " cm="
// and would pass that check, so callers also search for a formula that must be present.
std::string sheet_part(const std::vector<std::uint8_t>& bytes) {
    auto opened = orlith_xlsx::package::Package::open(bytes);
    if (!opened) return "not a package";
    auto part = opened->read_limited("xl/worksheets/sheet1.xml", 1 << 20);
    // Two layers are tested before the text is reached: the read itself, then the part inside its
    // result.
    return part && *part ? **part : "no sheet part";
}

}  // namespace

// openpyxl writes formulas without the dynamic-array mark: each shows its own row's
// value, as the programs that read such files show it, and is saved as it was read.
TEST(OpenLegacyFormulas, AreasMeetTheirRowAndSaveAsRead) {
    Session session;
    const std::string path = ORLITH_TESTS_DIR "/../../xlsx/tests/fixtures/openpyxl_legacy.xlsx";
    ASSERT_TRUE(session.execute("file.open", {{"path", path}}));
    const auto& book = *session.docs[0].wb;
    const auto& sheet = *book.sheets[0];
    EXPECT_TRUE(sheet.spill_ranges->empty());
    // Columns count from zero, so 2 is C. The cells sit in row 2, where A1:A3 meets A2, which
    // holds 20: C2 gives 20*2 = 40, while SUM still takes the whole area and gives 60. The "@"
    // belongs to the text shown and must be missing from the saved one.
    const struct {
        std::uint32_t col;
        const char* formula;
        Value value;
        const char* saved;
    } cases[] = {
        {2, "@A1:A3*2", Value::number(40), "<f>A1:A3*2</f>"},
        {3, "@Price*2", Value::number(40), "<f>Price*2</f>"},
        {4, "SUM(A1:A3)", Value::number(60), "<f>SUM(A1:A3)</f>"},
        {5, "CONCATENATE(@A1:A3)", Value::from("20"), "<f>CONCATENATE(A1:A3)</f>"},
    };
    const auto bytes = io::save_bytes(book, "legacy.xlsx");
    ASSERT_TRUE(bytes.ok());
    const std::string saved = sheet_part(*bytes);
    // A cell's cm attribute points to its metadata, which is how a dynamic array is marked in the
    // file. The leading space makes the search match a whole attribute name.
    EXPECT_EQ(saved.find(" cm="), std::string::npos) << saved;
    for (const auto& c : cases) {
        const auto* cell = sheet.cells.get(1, c.col);
        // Stops the test here because the next line dereferences the cell.
        ASSERT_TRUE(cell && cell->formula) << c.formula;
        EXPECT_EQ(cell->formula.text(), c.formula);
        EXPECT_EQ(sheet.value(1, c.col), c.value) << c.formula;
        EXPECT_NE(saved.find(c.saved), std::string::npos) << c.saved << " in " << saved;
    }
    // This is C3, the next cell a result spilling down from C2 would fill.
    EXPECT_EQ(sheet.value(2, 2), Value()) << "nothing spills below";
}

// xlsxwriter's formulas handing ranges to functions that take them (issue.xlsx, from
// tools/legacy_ranges_golden.py): LibreOffice's values, no "@" shown, and the text
// openpyxl reads back from our save is the text written.
TEST(OpenLegacyFormulas, RangesHandedToFunctionsThatTakeThemStayWhole) {
    Session session;
    ASSERT_TRUE(session.execute("file.open", {{"path", LEGACY_BOOKS + "issue.xlsx"}}));
    const auto& sheet = *session.docs[0].wb->sheets[0];
    const struct {
        const char* cell;
        const char* formula;
        double value;
    } cases[] = {
        {"F1", "=DSUM(A1:B4,\"V\",D1:D2)", 6},
        {"F2", "=TTEST(B2:B4,B2:B4,2,2)", 1},
        {"F3", "=SUM(IF(TRUE,{2,3}))", 5},
        {"F4", "=STDEVA(B2:B4)", 1},
    };
    // The index doubles as the zero-based row, so the cases must stay in the order F1 to F4;
    // column 5 is F.
    for (std::uint32_t row = 0; row < std::size(cases); ++row) {
        const auto& c = cases[row];
        const auto got = session.execute("cell.get", {{"cell", c.cell}});
        ASSERT_TRUE(got) << c.cell;
        EXPECT_EQ((*got)["formula"], c.formula) << c.cell;
        EXPECT_EQ(sheet.value(row, 5), Value::number(c.value)) << c.formula;
    }
    // The process id keeps test processes running at the same time from writing the same file.
    const fs::path saved = fs::temp_directory_path() / ("orlith_legacy_" + std::to_string(::getpid()) + ".xlsx");
    ASSERT_TRUE(session.execute("file.saveAs", {{"path", saved.string()}}));
    // The shell takes the script in single quotes, so the Python code inside uses double quotes.
    // Sending stderr to the output makes a Python error appear in the failed comparison.
    EXPECT_EQ(orlith_test::command_output("/usr/bin/python3 -c 'import openpyxl, sys\n"
                                          "s = openpyxl.load_workbook(sys.argv[1]).active\n"
                                          "print([s[c].value for c in (\"F1\", \"F2\", \"F3\", \"F4\")])' '" +
                                          saved.string() + "' 2>&1"),
              "['=DSUM(A1:B4,\"V\",D1:D2)', '=TTEST(B2:B4,B2:B4,2,2)', '=SUM(IF(TRUE,{2,3}))', '=STDEVA(B2:B4)']\n");
    fs::remove(saved);
}

// Formulas of 4,408 and 408 characters, A1:A3*2 and a long run after it, meet their
// row like any other (long.xlsx): nothing spills and the save marks no dynamic array.
TEST(OpenLegacyFormulas, LongFormulasMeetTheirRowToo) {
    Session session;
    ASSERT_TRUE(session.execute("file.open", {{"path", LEGACY_BOOKS + "long.xlsx"}}));
    const auto& book = *session.docs[0].wb;
    const auto& sheet = *book.sheets[0];
    for (std::uint32_t col : {1u, 2u}) {
        EXPECT_EQ(sheet.value(1, col), Value::number(40)) << col;
        EXPECT_EQ(sheet.value(2, col), Value()) << "nothing spills below";
    }
    EXPECT_TRUE(sheet.spill_ranges->empty());
    const auto bytes = io::save_bytes(book, "long.xlsx");
    ASSERT_TRUE(bytes.ok());
    const std::string part = sheet_part(*bytes);
    EXPECT_EQ(part.find(" cm="), std::string::npos) << part.substr(0, 400);
    std::string run = "A1:A3*2";
    // "A1:A3*2" has 7 characters and each "+0*1" adds 4, so 7 + 1100*4 = 4407, or 4,408 with the
    // leading "=". The added terms are zero, which leaves the value at 20*2 = 40.
    for (int i = 0; i < 1100; ++i) run += "+0*1";
    EXPECT_NE(part.find("<f>" + run + "</f>"), std::string::npos);
}
