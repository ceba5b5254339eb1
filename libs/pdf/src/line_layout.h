#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_pdf/faces.h"

namespace orlith_pdf::detail {

struct PlacedGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t width = 0;  // thousandths of an em
    char32_t c = 0;           // the first character it draws, for the ToUnicode map
};

// Glyphs that stand for other than one character each (a ligature, a letter
// drawn in parts), with the text a reader must take from them.
struct ClusterText {
    std::size_t first = 0, count = 0;  // of the piece's glyphs
    std::string text;
};

// A piece of a line in one font, its contents in visual order.
struct LinePiece {
    static constexpr std::uint32_t STANDARD = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t slot = STANDARD;  // a FaceTable slot, or the standard font
    std::string standard;           // the standard font's text
    std::vector<PlacedGlyph> glyphs;
    std::vector<ClusterText> clusters;  // in the order of their glyphs
};

// The line from left to right: right-to-left runs reversed, their brackets
// mirrored, and runs in embedded faces shaped by HarfBuzz into the faces' glyphs.
std::vector<LinePiece> lay_out_line(Font font, std::string_view text, const FaceTable& faces);

// The pieces' advance in thousandths of an em, as they print.
std::uint64_t line_thousandths(Font font, const std::vector<LinePiece>& pieces);

}  // namespace orlith_pdf::detail
