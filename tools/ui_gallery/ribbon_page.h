#pragma once

#include <memory>
#include <string_view>

#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
}

namespace ui_gallery {

// The ribbon on one of its tabs ("Home", "Page Layout", …) over a new workbook, as the window shows it.
orlith_ui::gui::Vec2 ribbon_page_size();

class RibbonPage {
public:
    explicit RibbonPage(std::string_view tab);
    ~RibbonPage();
    void draw(orlith_ui::gui::Context& ctx);

private:
    std::unique_ptr<orlith_ui::SheetApp> app_;
};

}  // namespace ui_gallery
