#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orlith_engine/io/open.h"

namespace {

TEST(OpenXlsTest, ExcelWorkbooksOpenWithTheirSummaryNote) {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/../../xlsx/tests/corpus/files/libreoffice_values.xls",
                     std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty());
    const auto opened = orlith_engine::io::open_plain("values.xls", bytes);
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->workbook.sheets.size(), 2u);
    ASSERT_FALSE(opened->warnings.empty());
    EXPECT_TRUE(opened->warnings[0].starts_with("Imported from an Excel 97-2003 (.xls) workbook"))
        << opened->warnings[0];
}

}  // namespace
