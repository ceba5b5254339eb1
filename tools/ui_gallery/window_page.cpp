/*
 * Runs a whole app window over a new workbook and, for some scenes, opens a dialog or menu on top
 * of it. The caller drives logic and draw, which pass the context on to the app.
 */
#include "window_page.h"

#include <nlohmann/json.hpp>

#include "orlith_ui/sheet_app.h"

namespace ui_gallery {

orlith_ui::gui::Vec2 window_page_size() { return {1000, 640}; }

WindowPage::WindowPage(WindowScene scene, bool dark)
    : app_(std::make_unique<orlith_ui::SheetApp>(
          orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{}))),
      scene_(scene) {
    app_->session.new_workbook();
    app_->state.dark = dark;
}

WindowPage::~WindowPage() = default;

void WindowPage::logic(orlith_ui::gui::Context& ctx) { app_->logic(ctx); }

void WindowPage::draw(orlith_ui::gui::Context& ctx) {
    // Opened once the grid has been laid out, as a user would.
    if (!opened_ && app_->grid_rect) {
        // Set before the scene is checked, so the request is made once and later frames do not
        // reopen what was closed.
        opened_ = true;
        if (scene_ == WindowScene::FormatCells) app_->open_dialog("formatCells", nlohmann::json::object());
        if (scene_ == WindowScene::ContextMenu) {
            const orlith_ui::gui::Rect grid = *app_->grid_rect;
            // Relative to the grid's corner: a grid starting at (0, 150) puts the menu at (160,
            // 210).
            app_->grid.context_menu = orlith_ui::gui::Vec2{grid.min.x + 160, grid.min.y + 60};
        }
    }
    app_->ui(ctx);
}

}  // namespace ui_gallery
