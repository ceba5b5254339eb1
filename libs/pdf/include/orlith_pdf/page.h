#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_pdf/font.h"
#include "orlith_pdf/marks.h"
#include "orlith_pdf/shapes.h"

namespace orlith_pdf {

namespace detail {
class Embedding;
struct LinePiece;
}

// A picture placed on a page: 8-bit RGB rows from the top, and the alpha bytes
// only when some pixel is not fully opaque.
struct ImageData {
    std::vector<std::uint8_t> rgb;
    std::optional<std::vector<std::uint8_t>> alpha;
    std::uint32_t width = 0, height = 0;
};

// One page of a document. Operations take points from the top-left corner and
// append their operator text to `content`; one whose input is not drawable
// (not finite, empty, sizes not above 0) appends nothing.
struct Page {
    // Operations stop appending once the content is longer than this.
    static constexpr std::size_t CONTENT_CAP = std::size_t{64} << 20;

    std::string content;
    // What the operations drew, kept only when set (the print preview sets it):
    // the same operations then paint the page on screen as in the file.
    std::optional<std::vector<Mark>> marks;
    std::vector<ImageData> images;  // drawn as /Im1, /Im2, … in this order
    // The distinct opacities set, as graphics states /GS1, /GS2, … in this order.
    std::vector<Opacity> opacities;
    std::array<bool, Font::COUNT> fonts_used{};
    float width = 612, height = 792;
    std::uint32_t save_depth = 0;  // "q" written and not yet closed

    // Text in embedded faces: shows original glyph ids until the document,
    // having subset the faces, rewrites them as codes in place.
    struct GlyphRun {
        std::size_t offset = 0;  // of the first of four hex digits a glyph in `content`
        std::uint32_t count = 0;
        std::uint32_t face = 0;  // its /E number
    };
    std::vector<GlyphRun> glyph_runs;
    // The document's faces in use; a page made alone starts its own over the process's faces.
    std::shared_ptr<detail::Embedding> embedding;

    void save();
    void restore();
    // Fills and strokes from here to the matching restore are this opaque.
    void set_opacity(Opacity opacity);
    // Clips to the rectangle; negative sizes count as 0.
    void clip_rect(float x, float y, float w, float h);
    void fill_rect(Rgb color, float x, float y, float w, float h);
    void rect_stroke(Rgb color, float x, float y, float w, float h, float line_width);
    void stroke_line_dashed(Rgb color, std::span<const float> dash, float x1, float y1, float x2, float y2,
                            float line_width);
    void polyline(std::span<const Point> points, Rgb color, std::span<const float> dash, float line_width);
    void polygon(std::span<const Point> points, std::optional<Rgb> fill, std::optional<Stroke> stroke);
    void circle(std::optional<Rgb> fill, std::optional<Stroke> stroke, float cx, float cy, float r);
    // One line of UTF-8 text from the start of its baseline (x, y), turned
    // clockwise on the page by `angle` radians. Words the standard fonts cannot
    // show print in embedded faces.
    void text_rotated(Font font, Rgb color, std::string_view text, float x, float y, float size, float angle);
    // RGBA pixels, 4 bytes each, rows from the top, stretched over the rectangle.
    void image_rgba(std::span<const std::uint8_t> rgba, std::uint32_t pixel_width, std::uint32_t pixel_height,
                    float x, float y, float w, float h);

    // Appends the path through `points` ("x y m ", "x y l ", …, then "h" when closed),
    // each point turned bottom-up on a page `page_height` high. Needs 2 points or more.
    static void path(std::string& out, std::span<const Point> points, bool closed, float page_height);

private:
    // Pieces of one text in one font each, left to right: the standard font
    // (face 0) with its text, or embedded face /E{face} with its glyphs; none
    // when the whole text prints as it is in the standard font.
    struct TextRun {
        std::uint32_t face = 0;
        std::string_view standard;
        std::vector<std::uint32_t> glyphs;
        const detail::LinePiece* shaped = nullptr;  // the piece the glyphs came from, if laid out
    };
    // Reordered and shaped lines keep their visual pieces in `pieces`, which the runs view.
    std::vector<TextRun> text_runs(Font font, std::string_view text, std::vector<detail::LinePiece>& pieces);

    // The glyphs' "<…> Tj" lines, a span of their text around each glyph cluster that needs one.
    void show_glyphs(const TextRun& run);

    bool takes_more() const noexcept { return content.size() <= CONTENT_CAP; }
    void keep(Mark mark) {
        if (marks) marks->push_back(std::move(mark));
    }
};

}  // namespace orlith_pdf
