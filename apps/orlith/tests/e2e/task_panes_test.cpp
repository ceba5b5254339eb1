/*
 * Works the Watch Window and selection panes as a user would: open a pane by name, wait until a
 * drawn frame lists the expected items, then click the centre of one. Waiting is essential,
 * because a pane appears in the inspected views only after a frame has opened it, and click
 * positions come from that list. Results are checked through commands that report the workbook's
 * own state or through the pane's new order of rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::centre_of;

namespace {

// Counts the pane's items of that role; the tests use it to tell when a pane has filled up.
std::size_t count_of(const json& pane, std::string_view role) {
    std::size_t n = 0;
    for (const auto& item : pane["items"])
        if (item["role"] == role) ++n;
    return n;
}

// The centre of the n-th item of that label.
json nth_centre(const json& pane, const std::string& label, std::size_t n) {
    json items = json::array();
    for (const auto& item : pane["items"])
        if (item["label"] == label) items.push_back(item);
    // Too few items with that label gives null instead of a position.
    if (n >= items.size()) return nullptr;
    // The chosen item is wrapped in a pane of its own, so the lookup by label can find no other
    // item. This is needed where every row carries a button with the same label.
    return centre_of({{"items", json::array({items[n]})}}, label);
}

}  // namespace

class OrlithTaskPanes : public orlith_e2e::OrlithTest {
protected:
    // The task pane once it shows that name and satisfies `ready`.
    template <typename Ready>
    json pane_when(const std::string& name, Ready ready) {
        // Only the pane part of the inspected state is returned, so callers can pass it straight
        // to the helpers that look up items.
        return agent->inspect_until([&](const json& seen) {
            // Until a frame has opened it, the pane is absent from the views.
            const json pane = seen.value("views", json::object()).value("pane", json());
            return pane.is_object() && pane.value("name", "") == name && ready(pane);
        })["views"]["pane"];
    }
};

TEST_F(OrlithTaskPanes, WatchWindowAddsTheActiveCell) {
    ASSERT_EQ(agent->ask("selection.set", {{"cell", "B5"}})["ok"], true);
    agent->ask("ui.dialog", {{"name", "watch"}});
    // Waits for the button itself, not just the pane, since its position is needed for the click.
    const json pane = pane_when("watch", [](const json& p) { return !centre_of(p, "Add Watch (active cell)").is_null(); });
    agent->ask("ui.click", centre_of(pane, "Add Watch (active cell)"));
    pane_when("watch", [](const json& p) { return count_of(p, "cell") == 1; });
    EXPECT_EQ(agent->ask("formulas.watchWindow")["result"].size(), 1u);
}

TEST_F(OrlithTaskPanes, SelectionPaneBringsTheBackStrokeForward) {
    // The two strokes lie side by side: the first runs from (10, 10) to (40, 30), the second from
    // (50, 10) to (80, 30).
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(agent->ask("draw.stroke", {{"points", {{10 + i * 40, 10}, {40 + i * 40, 30}}}})["ok"], true);
    const json before = agent->ask("arrange.selectionPane")["result"];
    ASSERT_EQ(before.size(), 2u) << before;
    agent->ask("ui.dialog", {{"name", "selectionPane"}});
    const json pane = pane_when("selection", [](const json& p) { return count_of(p, "row") == 2; });
    agent->ask("ui.click", nth_centre(pane, "Bring Forward", 1));  // the back one is listed last
    // The click takes effect later than its answer, so the listing is asked for again until it
    // differs from the one taken before.
    const json after = agent->ask_until("arrange.selectionPane", json::object(),
                                        [&](const json& listed) { return listed != before; });
    // With two strokes a move forward is a swap, so the entry that was at index 0 is now at index
    // 1.
    EXPECT_EQ(after[1]["id"], before[0]["id"]) << after;
}

TEST_F(OrlithTaskPanes, SelectionPaneListsAPictureOverAChartFirstAndSendsItBack) {
    for (const auto& [cell, input] : {std::pair{"A1", "1"}, std::pair{"A2", "2"}})
        ASSERT_EQ(agent->ask("cell.set", {{"cell", cell}, {"input", input}})["ok"], true) << cell;
    ASSERT_EQ(agent->ask("selection.set", {{"range", "A1:A2"}})["ok"], true);
    const json chart = agent->ask("command", {{"command", "insert.chart"}, {"params", {{"at", "C2"}}}});
    ASSERT_EQ(chart["ok"], true) << chart;
    const std::string one_pixel_png =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    const json picture = agent->ask(
        "command", {{"command", "insert.picture"}, {"params", {{"base64", one_pixel_png}, {"at", "D4"}}}});
    ASSERT_EQ(picture["ok"], true) << picture;
    // The row labels are built from the ids the insert commands returned, so the test does not
    // depend on how objects are numbered.
    const std::string chart_row = "Chart " + chart["result"]["chart"].dump();
    const std::string picture_row = "Picture " + picture["result"]["image"].dump();
    const auto rows_of = [](const json& pane) {
        std::vector<std::string> rows;
        for (const auto& item : pane["items"])
            if (item["role"] == "row") rows.push_back(item["label"].get<std::string>());
        return rows;
    };

    agent->ask("ui.dialog", {{"name", "selectionPane"}});
    const json pane = pane_when("selection", [](const json& p) { return count_of(p, "row") == 2; });
    EXPECT_EQ(rows_of(pane), (std::vector<std::string>{picture_row, chart_row}));  // the top object first

    // Index 0 is the button in the first row, which the check above has shown to be the picture.
    agent->ask("ui.click", nth_centre(pane, "Send Backward", 0));
    // Waits for the exact reversed order, as both rows are present before and after the click and
    // a count would not show the change.
    const json sent = pane_when("selection", [&](const json& p) { return rows_of(p) == std::vector<std::string>{chart_row, picture_row}; });
    EXPECT_EQ(rows_of(sent), (std::vector<std::string>{chart_row, picture_row}));
}
