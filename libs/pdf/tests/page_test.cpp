// Page operations: the operator text each appends, and what they refuse.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "orlith_pdf/page.h"

using namespace orlith_pdf;

namespace {

// Draws on Page objects directly and compares the content text they gather, with no document or
// PDF file involved. Callers measure y down from the top edge while the expected operators measure
// it up from the bottom, so each table case sets its own page height to pin the flip. A refused
// call must leave the content as it was. The later tests look at the state beside the text: the
// fonts marked as used, the pictures split into colour and alpha, and what is still recorded once
// the content has passed its cap.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb RED{255, 0, 0};
constexpr Rgb BLUE{0, 0, 255};
// Three units on and two off, written as [3 2]; an empty pattern writes [] and gives a solid line.
constexpr float DASH[] = {3, 2};
// With y counted downwards the last corner is the topmost: on a page 100 high, y 0 becomes 100 and
// y 10 becomes 90.
constexpr Point TRIANGLE[] = {{10, 10}, {20, 10}, {15, 0}};
constexpr Point ZIGZAG[] = {{0, 0}, {10, 10}, {20, 0}};
constexpr Point ONE_POINT[] = {{0, 0}};
// The first point is finite, so the shape is refused only if the later points are checked as well.
constexpr Point WITH_NAN[] = {{0, 0}, {NaN, 10}};
constexpr std::uint8_t ONE_PIXEL[] = {10, 20, 30, 255};

Page page_of_height(float height) {
    Page page;
    page.height = height;
    return page;
}

TEST(PdfPage, OperationsWriteTheirOperatorText) {
    struct Case {
        const char* name;
        float height;
        // A plain function pointer is enough because the lambdas capture nothing: the colours,
        // points and NaN they use are constants at namespace scope.
        void (*draw)(Page&);
        const char* content;
    };
    // A rectangle's y is page height minus top minus height: 792 - 72 - 50 gives 670 in the first
    // case. Odd values are handled per operation: fill_rect writes nothing for width 0 or height
    // -1, rect_stroke keeps a negative width but turns a line width of -1 or NaN into 0, and
    // clip_rect writes negative sizes as 0 after using them for y, so 100 - 20 + 30 gives 110. A
    // positive angle turns text clockwise, a NaN angle counts as 0, and text size 50000 is cut to
    // 10000.
    static const Case CASES[] = {
        {"fill_rect", 792, [](Page& p) { p.fill_rect(RED, 72, 72, 100, 50); }, "1 0 0 rg\n72 670 100 50 re f\n"},
        {"fill_rect width 0", 792, [](Page& p) { p.fill_rect(RED, 72, 72, 0, 50); }, ""},
        {"fill_rect height -1", 792, [](Page& p) { p.fill_rect(RED, 72, 72, 100, -1); }, ""},
        {"fill_rect x NaN", 792, [](Page& p) { p.fill_rect(RED, NaN, 72, 100, 50); }, ""},
        {"rect_stroke", 100, [](Page& p) { p.rect_stroke(BLUE, 10, 10, 20, 30, 1.5f); },
         "0 0 1 RG\n1.5 w [] 0 d\n10 60 20 30 re S\n"},
        {"rect_stroke line width -1", 100, [](Page& p) { p.rect_stroke(BLACK, 0, 0, 10, 10, -1); },
         "0 0 0 RG\n0 w [] 0 d\n0 90 10 10 re S\n"},
        {"rect_stroke line width NaN", 100, [](Page& p) { p.rect_stroke(BLACK, 0, 0, 10, 10, NaN); },
         "0 0 0 RG\n0 w [] 0 d\n0 90 10 10 re S\n"},
        {"rect_stroke negative width", 100, [](Page& p) { p.rect_stroke(BLACK, 10, 10, -5, 20, 1); },
         "0 0 0 RG\n1 w [] 0 d\n10 70 -5 20 re S\n"},
        {"rect_stroke y NaN", 100, [](Page& p) { p.rect_stroke(BLACK, 10, NaN, 5, 20, 1); }, ""},
        {"stroke_line_dashed", 100, [](Page& p) { p.stroke_line_dashed(BLACK, DASH, 0, 0, 10, 0, 0.5f); },
         "0 0 0 RG\n0.5 w [3 2] 0 d\n0 100 m 10 100 l S\n"},
        {"stroke_line_dashed solid", 100, [](Page& p) { p.stroke_line_dashed(BLACK, {}, 0, 0, 10, 0, 0.5f); },
         "0 0 0 RG\n0.5 w [] 0 d\n0 100 m 10 100 l S\n"},
        {"stroke_line_dashed y2 NaN", 100, [](Page& p) { p.stroke_line_dashed(BLACK, {}, 0, 0, 10, NaN, 1); }, ""},
        {"polyline", 100, [](Page& p) { p.polyline(ZIGZAG, RED, DASH, 1); },
         "1 0 0 RG\n1 w [3 2] 0 d 1 j\n0 100 m 10 90 l 20 100 l  S\n"},
        {"polyline one point", 100, [](Page& p) { p.polyline(ONE_POINT, RED, {}, 1); }, ""},
        {"polyline NaN", 100, [](Page& p) { p.polyline(WITH_NAN, RED, {}, 1); }, ""},
        {"polygon filled and stroked", 100, [](Page& p) { p.polygon(TRIANGLE, BLUE, Stroke{RED, 2}); },
         "0 0 1 rg\n1 0 0 RG\n2 w [] 0 d 1 j\n10 90 m 20 90 l 15 100 l h B\n"},
        {"polygon filled", 100, [](Page& p) { p.polygon(TRIANGLE, BLUE, std::nullopt); },
         "0 0 1 rg\n10 90 m 20 90 l 15 100 l h f\n"},
        {"polygon stroked", 100, [](Page& p) { p.polygon(TRIANGLE, std::nullopt, Stroke{RED, 0}); },
         "1 0 0 RG\n0 w [] 0 d 1 j\n10 90 m 20 90 l 15 100 l h S\n"},
        {"polygon unpainted", 100, [](Page& p) { p.polygon(TRIANGLE, std::nullopt, std::nullopt); }, ""},
        {"polygon NaN", 100, [](Page& p) { p.polygon(WITH_NAN, BLUE, std::nullopt); }, ""},
        {"circle filled", 100, [](Page& p) { p.circle(BLUE, std::nullopt, 50, 50, 10); },
         "0 0 1 rg\n60 50 m 60 55.523 55.523 60 50 60 c 44.477 60 40 55.523 40 50 c "
         "40 44.477 44.477 40 50 40 c 55.523 40 60 44.477 60 50 c h f\n"},
        {"circle filled and stroked", 100, [](Page& p) { p.circle(BLUE, Stroke{RED, 2}, 0, 100, 1); },
         "0 0 1 rg\n1 0 0 RG\n2 w [] 0 d\n1 0 m 1 0.552 0.552 1 0 1 c -0.552 1 -1 0.552 -1 0 c "
         "-1 -0.552 -0.552 -1 0 -1 c 0.552 -1 1 -0.552 1 0 c h B\n"},
        {"circle unpainted", 100, [](Page& p) { p.circle(std::nullopt, std::nullopt, 50, 50, 10); }, ""},
        {"circle radius 0", 100, [](Page& p) { p.circle(BLUE, std::nullopt, 50, 50, 0); }, ""},
        {"clip_rect", 100, [](Page& p) { p.clip_rect(10, 20, 30, 40); }, "10 40 30 40 re W n\n"},
        {"clip_rect negative sizes", 100, [](Page& p) { p.clip_rect(10, 20, -5, -30); }, "10 110 0 0 re W n\n"},
        {"text_rotated quarter turn", 792,
         [](Page& p) { p.text_rotated(Font(), BLACK, "Hi", 100, 100, 12, std::numbers::pi_v<float> / 2); },
         "BT\n0 0 0 rg\n/F1 12 Tf\n0 -1 1 0 100 692 Tm\n(Hi) Tj\nET\n"},
        {"text_rotated size 50000", 792,
         [](Page& p) { p.text_rotated(Font(Family::Times, true, true), RED, "(x)", 0, 792, 50000, 0); },
         "BT\n1 0 0 rg\n/F8 10000 Tf\n1 0 0 1 0 0 Tm\n(\\(x\\)) Tj\nET\n"},
        {"text_rotated angle NaN, a line feed", 100,
         [](Page& p) { p.text_rotated(Font(Family::Courier, false, false), BLACK, "a\nb", 5, 10, 9, NaN); },
         "BT\n0 0 0 rg\n/F9 9 Tf\n1 0 0 1 5 90 Tm\n(a?b) Tj\nET\n"},
        {"text_rotated empty", 100, [](Page& p) { p.text_rotated(Font(), BLACK, "", 5, 10, 9, 0); }, ""},
        {"text_rotated size 0", 100, [](Page& p) { p.text_rotated(Font(), BLACK, "a", 5, 10, 0, 0); }, ""},
        {"image_rgba", 100, [](Page& p) { p.image_rgba(ONE_PIXEL, 1, 1, 5, 10, 40, 20); },
         "q 40 0 0 20 5 70 cm /Im1 Do Q\n"},
        {"save and restore", 100,
         [](Page& p) {
             p.save();
             p.save();
             p.restore();
             p.restore();
             // Both saves are closed by now, so this third restore has nothing to match and must
             // add no "Q".
             p.restore();
         },
         "q\nq\nQ\nQ\n"},
    };
    for (const Case& c : CASES) {
        // A fresh page for each case keeps content, fonts and open saves from carrying over.
        Page page = page_of_height(c.height);
        c.draw(page);
        EXPECT_EQ(page.content, c.content) << c.name;
    }
}

TEST(PdfPage, TextMarksItsFontOnlyWhenItDraws) {
    Page page;
    // Empty text and a NaN position both draw nothing, so fonts named only in such calls must stay
    // unmarked.
    page.text_rotated(Font(Family::Times, true, false), BLACK, "", 0, 0, 10, 0);
    page.text_rotated(Font(Family::Courier, false, false), BLACK, "x", NaN, 0, 10, 0);
    EXPECT_EQ(page.fonts_used, (std::array<bool, Font::COUNT>{}));
    page.text_rotated(Font(Family::Times, true, false), BLACK, "x", 0, 0, 10, 0);
    std::array<bool, Font::COUNT> expected{};
    // Slot 5 is Times with only its first flag set; comparing the whole array also shows that no
    // other slot was marked.
    expected[5] = true;
    EXPECT_EQ(page.fonts_used, expected);
}

TEST(PdfPage, PicturesSplitIntoColoursAndAlphaWhenAnyPixelIsTranslucent) {
    // Four RGBA pixels and one stray byte, 17 in all, so the same data can be too short or too
    // long for a 2 by 2 picture, which needs 16.
    const std::vector<std::uint8_t> opaque = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255, 99};
    const std::vector<std::uint8_t> half = {200, 100, 50, 128};

