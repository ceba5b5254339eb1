// Insert and formulas: icons 59 to 78.
#include "icons/drawing.h"

namespace orlith_ui::icons {

using namespace accent;

namespace {

// The band is painted over the frame and hides its top 3 units, so the column line starts at 5.5.
// The row line at 9.5 halves the space left down to 13.5.
void table_with_band(const G& g, gui::Rgba band) {
    g.rect(WHITE, g.main, 2, 2.5f, 12, 11);
    g.rect(band, std::nullopt, 2, 2.5f, 12, 3);
    g.stroke({{6, 5.5f}, {6, 13.5f}}, g.faded);
    g.stroke({{2, 9.5f}, {14, 9.5f}}, g.faded);
}

// A speech bubble with its tail at the bottom left.
void bubble(const G& g, gui::Rgba fill) {
    // The fill and the outline list the same corners, the outline with the first one repeated. A
    // change to the tail must be made in both.
    g.poly({{2, 3}, {14, 3}, {14, 11}, {7, 11}, {4, 14}, {4, 11}, {2, 11}}, fill);
    g.line({{2, 3}, {14, 3}, {14, 11}, {7, 11}, {4, 14}, {4, 11}, {2, 11}, {2, 3}}, g.main, 1.1f);
}

}  // namespace

void table(const G& g) { table_with_band(g, BLUE); }

void pivot_table(const G& g) {
    table_with_band(g, GREEN);
    // Painted after the table so that the triangle covers the grid lines it crosses.
    g.poly({{9, 7}, {12.5f, 7}, {12.5f, 10.5f}}, ORANGE);
}

void column_chart(const G& g) {
    g.stroke({{2, 14}, {14, 14}}, g.main);
    // The columns stand on the axis at y 14, so y and height must add up to that: 8 + 6, 4 + 10
    // and 6 + 8.
    g.rect(BLUE, std::nullopt, 3, 8, 2.5f, 6);
    g.rect(GREEN, std::nullopt, 6.8f, 4, 2.5f, 10);
    g.rect(ORANGE, std::nullopt, 10.6f, 6, 2.5f, 8);
}

void line_chart(const G& g) {
    g.stroke({{2, 14}, {14, 14}}, g.faded);
    g.line({{2, 11}, {5.5f, 7}, {8.5f, 9.5f}, {13.5f, 3.5f}}, BLUE, 1.5f);
}

void pie_chart(const G& g) {
    g.disc({8, 8}, 6, BLUE);
    // The slice has its corners on or close to the rim but straight edges between them, so up to
    // half a unit of blue shows beyond it.
    g.poly({{8, 8}, {8, 2}, {12, 3.4f}, {14, 8}}, ORANGE);
}

void scatter_chart(const G& g) {
    g.stroke({{2, 2}, {2, 14}, {14, 14}}, g.main);
    // The points name their type because a loop over nested braces can't deduce it.
    for (G::P at : {G::P{5, 11}, G::P{7, 8}, G::P{9.5f, 9.5f}, G::P{11, 5}, G::P{13, 4}}) g.disc(at, 1.1f, BLUE);
}

void picture(const G& g) {
    g.rect(LIGHT_BLUE, g.main, 2, 3, 12, 10);
    g.poly({{3, 12}, {7, 7}, {10, 10}, {11.5f, 8.5f}, {13, 12}}, GREEN);
    g.disc({11, 5.5f}, 1.2f, YELLOW);
}

void shapes(const G& g) {
    g.disc({5.5f, 5.5f}, 3.5f, BLUE);
    // Comes second and covers the part of the disc that reaches past (7, 7).
    g.rect(ORANGE, std::nullopt, 7, 7, 7, 7);
}

void link(const G& g) {
    // The two boxes touch at (8, 8), and the bar passes through that point. They have no fill, so
    // the bar stays visible inside them.
    g.line({{6, 10}, {10, 6}}, g.main, 1.2f);
    g.rect(std::nullopt, g.main, 2, 8, 6, 4);
    g.rect(std::nullopt, g.main, 8, 4, 6, 4);
}

void comment(const G& g) { bubble(g, WHITE); }

// Shares its shape with comment; only the fill tells the two apart.
void note(const G& g) { bubble(g, LIGHT_YELLOW); }

void text_box(const G& g) {
    g.rect(std::nullopt, g.main, 2, 3, 12, 10);
    g.text("A", g.main, false, false, 8, 8, 8);
}

void symbol(const G& g) { g.text("Ω", g.main, false, false, 8, 8, 12); }

void checkbox(const G& g) {
    g.rect(std::nullopt, g.main, 2, 2, 12, 12);
    g.line({{4.5f, 8}, {7, 10.5f}, {11.5f, 5}}, g.main, 1.4f);
}

// The same text as fx, at size 11 instead of 10.5.
void insert_function(const G& g) { g.text("fx", g.main, false, true, 8, 8, 11); }

void name_manager(const G& g) {
    g.rect(std::nullopt, g.main, 1.5f, 4, 13, 8);
    g.text("ab", g.main, false, false, 8, 8, 8);
}

void trace(const G& g) {
    g.disc({4, 12}, 1.6f, BLUE);
    g.disc({12, 4}, 1.6f, BLUE);
    g.line({{5, 11}, {11, 5}}, BLUE, 1.2f);
    // The tip lies inside the upper disc and the base covers the end of the line, so the pieces
    // merge in one colour.
    g.poly({{12.5f, 3.5f}, {9, 4.5f}, {11.5f, 7}}, BLUE);
}

void calculator(const G& g) {
    g.rect(std::nullopt, g.main, 3, 1.5f, 10, 13);
    g.rect(g.faded, std::nullopt, 4.5f, 3, 7, 3);  // the display
    // Two rows of three keys, below the display, which ends at y 6.
    for (float y : {8.5f, 11.5f})
        for (float x : {5.5f, 8.0f, 10.5f}) g.disc({x, y}, 0.8f, g.main);
}

}  // namespace orlith_ui::icons
