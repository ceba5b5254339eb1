#include "icon_sheet.h"

#include "orlith_ui/icons/icon.h"

namespace ui_gallery {

namespace {

namespace gui = orlith_ui::gui;
namespace icons = orlith_ui::icons;

constexpr int COLUMNS = 11;
constexpr float MARGIN = 12;
constexpr float GAP = 24;  // between the two grids
constexpr float PADDING = 4;  // around each icon
constexpr float SMALL = 16, LARGE = 48;

float grid_side(float icon) { return COLUMNS * (icon + 2 * PADDING); }

void draw_grid(gui::Painter& painter, gui::Vec2 origin, float icon, gui::Rgba color) {
    const float cell = icon + 2 * PADDING;
    for (int number = 0; number < icons::ICON_COUNT; ++number) {
        const float x = origin.x + static_cast<float>(number % COLUMNS) * cell + PADDING;
        const float y = origin.y + static_cast<float>(number / COLUMNS) * cell + PADDING;
        icons::paint(painter, {{x, y}, {x + icon, y + icon}}, static_cast<icons::Icon>(number), color);
    }
}

}  // namespace

gui::Vec2 icon_sheet_size() {
    return {2 * MARGIN + grid_side(SMALL) + GAP + grid_side(LARGE), 2 * MARGIN + grid_side(LARGE)};
}

void draw_icon_sheet(gui::Painter& painter, gui::Rgba color) {
    draw_grid(painter, {MARGIN, MARGIN}, SMALL, color);
    draw_grid(painter, {MARGIN + grid_side(SMALL) + GAP, MARGIN}, LARGE, color);
}

}  // namespace ui_gallery
