/*
 * Connects a background thread to the interface by a channel and picks a light, dark or system
 * theme. The thread sends a single empty report and then sleeps; start returns the object holding
 * the receiving end, take_change polls it without waiting, and choose_preference weighs the
 * settings and reports.
 */
#include "orlith_ui/desktop_theme.h"

#include <chrono>
#include <system_error>

#include "orlith_core/thread.h"

namespace orlith_ui::desktop_theme {

namespace {

// Keeps its sender for ever, so the receiver never sees a disconnection.
void watch(orlith_core::Sender<Report> sender) {
    if (!sender.send(std::nullopt)) return;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(4));  // resumes after a signal
}

}  // namespace

DesktopTheme DesktopTheme::start() { return start(orlith_core::thread::spawn); }

DesktopTheme DesktopTheme::start(const Spawn& spawn) {
    auto [sender, receiver] = orlith_core::channel<Report>();
    try {
        // Detached because watch doesn't return after a successful send, so a join would hang.
        spawn("orlith-desktop-theme", [sender = std::move(sender)]() mutable { watch(std::move(sender)); }).detach();
    } catch (const std::system_error&) {
        return DesktopTheme(std::nullopt);  // the interface then relies on the toolkit's report alone
    }
    return DesktopTheme(std::move(receiver));
}

std::optional<bool> DesktopTheme::take_change() {
    if (!reports_) return std::nullopt;
    // Draining the queue keeps just the newest report; with none waiting, the result is empty as
    // well.
    Report last;
    while (auto report = reports_->try_recv()) last = *report;
    return last;
}

gui::ThemePreference choose_preference(bool follow_system, bool dark_setting, std::optional<gui::Theme> toolkit_theme,
                                       std::optional<bool> last_known) {
    if (!follow_system) return dark_setting ? gui::ThemePreference::Dark : gui::ThemePreference::Light;
    // The toolkit's current answer outranks the last known one: toolkit Light with last_known true
    // gives Light.
    if (toolkit_theme) return *toolkit_theme == gui::Theme::Dark ? gui::ThemePreference::Dark : gui::ThemePreference::Light;
    if (last_known) return *last_known ? gui::ThemePreference::Dark : gui::ThemePreference::Light;
    return gui::ThemePreference::System;
}

}  // namespace orlith_ui::desktop_theme
