// A recalculation that outlasts its command goes on while the window draws and
// answers; Escape stops it and leaves the other open workbook as it was.
#include <cmath>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_test.h"
#include "user_input.h"
#include "orlith_core/sanitized.h"

namespace {

using nlohmann::json;

// Each cell builds and sums a million numbers: far longer in all than the test runs.
constexpr const char* HEAVY_RANGE = "A1:A4000";
constexpr const char* HEAVY = "=ROW()+0*SUM(SEQUENCE(1000000))";

// Whether the status bar shows a note that begins with the text.
bool status_shows(const json& seen, std::string_view text) {
    for (const json& item : seen["views"]["statusBar"]["items"])
        if (item["label"].get<std::string>().starts_with(text)) return true;
    return false;
}

bool calculating(const json& seen) { return status_shows(seen, "Calculating"); }

// The note of cells left to calculate, once the calculation's own is gone.
bool stopped_calculating(const json& seen) { return status_shows(seen, "Calculate") && !calculating(seen); }

json document(orlith_e2e::Agent& agent) { return agent.ask("command", {{"command", "document.inspect"}})["result"]; }

class OrlithCalculationStop : public orlith_e2e::OrlithTest {};

TEST_F(OrlithCalculationStop, EscapeStopsALongRecalculationAndLeavesTheOtherWorkbook) {
    focus_grid();
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "A1"}, {"input", "42"}})["ok"], true);
    ASSERT_EQ(agent->ask("command", {{"command", "file.new"}})["ok"], true);
    agent->inspect_until([](const json& seen) { return seen["documents"].size() == 2; });

    // The fill answers after a moment, its recalculation going on.
    ASSERT_EQ(agent->ask("range.fill", {{"range", HEAVY_RANGE}, {"input", HEAVY}})["ok"], true);
    // The window answers meanwhile, and its status bar says it calculates.
    ASSERT_TRUE(calculating(agent->inspect_until(calculating)));

    orlith_e2e::press_key(*agent, "Escape");
    const json stopped = agent->inspect_until(stopped_calculating);
    ASSERT_TRUE(stopped_calculating(stopped));
    // The stop changes nothing but the calculation: the mode stays automatic.
    EXPECT_EQ(document(*agent)["calcMode"], "Automatic");
    // What was computed stays; the rest waits for F9.
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "A1"}})["result"]["value"], 1);
    EXPECT_NE(agent->ask("cell.get", {{"cell", "A4000"}})["result"]["value"], 4000);

    // The other workbook keeps its value, its automatic calculation and its unsaved change.
    EXPECT_EQ(stopped["documents"][0]["dirty"], true);
    ASSERT_EQ(agent->ask("command", {{"command", "window.activate"}, {"params", {{"index", 0}}}})["ok"], true);
    EXPECT_EQ(agent->value_until("A1", 42), 42);
    EXPECT_EQ(document(*agent)["calcMode"], "Automatic");
}

// A formula longer than the window's slice, and one below 2,000 slow ones, each get their value.
TEST_F(OrlithCalculationStop, EveryFormulaGetsItsValueHoweverLong) {
#if ORLITH_ADDRESS_SANITIZER
    // The window holds still while one formula runs, and under the sanitizers this
    // product takes longer than an agent waits; the engine's tests keep the case there.
    GTEST_SKIP() << "the product of two 1,000 x 1,000 matrices is too slow under the sanitizers";
#endif
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "A1"}, {"input", "=SUM(MMULT(SEQUENCE(1000,1000),SEQUENCE(1000,1000)))"}})["ok"],
              true);
    const json product = agent->ask_until("cell.get", {{"cell", "A1"}}, [](const json& got) {
        return got["value"].is_number() && std::fabs(got["value"].get<double>() - 2.50083833250252E+20) < 1e6;
    });
    ASSERT_TRUE(product["value"].is_number()) << product.dump();
    EXPECT_NEAR(product["value"].get<double>(), 2.50083833250252E+20, 1e6);

    ASSERT_EQ(agent->ask("range.fill", {{"range", "B1:B2000"}, {"input", "=$C$1+0*SUM(SEQUENCE(100000))"}})["ok"],
              true);
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "B2001"}, {"input", "=SUM(SORT(SEQUENCE(1000000,1,1000000,-1)))+$C$1"}})["ok"],
              true);
    EXPECT_EQ(agent->value_until("B2001", 500000500000.0), 500000500000.0);
}

}  // namespace
