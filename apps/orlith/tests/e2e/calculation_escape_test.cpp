// During a background recalculation Escape goes to the innermost open element
// (an entry, a menu, a dialog) and the calculation goes on; only with nothing
// open does Escape stop the calculation.
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_test.h"
#include "user_input.h"

namespace {

using nlohmann::json;

// Far longer in all than the test runs.
constexpr const char* SLOW_RANGE = "A1:A4000";
constexpr const char* SLOW = "=ROW()+0*SUM(SEQUENCE(1000000))";

bool status_says(const json& seen, std::string_view text) {
    for (const json& item : seen["views"]["statusBar"]["items"])
        if (item["label"].get<std::string>().starts_with(text)) return true;
    return false;
}

bool calculating(const json& seen) { return status_says(seen, "Calculating"); }

class OrlithCalculationEscape : public orlith_e2e::OrlithTest {};

TEST_F(OrlithCalculationEscape, TheInnermostOpenElementTakesEscapeFirst) {
    focus_grid();
    ASSERT_EQ(agent->ask("range.fill", {{"range", SLOW_RANGE}, {"input", SLOW}})["ok"], true);
    ASSERT_TRUE(calculating(agent->inspect_until(calculating)));

    // A cell entry.
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "C3"}})["ok"], true);
    orlith_e2e::type_text(*agent, "5");
    ASSERT_TRUE(agent->inspect_until([](const json& s) { return s["editor"].is_object(); })["editor"].is_object());
    orlith_e2e::press_key(*agent, "Escape");
    json seen = agent->inspect_until([](const json& s) { return s["editor"].is_null(); });
    EXPECT_TRUE(seen["editor"].is_null()) << "Escape leaves the entry open";
    EXPECT_TRUE(calculating(seen)) << "Escape on the entry stopped the calculation";

    // The cell menu.
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "C3"}, {"button", "right"}})["ok"], true);
    ASSERT_TRUE(agent->inspect_until([](const json& s) { return s["views"].contains("menus"); })["views"].contains(
        "menus"));
    orlith_e2e::press_key(*agent, "Escape");
    seen = agent->inspect_until([](const json& s) { return !s["views"].contains("menus"); });
    EXPECT_FALSE(seen["views"].contains("menus")) << "Escape leaves the menu open";
    EXPECT_TRUE(calculating(seen)) << "Escape on the menu stopped the calculation";

    // A dialog.
    orlith_e2e::press_key(*agent, "F5");
    ASSERT_TRUE(agent->inspect_until([](const json& s) { return s["dialog"].is_object(); })["dialog"].is_object());
    orlith_e2e::press_key(*agent, "Escape");
    seen = agent->inspect_until([](const json& s) { return s["dialog"].is_null(); });
    EXPECT_TRUE(seen["dialog"].is_null()) << "Escape leaves the dialog open";
    EXPECT_TRUE(calculating(seen)) << "Escape on the dialog stopped the calculation";

    // Nothing open: Escape stops it.
    orlith_e2e::press_key(*agent, "Escape");
    seen = agent->inspect_until([](const json& s) { return !calculating(s); });
    EXPECT_FALSE(calculating(seen));
}

}  // namespace
