#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

SheetApp SheetApp::make(orlith_engine::Session session, Services services) {
    SheetApp app;
    app.session = std::move(session);
    app.services = std::move(services);
    return app;
}

}  // namespace orlith_ui
