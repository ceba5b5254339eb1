#include <algorithm>
#include <chrono>
#include <variant>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

namespace {

// The recalculation a frame does, which leaves the frame time to draw and answer.
constexpr std::chrono::milliseconds CALC_SLICE{50};

}  // namespace

void SheetApp::calculation_step(gui::Context& ctx) {
    if (session.calculating() == nullptr) return;
    session.continue_calculation(CALC_SLICE);
    // The next slice, or the status bar's last word on it.
    ctx.request_repaint();
}

void SheetApp::stop_calculation_on_escape(gui::FrameInput& input) {
    if (session.calculating() == nullptr) return;
    const bool escape = std::any_of(input.events.begin(), input.events.end(), [](const gui::Event& e) {
        const auto* key = std::get_if<gui::event::KeyEvent>(&e);
        return key != nullptr && key->pressed && key->key == gui::Key::Escape;
    });
    if (!escape) return;
    // The press stops the calculation and nothing else: no widget sees it.
    input.consume_presses({gui::Key::Escape});
    (void)run("formulas.stopCalculation", nlohmann::json::object());
}

}  // namespace orlith_ui
