#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orlith_pdf {

enum class Family : std::uint8_t { Helvetica, Times, Courier };

// One of the twelve standard Type 1 fonts, never embedded; its index is
// 4 × family + 2 × italic + bold, and its resource name on a page is /F(index + 1).
class Font {
public:
    static constexpr unsigned COUNT = 12;

    constexpr Font() noexcept = default;
    // A family outside the enumeration reads as Helvetica.
    constexpr Font(Family family, bool bold, bool italic) noexcept
        : index_(static_cast<std::uint8_t>(4 * (static_cast<unsigned>(family) > 2 ? 0 : static_cast<unsigned>(family)) +
                                           2 * unsigned(italic) + unsigned(bold))) {}

    constexpr unsigned index() const noexcept { return index_; }
    constexpr Family family() const noexcept { return static_cast<Family>(index_ / 4); }
    constexpr bool bold() const noexcept { return (index_ & 1) != 0; }
    constexpr bool italic() const noexcept { return (index_ & 2) != 0; }

    // "Helvetica-BoldOblique", "Times-Roman", …
    std::string_view base_name() const noexcept;

    // The standard family that stands in for a font family name ("Consolas" → Courier).
    static Family family_for(std::string_view name) noexcept;

    friend constexpr bool operator==(Font, Font) noexcept = default;

private:
    std::uint8_t index_ = 0;
};

class FaceTable;

// The width in points of UTF-8 text set in `font` at `size` points: size × (the
// sum of char_widths) ÷ 1000, or of the shaped glyphs' advances for a line that
// is reordered or shaped. Standard characters measure with the standard fonts'
// widths (oblique and italic faces as their upright ones).
float text_width(Font font, std::string_view text, float size, const FaceTable& faces);
float text_width(Font font, std::string_view text, float size);  // the process's faces

// Whether a line must be reordered or shaped before it prints, and so measures as
// a whole rather than as its characters' sum: it holds right-to-left text or a
// script whose letters combine (Devanagari and the other Indic scripts).
bool needs_layout(std::string_view text) noexcept;

// Each character's advance in thousandths of an em as text_width counts it: a
// word printed in embedded faces takes their advances, any other character
// char_width. Replaces `out`.
void char_widths(Font font, std::string_view text, const FaceTable& faces, std::vector<std::uint32_t>& out);

// One character's advance in the standard font, in thousandths of an em.
std::uint32_t char_width(Font font, char32_t c) noexcept;

// A sum of char_width at `size` points, in points, rounded as text_width rounds it.
constexpr float width_in_points(std::uint64_t thousandths, float size) noexcept {
    return static_cast<float>(static_cast<double>(size) * static_cast<double>(thousandths) / 1000.0);
}

namespace metrics {

// The printable ASCII character whose width stands in for `c` when measuring, if any.
std::optional<char> fold(char32_t c) noexcept;

}  // namespace metrics

}  // namespace orlith_pdf
