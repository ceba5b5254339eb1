#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "orlith_model/style/style.h"

namespace orlith_model::features {

struct TextRun;

// A stretch of one line in one run's font.
struct TextPiece {
    std::uint32_t begin = 0;  // bytes of the text
    std::uint32_t end = 0;
    std::size_t run = 0;
    float x = 0;  // from the line's start
    float width = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    float size = 0;  // the largest font size on the line, in points
};

// The width of a text in a font, in the caller's units.
using MeasureText = std::function<float(std::string_view text, const style::Font& font)>;

// A text with runs laid out in lines: a new line at each line feed (a carriage return
// before it is dropped) and, when `wrap_width` is above 0, before a word that would
// pass it; a word wider than a line of its own is cut between characters. `fonts`
// holds one font per run; runs reaching past the text are cut to it.
std::vector<TextLine> lay_out_runs(std::string_view text, std::span<const TextRun> runs,
                                   std::span<const style::Font> fonts, float wrap_width, const MeasureText& measure);

}  // namespace orlith_model::features
