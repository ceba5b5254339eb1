/*
 * Compares the ink command table with a hand-written copy, in order, so a changed label, parameter
 * text or position has to be changed here as well. Fields that vary between commands sit in Row;
 * those shared by the whole family are checked as constants in the callback.
 */
#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/draw.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;

struct Row {
    std::string_view id;
    std::string_view label;
    std::vector<std::string_view> menu;
    bool undoable;
    std::string_view params;
};

const std::vector<std::string_view> TOOLS = {"Draw", "Tools"};

// The ink family in table order: no shortcuts, every row journaled and available with a document.
const Row EXPECTED[] = {
    {"draw.pen", "Pen", TOOLS, false, "{on?: bool, color?: hex, width?: 2}"},
    {"draw.eraser", "Eraser", TOOLS, false, "{on?: bool}"},
    {"draw.lasso", "Lasso Select", TOOLS, false, "{} (selects ink by dragging; same as Select Objects)"},
    {"draw.stroke", "Ink Stroke", {}, true, "{points: [[x,y],\u2026] in sheet points, color?: hex, width?: 2}"},
    {"draw.inkToShape", "Ink to Shape", {"Draw", "Convert"}, true,
     "{id?} converts an ink stroke (default: the last) into a rectangle, ellipse, triangle or line"},
};

TEST(DrawRows, EveryRowMatchesItsEntryInOrder) {
    const std::vector<cmd::CommandSpec> rows = cmd::draw::specs();
    // Stops the test on a missing or extra row before the two tables are walked together.
    ASSERT_EQ(rows.size(), std::size(EXPECTED));
    orlith_engine::testing::expect_rows_in_order(
        rows, std::span<const Row>(EXPECTED), [](const cmd::CommandSpec& row, const Row& want) {
            // A shortcut, another availability check or an unjournaled row would need its own
            // field in Row, as these three expectations apply to the whole family.
            EXPECT_EQ(row.shortcut, std::nullopt) << row.id;
            EXPECT_EQ(row.enabled, cmd::has_doc) << row.id;
            EXPECT_TRUE(row.journaled) << row.id;
            EXPECT_EQ(row.undoable, want.undoable) << row.id;
        });
}

}  // namespace
