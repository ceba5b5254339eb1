#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_xlsx/write/write_xlsx.h"

// Column widths and row heights from another program are saved as that program wrote
// them, unless the size was changed since.
namespace {

using namespace orlith_xlsx::testing;

std::vector<std::uint8_t> sized_book() {
    return book(R"(<sheets><sheet name="S" r:id="rS"/></sheets>)", {rel("rS", "worksheet", "s.xml")},
                {{"xl/s.xml", worksheet(R"(<sheetFormatPr defaultColWidth="10.08" defaultRowHeight="15"/>)"
                                        R"(<cols><col min="2" max="2" width="14" customWidth="1"/>)"
                                        R"(<col min="4" max="4" width="8.43" customWidth="1"/>)"
                                        R"(<col min="6" max="6" width="10.08" hidden="1"/></cols>)"
                                        R"(<sheetData><row r="2" ht="12.345" customHeight="1"/>)"
                                        R"(<row r="3" ht="15"/><row r="4" ht="17.35"/></sheetData>)")}});
}

std::string sheet_part(const std::vector<std::uint8_t>& bytes) {
    for (const auto& [name, text] : unpack(bytes)) {
        if (name == "xl/worksheets/sheet1.xml") return text;
    }
    return "";
}

TEST(LineSizesRoundTrip, ReadSizesAreWrittenAsRead) {
    auto read = imported(sized_book());
    const auto bytes = orlith_xlsx::write::write_xlsx(read.workbook, orlith_xlsx::XlsxKind::Xlsx);
    ASSERT_TRUE(bytes);
    const std::string sheet = sheet_part(*bytes);
    EXPECT_NE(sheet.find(R"(<col min="2" max="2" width="14" customWidth="1"/>)"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find(R"(<col min="4" max="4" width="8.43" customWidth="1"/>)"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find(R"(ht="12.345")"), std::string::npos) << sheet;
    // Sizes without the custom mark, the default's among them, keep both.
    EXPECT_NE(sheet.find(R"(<sheetFormatPr defaultColWidth="10.08")"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find(R"(<col min="6" max="6" width="10.08" hidden="1"/>)"), std::string::npos) << sheet;
    for (const std::string row : {R"(<row r="3" ht="15")", R"(<row r="4" ht="17.35")"}) {
        const auto at = sheet.find(row);
        ASSERT_NE(at, std::string::npos) << row << " in " << sheet;
        EXPECT_NE(sheet.substr(at + row.size(), 1), " ") << row << " has no other attribute";
    }
}

TEST(LineSizesRoundTrip, ChangedSizesAreWrittenFromThePixels) {
    auto read = imported(sized_book());
    auto& sheet = *read.workbook.sheet_mut(0);
    sheet.cols.make_mut()[1].size = 120.0f;
    sheet.rows.make_mut()[1].size = 40.0f;
    const auto bytes = orlith_xlsx::write::write_xlsx(read.workbook, orlith_xlsx::XlsxKind::Xlsx);
    ASSERT_TRUE(bytes);
    const std::string text = sheet_part(*bytes);
    EXPECT_EQ(text.find(R"(width="14")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(ht="30")"), std::string::npos) << text;
    EXPECT_EQ(text.find(R"(ht="12.345")"), std::string::npos) << text;
}

}  // namespace
