/*
 * Builds an app around a session moved into it, and opens files through that session's file.open
 * command, where a failure goes to the log and the caller gets no result.
 */
#include "orlith_ui/sheet_app.h"

#include <string>

#include "orlith_core/log.h"

namespace orlith_ui {

SheetApp SheetApp::make(orlith_engine::Session session, Services services) {
    SheetApp app;
    app.session = std::move(session);
    app.services = services;
    return app;
}

void SheetApp::open_path(std::string_view path) {
    auto opened = session.run("file.open", {{"path", std::string(path)}});
    if (!opened) {
        orlith_core::log::emit(orlith_core::log::Level::Warn, "orlith_ui",
                               [&] { return "open " + std::string(path) + ": " + opened.error(); });
    }
}

}  // namespace orlith_ui
