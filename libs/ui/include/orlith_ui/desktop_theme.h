#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "orlith_core/channel.h"
#include "orlith_ui/gui/context.h"

namespace orlith_ui::desktop_theme {

// The system's appearance: dark (true), light (false), or unknown.
using Report = std::optional<bool>;

// Watches the system's light or dark appearance on a thread of its own. This
// platform cannot tell, so the thread reports unknown once and then sleeps.
class DesktopTheme {
public:
    using Spawn = std::function<std::thread(std::string, std::function<void()>)>;

    // Never fails: a thread that cannot start gives a watcher without reports.
    static DesktopTheme start();
    static DesktopTheme start(const Spawn& spawn);

    explicit DesktopTheme(std::optional<orlith_core::Receiver<Report>> reports) : reports_(std::move(reports)) {}

    // The last report since the previous call; none for unknown or no report. Never waits.
    std::optional<bool> take_change();

private:
    std::optional<orlith_core::Receiver<Report>> reports_;
};

// The toolkit's theme preference for this frame. Following the system, the
// toolkit's system theme wins over the watcher's last known appearance; with
// neither, System resolves to the fallback.
gui::ThemePreference choose_preference(bool follow_system, bool dark_setting, std::optional<gui::Theme> toolkit_theme,
                                       std::optional<bool> last_known);

}  // namespace orlith_ui::desktop_theme
