/*
 * Loads and measures the faces that text can be embedded with. FaceTable lays out its slots up
 * front, named faces first and fallbacks after, but loads a slot's face only when face() first
 * asks for it, once even with several threads. load_face turns font bytes into a LoadedFace
 * holding a character map, widths in thousandths of an em and a HarfBuzz shaper. find() leads from
 * a font and a character to a slot, glyph and width, trying the font's own slot before the
 * fallbacks.
 */
#include "orlith_pdf/faces.h"

#include <ft2build.h>
#include FT_TRUETYPE_TAGS_H
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

#include "free_type_face.h"
#include "text_libs.h"
#include "orlith_core/log.h"
#include "orlith_pdf/text.h"

namespace orlith_pdf {

namespace {

namespace fonts = orlith_core::fonts;
using detail::lib;
using detail::text_libs;
constexpr std::string_view TARGET = "orlith_pdf::faces";
// Order matters: find() computes the first four positions as bold plus twice italic, and the
// constants below name the other two.
constexpr std::array<std::string_view, 6> NAMED = {"cell", "cell-bold", "cell-italic", "cell-bold-italic", "serif",
                                                   "mono"};
constexpr std::uint32_t SERIF_SLOT = 4, MONO_SLOT = 5, FIRST_FALLBACK = 6;
// Glyph ids are kept in 16 bits in the BMP table, so 65536 is the most that can be told apart.
constexpr std::size_t MAX_GLYPHS = 65536;

// With no buffer and a length of 0, FreeType only reports the table's size. An empty table counts
// as absent.
bool has_table(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    return lib().FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

// Scales font units to a 1000-unit em and rounds to nearest: 1229 units at 2048 per em is 600.1,
// so 600. The em must not be zero, which load_face checks before measuring.
std::int32_t thousandths(long units, unsigned units_per_em) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(units) * 1000.0 / units_per_em));
}

// Keeps only characters that need no escaping in a PDF name, at most 100 of them: "My Font/1"
// becomes "MyFont1". A null name, or one with nothing left, becomes "Font".
std::string pdf_name_chars(const char* name) {
    std::string out;
    for (const char* p = name; p != nullptr && *p != '\0' && out.size() < 100; ++p) {
        const char c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            out += c;
    }
    return out.empty() ? "Font" : out;
}

