// Data, review, view and page layout: icons 79 to 99.
#include "icons/drawing.h"

namespace orlith_ui::icons {

using namespace accent;

namespace {

// The arrow points down in both sort icons; only the order of the letters tells ascending from
// descending.
void sort_letters(const G& g, const char* top, const char* bottom) {
    g.text(top, g.main, false, false, 5, 4.5f, 6.5f);
    g.text(bottom, g.main, false, false, 5, 11.5f, 6.5f);
    sort_arrow(g, 11);
}

// The outline bracket and the rows it groups; the glyph says what is done to them.
void outline_rows(const G& g) {
    g.stroke({{3, 3}, {3, 13}, {6, 13}}, g.main);
    for (float y : {4.0f, 7.0f, 10.0f}) g.stroke({{7, y}, {14, y}}, g.faded);
}

}  // namespace

// The spout is cut at a slant, 13.5 on the right and 12 on the left.
void filter(const G& g) { g.poly({{2, 3}, {14, 3}, {9.5f, 8.5f}, {9.5f, 13.5f}, {6.5f, 12}, {6.5f, 8.5f}}, g.main); }

void sort_ascending(const G& g) { sort_letters(g, "A", "Z"); }

void sort_descending(const G& g) { sort_letters(g, "Z", "A"); }

void remove_duplicates(const G& g) {
    g.rect(WHITE, g.main, 2, 2, 9, 4);
    g.rect(WHITE, g.main, 5, 7, 9, 4);
    // The cross is centred on (11.5, 13.5), below the lower box, which ends at y 11.
    g.line({{9, 12}, {14, 15}}, RED, 1.4f);
    g.line({{14, 12}, {9, 15}}, RED, 1.4f);
}

void text_to_columns(const G& g) {
    g.rect(std::nullopt, g.main, 1.5f, 3, 5.5f, 10);
    g.rect(std::nullopt, g.main, 9, 3, 5.5f, 10);
    // The arrow fills the gap between the boxes exactly: the left one ends at 1.5 + 5.5 = 7 and
    // the right one starts at 9.
    g.poly({{7, 6}, {9, 8}, {7, 10}}, BLUE);
}

void validation(const G& g) {
    g.rect(std::nullopt, g.main, 2, 3, 12, 10);
    g.line({{4, 8}, {6.5f, 10.5f}, {11.5f, 5.5f}}, GREEN, 1.4f);
}

void group(const G& g) {
    outline_rows(g);
    // The glyph sits on the upper end of the bracket, which starts at (3, 3), so it is drawn after
    // it.
    g.text("+", BLUE, true, false, 3, 2.5f, 6);
}

void ungroup(const G& g) {
    outline_rows(g);
    g.text("−", BLUE, true, false, 3, 2.5f, 6);
}

void subtotal(const G& g) {
    outline_rows(g);
    // Placed below the last row line, which is at y 10, as the total under the rows.
    g.text("Σ", BLUE, false, false, 11, 13, 6);
}

void lock(const G& g) {
    g.rect(YELLOW, g.main, 3.5f, 7, 9, 7);
    // Both ends of the shackle stop at y 7, the top edge of the body.
    g.line({{5.5f, 7}, {5.5f, 4.5f}, {8, 2.5f}, {10.5f, 4.5f}, {10.5f, 7}}, g.main, 1.2f);  // the shackle
}

void spelling(const G& g) {
    g.text("abc", g.main, false, false, 7, 6, 7);
    g.line({{4, 11}, {6.5f, 13.5f}, {12, 8.5f}}, GREEN, 1.4f);
}

void freeze_panes(const G& g) {
    // The frozen bands go under the frame, which would otherwise vanish beneath them.
    g.rect(LIGHT_BLUE, std::nullopt, 2, 2.5f, 12, 3);
    // The two bands overlap in the top left corner, which doesn't show because they share one
    // opaque colour.
    g.rect(LIGHT_BLUE, std::nullopt, 2, 2.5f, 3.5f, 11);
    g.rect(std::nullopt, g.main, 2, 2.5f, 12, 11);
    // The freeze lines follow the inner edges of the bands: 2.5 + 3 = 5.5 down and 2 + 3.5 = 5.5
    // across.
    g.line({{2, 5.5f}, {14, 5.5f}}, BLUE, 1.2f);
    g.line({{5.5f, 2.5f}, {5.5f, 13.5f}}, BLUE, 1.2f);
}

void theme(const G& g) {
    // Squares of 5.5 units from 2 and from 8.5 leave a gap of one unit and end at 14.
    g.rect(BLUE, std::nullopt, 2, 2, 5.5f, 5.5f);
    g.rect(ORANGE, std::nullopt, 8.5f, 2, 5.5f, 5.5f);
    g.rect(GREEN, std::nullopt, 2, 8.5f, 5.5f, 5.5f);
    g.rect(PURPLE, std::nullopt, 8.5f, 8.5f, 5.5f, 5.5f);
}

void margins(const G& g) {
    g.rect(std::nullopt, g.main, 3, 1.5f, 10, 13);
    // Leaves 2 units on all four sides of the page: 3 to 5, 11 to 13, 1.5 to 3.5 and 12.5 to 14.5.
    g.rect(std::nullopt, BLUE, 5, 3.5f, 6, 9);
}

void page_orientation(const G& g) {
    g.rect(std::nullopt, g.main, 2, 4, 8, 10);
    // The white fill hides the corner of the upright page that lies beneath the wide one.
    g.rect(WHITE, BLUE, 6, 2, 8, 6);
}

void right_to_left(const G& g) {
    g.rect(std::nullopt, g.main, 2, 2.5f, 12, 8);
    for (float x : {6.0f, 10.0f}) g.stroke({{x, 2.5f}, {x, 10.5f}}, g.faded);
    // The shaft ends at x 4.5, inside the head, which spans 2 to 5, so no gap opens between them.
    g.line({{13.5f, 13}, {4.5f, 13}}, BLUE, 1.4f);
    g.poly({{2, 13}, {5, 10.5f}, {5, 15.5f}}, BLUE);
}

void print_area(const G& g) {
    g.rect(std::nullopt, g.faded, 2.5f, 2.5f, 11, 11);
    // The first point comes again at the end because line doesn't close its path.
    g.line({{4, 4}, {11, 4}, {11, 10}, {4, 10}, {4, 4}}, BLUE, 1.4f);
    g.text("A", g.main, false, false, 8, 8, 8);
}

void console(const G& g) {
    g.rect(std::nullopt, g.main, 2, 2, 12, 12);
    g.line({{4.5f, 6}, {7, 8}, {4.5f, 10}}, GREEN, 1.3f);  // the prompt
    g.stroke({{8, 10.5f}, {11.5f, 10.5f}}, g.main);
}

}  // namespace orlith_ui::icons
