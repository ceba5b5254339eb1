/*
 * Compares the rows returned by `cmd::extra::specs()` with a hand-written table, field by field. A
 * cursor moves through the table in one direction only, so the rows must keep the table's order,
 * while table entries without a matching row are skipped. A minimum row count at the end stops an
 * empty or shortened list from passing.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/extra.h"

namespace {

namespace cmd = orlith_engine::cmd;
using cmd::has_doc;

struct Row {
    std::string_view id;
    std::string_view label;
    std::vector<std::string_view> menu;
    std::optional<std::string_view> shortcut;
    cmd::EnabledFn enabled;
    bool undoable;  // every row is journaled
    std::string_view params;
};

// Shared by the rows that sit under the same two menu levels. The order matters, as the levels are
// compared from the outermost inwards.
const std::vector<std::string_view> LAYOUTS = {"Chart Design", "Chart Layouts"};
constexpr std::nullopt_t NONE = std::nullopt;

// The chart design, arrange, window, script and function-library family in table order;
// the rows land with their handlers.
const Row EXPECTED[] = {
    {"chart.addElement", "Add Chart Element", LAYOUTS, NONE, has_doc, true,
     "{chart?, element: title|legend|dataLabels|gridlines|axisTitles|smooth|trendline, on?: bool, position?: "
     "bottom|top|left|right; trendline: series?: index (default all), type?: "
     "linear|exponential|linearForecast|movingAverage|logarithmic|power|polynomial, order?: 2..6, period?: 2..255, "
     "forward?, backward?, displayEquation?, displayRSquared?}"},
    {"chart.quickLayout", "Quick Layout", LAYOUTS, NONE, has_doc, true, "{chart?, layout: 1..6}"},
    {"chart.changeColors", "Change Colors", {"Chart Design", "Chart Styles"}, NONE, has_doc, true,
     "{chart?, palette: colorful|monochrome|accent1..accent6 | colors: [hex\u2026]}"},
    {"chart.selectData", "Select Data\u2026", {"Chart Design", "Data"}, NONE, has_doc, true,
     R"~({chart?, range?: "Sheet1!A1:D7", byRows?: bool, categories?: "Sheet1!A2:A7" (Horizontal (Category) Axis Labels for every series; "" clears), removeSeries?: [index)~"
     "\u2026]}"},
    {"chart.changeType", "Change Chart Type\u2026", {"Chart Design", "Type"}, NONE, has_doc, true,
     "{chart?, type, subtype?}"},
    {"chart.move", "Move Chart\u2026", {"Chart Design", "Location"}, NONE, has_doc, true,
     R"~({chart?, sheet?: name (moves to that sheet), at?: "B2"})~"},
    {"chart.formatSelection", "Format Selection", {"Format", "Current Selection"}, NONE, has_doc, true,
     "{chart?, series?: index, color?: hex}"},
};

TEST(ExtraRows, EveryLandedRowMatchesItsEntryInOrder) {
    // The cursor never moves back. A repeated or misplaced row finds its entry already passed,
    // runs to the end of the table and stops the test at the ASSERT, before `EXPECTED[next]` could
    // be read out of bounds.
    std::size_t next = 0;
    const std::vector<cmd::CommandSpec> rows = cmd::extra::specs();
    for (const cmd::CommandSpec& row : rows) {
        while (next < std::size(EXPECTED) && EXPECTED[next].id != row.id) ++next;
        ASSERT_LT(next, std::size(EXPECTED)) << row.id << " is not a row of this family, or is out of order";
        const Row& want = EXPECTED[next++];
        EXPECT_EQ(row.label, want.label) << row.id;
        const auto menu = row.menu.levels();
        EXPECT_EQ(std::vector<std::string_view>(menu.begin(), menu.end()), want.menu) << row.id;
        EXPECT_EQ(row.shortcut, want.shortcut) << row.id;
        EXPECT_EQ(row.enabled, want.enabled) << row.id;
        EXPECT_NE(row.run, nullptr) << row.id;
        EXPECT_TRUE(row.journaled) << row.id;
        EXPECT_EQ(row.undoable, want.undoable) << row.id;
        EXPECT_EQ(row.params, want.params) << row.id;
    }
    // The table has seven entries and each can match once, so for now this bound asks for all of
    // them.
    EXPECT_GE(rows.size(), 7u);
}

}  // namespace
