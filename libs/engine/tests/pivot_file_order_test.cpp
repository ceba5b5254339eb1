#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using namespace orlith_engine;
using orlith_core::value::Value;

// A report "Sales" at D3 of Data over A1:B5, Region on rows.
constexpr const char* BOOK = ORLITH_TESTS_DIR "/../../xlsx/tests/fixtures/libreoffice_pivot_chart.xlsx";

// The Region labels of the report, top to bottom.
std::vector<std::string> regions(const Session& session) {
    const auto& sheet = *session.docs[0].wb->sheets[0];
    const auto& table = sheet.pivots.at(0);
    std::vector<std::string> out;
    if (!table.last_range) return out;
    for (std::uint32_t row = table.last_range->start.row; row <= table.last_range->end.row; ++row) {
        const std::string text = sheet.value(row, table.anchor.col).display();
        if (text == "East" || text == "North" || text == "West" || text == "South") out.push_back(text);
    }
    return out;
}

}  // namespace

// LibreOffice lists Region as East, North, West over the rows East, West, North, East
// (A2:A5): a refresh keeps that order for the items that remain, and a new item follows.
TEST(PivotFileOrder, ARefreshKeepsTheOrderReadForTheItemsThatRemain) {
    const struct {
        std::vector<std::pair<std::uint32_t, const char*>> edits;  // row of column A, text
        std::vector<std::string> shown;
    } cases[] = {
        {{}, {"East", "North", "West"}},
        {{{1, "South"}}, {"East", "North", "West", "South"}},
        {{{1, "South"}, {3, "West"}}, {"East", "West", "South"}},
    };
    for (const auto& c : cases) {
        Session session;
        ASSERT_TRUE(session.execute("file.open", {{"path", BOOK}}));
        auto& sheet = *session.docs[0].wb.make_mut().sheet_mut(0);
        for (const auto& [row, text] : c.edits) sheet.set_value(row, 0, Value::from(text));
        const auto refreshed = session.execute("pivot.refresh", {{"pivot", "Sales"}, {"replace", true}});
        ASSERT_TRUE(refreshed) << refreshed.error().message();
        EXPECT_EQ(regions(session), c.shown) << c.shown.size();
    }
}

// Choosing an order replaces the one read: "none" is the order the rows first show.
TEST(PivotFileOrder, ASortChosenLaterReplacesTheOrderRead) {
    Session session;
    ASSERT_TRUE(session.execute("file.open", {{"path", BOOK}}));
    const auto sorted =
        session.execute("pivot.sort", {{"pivot", "Sales"}, {"field", "Region"}, {"order", "none"}, {"replace", true}});
    ASSERT_TRUE(sorted) << sorted.error().message();
    EXPECT_TRUE(session.docs[0].wb->sheets[0]->pivots[0].rows[0].item_order.empty());
    EXPECT_EQ(regions(session), (std::vector<std::string>{"East", "West", "North"}));
}

// Moved to the report filters and back, by moving it or by adding it to the other area,
// the field keeps the order read: the new item South follows it, where a sorted field
// would put it before West.
TEST(PivotFileOrder, TheOrderReadGoesWithItsFieldBetweenAreas) {
    const auto move = [](const char* from, const char* to) {
        return std::pair{"pivot.moveField", nlohmann::json{{"from", from}, {"to", to}}};
    };
    const auto add = [](const char* area) { return std::pair{"pivot.addField", nlohmann::json{{"area", area}}}; };
    const std::vector<std::pair<const char*, nlohmann::json>> ways[] = {
        {move("rows", "filters"), move("filters", "rows")},
        {add("filters"), add("rows")},
    };
    for (const auto& steps : ways) {
        Session session;
        ASSERT_TRUE(session.execute("file.open", {{"path", BOOK}}));
        session.docs[0].wb.make_mut().sheet_mut(0)->set_value(1, 0, Value::from("South"));
        for (auto [command, params] : steps) {
            params.update({{"pivot", "Sales"}, {"field", "Region"}, {"replace", true}});
            const auto done = session.execute(command, params);
            ASSERT_TRUE(done) << command << ": " << done.error().message();
        }
        EXPECT_EQ(regions(session), (std::vector<std::string>{"East", "North", "West", "South"})) << steps[0].first;
    }
}