void read_metrics(FT_Face face, LoadedFace& out) {
    const unsigned em = face->units_per_EM;
    out.bbox = {thousandths(face->bbox.xMin, em), thousandths(face->bbox.yMin, em), thousandths(face->bbox.xMax, em),
                thousandths(face->bbox.yMax, em)};
    // The hhea values are preferred; FreeType's own ascender and descender are used when the table
    // is missing.
    const auto* hhea = static_cast<const TT_HoriHeader*>(lib().FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    out.ascent = thousandths(hhea != nullptr ? hhea->Ascender : face->ascender, em);
    out.descent = thousandths(hhea != nullptr ? hhea->Descender : face->descender, em);
    const auto* os2 = static_cast<const TT_OS2*>(lib().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // OS/2 has a cap height only from version 2 on. Otherwise the ascent stands in, so it has to
    // be set first.
    out.cap_height = os2 != nullptr && os2->version >= 2 && os2->sCapHeight > 0 ? thousandths(os2->sCapHeight, em)
                                                                                 : out.ascent;
    const auto* post = static_cast<const TT_Postscript*>(lib().FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    // The angle is 16.16 fixed point: -786432 / 65536 is -12 degrees.
    out.italic_angle = post != nullptr ? static_cast<float>(post->italicAngle / 65536.0) : 0.0f;
}

// A font reading `bytes` in place: they must outlive it and never move.
std::unique_ptr<hb_font_t, ShaperDelete> harfbuzz_font(const std::vector<std::byte>& bytes, std::uint32_t index) {
    if (bytes.size() > UINT32_MAX || text_libs() == nullptr) return nullptr;
    hb_blob_t* blob = lib().hb_blob_create_or_fail(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                             nullptr);
    if (blob == nullptr) return nullptr;
    hb_face_t* face = lib().hb_face_create(blob, index);
    // The face holds its own reference to the blob, and the font its own to the face, so the local
    // ones are dropped at once and destroying the font frees the chain.
    lib().hb_blob_destroy(blob);
    hb_font_t* font = lib().hb_font_create(face);
    lib().hb_face_destroy(face);
    // HarfBuzz reports a failed creation with its shared empty font, not with null.
    if (font == lib().hb_font_get_empty()) return nullptr;
    // Frozen, so later setter calls cannot alter a font that several users may share.
    lib().hb_font_make_immutable(font);
    return std::unique_ptr<hb_font_t, ShaperDelete>(font);
}

}  // namespace

void ShaperDelete::operator()(hb_font_t* font) const noexcept { lib().hb_font_destroy(font); }

std::uint32_t LoadedFace::glyph(char32_t c) const noexcept {
    // bmp is either empty or holds all 65536 entries. If it is empty, a BMP character falls
    // through to the search, finds nothing and gives 0, the value for no glyph.
    if (c < bmp.size()) return bmp[c];
    // Pairing c with glyph 0 makes the key sort no later than a real entry for c, so the search
    // lands on it.
    const auto found = std::lower_bound(astral.begin(), astral.end(), std::pair<char32_t, std::uint32_t>{c, 0});
    return found != astral.end() && found->first == c ? found->second : 0;
}

// Takes over the bytes and returns either a face or a null face with the reason. The checks run
// before any measuring, since later steps divide by the em and size arrays by the glyph count.
FaceLoad load_face(std::vector<std::byte> bytes, std::uint32_t index) {
    if (text_libs() == nullptr) return {nullptr, "FreeType or HarfBuzz cannot be loaded"};
    const detail::FreeTypeFace ft(bytes, index);
    const FT_Face face = ft.get();
    if (face == nullptr) return {nullptr, "FreeType cannot open it"};
    // The walk over characters below follows the selected map, so it must be the Unicode one for
    // its keys to be code points.
    if (lib().FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return {nullptr, "it has no Unicode character map"};
    const bool glyf = has_table(face, TTAG_glyf), cff = has_table(face, TTAG_CFF);
    if (!glyf && !cff) return {nullptr, "it has neither TrueType nor CFF outlines"};
    if (face->units_per_EM == 0 || face->num_glyphs <= 0) return {nullptr, "it has no glyphs"};

    auto out = std::make_unique<LoadedFace>();
    // A font with both kinds of outlines counts as TrueType.
    out->cff = !glyf;
    const auto glyphs = static_cast<FT_UInt>(std::min<std::size_t>(MAX_GLYPHS, std::size_t(face->num_glyphs)));
    std::vector<FT_Fixed> advances(glyphs);
    // Unscaled loading gives advances in font units, so no size has to be set on the face.
    if (lib().FT_Get_Advances(face, 0, glyphs, FT_LOAD_NO_SCALE, advances.data()) != 0)
        return {nullptr, "its advances do not read"};
    out->widths.resize(glyphs);
    for (FT_UInt g = 0; g < glyphs; ++g)
        out->widths[g] = static_cast<std::uint16_t>(
            std::clamp<std::int32_t>(thousandths(advances[g], face->units_per_EM), 0, UINT16_MAX));

    FT_UInt glyph = 0;
    // FreeType ends the walk by setting the glyph to 0.
    for (FT_ULong c = lib().FT_Get_First_Char(face, &glyph); glyph != 0; c = lib().FT_Get_Next_Char(face, c, &glyph)) {
        // A glyph id past the measured ones is skipped, so a mapped glyph always has a width.
        if (glyph >= glyphs || c > 0x10FFFF) continue;
        if (c < 0x10000) {
            // The full table is made only when a first BMP character turns up.
            if (out->bmp.empty()) out->bmp.resize(0x10000);
            out->bmp[c] = static_cast<std::uint16_t>(glyph);
        } else {
            out->astral.emplace_back(static_cast<char32_t>(c), glyph);
        }
    }
    // glyph() searches this list by halves, so it must be sorted.
    std::sort(out->astral.begin(), out->astral.end());
    read_metrics(face, *out);
    out->postscript_name = pdf_name_chars(lib().FT_Get_Postscript_Name(face));
    out->index = index;
    // Moving the vector keeps its buffer where it is, so ft can still read it. The shaper is made
    // after the move because it points into the bytes the LoadedFace now owns.
    out->bytes = std::move(bytes);
    out->shaper = harfbuzz_font(out->bytes, index);
    return {std::move(out), {}};
}

// One face and the files it may come from. The once flag guards the face and cannot be moved, so
// slots live in a fixed array.
struct FaceTable::Slot {
    std::string family;
    std::vector<fonts::FontCandidate> candidates;
    std::once_flag once;
    std::unique_ptr<LoadedFace> face;
};

FaceTable::FaceTable(const fonts::FontFiles& files) : files_(files) {
    std::vector<fonts::FallbackFace> fallbacks = fonts::fallback_faces(true, files);
    slot_count_ = NAMED.size() + fallbacks.size();
    slots_ = std::make_unique<Slot[]>(slot_count_);
    for (std::size_t i = 0; i < NAMED.size(); ++i) {
        slots_[i].family = NAMED[i];
        slots_[i].candidates = fonts::named_candidates(NAMED[i], files);
    }
    for (std::size_t i = 0; i < fallbacks.size(); ++i) {
        slots_[NAMED.size() + i].family = std::move(fallbacks[i].family);
        slots_[NAMED.size() + i].candidates = std::move(fallbacks[i].candidates);
    }
}

// Defined here, where Slot is complete, as destroying the array requires.
FaceTable::~FaceTable() = default;

// The first candidate that loads wins. An unreadable file is passed over silently, a rejected one
// with a warning. If none loads, the slot stays null and later calls do not try again.
const LoadedFace* FaceTable::face(std::uint32_t slot) const {
    if (slot >= slot_count_) return nullptr;
    Slot& s = slots_[slot];
    std::call_once(s.once, [&] {
        for (const fonts::FontCandidate& candidate : s.candidates) {
            std::optional<std::vector<std::byte>> bytes = files_.read(candidate.path);
            if (!bytes) continue;
            FaceLoad load = load_face(std::move(*bytes), candidate.index);
            if (!load.face) {
                orlith_core::log::emit(orlith_core::log::Level::Warn, TARGET, [&] {
                    return "cannot embed font " + candidate.path + ": " + load.problem;
                });
                continue;
            }
            load.face->family = s.family;
            load.face->path = candidate.path;
            s.face = std::move(load.face);
            return;
        }
    });
    return s.face.get();
}

std::optional<FaceGlyph> FaceTable::find(Font font, char32_t c) const {
    // Only Helvetica has styled slots: bold italic is 1 + 2 = 3. Times and Courier use one slot
    // whatever the style.
    std::uint32_t first = font.family() == Family::Times     ? SERIF_SLOT
                          : font.family() == Family::Courier ? MONO_SLOT
                                                             : (font.bold() ? 1u : 0u) + (font.italic() ? 2u : 0u);
    // A missing styled Helvetica falls back to the regular face. Other families keep their slot,
    // and a null face there just sends the search on to the fallbacks.
    if (face(first) == nullptr) first = font.family() == Family::Helvetica ? 0 : first;
    const auto look = [&](std::uint32_t slot) -> std::optional<FaceGlyph> {
        const LoadedFace* f = face(slot);
        if (f == nullptr) return std::nullopt;
        const std::uint32_t glyph = f->glyph(c);
        if (glyph == 0) return std::nullopt;
        return FaceGlyph{slot, glyph, f->width(glyph)};
    };
    if (std::optional<FaceGlyph> found = look(first)) return found;
    // Fallbacks are tried in slot order, so an earlier one wins when several have the character.
    for (auto slot = static_cast<std::uint32_t>(FIRST_FALLBACK); slot < slot_count_; ++slot) {
        if (std::optional<FaceGlyph> found = look(slot)) return found;
    }
    return std::nullopt;
}

const FaceTable& process_faces() {
    // Built on the first call, which the language makes thread-safe, and shared from then on.
    static const FaceTable table(fonts::system_font_files());
    return table;
}

bool needs_embedding(char32_t c) noexcept {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD || c > 0x10FFFF || win_ansi(c) != '?') return false;
    // Unassigned, private-use, surrogate and control code points have no standard character to
    // draw, so no face is sought for them.
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_UNASSIGNED:
        case U_PRIVATE_USE_CHAR:
        case U_SURROGATE:
        case U_CONTROL_CHAR:
            return false;
        default:
            return true;
    }
}

}  // namespace orlith_pdf
