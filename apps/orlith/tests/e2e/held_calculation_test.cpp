// One formula that runs for seconds runs off the interface thread: the window
// keeps its frame, answers the channel within a second, and a real Escape
// stops the formula at once; the value still comes, and F9 brings it after a stop.
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../temp_dir.h"
#include "launcher.h"
#include "orlith_test.h"
#include "orlith_core/sanitized.h"
#include "user_input.h"
#include "x_input.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// About 1.5 s on two cores: longer than any frame, well within the bounds below.
constexpr const char* PRODUCT = "=SUM(MMULT(SEQUENCE(1000,1000),SEQUENCE(1000,1000)))";
constexpr double PRODUCT_VALUE = 2.50083833250252E+20;
// When the user acts during the formula, and how soon the window must show it.
constexpr auto INTO_FORMULA = 300ms;
constexpr auto ANSWER_WITHIN = 1s;
constexpr auto VALUE_WITHIN = 3s;

bool status_shows(const json& seen, std::string_view text) {
    if (!seen.is_object()) return false;
    for (const json& item : seen["views"]["statusBar"]["items"])
        if (item["label"].get<std::string>().starts_with(text)) return true;
    return false;
}

// The note of cells left to calculate, once the calculation's own is gone.
bool stopped_calculating(const json& seen) { return status_shows(seen, "Calculate") && !status_shows(seen, "Calculating"); }

bool holds_product(const json& got) {
    return got.is_object() && got["value"].is_number() && std::fabs(got["value"].get<double>() - PRODUCT_VALUE) < 1e6;
}

class OrlithHeldCalculation : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
#if ORLITH_ADDRESS_SANITIZER || defined(__SANITIZE_THREAD__)
        // The product takes far longer under the sanitizers than the bounds below allow.
        GTEST_SKIP() << "the product of two 1,000 x 1,000 matrices is too slow under the sanitizers";
#endif
        ORLITH_E2E_NEEDS(orlith_e2e::has_xdotool(), "xdotool is not installed (scripts/setup)");
        OrlithTest::SetUp();
        if (HasFatalFailure()) return;
        focus_grid();
        window = x.wait_window(orlith->process().pid(), 10s);
        ASSERT_TRUE(window);
    }

    // Types the formula into the cell and enters it with a real Return; when the key was sent.
    Clock::time_point enter_product(const std::string& cell) {
        EXPECT_EQ(agent->ask("ui.cell.click", {{"cell", cell}})["ok"], true);
        agent->active_cell_until(cell);
        orlith_e2e::type_text(*agent, PRODUCT);
        agent->inspect_until([](const json& s) { return s.is_object() && s["editor"].is_object(); });
        EXPECT_TRUE(press("Return"));
        return Clock::now();
    }

    // Asks again while the window answers that a formula held the request unrun.
    json run(const std::string& method, const json& params) {
        json reply;
        for (int i = 0; i < 20; ++i)
            if ((reply = agent->ask(method, params))["calculating"] != true) break;
        return reply;
    }

    bool press(const std::string& key) { return orlith_e2e::xdotool("key " + key); }

    orlith_e2e::XSession x;
    std::optional<orlith_e2e::WindowInfo> window;
};

