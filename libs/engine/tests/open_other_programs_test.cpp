#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

// Workbooks that other programs wrote (shared/ beside the checkout) open as a user opens
// them: imported, then recalculated (RIGHT of no characters once read past its text there).

namespace {

using namespace orlith_engine;

namespace fs = std::filesystem;

fs::path folder() { return fs::path(ORLITH_TESTS_DIR) / "../../../../shared/fixtures/other-programs"; }

TEST(OpenOtherPrograms, OpenWithTheirSheetsAndRecalculate) {
    if (!fs::exists(folder()))
        GTEST_SKIP() << "no fixtures at " << folder() << " (shared/ is beside the checkout in CI)";
    const struct {
        const char* file;
        std::vector<std::string> sheets;
    } cases[] = {
        {"FormulaEvalTestData.xls", {"EverythingTests", "FinanceLibTests", "StatsLibTests", "misc"}},
        {"51519.xlsb", {"Sheet1", "Sheet2", "Sheet3"}},
    };
    for (const auto& c : cases) {
        Session session;
        const auto opened = session.execute("file.open", {{"path", (folder() / c.file).string()}});
        ASSERT_TRUE(opened) << c.file << ": " << opened.error().message();
        EXPECT_EQ(opened->at("sheets"), nlohmann::json(c.sheets)) << c.file;
        // Formats without dynamic arrays show each formula's value in its own cell.
        for (const auto& sheet : session.docs[0].wb->sheets)
            EXPECT_TRUE(sheet->spill_ranges->empty()) << c.file << " " << sheet->name << " spills";
    }
}

// The values the file saved for formulas whose areas meet their cells (Excel's).
TEST(OpenOtherPrograms, LegacyFormulasGiveTheValuesTheirFileSaved) {
    if (!fs::exists(folder()))
        GTEST_SKIP() << "no fixtures at " << folder() << " (shared/ is beside the checkout in CI)";
    Session session;
    ASSERT_TRUE(session.execute("file.open", {{"path", (folder() / "FormulaEvalTestData.xls").string()}}));
    const auto& sheet = *session.docs[0].wb->sheets[0];
    using orlith_core::value::Value;
    const struct {
        const char* cell;
        Value value;
    } cases[] = {
        {"K23", Value::error(orlith_core::value::CellError::Value)},  // =C7+G7:J7 below the area
        {"I256", Value::number(7)},                                   // =COLUMN(G17:H21)
        {"F304", Value::number(2)},                                   // =COUNTIF(G7:K7,E8:G8)
        {"N964", Value::number(10)},                                  // =MOD(700,M9:O9)
    };
    for (const auto& c : cases) {
        const auto at = orlith_core::addr::CellRef::parse(c.cell);
        EXPECT_EQ(sheet.value(at->row, at->col), c.value) << c.cell;
    }
}

}  // namespace
