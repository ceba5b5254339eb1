#include <chrono>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

namespace {

// A command's recalculation longer than this goes on a slice a frame (calculation_step).
constexpr std::chrono::milliseconds CALC_MOMENT{500};

}  // namespace

SheetApp SheetApp::make(orlith_engine::Session session, Services services) {
    SheetApp app;
    app.session = std::move(session);
    app.session.calc_moment = CALC_MOMENT;
    app.services = std::move(services);
    return app;
}

}  // namespace orlith_ui
