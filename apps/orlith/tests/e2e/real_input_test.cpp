// Real clicks, keys and wheel turns on the X display land where the user sees
// them: a quick second click is a double-click only when nothing came between,
// every click is drawn without further input, a burst of typing lands whole and
// in order, and a wheel turn waits for the click before it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "launcher.h"
#include "orlith_test.h"
#include "orlith_core/sanitized.h"
#include "x_input.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// The typed text is in its cell within a second of the last key; the
// sanitizers' build draws its frames several times slower.
#if ORLITH_ADDRESS_SANITIZER
constexpr auto IN_PLACE_BOUND = 10s;
#else
constexpr auto IN_PLACE_BOUND = 1s;
#endif

class OrlithRealInput : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        ORLITH_E2E_NEEDS(orlith_e2e::has_xdotool(), "xdotool is not installed (scripts/setup)");
        OrlithTest::SetUp();
        if (HasFatalFailure()) return;
        focus_grid();
        seen = agent->ask("ui.inspect")["result"];
        window = x.wait_window(orlith->process().pid(), 10s);
        ASSERT_TRUE(window);
    }

    // The xdotool words that put the pointer on a cell.
    std::string at(const std::string& cell) { return orlith_e2e::move_to_cell(window->id, seen, cell); }

    json value_of(const std::string& cell) { return agent->ask("cell.get", {{"cell", cell}})["result"]["value"]; }

    // The window's picture once it has stood still for a moment, read from the X
    // server without waking the window.
    std::vector<std::uint32_t> still_picture() {
        std::vector<std::uint32_t> last = x.pixels(window->id, 0, 0, window->width, window->height);
        for (int i = 0; i < 30; ++i) {
            std::this_thread::sleep_for(100ms);
            auto now = x.pixels(window->id, 0, 0, window->width, window->height);
            if (now == last) break;
            last = std::move(now);
        }
        return last;
    }

    orlith_e2e::XSession x;
    std::optional<orlith_e2e::WindowInfo> window;
    json seen;  // the inspection with the grid drawn from A1
};

// Two presses on one cell within the double-click time, with and without something between them.
TEST_F(OrlithRealInput, AQuickSecondClickIsADoubleClickOnlyWithNothingBetween) {
    struct Case {
        const char* what;
        std::string xdotool;
        const char* active;        // where the active cell ends
        const char* editing;       // the cell whose entry is open, or none
        std::vector<std::pair<const char*, json>> values;
    };
    const Case cases[] = {
        {"click K1, r1, Enter, click K1 at once, s1, Enter",
         at("K1") + " click 1 key --delay 20 r 1 Return click 1 key --delay 20 s 1 Return", "K2", nullptr,
         {{"K1", "s1"}, {"K2", nullptr}}},
        {"click I4, Down, click I4 0.3 s after the first click", at("I4") + " click 1 key Down sleep 0.28 click 1", "I4",
         nullptr, {}},
        {"a double-click on B3 with A1 active", at("B3") + " click --repeat 2 --delay 80 1", "B3", "B3", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(orlith_e2e::xdotool(c.xdotool)) << c.what;
        EXPECT_EQ(agent->active_cell_until(c.active), c.active) << c.what;
        const json editor = agent->inspect_until([&](const json& now) {
            return c.editing ? now["editor"].is_object() : now["editor"].is_null();
        })["editor"];
        if (c.editing) EXPECT_EQ(editor["cell"], c.editing) << c.what;
        else EXPECT_TRUE(editor.is_null()) << c.what << ": " << editor;
        for (const auto& [cell, value] : c.values) EXPECT_EQ(value_of(cell), value) << c.what << ", " << cell;
        if (c.editing) agent->ask("ui.key", {{"key", "Escape"}});
    }
}

// Ten single clicks down column M, each left alone: what the window shows then is what a
// request that makes it draw again shows, so the click was drawn in the frames after it.
TEST_F(OrlithRealInput, EveryClickIsDrawnWithoutFurtherInput) {
    for (int row = 1; row <= 10; ++row) {
        const std::string cell = "M" + std::to_string(row);
        ASSERT_TRUE(orlith_e2e::xdotool(at(cell) + " click 1"));
        const auto shown = still_picture();
        ASSERT_EQ(agent->active_cell_until(cell), cell);
        EXPECT_EQ(still_picture(), shown) << "the click on " << cell << " was drawn only when asked";
        std::this_thread::sleep_for(500ms);  // no double-click with the next
    }
}

// 2,900 characters typed 2 ms apart into one cell: all of them, in order.
TEST_F(OrlithRealInput, ABurstOfTypingLandsWholeAndInOrder) {
    std::string typed;
    for (int i = 0; typed.size() < 2900; ++i) typed += "abcdefghijklmnopqrstuvwxyz0123456789"[i % 36];
    ASSERT_TRUE(orlith_e2e::xdotool(at("C2") + " click 1"));
    agent->active_cell_until("C2");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(orlith_e2e::xdotool_type(typed + "\n", 2));
    const auto typed_at = std::chrono::steady_clock::now();
    json value;
    for (int wait = 0; wait < 20 && value != typed; ++wait) value = agent->value_until("C2", typed);
    EXPECT_EQ(value, typed);
    const auto in_place = std::chrono::steady_clock::now();
    EXPECT_LE(in_place - typed_at, IN_PLACE_BOUND)
        << "the text was in place " << (in_place - typed_at) / 1ms << " ms after the last key";
    RecordProperty("typing_ms", std::to_string((typed_at - start) / 1ms));
    RecordProperty("in_place_after_last_key_ms", std::to_string((in_place - typed_at) / 1ms));
}

// A click on D5 and then three wheel turns down, given at once: the click selects D5,
// where it was aimed, and the sheet scrolls after it.
TEST_F(OrlithRealInput, AWheelTurnWaitsForTheClickBeforeIt) {
    ASSERT_TRUE(orlith_e2e::xdotool(at("D5") + " click 1 click 5 click 5 click 5"));
    const json scrolled = agent->inspect_until([](const json& now) { return now["scroll"][1] > 0; });
    EXPECT_GT(scrolled["scroll"][1].get<double>(), 0) << "the wheel did not scroll";
    EXPECT_EQ(agent->active_cell_until("D5"), "D5");
}

}  // namespace
