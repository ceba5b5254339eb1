#pragma once

#include <memory>

#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
}

namespace ui_gallery {

// The File view's Print page over the sales sample, its preview on the first page.
orlith_ui::gui::Vec2 print_page_size();

class PrintPage {
public:
    PrintPage();
    ~PrintPage();
    void draw(orlith_ui::gui::Context& ctx);

private:
    std::unique_ptr<orlith_ui::SheetApp> app_;
};

}  // namespace ui_gallery
