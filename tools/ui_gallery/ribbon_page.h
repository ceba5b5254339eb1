#pragma once

#include <memory>

#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
}

namespace ui_gallery {

// The ribbon on its Home tab over a new workbook, as the window shows it.
orlith_ui::gui::Vec2 ribbon_page_size();

class RibbonPage {
public:
    RibbonPage();
    ~RibbonPage();
    void draw(orlith_ui::gui::Context& ctx);

private:
    std::unique_ptr<orlith_ui::SheetApp> app_;
};

}  // namespace ui_gallery
