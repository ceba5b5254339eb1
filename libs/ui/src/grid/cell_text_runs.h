#pragma once

#include <string_view>
#include <vector>

#include "orlith_model/features/rich_text.h"
#include "orlith_model/features/rich_text_lines.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/style/style.h"
#include "orlith_ui/gui/font_set.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/rgba.h"

namespace orlith_ui::grid {

// The font a cell's text is drawn in at the zoom's pixels per point.
gui::FontId cell_font(const orlith_model::style::Font& font, float pixels_per_point);

// Underline and strike-through over text placed at `pos`, `width` by `height`.
void decorate(gui::Painter& painter, const orlith_model::style::Font& font, gui::Vec2 pos, float width, float height,
              gui::Rgba color);

// A cell's text in its runs' fonts and colours; what a run leaves out is the cell's.
class CellTextRuns {
public:
    CellTextRuns(const orlith_model::workbook::Workbook& book, const std::vector<orlith_model::features::TextRun>& runs,
                 const orlith_model::style::Font& cell, gui::Rgba cell_color, float pixels_per_point);

    // Shrinks every run's size by `factor`, as shrink to fit does.
    void scale(float factor);
    std::vector<orlith_model::features::TextLine> lay_out(std::string_view text, float wrap_width) const;
    float line_height(const orlith_model::features::TextLine& line) const { return line.size * pixels_per_point_; }
    // Smaller pieces stand on the line's baseline; `top_left` is the line's.
    void paint(gui::Painter& painter, std::string_view text, const orlith_model::features::TextLine& line,
               gui::Vec2 top_left) const;

private:
    const std::vector<orlith_model::features::TextRun>& runs_;
    std::vector<orlith_model::style::Font> fonts_;  // sizes in points
    std::vector<gui::Rgba> colors_;
    float pixels_per_point_;
};

}  // namespace orlith_ui::grid
