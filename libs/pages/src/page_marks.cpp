/*
 * Draws the marks around a page's cells. Column and row headings walk the block's edges and give
 * each space between two edges to heading_box, while the corner box is drawn separately. Header
 * and footer codes are expanded into sections, split into lines and set left, centred or right;
 * the two differ only in the baseline function handed to draw_sections. Heading text follows the
 * print scale through HeadingFrame, while header and footer text does not.
 */
#include "page_marks.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_pages/paint_cells.h"
#include "orlith_pdf/font.h"

namespace orlith_pages {

namespace {

constexpr orlith_pdf::Rgb HEADING_FILL{0xF2, 0xF2, 0xF2};
constexpr orlith_pdf::Rgb HEADING_OUTLINE{0xA0, 0xA0, 0xA0};
constexpr orlith_pdf::Rgb HEADING_TEXT{0x40, 0x40, 0x40};
constexpr float CORNER_OUTLINE_WIDTH = 0.3f;
constexpr std::size_t MAX_HF_LINES = 20;
constexpr float HF_DEFAULT_SIZE = 10;

float label_size(float scale) { return 9 * std::max(scale, 0.1f); }

// A heading box with its label centred across and its baseline just under the middle.
void heading_box(orlith_pdf::Page& page, float x, float y, float w, float h, const std::string& label,
                 float scale) {
    // A line whose two edges coincide gets no box, yet its letter or number is still used up.
    if (w <= 0 || h <= 0) return;
    page.fill_rect(HEADING_FILL, x, y, w, h);
    page.rect_stroke(HEADING_OUTLINE, x, y, w, h, gridline_width(scale));
    const float size = label_size(scale);
    const float tw = orlith_pdf::text_width(orlith_pdf::Font{}, label, size);
    // A label wider than the box makes (w - tw) / 2 negative and hangs out equally on both sides.
    page.text_rotated(orlith_pdf::Font{}, HEADING_TEXT, label, x + (w - tw) / 2, y + h / 2 + 0.35f * size, size, 0);
}

std::vector<std::string_view> hf_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Empty text yields one empty line, a trailing newline yields a last empty line, and lines
    // beyond the limit are dropped. The views point into the caller's text, which must outlive
    // them.
    while (lines.size() < MAX_HF_LINES) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The baseline of line `n` of `count` lines in section size `size`.
using Baseline = float (*)(const SheetLayout& layout, std::size_t n, std::size_t count, float size);

float header_baseline(const SheetLayout& layout, std::size_t n, std::size_t, float size) {
    // With margin 36 and size 10 the baselines run 44, 56, 68 down the page.
    return layout.hf_margins.first + 0.8f * size + static_cast<float>(n) * 1.2f * size;
}

float footer_baseline(const SheetLayout& layout, std::size_t n, std::size_t count, float size) {
    // The last line is fixed and earlier ones stack upwards: height 792, margin 36 and size 10 put
    // it at 753.8 and the line before it at 741.8.
    const float last = layout.page_size.second - layout.hf_margins.second - 0.22f * size;
    return last - static_cast<float>(count - 1 - n) * 1.2f * size;
}

void draw_sections(orlith_pdf::Page& page, const SheetLayout& layout, std::string_view codes,
                   const HfContext& context, Baseline baseline) {
    if (codes.empty()) return;
    const HfSections sections = expand_header_footer(codes, context);
    const float paper_width = layout.page_size.first;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const HfSection& section = sections[s];
        if (orlith_core::utf8::trim(section.text).empty()) continue;
        const float size = std::clamp(section.size.value_or(HF_DEFAULT_SIZE), 1.0f, 72.0f);
        const orlith_pdf::Font font(orlith_pdf::Family::Helvetica, section.bold, section.italic);
        const std::vector<std::string_view> lines = hf_lines(section.text);
        const std::uint32_t rgb = section.color.value_or(0);
        // The colour is packed with red highest: 0xFF8000 gives 255, 128 and 0.
        const orlith_pdf::Rgb colour{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const float width = orlith_pdf::text_width(font, lines[n], size);
            // Section 0 starts at the left margin, section 1 is centred on the paper rather than
            // between the margins, and section 2 ends at the right margin. Lines are measured one
            // by one, so they align separately.
            float x = layout.page_margins[0];
            if (s == 1) x = (paper_width - width) / 2;
            if (s == 2) x = paper_width - layout.page_margins[1] - width;
            page.text_rotated(font, colour, lines[n], x, baseline(layout, n, lines.size(), size), size, 0);
        }
    }
}

}  // namespace

void draw_column_headings(orlith_pdf::Page& page, const Block& block, const HeadingFrame& frame) {
    // Comparing i + 1 with size() avoids size() - 1, which would wrap when there are no edges.
    for (std::size_t i = 0; i + 1 < block.col_edges.size(); ++i) {
        const float x = block.col_edges[i];
        heading_box(page, x, frame.top, block.col_edges[i + 1] - x, frame.height,
                    orlith_core::addr::col_to_letters(block.first_col + static_cast<std::uint32_t>(i)), frame.scale);
    }
}

void draw_row_headings(orlith_pdf::Page& page, const Block& block, const HeadingFrame& frame) {
    for (std::size_t i = 0; i + 1 < block.row_edges.size(); ++i) {
        const float y = block.row_edges[i];
        // Rows count from 0 in the block and from 1 on paper, so first_row 9 starts with 10. The
        // sum is made in 64 bits so that it cannot wrap.
        heading_box(page, frame.left, y, frame.width, block.row_edges[i + 1] - y,
                    std::to_string(std::uint64_t{block.first_row} + i + 1), frame.scale);
    }
}

void draw_corner_box(orlith_pdf::Page& page, const HeadingFrame& frame) {
    page.fill_rect(HEADING_FILL, frame.left, frame.top, frame.width, frame.height);
    page.rect_stroke(HEADING_OUTLINE, frame.left, frame.top, frame.width, frame.height, CORNER_OUTLINE_WIDTH);
}

void draw_header_footer(orlith_pdf::Page& page, const SheetLayout& layout, std::string_view header,
                        std::string_view footer, const HfContext& context) {
    draw_sections(page, layout, header, context, header_baseline);
    draw_sections(page, layout, footer, context, footer_baseline);
}

}  // namespace orlith_pages
