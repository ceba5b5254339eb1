/*
 * Checks the binary workbook reader against workbooks kept on disk. The first test renders the
 * sheets of three files with show_cells and compares them with the rendering of their CSV exports,
 * so CSV text and binary records must lead to the same cells. The second test covers what that
 * comparison leaves out: date system, visibility, merged ranges and warnings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orlith_xlsx/csv/read_csv.h"
#include "orlith_xlsx/sniff/sniff.h"
#include "orlith_xlsx/xlsb/read_xlsb.h"
#include "orlith_xlsx/xlsb/records.h"
#include "show_cells.h"

using namespace orlith_xlsx;
using orlith_xlsx::testing::show_cells;

namespace {

// A committed file of the corpus (corpus/MANIFEST.md says how each was made).
std::vector<std::uint8_t> corpus_file(const std::string& name) {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/corpus/files/" + name, std::ios::binary);
    // ASSERT_TRUE needs a void function, so a file that can't be opened is recorded by name here
    // and the caller goes on with an empty vector.
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Each sheet holds what LibreOffice, reading the same file, exported as CSV.
TEST(XlsbCorpus, BuilderFilesGiveTheValuesLibreOfficeShows) {
    // The stem names the workbook and its exports: builder_sheets with Hidden reads
    // libreoffice_builder_sheets-Hidden.csv.
    const struct {
        std::string stem;
        std::vector<std::string> sheets;
    } cases[] = {
        {"builder_values", {"Values"}},
        {"builder_sheets", {"First", "Hidden", "Third"}},
        {"builder_blocks", {"Blocks"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        const auto bytes = corpus_file(c.stem + ".xlsb");
        EXPECT_EQ(sniff::sniff(bytes), sniff::XLSB);
        const auto read = xlsb::read_xlsb(bytes);
        ASSERT_TRUE(read) << read.error().display();
        ASSERT_EQ(read->workbook.sheets.size(), c.sheets.size());
        for (std::size_t i = 0; i < c.sheets.size(); ++i) {
            EXPECT_EQ(read->workbook.sheet(i)->name, c.sheets[i]);
            const auto csv = csv::read_csv(corpus_file("libreoffice_" + c.stem + "-" + c.sheets[i] + ".csv"), {});
            ASSERT_TRUE(csv) << csv.error().display();
            // The CSV workbook holds its data in sheet 0, whatever the index i of the binary
            // sheet.
            EXPECT_EQ(show_cells(read->workbook, i), show_cells(csv->workbook, 0)) << c.sheets[i];
        }
    }
}

TEST(XlsbCorpus, BuilderFilesKeepSheetStateAndWarnOnce) {
    const auto sheets = xlsb::read_xlsb(corpus_file("builder_sheets.xlsb"));
    ASSERT_TRUE(sheets) << sheets.error().display();
    EXPECT_EQ(sheets->workbook.date_system, orlith_core::date::DateSystem::D1904);
    EXPECT_EQ(sheets->workbook.sheet(1)->visibility, orlith_model::sheet::Visibility::Hidden);
    ASSERT_EQ(sheets->workbook.sheet(0)->merges.size(), 1u);
    EXPECT_EQ(sheets->workbook.sheet(0)->merges[0].a1(), "A1:B2");

    const auto blocks = xlsb::read_xlsb(corpus_file("builder_blocks.xlsb"));
    ASSERT_TRUE(blocks) << blocks.error().display();
    // Comparing the whole vector pins the count and the order, so a warning repeated for a second
    // record fails.
    EXPECT_EQ(blocks->report.warnings(), (std::vector<std::string>{std::string(xlsb::DATA_ONLY_WARNING),
                                                                    std::string(xlsb::BLOCKS_SKIPPED_WARNING)}));
}