    Page page;
    // Fifteen bytes are one short. The next calls fail on a pixel width of 0, a drawn width of 0
    // and a NaN position, and none may leave an image behind.
    page.image_rgba(std::span(opaque).first(15), 2, 2, 0, 0, 10, 10);
    page.image_rgba(opaque, 0, 4, 0, 0, 10, 10);
    page.image_rgba(opaque, 1, 1, 0, 0, 0, 10);
    page.image_rgba(opaque, 1, 1, NaN, 0, 10, 10);
    EXPECT_TRUE(page.images.empty());
    EXPECT_EQ(page.content, "");

    page.image_rgba(opaque, 2, 2, 0, 0, 10, 10);  // the extra byte is ignored
    page.image_rgba(half, 1, 1, 0, 0, 10, 10);
    ASSERT_EQ(page.images.size(), 2u);
    EXPECT_EQ(page.images[0].rgb, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // All four alpha values are 255, so no alpha is kept; the single 128 in the second picture is
    // enough to keep it.
    EXPECT_EQ(page.images[0].alpha, std::nullopt);
    EXPECT_EQ(page.images[0].width, 2u);
    EXPECT_EQ(page.images[1].rgb, (std::vector<std::uint8_t>{200, 100, 50}));
    EXPECT_EQ(page.images[1].alpha, (std::vector<std::uint8_t>{128}));
    // Names follow the place in images, counted from 1, and refused pictures use up no number. The
    // default page height of 792 puts y at 792 - 0 - 10 = 782.
    EXPECT_EQ(page.content, "q 10 0 0 10 0 782 cm /Im1 Do Q\nq 10 0 0 10 0 782 cm /Im2 Do Q\n");
}

TEST(PdfPage, ContentPast64MiBTakesNoMoreButTextAndPicturesStillRegister) {
    Page page;
    // Exactly the cap, the largest size at which an operation still appends.
    page.content.assign(Page::CONTENT_CAP, ' ');
    page.fill_rect(RED, 0, 0, 1, 1);  // at the limit still appends, and passes it
    const std::size_t full = page.content.size();
    // The checks below mean something only on a page already past the cap, so the test stops here
    // if the rectangle added nothing.
    ASSERT_GT(full, Page::CONTENT_CAP);

    page.fill_rect(RED, 0, 0, 1, 1);
    page.rect_stroke(RED, 0, 0, 1, 1, 1);
    page.clip_rect(0, 0, 1, 1);
    page.stroke_line_dashed(RED, {}, 0, 0, 1, 1, 1);
    page.polyline(ZIGZAG, RED, {}, 1);
    page.polygon(TRIANGLE, RED, std::nullopt);
    page.circle(RED, std::nullopt, 5, 5, 5);
    page.text_rotated(Font(Family::Courier, true, false), BLACK, "x", 0, 0, 10, 0);
    page.image_rgba(ONE_PIXEL, 1, 1, 0, 0, 10, 10);
    EXPECT_EQ(page.content.size(), full);
    // The text and the picture were dropped from the content, yet their font and image are still
    // recorded.
    EXPECT_TRUE(page.fonts_used[9]);
    EXPECT_EQ(page.images.size(), 1u);

    page.save();  // saves and restores are never dropped: finishing closes every "q"
    page.restore();
    // Two bytes for "q" and its line feed, two for "Q" and its own.
    EXPECT_EQ(page.content.size(), full + 4);
}

}  // namespace
