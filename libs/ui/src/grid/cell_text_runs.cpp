/*
 * Draws a cell's rich text with each run in its own font and colour. The constructor resolves one
 * font and one colour per run into two lists that share the runs' indexes. lay_out measures with
 * those fonts and returns lines whose pieces name their run by index, which paint uses to look
 * font and colour up again. Sizes stay in points until they are multiplied by pixels per point.
 * Call scale before lay_out, because lines laid out earlier keep their old widths.
 */
#include "cell_text_runs.h"

#include "orlith_ui/grid/look.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/cell_family.h"

namespace orlith_ui::grid {

namespace {

using orlith_model::features::TextLine;
using orlith_model::style::Underline;

// Where a baseline lies below the top of a line, as a share of its font's size.
constexpr float ASCENT = 0.8f;

}  // namespace

gui::FontId cell_font(const orlith_model::style::Font& font, float pixels_per_point) {
    return {std::string(theme::cell_family(font.name.view(), font.bold, font.italic).name()),
            font.size * pixels_per_point};
}

void decorate(gui::Painter& painter, const orlith_model::style::Font& font, gui::Vec2 pos, float width, float height,
              gui::Rgba color) {
    auto rule = [&](float y) { painter.line({pos.x, y}, {pos.x + width, y}, color, 1); };
    if (font.underline != Underline::None) {
        // Both rules are placed by shares of the height: at height 20 the underline lies 16.4
        // below `pos.y` and the strike 11.
        float y = pos.y + 0.82f * height;
        rule(y);
        if (font.underline == Underline::Double || font.underline == Underline::DoubleAccounting) rule(y + 3);
    }
    if (font.strike) rule(pos.y + 0.55f * height);
}

// The runs are held by reference, so the caller's vector must outlive this object and keep its
// size and order.
CellTextRuns::CellTextRuns(const orlith_model::workbook::Workbook& book,
                           const std::vector<orlith_model::features::TextRun>& runs,
                           const orlith_model::style::Font& cell, gui::Rgba cell_color, float pixels_per_point)
    : runs_(runs), pixels_per_point_(pixels_per_point) {
    for (const auto& run : runs) {
        fonts_.push_back(orlith_model::features::run_font(run, cell));
        colors_.push_back(run.color ? resolve_color(book, *run.color) : cell_color);
    }
}

void CellTextRuns::scale(float factor) {
    for (auto& font : fonts_) font.size *= factor;
}

std::vector<TextLine> CellTextRuns::lay_out(std::string_view text, float wrap_width) const {
    const float px = pixels_per_point_;
    return orlith_model::features::lay_out_runs(text, runs_, fonts_, wrap_width,
                                                [px](std::string_view piece, const orlith_model::style::Font& font) {
                                                    // Measured with the same cell_font that paint draws
                                                    // with, so that piece positions fit the drawn
                                                    // glyphs.
                                                    return gui::TextLayout(cell_font(font, px)).size(piece, 0).x;
                                                });
}

void CellTextRuns::paint(gui::Painter& painter, std::string_view text, const TextLine& line,
                         gui::Vec2 top_left) const {
    const float height = line_height(line);
    for (const auto& piece : line.pieces) {
        const auto& font = fonts_[piece.run];
        const float own = font.size * pixels_per_point_;
        const gui::Vec2 at{top_left.x + piece.x, top_left.y + (height - own) * ASCENT};
        painter.text({at, std::string(text.substr(piece.begin, piece.end - piece.begin)), cell_font(font, pixels_per_point_),
                      colors_[piece.run]});
        decorate(painter, font, at, piece.width, own, colors_[piece.run]);
    }
}

}  // namespace orlith_ui::grid
