/*
 * Names the standard fonts, matches a font name to a family and measures text. Widths are summed
 * as whole thousandths of the font size and turned into points once at the end, so rounding does
 * not build up. text_width picks the cheapest correct path: a plain sum for ASCII, full layout
 * where order or shaping matters, and otherwise a walk that takes each character from an embedded
 * face or the standard tables.
 */
#include "orlith_pdf/font.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_pdf/faces.h"
#include "line_layout.h"
#include "widths.h"
#include "words.h"

namespace orlith_pdf {

namespace {

// index_ picks straight from this list, so its order is fixed: four styles per family, in the
// order regular, bold, italic, bold italic.
constexpr std::array<std::string_view, Font::COUNT> BASE_NAMES = {
    "Helvetica",   "Helvetica-Bold",   "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",       "Times-Italic",      "Times-BoldItalic",
    "Courier",     "Courier-Bold",     "Courier-Oblique",   "Courier-BoldOblique",
};

constexpr std::uint32_t COURIER_WIDTH = 600;
constexpr std::uint32_t WIDE_WIDTH = 1000;  // — … ‰ ™

bool contains_any(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return text.find(w) != text.npos; });
}

}  // namespace

std::string_view Font::base_name() const noexcept { return BASE_NAMES[index_]; }

// Matches parts of the lowercased name, and the order of tests decides: "DejaVu Sans Mono" is
// Courier through "mono", while "MS Sans Serif" matches "serif" but goes to Helvetica because it
// also has "sans".
Family Font::family_for(std::string_view name) noexcept {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), orlith_core::utf8::ascii_lower);
    if (contains_any(lower, {"courier", "consolas", "mono", "menlo", "lucida console", "cousine", "code", "typewriter"}))
        return Family::Courier;
    if (contains_any(lower, {"times", "cambria", "georgia", "garamond", "serif", "book", "palatino", "baskerville",
                             "tinos", "caladea"}))
        return lower.find("sans") != std::string::npos ? Family::Helvetica : Family::Times;
    return Family::Helvetica;
}

// Family and weight alone choose the table; italic is measured like upright.
std::uint32_t char_width(Font font, char32_t c) noexcept {
    if (font.family() == Family::Courier) return COURIER_WIDTH;
    const bool times = font.family() == Family::Times;
    const detail::WidthTable& widths = times ? (font.bold() ? detail::TIMES_BOLD_WIDTHS : detail::TIMES_ROMAN_WIDTHS)
                                             : (font.bold() ? detail::HELVETICA_BOLD_WIDTHS : detail::HELVETICA_WIDTHS);
    // The tables start at the space, so A, code 65, is entry 33.
    if (c >= 32 && c <= 126) return widths[c - 32];
    if (c == U'\u2014' || c == U'\u2026' || c == U'\u2030' || c == U'\u2122') return WIDE_WIDTH;
    const std::optional<char> folded = metrics::fold(c);
    return folded ? widths[static_cast<unsigned char>(*folded) - 32] : (times ? 500 : 556);
}

float text_width(Font font, std::string_view text, float size, const FaceTable& faces) {
    std::uint64_t sum = 0;
    if (std::none_of(text.begin(), text.end(), [](char b) { return (b & 0x80) != 0; })) {
        // ASCII never embeds.
        if (font.family() == Family::Courier) return width_in_points(std::uint64_t{COURIER_WIDTH} * text.size(), size);
        for (const char c : text) sum += char_width(font, char32_t(c));
        return width_in_points(sum, size);
    }
    // Shaping can join or replace glyphs, so a sum over characters would not match what is drawn.
    if (needs_layout(text))
        return width_in_points(detail::line_thousandths(font, detail::lay_out_line(font, text, faces)), size);
    detail::for_each_char(font, text, faces,
                          [&](char32_t c, std::size_t, std::size_t, const std::optional<FaceGlyph>& glyph) {
                              sum += glyph ? glyph->width : char_width(font, c);
                          });
    return width_in_points(sum, size);
}

float text_width(Font font, std::string_view text, float size) { return text_width(font, text, size, process_faces()); }

// Gives one width per character in text order, replacing what out held. No shaping is applied, so
// for text that needs layout the sum can differ from text_width.
void char_widths(Font font, std::string_view text, const FaceTable& faces, std::vector<std::uint32_t>& out) {
    out.clear();
    detail::for_each_char(font, text, faces,
                          [&](char32_t c, std::size_t, std::size_t, const std::optional<FaceGlyph>& glyph) {
                              out.push_back(glyph ? glyph->width : char_width(font, c));
                          });
}

}  // namespace orlith_pdf
