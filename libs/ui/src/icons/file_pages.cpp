// Drawing, the File view, and header and footer fields: icons 100 to 120.
#include <array>
#include <cmath>
#include <numbers>

#include "icons/drawing.h"

namespace orlith_ui::icons {

using namespace accent;

namespace {

// The page of the header and footer icons with its blue band at y and two text lines.
void page_with_band(const G& g, float band_y, float line_y0, float line_y1) {
    g.rect(std::nullopt, g.main, 3.5f, 1.5f, 9, 13);
    // The band is 7 units wide and leaves one unit to the page edge on both sides.
    g.rect(BLUE, std::nullopt, 4.5f, band_y, 7, 2.5f);
    for (float y : {line_y0, line_y1}) g.stroke({{5.5f, y}, {10.5f, y}}, g.faded);
}

// Thirteen points make twelve steps of 15 degrees, from −90 to +90. As y grows downwards, they run
// from the top (8, 2.5) through (13.5, 8) to the bottom (8, 13.5), and the filled polygon closes
// along the vertical diameter.
std::array<G::P, 13> right_half_disc() {
    std::array<G::P, 13> points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double a = (static_cast<double>(i) / 12 - 0.5) * std::numbers::pi;
        points[i] = {static_cast<float>(8 + 5.5 * std::cos(a)), static_cast<float>(8 + 5.5 * std::sin(a))};
    }
    return points;
}

}  // namespace

void pen(const G& g) {
    g.poly({{3, 13}, {4, 10}, {11, 3}, {13, 5}, {6, 12}}, BLUE);
    g.stroke({{3, 13}, {4, 10}}, g.main);
}

void share(const G& g) {
    g.line({{4, 7}, {4, 13}, {12, 13}, {12, 7}}, g.main, 1.2f);  // the tray
    g.line({{8, 10}, {8, 2.5f}}, g.main, 1.2f);
    g.line({{5.5f, 5}, {8, 2.5f}, {10.5f, 5}}, g.main, 1.2f);
}

void settings(const G& g) {
    g.ring({8, 8}, 5, g.main);
    g.disc({8, 8}, 2, g.main);
}

void dark_mode(const G& g) {
    // Computed on the first call and kept, so later paints only place the points.
    static const std::array<G::P, 13> HALF = right_half_disc();
    // The ring has the same radius of 5.5 as the half disc, so their outer edges meet.
    g.ring({8, 8}, 5.5f, g.main);
    g.poly(HALF, g.main);
}

void all_sheets(const G& g) {
    for (float y : {3.0f, 7.0f, 11.0f}) g.rect(g.main, std::nullopt, 2.5f, y, 2, 2);
    // The lines run through the middle of the squares: a square from y 3 with height 2 has its
    // centre at 4.
    for (float y : {4.0f, 8.0f, 12.0f}) g.stroke({{6.5f, y}, {13.5f, y}}, g.main);
}

void book(const G& g) {
    g.rect(GREEN, std::nullopt, 2, 2, 12, 12);
    g.rect(WHITE, std::nullopt, 4, 4, 8, 8);
    g.stroke({{8, 4}, {8, 12}}, GREEN);
    g.stroke({{4, 8}, {12, 8}}, GREEN);
}

void folder(const G& g) { g.poly({{1.5f, 4}, {6, 4}, {7.5f, 5.5f}, {14.5f, 5.5f}, {14.5f, 13}, {1.5f, 13}}, YELLOW); }

void header(const G& g) { page_with_band(g, 2.5f, 7, 9.5f); }

// The band ends at 11 + 2.5 = 13.5, one unit above the page's lower edge, just as header starts
// one unit below the upper edge.
void footer(const G& g) { page_with_band(g, 11, 4.5f, 7); }

void page_number(const G& g) {
    g.rect(WHITE, g.main, 2.5f, 3, 8.5f, 12);
    // Four strokes form a number sign. The uprights lean 0.5 units over a height of 6, so the
    // lower bar is shifted left by 0.2 to follow the slant.
    g.stroke({{5.3f, 6.5f}, {4.8f, 12.5f}}, BLUE);
    g.stroke({{8.3f, 6.5f}, {7.8f, 12.5f}}, BLUE);
    g.stroke({{4, 8.4f}, {9.6f, 8.4f}}, BLUE);
    g.stroke({{3.8f, 10.8f}, {9.4f, 10.8f}}, BLUE);
}

