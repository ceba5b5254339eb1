// Controls and views: icons 47 to 58.
#include "icons/drawing.h"

namespace orlith_ui::icons {

using namespace accent;

void chevron_down(const G& g) { g.line({{4.5f, 6.5f}, {8, 10}, {11.5f, 6.5f}}, g.main, 1.2f); }

// The mirror image of chevron_down: the y values 6.5 and 10 change places, so both fill the same
// box.
void chevron_up(const G& g) { g.line({{4.5f, 10}, {8, 6.5f}, {11.5f, 10}}, g.main, 1.2f); }

void close(const G& g) {
    g.line({{4, 4}, {12, 12}}, g.main, 1.3f);
    g.line({{12, 4}, {4, 12}}, g.main, 1.3f);
}

void check(const G& g) { g.line({{3, 8.5f}, {6.5f, 12}, {13, 4.5f}}, g.main, 1.3f); }

void fx(const G& g) { g.text("fx", g.main, false, true, 8, 8, 10.5f); }

// The horizontal arm has the same ends and width as minus, so the two icons match when shown side
// by side.
void plus(const G& g) {
    g.line({{8, 3}, {8, 13}}, g.main, 1.3f);
    g.line({{3, 8}, {13, 8}}, g.main, 1.3f);
}

void chevron_left(const G& g) { g.line({{10, 4}, {6, 8}, {10, 12}}, g.main, 1.2f); }

void chevron_right(const G& g) { g.line({{6, 4}, {10, 8}, {6, 12}}, g.main, 1.2f); }

void sheet_grid(const G& g) {
    // No fill, so the background shows through the cells. The lines at 6.2 and 9.8 cut the height
    // of 11 into rows of 3.7, 3.6 and 3.7 units.
    g.rect(std::nullopt, g.main, 2, 2.5f, 12, 11);
    for (float x : {6.0f, 10.0f}) g.stroke({{x, 2.5f}, {x, 13.5f}}, g.main);
    for (float y : {6.2f, 9.8f}) g.stroke({{2, y}, {14, y}}, g.main);
}

void page(const G& g) {
    g.rect(std::nullopt, g.main, 3.5f, 1.5f, 9, 13);
    for (float y : {5.0f, 7.5f, 10.0f}) g.stroke({{5.5f, y}, {10.5f, y}}, g.faded);
}

void page_break(const G& g) {
    g.rect(std::nullopt, g.main, 2.5f, 2, 11, 12);
    // Lies at half the height of the page, which runs from y 2 to 14.
    g.line({{2.5f, 8}, {13.5f, 8}}, BLUE, 1.6f);
}

void minus(const G& g) { g.line({{3, 8}, {13, 8}}, g.main, 1.3f); }

}  // namespace orlith_ui::icons
