#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "native_menu/native_menu.h"
#include "orlith_ui/gui/application.h"
#include "orlith_ui/sheet_app.h"
#include "system_events/events.h"

namespace orlith {

// Takes the dropped files out of the frame's events, so the toolkit never
// sees them; gives their paths in order, empty ones skipped.
std::vector<std::string> take_dropped_paths(orlith_ui::gui::FrameInput& input);

// What the system offers beside the window: its events and its menu bar.
struct AppSystem {
    std::shared_ptr<system_events::Events> events;  // none: the system sends nothing
    std::function<std::unique_ptr<native_menu::MenuService>()> menu_service = native_menu::native_service;
    // Looked up each frame until a bar is installed.
    std::function<bool()> menu_unwanted = [] { return std::getenv("ORLITH_NO_NATIVE_MENU") != nullptr; };
};

// The application as the host's event loop sees it: the controller, the
// frame's order of work, the window's close guard and the exit steps.
class App final : public orlith_ui::gui::Application {
public:
    using Exit = std::function<void()>;

    // `exit` ends the process after the state files are written.
    explicit App(orlith_ui::SheetApp controller, Exit exit, AppSystem system = {});

    void raw_input_hook(orlith_ui::gui::Context& ctx, orlith_ui::gui::FrameInput& input) override;
    void logic(orlith_ui::gui::Context& ctx) override;
    void ui(orlith_ui::gui::Context& ctx) override;
    void on_exit() override;
    std::array<float, 4> clear_color() const override;

    orlith_ui::SheetApp& controller() { return controller_; }

private:
    orlith_ui::SheetApp controller_;
    Exit exit_;
    AppSystem system_;
    std::optional<native_menu::NativeMenu> menu_;
};

}  // namespace orlith
