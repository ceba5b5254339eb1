/*
 * Lays out a line whose characters cannot simply be drawn one after another, such as right-to-left
 * or Indic text. lay_out_line takes the visual runs, splits each by the face that has its
 * characters, and shapes every embedded stretch with HarfBuzz, or character by character if that
 * is not possible. The resulting pieces stand in drawing order, left to right, and
 * line_thousandths sums their widths. needs_layout tells beforehand whether a text calls for this.
 */
#include "line_layout.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <memory>

#include "orlith_core/bidi.h"
#include "text_libs.h"
#include "words.h"

namespace orlith_pdf::detail {

namespace {

namespace bidi = orlith_core::bidi;

struct ShapeBufferDelete {
    void operator()(hb_buffer_t* buffer) const noexcept { lib().hb_buffer_destroy(buffer); }
};

// The range spans the Indic blocks from Devanagari to Sinhala, where vowel signs and conjuncts
// need shaping.
bool combining_script(char32_t c) noexcept { return c >= 0x0900 && c <= 0x0DFF; }

// One font's stretch of a visual run, bytes begin … end of the run's text.
struct FontStretch {
    std::uint32_t slot = LinePiece::STANDARD;
    std::size_t begin = 0, end = 0;
};

// Splits a run wherever the face changes, in text order. The offsets count from the start of the
// run, not of the line.
std::vector<FontStretch> font_stretches(Font font, std::string_view text, const FaceTable& faces) {
    std::vector<FontStretch> out;
    for_each_char(font, text, faces,
                  [&](char32_t, std::size_t begin, std::size_t end, const std::optional<FaceGlyph>& found) {
                      const std::uint32_t slot = found ? found->face : LinePiece::STANDARD;
                      if (out.empty() || out.back().slot != slot) out.push_back({slot, begin, end});
                      // Every character extends the last stretch, including one just opened, so
                      // stretches meet without gaps.
                      out.back().end = end;
                  });
    return out;
}

// Reverses by code point, not by byte, and swaps paired signs so they still face the right way:
// "(ab" becomes "ba)".
std::string mirrored_reverse(std::string_view text) {
    std::vector<char32_t> chars;
    for (std::size_t pos = 0; pos < text.size();) chars.push_back(next_char(text, pos));
    std::string out;
    out.reserve(text.size());
    for (auto c = chars.rbegin(); c != chars.rend(); ++c)
        orlith_core::utf8::encode(static_cast<char32_t>(u_charMirror(static_cast<UChar32>(*c))), out);
    return out;
}

// Each character's own glyph, for a face HarfBuzz cannot read.
void cmap_glyphs(const LoadedFace& face, std::string_view text, bool rtl, std::vector<PlacedGlyph>& out) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_char(text, pos);
        const std::uint32_t glyph = face.glyph(c);
        out.push_back({glyph, face.width(glyph), c});
    }
    // Glyphs were gathered in text order, and a right-to-left stretch is drawn the other way
    // round.
    if (rtl) std::reverse(out.begin(), out.end());
}

std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) next_char(text, pos);
    return n;
}

// HarfBuzz's clusters are byte offsets of the text, in visual order: each
// glyph's cluster runs to the next higher cluster of the text. Readers take a
// right-to-left line's characters in drawing order and reorder them, a span's
// text too, so a right-to-left cluster's text is given in drawing order.
void note_clusters(std::string_view text, bool rtl, const hb_glyph_info_t* info, unsigned count, LinePiece& piece) {
    // In "office" with an ffi ligature the glyphs have clusters 0, 1, 4 and 5. The second runs
    // from 1 to 4, so one glyph stands for "ffi" and is noted.
    std::vector<std::uint32_t> starts(count);
    for (unsigned i = 0; i < count; ++i) starts[i] = info[i].cluster;
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    for (unsigned i = 0; i < count;) {
        unsigned j = i + 1;
        while (j < count && info[j].cluster == info[i].cluster) ++j;
        const auto next = std::upper_bound(starts.begin(), starts.end(), info[i].cluster);
        const std::size_t begin = std::min<std::size_t>(info[i].cluster, text.size());
        const std::size_t end = next == starts.end() ? text.size() : std::min<std::size_t>(*next, text.size());
        const std::string_view cluster = text.substr(begin, end - begin);
        // One glyph for one character needs no entry, as the placed glyph already carries that
        // character.
        if (j - i != 1 || char_count(cluster) != 1)
            piece.clusters.push_back({i, j - i, rtl ? mirrored_reverse(cluster) : std::string(cluster)});
        i = j;
    }
}

