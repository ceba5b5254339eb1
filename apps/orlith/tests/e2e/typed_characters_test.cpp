// Characters the keyboard layout lacks, typed as on-screen keyboards and VNC
// servers type them: xdotool binds a spare key to each character and unbinds
// it after the press, so the window must take each character as its key
// went down, not as the keyboard is mapped when it reads the press.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "launcher.h"
#include "orlith_test.h"
#include "x_input.h"

using namespace std::chrono_literals;

namespace {

class OrlithTypedCharacters : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        ORLITH_E2E_NEEDS(orlith_e2e::has_xdotool(), "xdotool is not installed (scripts/setup)");
        OrlithTest::SetUp();
        if (HasFatalFailure()) return;
        seen = orlith_e2e::focus_grid(*agent);
        window = x.wait_window(orlith->process().pid(), 10s);
        ASSERT_TRUE(window);
    }

    orlith_e2e::XSession x;
    std::optional<orlith_e2e::WindowInfo> window;
    nlohmann::json seen;
};

TEST_F(OrlithTypedCharacters, TextOfCharactersTheLayoutLacksLandsWhole) {
    struct Case {
        const char* cell;
        std::string text;
    };
    const Case cases[] = {
        {"B2", "日本語のテキスト"},
        {"B3", "abc مرحبا 123"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(orlith_e2e::xdotool(orlith_e2e::move_to_cell(window->id, seen, c.cell) + " click 1"));
        ASSERT_EQ(agent->active_cell_until(c.cell), c.cell);
        ASSERT_TRUE(orlith_e2e::xdotool("type --delay 60 '" + c.text + "'"));
        ASSERT_TRUE(orlith_e2e::xdotool("key Return"));
        EXPECT_EQ(agent->value_until(c.cell, c.text).dump(), nlohmann::json(c.text).dump()) << c.cell;
    }
}

}  // namespace
