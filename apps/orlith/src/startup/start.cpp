#include "startup/start.h"

#include <string>

#include "config/config_dir.h"
#include "config/save_prefs.h"
#include "orlith_core/log.h"
#include "orlith_ui/desktop_theme.h"
#include "services/desktop.h"
#include "startup/identity.h"
#include "startup/state_files.h"

namespace orlith {
namespace {

using orlith_core::log::Level;

void attach_log_file(logging::AppLogger& logger, const std::optional<std::filesystem::path>& folder, bool no_prefs) {
    if (!folder || no_prefs) {
        logger.no_file();
        return;
    }
    const auto attached = logger.attach_dir(*folder / "logs");
    if (attached) {
        orlith_core::log::emit(Level::Info, "orlith", [&] {
            return std::string(APP_TITLE) + " " + VERSION + ", log file " + attached.value().string();
        });
    } else {
        orlith_core::log::emit(Level::Warn, "orlith", [&] { return "no log file: " + attached.error(); });
    }
}

orlith_engine::Session new_session(const std::optional<std::string>& sample) {
    orlith_engine::Session session;
    if (sample) {
        const auto opened = session.execute("file.new", {{"sample", *sample}});
        if (!opened)
            orlith_core::log::emit(Level::Warn, "orlith",
                                   [&] { return "sample " + *sample + ": " + opened.error().message(); });
    }
    if (session.docs.empty()) session.new_workbook();
    return session;
}

}  // namespace

orlith_ui::SheetApp start(const Options& options, logging::AppLogger* logger, const GetEnv& getenv,
                          std::shared_ptr<services::ClipboardCell> clipboard) {
    const bool no_prefs = getenv(NO_PREFS_VARIABLE) != nullptr;
    const auto folder = config_dir();
    if (logger != nullptr) attach_log_file(*logger, folder, no_prefs);

    auto app = orlith_ui::SheetApp::make(new_session(options.sample),
                                         services::desktop(services::Programs{}, std::move(clipboard)));
    app.appearance = orlith_ui::desktop_theme::DesktopTheme::start();

    if (!no_prefs) load_state_files(app.state, app.session.prefs, folder, locale_language(getenv));
    app.open_from_outside(options.paths);
    return app;
}

}  // namespace orlith
