#pragma once

#include <functional>
#include <string>
#include <vector>

#include "orlith_ui/gui/application.h"
#include "orlith_ui/sheet_app.h"

namespace orlith {

// Takes the dropped files out of the frame's events, so the toolkit never
// sees them; gives their paths in order, empty ones skipped.
std::vector<std::string> take_dropped_paths(orlith_ui::gui::FrameInput& input);

// The application as the host's event loop sees it: the controller, the
// frame's order of work, the window's close guard and the exit steps.
class App final : public orlith_ui::gui::Application {
public:
    using Exit = std::function<void()>;

    // `exit` ends the process after the state files are written.
    explicit App(orlith_ui::SheetApp controller, Exit exit);

    void raw_input_hook(orlith_ui::gui::Context& ctx, orlith_ui::gui::FrameInput& input) override;
    void logic(orlith_ui::gui::Context& ctx) override;
    void ui(orlith_ui::gui::Context& ctx) override;
    void on_exit() override;
    std::array<float, 4> clear_color() const override;

    orlith_ui::SheetApp& controller() { return controller_; }

private:
    orlith_ui::SheetApp controller_;
    Exit exit_;
};

}  // namespace orlith
