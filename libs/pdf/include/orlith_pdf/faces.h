#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/font_files.h"
#include "orlith_pdf/font.h"

struct hb_font_t;

namespace orlith_pdf {

struct ShaperDelete {
    void operator()(hb_font_t* font) const noexcept;
};

// A system font face loaded for embedding: its file, the metrics its font
// descriptor needs, and its character map and advances read once, so lookups
// afterwards are plain reads that any thread may share.
struct LoadedFace {
    std::string family;  // "cell", "serif", "sys-cjk-han-zh", …
    std::string path;
    std::uint32_t index = 0;  // the face within a collection
    std::vector<std::byte> bytes;
    std::string postscript_name;  // letters, digits, "-" and "_" only
    bool cff = false;             // CFF outlines, else glyf
    // In thousandths of an em, as PDF glyph space counts.
    std::array<std::int32_t, 4> bbox{};
    std::int32_t ascent = 0, descent = 0, cap_height = 0;
    float italic_angle = 0;

    // The glyph of a character; 0 when the face lacks it.
    std::uint32_t glyph(char32_t c) const noexcept;
    // A glyph's advance in thousandths of an em.
    std::uint32_t width(std::uint32_t glyph) const noexcept { return glyph < widths.size() ? widths[glyph] : 0; }

    std::vector<std::uint16_t> bmp;                          // glyph per code point below U+10000
    std::vector<std::pair<char32_t, std::uint32_t>> astral;  // sorted by code point
    std::vector<std::uint16_t> widths;                       // per glyph
    // HarfBuzz's font over `bytes`, to shape joined and reordered scripts; null
    // when HarfBuzz cannot read the face.
    std::unique_ptr<hb_font_t, ShaperDelete> shaper;
};

// Loads the face of a font file, or explains why it cannot serve.
struct FaceLoad {
    std::unique_ptr<LoadedFace> face;
    std::string problem;
};
FaceLoad load_face(std::vector<std::byte> bytes, std::uint32_t index);

// Where a character prints when its word is embedded.
struct FaceGlyph {
    std::uint32_t face = 0;  // a FaceTable slot
    std::uint32_t glyph = 0;
    std::uint32_t width = 0;  // thousandths of an em
};

// The faces text falls back to when the standard fonts cannot show it: per
// family the first candidate file that loads, each family loaded on first use
// and then kept read-only.
class FaceTable {
public:
    explicit FaceTable(const orlith_core::fonts::FontFiles& files);
    ~FaceTable();
    FaceTable(const FaceTable&) = delete;
    FaceTable& operator=(const FaceTable&) = delete;

    // The first face of the font's chain that holds `c`.
    std::optional<FaceGlyph> find(Font font, char32_t c) const;
    // A slot's face; null when no candidate of its family loaded.
    const LoadedFace* face(std::uint32_t slot) const;

private:
    struct Slot;
    const orlith_core::fonts::FontFiles& files_;
    std::unique_ptr<Slot[]> slots_;
    std::size_t slot_count_ = 0;
};

// The table over the system's font files, built on first use.
const FaceTable& process_faces();

// Whether a word holding `c` prints in embedded faces: a character WinAnsi
// lacks that is not a control character, U+FFFD, a surrogate, private-use or
// unassigned.
bool needs_embedding(char32_t c) noexcept;

}  // namespace orlith_pdf
