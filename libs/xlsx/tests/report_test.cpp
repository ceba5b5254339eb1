/*
 * Checks three small pieces of the reader's interface: the list that gathers warnings, the
 * sentence built for each kind of error, and the file kind picked from a path.
 */
#include <gtest/gtest.h>

#include <string>

#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read_report.h"
#include "orlith_xlsx/xlsx_kind.h"

using namespace orlith_xlsx;

TEST(ReadReport, KeepsEachDistinctSentenceOnceInFirstOrder) {
    ReadReport report;
    report.warn("no styles part");
    report.warn(std::string("sheet 'A' skipped"));
    report.warn("no styles part");
    // Differs from the first warning only in its capital, so the comparison is exact and both are
    // kept.
    report.warn("No styles part");
    EXPECT_EQ(report.warnings(), (std::vector<std::string>{"no styles part", "sheet 'A' skipped", "No styles part"}));
}

TEST(ReadReport, DropsWarningsPastAThousand) {
    ReadReport report;
    // The numbers make all 1001 texts distinct, so none is dropped as a repeat: 0 to 999 fill the
    // list and "warning 1000" is lost.
    for (int i = 0; i < 1001; ++i) report.warn("warning " + std::to_string(i));
    ASSERT_EQ(report.warnings().size(), 1000u);
    EXPECT_EQ(report.warnings().back(), "warning 999");
}

TEST(IoError, DisplaysItsKindsTemplate) {
    EXPECT_EQ(IoError::zip("bad header").display(), "the file is not a valid zip package: bad header");
    EXPECT_EQ(IoError::xml("x.xml: no root element").display(), "the file contains invalid XML: x.xml: no root element");
    EXPECT_EQ(IoError::invalid("no workbook part").display(), "the file is not a valid spreadsheet: no workbook part");
    EXPECT_EQ(IoError::too_large("200001 zip entries").display(), "the file is too large: 200001 zip entries");
}

TEST(XlsxKind, FromTheFileNamesExtension) {
    // Only the last extension of the last path component counts, in either case. A trailing "/" or
    // "/." is ignored, a name whose only dot comes first has no extension, and everything
    // unrecognised falls back to Xlsx.
    const struct {
        const char* path;
        XlsxKind want;
    } cases[] = {
        {"Book1.XLTM", XlsxKind::Xltm},
        {"/tmp/a.xlsm", XlsxKind::Xlsm},
        {"a.XlTx", XlsxKind::Xltx},
        {"report.xlsm.bak", XlsxKind::Xlsx},
        {"archive/.xlsm", XlsxKind::Xlsx},
        {"..xlsm", XlsxKind::Xlsm},
        {"noext", XlsxKind::Xlsx},
        {"dir.xlsm/", XlsxKind::Xlsm},
        {"dir.xlsm/.", XlsxKind::Xlsm},
        {"dir.xlsm/..", XlsxKind::Xlsx},
        {"/", XlsxKind::Xlsx},
        {"", XlsxKind::Xlsx},
        {"a.xls\xFF", XlsxKind::Xlsx},
    };
    for (const auto& c : cases) EXPECT_EQ(XlsxKind::from_path(c.path).kind, c.want.kind) << c.path;
}