void page_count(const G& g) {
    // The rear page must come first, since page_number fills its own page with white and covers
    // the overlap.
    g.rect(std::nullopt, g.faded, 5.5f, 1, 8.5f, 11.5f);
    page_number(g);
}

void date(const G& g) {
    g.rect(WHITE, g.main, 2, 3, 12, 11);
    g.rect(BLUE, std::nullopt, 2, 3, 12, 3);
    // Three days in the first row and two in the second, 3 units apart. G::P is spelled out
    // because a loop over nested braces can't deduce the type.
    for (G::P day : {G::P{3.9f, 7.9f}, G::P{6.9f, 7.9f}, G::P{9.9f, 7.9f}, G::P{3.9f, 10.9f}, G::P{6.9f, 10.9f}})
        g.rect(g.main, std::nullopt, day.x, day.y, 1.4f, 1.4f);
}

void time(const G& g) {
    // ring takes its width in points and doesn't scale it, so the growth is applied here to match
    // the rim to the hands drawn by stroke.
    g.ring({8, 8}, 6, g.main, 1.15f * g.growth());
    g.stroke({{8, 4.5f}, {8, 8}, {10.8f, 9.6f}}, BLUE);
}

void file_name(const G& g) {
    // poly has no outline, so the same corners are traced again by line, with the first one
    // repeated to close the shape.
    g.poly({{3, 1.5f}, {10, 1.5f}, {13, 4.5f}, {13, 14.5f}, {3, 14.5f}}, WHITE);
    g.line({{3, 1.5f}, {10, 1.5f}, {13, 4.5f}, {13, 14.5f}, {3, 14.5f}, {3, 1.5f}}, g.main, 1.15f);
    g.line({{10, 1.5f}, {10, 4.5f}, {13, 4.5f}}, g.main, 1.15f);  // the folded corner
    g.line({{5, 9}, {11, 9}}, BLUE, 1.4f);
    g.stroke({{5, 11.5f}, {9, 11.5f}}, g.faded);
}

void back(const G& g) {
    g.ring({8, 8}, 6.5f, g.main);
    g.line({{11.5f, 8}, {4.8f, 8}}, g.main, 1.2f);
    g.line({{7.5f, 5.3f}, {4.8f, 8}, {7.5f, 10.7f}}, g.main, 1.2f);
}

void new_page(const G& g) {
    // One path draws both parts: it goes round the page back to (9.5, 1.5), then down and across
    // to form the folded corner.
    g.line({{9.5f, 1.5f}, {3.5f, 1.5f}, {3.5f, 14.5f}, {12.5f, 14.5f}, {12.5f, 4.5f}, {9.5f, 1.5f}, {9.5f, 4.5f},
            {12.5f, 4.5f}},
           g.main, 1.1f);
}

void open(const G& g) {
    g.line({{13, 6.5f}, {13, 4.5f}, {7.5f, 4.5f}, {6, 3}, {1.5f, 3}, {1.5f, 13}}, g.main, 1.1f);
    // The front flap starts at (1.5, 13), where the path of the back ends, so the two join in that
    // corner.
    g.line({{1.5f, 13}, {4, 7}, {15, 7}, {12.5f, 13}, {1.5f, 13}}, g.main, 1.1f);
}

void info(const G& g) {
    g.ring({8, 8}, 6.5f, g.main);
    g.line({{8, 7}, {8, 11.8f}}, g.main, 1.3f);
    g.disc({8, 4.8f}, 0.8f, g.main);
}

void print(const G& g) {
    g.line({{4.5f, 5.5f}, {4.5f, 1.5f}, {11.5f, 1.5f}, {11.5f, 5.5f}}, g.main, 1.1f);  // the paper
    // The body stays open at the bottom between x 4 and 12, which leaves room for the sheet from
    // 4.5 to 11.5.
    g.line({{4, 11.5f}, {1.5f, 11.5f}, {1.5f, 5.5f}, {14.5f, 5.5f}, {14.5f, 11.5f}, {12, 11.5f}}, g.main, 1.1f);
    g.line({{4.5f, 9}, {4.5f, 14.5f}, {11.5f, 14.5f}, {11.5f, 9}, {4.5f, 9}}, g.main, 1.1f);  // the sheet out
    g.disc({12.3f, 7.6f}, 0.6f, g.main);
}

}  // namespace orlith_ui::icons
