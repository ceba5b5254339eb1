#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_test.h"
#include "screenshot.h"

using nlohmann::json;

namespace {

// Default columns are 51.2 points wide and rows 16 high at 100 %.
constexpr double COLUMN = 51.2, ROW = 16;

class OrlithRtlCells : public orlith_e2e::OrlithTest {
protected:
    void type_into(const std::string& cell, const std::string& text) {
        agent->ask("ui.cell.click", {{"cell", cell}});
        agent->active_cell_until(cell);
        agent->ask("ui.text", {{"text", text}});
        agent->ask("ui.key", {{"key", "Enter"}});
        ASSERT_EQ(agent->value_until(cell, text), text) << cell;
    }

    // Pixels of column A's rows that differ clearly, the selection's outline left out.
    static int differing(const orlith_e2e::Shot& shot, double left, double top, int row_a, int row_b) {
        int count = 0;
        for (double y = 3; y < ROW - 2; ++y)
            for (double x = 3; x < COLUMN - 3; ++x) {
                const orlith_e2e::Pixel a = shot.at(left + x, top + row_a * ROW + y);
                const orlith_e2e::Pixel b = shot.at(left + x, top + row_b * ROW + y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 96) ++count;
            }
        return count;
    }
    // Inked pixels in the left and the right half of a row of column A.
    static std::pair<int, int> ink_halves(const orlith_e2e::Shot& shot, double left, double top, int row) {
        std::pair<int, int> ink;
        for (double y = 3; y < ROW - 2; ++y)
            for (double x = 2; x < COLUMN - 2; ++x) {
                const orlith_e2e::Pixel p = shot.at(left + x, top + row * ROW + y);
                if (p[0] + p[1] + p[2] < 3 * 0x90) (x < COLUMN / 2 ? ink.first : ink.second) += 1;
            }
        return ink;
    }
};

}  // namespace

// Typed into the grid, Hebrew reads from the right and starts at the cell's
// right edge, and Arabic letters join: each draws as the same letters given
// already in their drawn order or joined forms, and unlike them in the other order.
TEST_F(OrlithRtlCells, HebrewInReadingOrderRightAlignedAndArabicJoined) {
    focus_grid();
    const json seen = agent->inspect_until([](const json& s) { return s["grid"].is_array(); });
    const double left = seen["grid"][0].get<double>(), top = seen["grid"][1].get<double>();

    type_into("A1", "אב");
    type_into("A2", "\u202Dבא\u202C");  // forced left to right: the same letters as A1 shows them
    type_into("A3", "בא");
    type_into("A4", "سلام");
    type_into("A5", "\uFEB3\uFEFC\uFEE1");  // seen initial, lam-alef final, meem: joined by hand
    type_into("A6", "مالس");  // the same letters the other way round
    agent->ask("ui.cell.click", {{"cell", "C1"}});
    agent->active_cell_until("C1");

    const orlith_e2e::Shot shot = orlith_e2e::screenshot(*agent);
    ASSERT_GT(shot.width, 0);
    EXPECT_LT(differing(shot, left, top, 0, 1), 4) << "Hebrew draws from the right";
    EXPECT_GT(differing(shot, left, top, 0, 2), 10) << "the other order draws otherwise";
    EXPECT_LT(differing(shot, left, top, 3, 4), 4) << "Arabic draws joined";
    EXPECT_GT(differing(shot, left, top, 3, 5), 10) << "the other order draws otherwise";
    for (const int row : {0, 3}) {
        const auto [left_ink, right_ink] = ink_halves(shot, left, top, row);
        EXPECT_EQ(left_ink, 0) << "row " << row + 1 << " starts from the right";
        EXPECT_GT(right_ink, 10) << "row " << row + 1;
    }
}

// The caret moves through the stored order but stands where the letters show:
// a click right of a Hebrew text in the formula bar puts it before the first
// letter, which shows rightmost; End then puts it after the last.
TEST_F(OrlithRtlCells, FormulaBarCaretFollowsTheLettersOnScreen) {
    focus_grid();
    const json seen = agent->inspect_until([](const json& s) { return s["grid"].is_array(); });
    const double bar_y = seen["grid"][1].get<double>() - 36;
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "A1"}, {"input", "אבג"}})["ok"], true);
    agent->ask("ui.cell.click", {{"cell", "A1"}});
    agent->active_cell_until("A1");
    agent->ask("ui.click", {{"x", 300}, {"y", bar_y}});
    agent->inspect_until([](const json& s) { return s["editor"].is_object() && s["editor"]["formulaBar"] == true; });

    // The click that opens the bar leaves the caret at the end; this one places it.
    agent->ask("ui.click", {{"x", 300}, {"y", bar_y}});
    agent->ask("ui.text", {{"text", "ד"}});
    agent->ask("ui.key", {{"key", "End"}});
    agent->ask("ui.text", {{"text", "ה"}});
    agent->ask("ui.key", {{"key", "Enter"}});
    EXPECT_EQ(agent->value_until("A1", "דאבגה"), "דאבגה");
}