void shape(const LoadedFace& face, std::string_view text, bool rtl, LinePiece& piece) {
    // A shaper exists only once HarfBuzz is loaded.
    if (!face.shaper || text.size() > INT32_MAX) return cmap_glyphs(face, text, rtl, piece.glyphs);
    // Kept per thread and reused, so each call must clear what the last one left.
    thread_local std::unique_ptr<hb_buffer_t, ShapeBufferDelete> buffer(lib().hb_buffer_create());
    // HarfBuzz returns an inert buffer, not null, when it runs out of memory, so success has to be
    // asked for.
    if (!lib().hb_buffer_allocation_successful(buffer.get())) return cmap_glyphs(face, text, rtl, piece.glyphs);
    lib().hb_buffer_clear_contents(buffer.get());
    lib().hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    // Set before guessing, which fills in only what is still unset, here script and language. The
    // direction found by the bidi pass is thus kept.
    lib().hb_buffer_set_direction(buffer.get(), rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    lib().hb_buffer_guess_segment_properties(buffer.get());
    lib().hb_shape(face.shaper.get(), buffer.get(), nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = lib().hb_buffer_get_glyph_infos(buffer.get(), &count);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph id, so the character is read back from the text
        // at the cluster offset. Empty text yields no glyphs, so size minus one cannot wrap here.
        std::size_t at = std::min<std::size_t>(info[i].cluster, text.size() - 1);
        const char32_t c = next_char(text, at);
        piece.glyphs.push_back({info[i].codepoint, face.width(info[i].codepoint), c});
    }
    note_clusters(text, rtl, info, count, piece);
}

}  // namespace

// Runs come in visual order and each piece is already in drawing order, so a caller can draw the
// pieces one after another.
std::vector<LinePiece> lay_out_line(Font font, std::string_view text, const FaceTable& faces) {
    std::vector<LinePiece> pieces;
    for (const bidi::VisualRun& run : bidi::visual_runs(text)) {
        const bool rtl = run.direction == bidi::Direction::Rtl;
        std::vector<FontStretch> stretches = font_stretches(font, run.text, faces);
        // Stretches are in text order, so within a right-to-left run the last one is drawn first.
        if (rtl) std::reverse(stretches.begin(), stretches.end());
        for (const FontStretch& stretch : stretches) {
            const std::string_view part = run.text.substr(stretch.begin, stretch.end - stretch.begin);
            LinePiece piece;
            piece.slot = stretch.slot;
            const LoadedFace* face = stretch.slot == LinePiece::STANDARD ? nullptr : faces.face(stretch.slot);
            // Standard-font text is stored as characters instead of glyphs, so right-to-left text
            // is reversed and mirrored here.
            if (face == nullptr) {
                piece.slot = LinePiece::STANDARD;
                piece.standard = rtl ? mirrored_reverse(part) : std::string(part);
            } else {
                shape(*face, part, rtl, piece);
            }
            // Neighbouring standard pieces join, even across runs, since both are in drawing
            // order. Embedded pieces stay apart, as their clusters index their own glyph list.
            if (!pieces.empty() && pieces.back().slot == piece.slot && piece.slot == LinePiece::STANDARD)
                pieces.back().standard += piece.standard;
            else
                pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

// A piece fills either glyphs or standard text, so adding both loops counts nothing twice.
std::uint64_t line_thousandths(Font font, const std::vector<LinePiece>& pieces) {
    std::uint64_t sum = 0;
    for (const LinePiece& piece : pieces) {
        for (const PlacedGlyph& g : piece.glyphs) sum += g.width;
        for (std::size_t pos = 0; pos < piece.standard.size();) sum += char_width(font, next_char(piece.standard, pos));
    }
    return sum;
}

}  // namespace orlith_pdf::detail

namespace orlith_pdf {

bool needs_layout(std::string_view text) noexcept {
    // Pure ASCII is settled by its bytes alone, without decoding or a bidi scan.
    if (std::none_of(text.begin(), text.end(), [](char b) { return (b & 0x80) != 0; })) return false;
    if (orlith_core::bidi::has_rtl(text)) return true;
    for (std::size_t pos = 0; pos < text.size();) {
        if (detail::combining_script(detail::next_char(text, pos))) return true;
    }
    return false;
}

}  // namespace orlith_pdf
