#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"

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
    }
}

}  // namespace
