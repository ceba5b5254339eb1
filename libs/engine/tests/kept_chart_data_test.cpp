#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_engine/session.h"
#include "orlith_xlsx/package/package.h"

// A chart kept from an opened package caches the data its cells hold when it is saved:
// an edit of a cell under a series changes that series' cache and nothing else.
namespace {

namespace fs = std::filesystem;

// xlsxwriter's charts over Data!A1:D7 (libs/xlsx/tests/fixtures/make_chart_settings.py):
// a pie of A1:A4 by B1:B4 (chart 1), a doughnut of the same (2), columns of B1:B4 and
// C1:C2 (3), lines of C1:C4 and of D1:D7 with D3 empty (4).
const std::string FIXTURE = ORLITH_TESTS_DIR "/../../xlsx/tests/fixtures/xlsxwriter_chart_settings.xlsx";

std::string part(const fs::path& file, std::string_view name) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto package = orlith_xlsx::package::Package::open(bytes);
    if (!package) return "(no package)";
    auto text = package->read_limited(name, 1 << 20);
    return text && *text ? **text : "(no part)";
}

std::string chart_part(int k) { return "xl/charts/chart" + std::to_string(k) + ".xml"; }

class KeptChartData : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orlith_kept_chart_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
};

TEST_F(KeptChartData, AnEditedCellIsCachedByTheChartsOverIt) {
    const struct {
        const char* cell;
        const char* input;
        std::vector<int> charts;  // the charts over the cell, the others unchanged
        const char* cached;
        const char* stale;
    } cases[] = {
        {"B1", "100", {1, 2, 3}, R"(<c:pt idx="0"><c:v>100</c:v></c:pt>)", R"(<c:pt idx="0"><c:v>10</c:v></c:pt>)"},
        {"A2", "Sud", {1, 2, 3}, R"(<c:pt idx="1"><c:v>Sud</c:v></c:pt>)", "<c:v>South</c:v>"},
        {"D3", "2", {4}, R"(<c:pt idx="2"><c:v>2</c:v></c:pt>)", nullptr},
    };
    for (const auto& c : cases) {
        orlith_engine::Session session;
        ASSERT_TRUE(session.execute("file.open", {{"path", FIXTURE}})) << c.cell;
        ASSERT_TRUE(session.execute("cell.set", {{"cell", c.cell}, {"input", c.input}})) << c.cell;
        const fs::path saved = dir_ / (std::string(c.cell) + ".xlsx");
        ASSERT_TRUE(session.execute("file.saveAs", {{"path", saved.string()}})) << c.cell;
        for (int k = 1; k <= 4; ++k) {
            const std::string text = part(saved, chart_part(k));
            if (std::find(c.charts.begin(), c.charts.end(), k) == c.charts.end()) {
                EXPECT_EQ(text, part(FIXTURE, chart_part(k))) << c.cell << " chart " << k;
                continue;
            }
            EXPECT_NE(text.find(c.cached), std::string::npos) << c.cell << " chart " << k << ": " << text;
            if (c.stale) {
                EXPECT_EQ(text.find(c.stale), std::string::npos) << c.cell << " chart " << k << ": " << text;
            }
            EXPECT_NE(text.find("<c:formatCode>General</c:formatCode>"), std::string::npos) << c.cell << " chart " << k;
        }
    }
}

}  // namespace
