// Clipboard and font: icons 0 to 14.
#include "icons/drawing.h"

namespace orlith_ui::icons {

using namespace accent;

void paste(const G& g) {
    g.rect(TAN, std::nullopt, 3, 2.5f, 9, 12);
    g.rect(GREY, std::nullopt, 5, 1.5f, 5, 2.5f);  // the clip
    // Painted after the board so that its white fill hides the part of the board beneath it.
    g.rect(WHITE, g.main, 6.5f, 6, 7.5f, 9);       // the sheet
    for (float y : {8.5f, 10.5f, 12.5f}) g.stroke({{8, y}, {12.5f, y}}, g.faded);
}

void cut(const G& g) {
    g.ring({5, 12}, 2, g.main);
    g.ring({11, 12}, 2, g.main);
    // Each blade starts just inside the rim of its ring, and the second is the first mirrored
    // about x 8, so they cross on that axis.
    g.stroke({{6.3f, 10.6f}, {11.5f, 2}}, g.main);
    g.stroke({{9.7f, 10.6f}, {4.5f, 2}}, g.main);
}

void copy(const G& g) {
    g.rect(WHITE, g.main, 2.5f, 2.5f, 7.5f, 9);
    // The front sheet needs its white fill and its place after the other one, or the rear outline
    // would show through the overlap.
    g.rect(WHITE, g.main, 6, 5.5f, 7.5f, 9);
}

void format_painter(const G& g) {
    g.rect(YELLOW, g.main, 3, 2, 10, 4);
    g.stroke({{8, 6}, {8, 8.5f}, {5, 8.5f}, {5, 10}}, g.main);
    g.rect(g.main, std::nullopt, 4, 10, 2, 4.5f);
}

void bold(const G& g) { g.text("B", g.main, true, false, 8, 8.5f, 12); }

void italic(const G& g) { g.text("I", g.main, false, true, 8, 8.5f, 12); }

void underline(const G& g) {
    g.text("U", g.main, false, false, 8, 7.5f, 11);
    // G::text chooses only between plain, bold and italic, so the underline is a stroke of its
    // own.
    g.stroke({{4, 14}, {12, 14}}, g.main);
}

void strikethrough(const G& g) {
    g.text("ab", g.main, false, false, 8, 8, 10);
    g.stroke({{2.5f, 8.5f}, {13.5f, 8.5f}}, g.main);
}

void borders(const G& g) {
    g.rect(std::nullopt, g.faded, 2.5f, 2.5f, 11, 11);
    g.stroke({{8, 2.5f}, {8, 13.5f}}, g.faded);
    g.stroke({{2.5f, 8}, {13.5f, 8}}, g.faded);
    // Drawn last and heavier than the faded grid, so the bottom border stands out over the frame.
    g.line({{2, 13.5f}, {14, 13.5f}}, g.main, 1.6f);
}

void fill_color(const G& g) {
    g.poly({{3, 7}, {8, 2}, {13, 7}, {8, 12}}, WHITE);
    // line leaves its path open, so the first corner is repeated at the end to close the outline.
    g.line({{3, 7}, {8, 2}, {13, 7}, {8, 12}, {3, 7}}, g.main, 1.1f);
    g.disc({13.5f, 10}, 1.2f, g.main);  // the drop
}

void font_color(const G& g) { g.text("A", g.main, false, false, 8, 7, 11); }

}  // namespace orlith_ui::icons
