// Styles, cells and editing: icons 31 to 46.
#include "icons/drawing.h"

namespace orlith_ui::icons {

using namespace accent;

namespace {

// The sheet of the cells icons: a white grid whose lines meet the row at x 6 to 14, y 6.5 to 10.
void cell_grid(const G& g) {
    // The white fill goes down first because the grid lines lie inside it and would disappear
    // under a later fill.
    g.rect(WHITE, g.faded, 2, 3, 12, 10);
    for (float x : {6.0f, 10.0f}) g.stroke({{x, 3}, {x, 13}}, g.faded);
    for (float y : {6.5f, 10.0f}) g.stroke({{2, y}, {14, y}}, g.faded);
}

}  // namespace

// The shaft stops at y 13, one unit short of the tip at 14, so that its blunt end stays hidden
// inside the head.
void sort_arrow(const G& g, float x) {
    g.stroke({{x, 2.5f}, {x, 13}}, BLUE);
    g.poly({{x - 2, 11}, {x + 2, 11}, {x, 14}}, BLUE);
}

void conditional_formatting(const G& g) {
    g.rect(WHITE, g.faded, 2, 2, 12, 12);
    // The bars are 4, 7 and 10 units long and start 3.5 units apart, which leaves a gap of one
    // unit between bars 2.5 high.
    g.rect(RED, std::nullopt, 3, 3.5f, 4, 2.5f);
    g.rect(YELLOW, std::nullopt, 3, 7, 7, 2.5f);
    g.rect(BLUE, std::nullopt, 3, 10.5f, 10, 2.5f);
}

void format_as_table(const G& g) {
    g.rect(WHITE, g.faded, 2, 2.5f, 12, 11);
    // This band has no outline and covers the top 3 units of the frame; the column lines therefore
    // start at its lower edge, y 5.5.
    g.rect(BLUE, std::nullopt, 2, 2.5f, 12, 3);
    g.rect(LIGHT_BLUE, std::nullopt, 2, 8, 12, 2.5f);
    for (float x : {6.0f, 10.0f}) g.stroke({{x, 5.5f}, {x, 13.5f}}, g.faded);
}

void cell_styles(const G& g) {
    g.rect(LIGHT_GREEN, g.faded, 2, 3, 12, 4.5f);
    g.rect(LIGHT_RED, g.faded, 2, 8.5f, 12, 4.5f);
    // Each rule runs through the middle of its box: 3 + 4.5 / 2 = 5.25 here and 8.5 + 4.5 / 2 =
    // 10.75 below.
    g.stroke({{4, 5.25f}, {12, 5.25f}}, GREEN);
    g.stroke({{4, 10.75f}, {12, 10.75f}}, RED);
}

void insert_cells(const G& g) {
    cell_grid(g);
    // Fills the two right cells of the middle row, x 6 to 14, and hides the grid line at x 10
    // between them, so it must follow cell_grid.
    g.rect(LIGHT_BLUE, BLUE, 6, 6.5f, 8, 3.5f);
    // Both arms of the plus are 3.5 units long and cross at (2.75, 8.2), inside the left column.
    g.line({{2.75f, 6.45f}, {2.75f, 9.95f}}, GREEN, 1.6f);
    g.line({{1, 8.2f}, {4.5f, 8.2f}}, GREEN, 1.6f);
}

void delete_cells(const G& g) {
    cell_grid(g);
    g.line({{8, 6}, {13, 11}}, RED, 1.6f);
    g.line({{13, 6}, {8, 11}}, RED, 1.6f);
}

void format_cells(const G& g) {
    cell_grid(g);
    g.rect(LIGHT_BLUE, std::nullopt, 6, 6.5f, 8, 3.5f);
}

void sum(const G& g) { g.text("Σ", g.main, false, false, 8, 8, 13); }

void fill_down(const G& g) {
    g.rect(WHITE, g.faded, 4, 2, 8, 12);
    g.stroke({{8, 4}, {8, 11}}, BLUE);
    g.poly({{5.5f, 9.5f}, {10.5f, 9.5f}, {8, 13}}, BLUE);
}

void eraser(const G& g) {
    // The two polygons share the edge from (8, 4) to (12, 8), so moving one of these corners means
    // moving it in both.
    g.poly({{2, 10}, {8, 4}, {12, 8}, {6, 14}}, PINK);
    g.poly({{8, 4}, {10.5f, 1.5f}, {14.5f, 5.5f}, {12, 8}}, DARK_PINK);
}

void sort_filter(const G& g) {
    g.text("A", g.main, false, false, 4.5f, 4.5f, 6);
    g.text("Z", g.main, false, false, 4.5f, 11.5f, 6);
    sort_arrow(g, 8);
    g.poly({{10, 3}, {15, 3}, {13, 7.5f}, {13, 12}, {12, 11}, {12, 7.5f}}, g.faded);
}

void magnifier(const G& g) {
    // The rim meets the diagonal at about 6.5 + 4 × 0.707 = 9.33, so the handle starts just
    // outside it at 9.5.
    g.ring({6.5f, 6.5f}, 4, g.main);
    g.line({{9.5f, 9.5f}, {14, 14}}, g.main, 1.6f);
}

// The undo and redo curves keep one width at every size.
constexpr float HISTORY_CURVE_WIDTH = 1.2f;

void undo(const G& g) {
    g.curve({4, 7}, {9, 3}, {15, 6}, {12, 12.5f}, g.main, HISTORY_CURVE_WIDTH);
    g.poly({{2.5f, 7.5f}, {6.5f, 4.5f}, {6.5f, 9.5f}}, g.main);
}

// The mirror image of undo about x 8: each x becomes 16 − x, as 4 becomes 12 and 2.5 becomes 13.5.
// Change the two together.
void redo(const G& g) {
    g.curve({12, 7}, {7, 3}, {1, 6}, {4, 12.5f}, g.main, HISTORY_CURVE_WIDTH);
    g.poly({{13.5f, 7.5f}, {9.5f, 4.5f}, {9.5f, 9.5f}}, g.main);
}

void save(const G& g) {
    g.rect(std::nullopt, g.main, 2.5f, 2.5f, 11, 11);
    g.rect(std::nullopt, g.main, 5, 2.5f, 6, 4);    // the shutter
    // The label ends at 9 + 4.5 = 13.5, on the lower edge of the case, so the two outlines
    // coincide there.
    g.rect(std::nullopt, g.main, 4.5f, 9, 7, 4.5f);  // the label
}

void home(const G& g) {
    g.line({{2, 8}, {8, 2.5f}, {14, 8}}, g.main, 1.2f);
    // The walls start at y 6.5, just below the roof line, which passes x 4 at about y 6.17.
    g.line({{4, 6.5f}, {4, 13.5f}, {12, 13.5f}, {12, 6.5f}}, g.main, 1.2f);
}

void more(const G& g) {
    for (float x : {4.0f, 8.0f, 12.0f}) g.disc({x, 8}, 1, g.main);
}

}  // namespace orlith_ui::icons
