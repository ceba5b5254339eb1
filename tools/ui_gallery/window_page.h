#pragma once

#include <memory>

#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
}

namespace ui_gallery {

// The whole window over a new workbook, as it first shows, or with the Format
// Cells dialog or the cell context menu open.
enum class WindowScene { Plain, FormatCells, ContextMenu };

orlith_ui::gui::Vec2 window_page_size();

class WindowPage {
public:
    WindowPage(WindowScene scene, bool dark);
    ~WindowPage();
    void logic(orlith_ui::gui::Context& ctx);
    void draw(orlith_ui::gui::Context& ctx);

private:
    std::unique_ptr<orlith_ui::SheetApp> app_;
    WindowScene scene_;
    bool opened_ = false;
};

}  // namespace ui_gallery
