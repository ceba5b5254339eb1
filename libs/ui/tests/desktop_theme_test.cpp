/*
 * Tests the watcher that passes on the desktop's dark or light reports, and the function that
 * turns such knowledge into a toolkit preference. A report is an optional bool: true for dark,
 * false for light, empty for unknown. Reports reach the watcher through a channel, and
 * `take_change` drains it and returns the last one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <system_error>
#include <thread>

#include "orlith_ui/desktop_theme.h"

namespace dt = orlith_ui::desktop_theme;
namespace gui = orlith_ui::gui;

// An unknown report and no report look the same to the caller, so the result is empty before and
// after the thread has sent.
TEST(DesktopTheme, ThisPlatformNeverReportsAChange) {
    dt::DesktopTheme watcher = dt::DesktopTheme::start();
    EXPECT_EQ(watcher.take_change(), std::nullopt);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // by now the thread has sent its unknown
    EXPECT_EQ(watcher.take_change(), std::nullopt);
    EXPECT_EQ(watcher.take_change(), std::nullopt);
}

TEST(DesktopTheme, KeepsOnlyTheLastQueuedReport) {
    struct Case {
        std::vector<dt::Report> queued;
        std::optional<bool> taken;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{true, std::nullopt}, std::nullopt},  // unknown last hides the earlier dark
        {{false, true}, true},
        {{std::nullopt, false}, false},
    };
    for (const Case& c : cases) {
        auto [sender, receiver] = orlith_core::channel<dt::Report>();
        // The reports are queued before the watcher exists, so its first take finds them all
        // together.
        for (const dt::Report& report : c.queued) sender.send(report);
        dt::DesktopTheme watcher(std::move(receiver));
        EXPECT_EQ(watcher.take_change(), c.taken);
        EXPECT_EQ(watcher.take_change(), std::nullopt);  // drained
    }
}

TEST(DesktopTheme, AThreadThatCannotStartGivesAWatcherWithoutReports) {
    // Passing in the thread starter lets the test force the error that std::thread throws when no
    // thread can be had; `start` must catch it.
    dt::DesktopTheme watcher = dt::DesktopTheme::start([](std::string, std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    EXPECT_EQ(watcher.take_change(), std::nullopt);
    EXPECT_EQ(watcher.take_change(), std::nullopt);
}

TEST(ChoosePreference, FollowsTheSystemOrTheDarkSetting) {
    using P = gui::ThemePreference;
    struct Case {
        bool follow_system, dark_setting;
        std::optional<gui::Theme> toolkit;
        std::optional<bool> last_known;
        P chosen;
    };
    // When following the system, the toolkit's theme comes first, then the last known report, then
    // System. Otherwise the dark setting alone decides.
    const Case cases[] = {
        {true, false, gui::Theme::Dark, std::nullopt, P::Dark},  // the system wins over the setting
        {true, true, gui::Theme::Light, true, P::Light},         // the toolkit wins over the watcher
        {true, true, std::nullopt, std::nullopt, P::System},     // nothing known
        {true, true, std::nullopt, false, P::Light},
        {true, false, std::nullopt, true, P::Dark},
        {false, true, gui::Theme::Light, false, P::Dark},
        {false, false, gui::Theme::Dark, true, P::Light},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dt::choose_preference(c.follow_system, c.dark_setting, c.toolkit, c.last_known), c.chosen)
            << c.follow_system << c.dark_setting;
}

TEST(ChoosePreference, NothingKnownResolvesToLightAfterApply) {
    gui::Context ctx;
    ctx.fallback_theme = gui::Theme::Light;  // as apply leaves it
    // The choice is System, which `active_theme` resolves through the fallback; the dark setting,
    // passed as true, has no say.
    ctx.theme_preference = dt::choose_preference(true, true, std::nullopt, std::nullopt);
    EXPECT_EQ(ctx.active_theme(), gui::Theme::Light);
}