TEST_F(OrlithHeldCalculation, ALongFormulaHoldsNeitherTheChannelNorEscape) {
    // The channel answers during the formula, and the value comes.
    const auto entered = enter_product("A1");
    std::this_thread::sleep_for(INTO_FORMULA);
    const auto inspected = Clock::now();
    const json during = agent->ask("document.inspect");
    EXPECT_LT(Clock::now() - inspected, ANSWER_WITHIN) << "the channel waited for the formula";
    // Answered as current, or said to be calculating: never a stale value as current.
    EXPECT_TRUE(during["ok"] == true || during["calculating"] == true) << during.dump();
    EXPECT_TRUE(holds_product(agent->ask_until("cell.get", {{"cell", "A1"}}, holds_product)));
    EXPECT_LT(Clock::now() - entered, VALUE_WITHIN) << "the product came late";

    // A file of two such formulas opens with the second left to the window, which
    // leaves an opened file unedited; Escape during it stops it and changes nothing else.
    enter_product("A2");
    EXPECT_TRUE(holds_product(agent->ask_until("cell.get", {{"cell", "A2"}}, holds_product)));
    TempDir dir;
    const auto save_as = [&](const char* name) {
        return agent->ask("command", {{"command", "file.saveAs"}, {"params", {{"path", (dir.path() / name).string()}}}});
    };
    ASSERT_EQ(save_as("two.xlsx")["ok"], true);
    ASSERT_EQ(save_as("other.xlsx")["ok"], true);
    ASSERT_EQ(agent->ask("app.open", {{"path", (dir.path() / "two.xlsx").string()}})["ok"], true);
    std::this_thread::sleep_for(INTO_FORMULA);
    ASSERT_TRUE(press("Escape"));
    const auto pressed = Clock::now();
    const json stopped = agent->inspect_until(stopped_calculating);
    EXPECT_LT(Clock::now() - pressed, ANSWER_WITHIN) << "Escape waited for the formula";
    ASSERT_TRUE(stopped_calculating(stopped)) << stopped.dump();
    const json doc = agent->ask("document.inspect")["result"];
    EXPECT_EQ(doc["title"], "two.xlsx");
    EXPECT_EQ(doc["calcMode"], "Automatic");
    EXPECT_EQ(doc["dirty"], false);
    EXPECT_EQ(doc["cellsLeft"], 1);

    // The channel's stop during F9's run is answered as soon as it has stopped, naming the workbook.
    ASSERT_TRUE(press("F9"));
    std::this_thread::sleep_for(INTO_FORMULA);
    const auto asked = Clock::now();
    const json stop = agent->ask("command", {{"command", "formulas.stopCalculation"}});
    EXPECT_LT(Clock::now() - asked, ANSWER_WITHIN) << "the stop waited for the formula";
    EXPECT_EQ(stop["result"]["stopped"], json::array({"two.xlsx"})) << stop.dump();

    // F9 computes the rest.
    ASSERT_TRUE(press("F9"));
    EXPECT_TRUE(holds_product(agent->ask_until("cell.get", {{"cell", "A2"}}, holds_product)));
}

// A cell that iterates on itself, each pass a product as above until the iteration's
// work budget is spent (a few passes): the window answers throughout, and Escape stops it.
TEST_F(OrlithHeldCalculation, AnIterativeCellHoldsNeitherTheChannelNorEscape) {
    ASSERT_EQ(agent->ask("command", {{"command", "formulas.calculationOptions"},
                                     {"params", {{"iterative", true}, {"maxIterations", 32767}}}})["ok"],
              true);
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "A1"}, {"input", "=A1+1+0*" + std::string(PRODUCT + 1)}})["ok"], true);
    // Soon enough that the passes left outlast it.
    for (int i = 0; i < 2; ++i) {
        const auto asked = Clock::now();
        const json seen = agent->ask("ui.inspect");
        EXPECT_LT(Clock::now() - asked, ANSWER_WITHIN) << "request " << i;
        EXPECT_TRUE(seen["ok"] == true || seen["calculating"] == true) << seen.dump();
    }
    ASSERT_TRUE(press("Escape"));
    const auto pressed = Clock::now();
    const json stopped = agent->inspect_until(stopped_calculating);
    EXPECT_LT(Clock::now() - pressed, ANSWER_WITHIN) << "Escape waited";
    EXPECT_TRUE(stopped_calculating(stopped)) << stopped.dump();
    EXPECT_EQ(agent->ask("document.inspect")["result"]["calcMode"], "Automatic");
}

// Products in slices, each holding the frame: a real Escape while an entry is open
// closes the entry and the calculation goes on; with nothing open it stops.
TEST_F(OrlithHeldCalculation, EscapeInAHeldFrameGoesToTheOpenEntryFirst) {
    // Enough products to outlast the steps below on a loaded machine, where each of
    // them waits for the product in evaluation; the stop ends them all.
    ASSERT_EQ(agent->ask("range.fill", {{"range", "A1:A48"}, {"input", PRODUCT}})["ok"], true);
    ASSERT_EQ(run("ui.cell.click", {{"cell", "C3"}})["ok"], true);
    ASSERT_EQ(run("ui.text", {{"text", "5"}})["ok"], true);
    ASSERT_TRUE(agent->inspect_until([](const json& s) { return s.is_object() && s["editor"].is_object(); })["editor"].is_object());
    ASSERT_TRUE(press("Escape"));
    json seen = agent->inspect_until([](const json& s) { return s.is_object() && s["editor"].is_null(); });
    EXPECT_TRUE(seen["editor"].is_null()) << "Escape left the entry open";
    EXPECT_TRUE(status_shows(seen, "Calculating")) << "Escape on the entry stopped the calculation";

    ASSERT_TRUE(press("Escape"));
    const auto pressed = Clock::now();
    seen = agent->inspect_until(stopped_calculating);
    EXPECT_LT(Clock::now() - pressed, ANSWER_WITHIN) << "Escape waited for the formula";
    EXPECT_TRUE(stopped_calculating(seen)) << seen.dump();
}

}  // namespace
