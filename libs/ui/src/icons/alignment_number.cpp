// Alignment and number formats: icons 15 to 30.
#include "icons/drawing.h"

namespace orlith_ui::icons {

using namespace accent;

namespace {

// Four text lines at y 3.5, 6.5, 9.5 and 12.5, each from x to x.
void text_lines(const G& g, const float (&spans)[4][2]) {
    const float ys[4] = {3.5f, 6.5f, 9.5f, 12.5f};
    for (int i = 0; i < 4; ++i) g.stroke({{spans[i][0], ys[i]}, {spans[i][1], ys[i]}}, g.main);
}

// Three lines, the middle one shorter, from y downwards.
void vertical_block(const G& g, float y) {
    g.stroke({{3, y}, {13, y}}, g.main);
    g.stroke({{4, y + 2.5f}, {12, y + 2.5f}}, g.main);
    g.stroke({{3, y + 5}, {13, y + 5}}, g.main);
}

}  // namespace

// Mirrors align_bottom about y 8: the edge line is at 1.5 here and 14.5 there, the block at 3 to 8
// here and 8 to 13 there.
void align_top(const G& g) {
    g.stroke({{2, 1.5f}, {14, 1.5f}}, g.faded);
    vertical_block(g, 3);
}

// From 5.5 to 10.5, so the middle line falls on y 8.
void align_middle(const G& g) { vertical_block(g, 5.5f); }

void align_bottom(const G& g) {
    vertical_block(g, 8);
    g.stroke({{2, 14.5f}, {14, 14.5f}}, g.faded);
}

void align_left(const G& g) { text_lines(g, {{2, 14}, {2, 10}, {2, 14}, {2, 10}}); }

// Short lines are inset by 2 at both ends, which keeps them centred on x 8.
void align_center(const G& g) { text_lines(g, {{2, 14}, {4, 12}, {2, 14}, {4, 12}}); }

void align_right(const G& g) { text_lines(g, {{2, 14}, {6, 14}, {2, 14}, {6, 14}}); }

void orientation(const G& g) {
    g.text("ab", g.main, false, false, 6, 9, 8.5f);
    g.stroke({{9, 13}, {14, 3}}, BLUE);
    g.poly({{14.5f, 2}, {12, 4}, {14.6f, 5.2f}}, BLUE);
}

void indent_decrease(const G& g) {
    // The middle two lines start at 7, leaving room on the left for the arrowhead between x 2 and
    // 5.
    text_lines(g, {{2, 14}, {7, 14}, {7, 14}, {2, 14}});
    g.poly({{5, 6}, {2, 8}, {5, 10}}, BLUE);
}

void indent_increase(const G& g) {
    text_lines(g, {{2, 14}, {7, 14}, {7, 14}, {2, 14}});
    // The same arrowhead as in indent_decrease, mirrored to point right.
    g.poly({{2, 6}, {5, 8}, {2, 10}}, BLUE);
}

void wrap_text(const G& g) {
    g.stroke({{2, 4}, {14, 4}}, g.main);
    g.stroke({{2, 8}, {12, 8}}, g.main);
    // Out past the line's end and back to the arrowhead below it.
    g.curve({12, 8}, {15, 8}, {15, 12}, {11.5f, 12}, BLUE, 1.15f * g.growth());
    g.poly({{9, 12}, {11.5f, 10.5f}, {11.5f, 13.5f}}, BLUE);
    // Stops at 7, short of the arrowhead's tip at 9, so the two stay apart.
    g.stroke({{2, 12}, {7, 12}}, g.main);
}

void merge_center(const G& g) {
    g.rect(std::nullopt, g.main, 1.5f, 3.5f, 13, 9);
    // Runs from 4 to 12, past the arrowheads' bases at 4.5 and 11.5, so that no gap shows between
    // shaft and heads.
    g.stroke({{4, 8}, {12, 8}}, BLUE);
    g.poly({{2.5f, 8}, {4.5f, 6.5f}, {4.5f, 9.5f}}, BLUE);
    g.poly({{13.5f, 8}, {11.5f, 6.5f}, {11.5f, 9.5f}}, BLUE);
}

void accounting(const G& g) { g.text("$", g.main, false, false, 8, 8.5f, 12); }

void percent(const G& g) { g.text("%", g.main, false, false, 8, 8.5f, 11); }

void comma(const G& g) { g.text(",", g.main, true, false, 8, 7, 14); }

void decimal_increase(const G& g) {
    g.text(".0", g.main, false, false, 5, 5, 6.5f);
    g.text(".00", g.main, false, false, 10, 11, 6.5f);
    g.stroke({{2, 12}, {5, 12}}, BLUE);
    // The tip at 1 points left; the base at 2.8 overlaps the shaft, which starts at 2.
    g.poly({{1, 12}, {2.8f, 10.6f}, {2.8f, 13.4f}}, BLUE);
}

// The reverse of decimal_increase: the longer number is on top, and the arrow points right with
// its tip at 7.
void decimal_decrease(const G& g) {
    g.text(".00", g.main, false, false, 6, 5, 6.5f);
    g.text(".0", g.main, false, false, 11, 11, 6.5f);
    g.stroke({{2, 12}, {5.5f, 12}}, BLUE);
    g.poly({{7, 12}, {5.2f, 10.6f}, {5.2f, 13.4f}}, BLUE);
}

}  // namespace orlith_ui::icons
