#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orlith_chart/prim.h"
#include "orlith_pdf/font.h"

namespace orlith_pages {

// Wrapped cells never print more lines than this (and one more, the line that
// crossed it): a long text in a narrow column stays cheap.
inline constexpr std::size_t MAX_WRAPPED_LINES = 2'000;

// The lines of `text` that fit `max_width` points in `font` at `size`: one line
// per line feed at least, words joined by the blanks between them, a word too
// wide cut between characters (at least one character a line). Blanks that
// start a paragraph or end at a break are dropped.
std::vector<std::string> wrap_lines(std::string_view text, orlith_pdf::Font font, float size, float max_width);

// Chart text measured as the PDF draws it: Helvetica, bold or regular.
class PdfMeasure final : public orlith_chart::Measure {
public:
    float text_width(std::string_view text, bool bold, float size) const override;
};

}  // namespace orlith_pages
