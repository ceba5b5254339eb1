#pragma once

#include <string_view>

#include "orlith_core/channel.h"
#include "orlith_engine/session.h"
#include "orlith_ui/control/request.h"
#include "orlith_ui/desktop_theme.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/printing/state.h"
#include "orlith_ui/services.h"
#include "orlith_ui/ui_state.h"

namespace orlith_ui {

// The interface controller: it owns the engine session and the interface
// state. So far it opens files and draws nothing of its own.
struct SheetApp {
    orlith_engine::Session session;
    UiState state;
    Services services;
    printing::State printing;
    desktop_theme::DesktopTheme appearance{std::nullopt};
    // The control channel's requests; none when the channel was not started.
    std::optional<orlith_core::Receiver<control::ControlRequest>> control;

    static SheetApp make(orlith_engine::Session session, Services services);

    // Opens the file as a new document, or activates it when it is open; a
    // failure is logged.
    void open_path(std::string_view path);

    void raw_input_hook(gui::Context&, gui::FrameInput&) {}
    void logic(gui::Context&) {}
    void ui(gui::Context&) {}
};

}  // namespace orlith_ui
