#pragma once

#include <string_view>
#include <vector>

#include "orlith_model/features/rich_text.h"
#include "orlith_model/features/rich_text_lines.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_pdf/page.h"

namespace orlith_pages {

inline constexpr float MAX_FONT_SIZE = 409;

// A font size as printed: within 1 and the largest size, then scaled.
float printed_size(float points, float scale) noexcept;

// Underline and strike-through of text standing on `baseline`.
void decorate(orlith_pdf::Page& page, const orlith_model::style::Font& font, orlith_pdf::Rgb color, float x,
              float baseline, float width, float size);

// A cell's text in its runs' fonts and colours as printed; what a run leaves out is the cell's.
class PrintedRuns {
public:
    PrintedRuns(const orlith_model::workbook::Workbook& book, const std::vector<orlith_model::features::TextRun>& runs,
                const orlith_model::style::Font& cell, orlith_pdf::Rgb cell_color, float scale);

    // Shrinks every run's size by `factor`, as shrink to fit does.
    void scale(float factor);
    std::vector<orlith_model::features::TextLine> lay_out(std::string_view text, float wrap_width) const;
    // The line's pieces from `x`, standing on `baseline`.
    void draw(orlith_pdf::Page& page, std::string_view text, const orlith_model::features::TextLine& line, float x,
              float baseline) const;

private:
    const std::vector<orlith_model::features::TextRun>& runs_;
    std::vector<orlith_model::style::Font> fonts_;  // at their printed sizes
    std::vector<orlith_pdf::Rgb> colors_;
};

}  // namespace orlith_pages
