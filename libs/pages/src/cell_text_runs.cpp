/*
 * Prints text whose runs differ in font and colour. The constructor resolves each run once, at
 * printed size, and the results serve both to measure line breaks and to draw. A laid-out piece
 * carries its run's index and a byte range, which draw uses to find the font, colour and
 * characters. Any call to scale must come before lay_out, because draw takes offsets and widths
 * from the lines but sizes from the fonts.
 */
#include "cell_text_runs.h"

#include <algorithm>

#include "orlith_pages/look.h"

namespace orlith_pages {

namespace {

using orlith_model::features::TextLine;
using orlith_model::style::Underline;

orlith_pdf::Font pdf_font(const orlith_model::style::Font& font) noexcept {
    return {orlith_pdf::Font::family_for(font.name.view()), font.bold, font.italic};
}

}  // namespace

float printed_size(float points, float scale) noexcept {
    // The limits apply before scaling, so the result may be below 1: 0.5 points at scale 0.5
    // prints at 0.5.
    return (points >= 1 ? std::min(points, MAX_FONT_SIZE) : 1.0f) * scale;
}

void decorate(orlith_pdf::Page& page, const orlith_model::style::Font& font, orlith_pdf::Rgb color, float x,
              float baseline, float width, float size) {
    // The floor takes over below about 3.3 points; a size of 10 gives 0.6.
    const float thickness = std::max(0.2f, 0.06f * size);
    auto rule = [&](float y) { page.stroke_line_dashed(color, {}, x, y, x + width, y, thickness); };
    if (font.underline != Underline::None) {
        // y grows downwards, so adding moves below the baseline and the strike-through subtracts.
        rule(baseline + 0.12f * size);
        if (font.underline == Underline::Double || font.underline == Underline::DoubleAccounting)
            rule(baseline + 0.24f * size);
    }
    if (font.strike) rule(baseline - 0.3f * size);
}

// Keeps a reference to `runs`, so the caller's vector must outlive this object and stay unchanged.
PrintedRuns::PrintedRuns(const orlith_model::workbook::Workbook& book,
                         const std::vector<orlith_model::features::TextRun>& runs,
                         const orlith_model::style::Font& cell, orlith_pdf::Rgb cell_color, float scale)
    : runs_(runs) {
    // One font and one colour are pushed per run, so a piece's run index fits both lists.
    for (const auto& run : runs) {
        auto font = orlith_model::features::run_font(run, cell);
        font.size = printed_size(font.size, scale);
        fonts_.push_back(std::move(font));
        colors_.push_back(run.color ? ink(book, *run.color) : cell_color);
    }
}

void PrintedRuns::scale(float factor) {
    for (auto& font : fonts_) font.size *= factor;
}

std::vector<TextLine> PrintedRuns::lay_out(std::string_view text, float wrap_width) const {
    return orlith_model::features::lay_out_runs(
        text, runs_, fonts_, wrap_width, [](std::string_view piece, const orlith_model::style::Font& font) {
            return orlith_pdf::text_width(pdf_font(font), piece, font.size);
        });
}

void PrintedRuns::draw(orlith_pdf::Page& page, std::string_view text, const TextLine& line, float x,
                       float baseline) const {
    for (const auto& piece : line.pieces) {
        const auto& font = fonts_[piece.run];
        // The offsets are valid only for the same text that was given to lay_out.
        const std::string_view part = text.substr(piece.begin, piece.end - piece.begin);
        page.text_rotated(pdf_font(font), colors_[piece.run], part, x + piece.x, baseline, font.size, 0);
        decorate(page, font, colors_[piece.run], x + piece.x, baseline, piece.width, font.size);
    }
}

}  // namespace orlith_pages
