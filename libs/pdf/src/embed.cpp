/*
 * Turns one used face into the five PDF objects that embed it. Embedding collects the glyphs drawn
 * from each slot; embed_face then has HarfBuzz cut the font down to those glyphs, settles the code
 * for each one, and writes widths, descriptor, font program and ToUnicode map that all agree on
 * these codes. The glyph set must be complete before embed_face runs, since both the codes and the
 * name tag derive from it. If subsetting fails, the objects are still written, with original glyph
 * ids as codes and no font program.
 */
#include "embed.h"

#include <zlib.h>

#include "free_type_face.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "orlith_core/log.h"
#include "orlith_pdf/text.h"
#include "write_text.h"

namespace orlith_pdf::detail {

namespace {

constexpr std::string_view TARGET = "orlith_pdf::embed";
// A CMap may list at most 100 entries in one beginbfchar block, so longer maps are split.
constexpr std::size_t BFCHAR_BLOCK = 100;
// These tables serve layout, which is finished by the time glyph ids are recorded, so the subset
// can do without them.
constexpr std::array<hb_tag_t, 8> LAYOUT_TABLES = {
    HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'), HB_TAG('B', 'A', 'S', 'E'),
    HB_TAG('J', 'S', 'T', 'F'), HB_TAG('M', 'A', 'T', 'H'), HB_TAG('m', 'o', 'r', 'x'), HB_TAG('k', 'e', 'r', 'x')};

// One deleter overloaded for the four HarfBuzz handles, so each alias below releases through the
// matching destroy call. unique_ptr skips it for null.
struct HbDelete {
    void operator()(hb_blob_t* p) const noexcept { lib().hb_blob_destroy(p); }
    void operator()(hb_face_t* p) const noexcept { lib().hb_face_destroy(p); }
    void operator()(hb_subset_input_t* p) const noexcept { lib().hb_subset_input_destroy(p); }
    void operator()(hb_subset_plan_t* p) const noexcept { lib().hb_subset_plan_destroy(p); }
};
using Blob = std::unique_ptr<hb_blob_t, HbDelete>;
using HbFace = std::unique_ptr<hb_face_t, HbDelete>;
using Input = std::unique_ptr<hb_subset_input_t, HbDelete>;
using Plan = std::unique_ptr<hb_subset_plan_t, HbDelete>;

struct Subset {
    std::string program;                                // an OpenType or TrueType font
    std::string cff;                                    // its CFF table, if any
    std::map<std::uint32_t, std::uint32_t> new_glyphs;  // original → subset glyph
};

// Copies the bytes out, so the result outlives the blob. An empty string means either no data or
// an empty blob, and subset() treats both as failure.
std::string blob_bytes(hb_blob_t* blob) {
    unsigned length = 0;
    const char* data = lib().hb_blob_get_data(blob, &length);
    return data != nullptr ? std::string(data, length) : std::string();
}

// Builds the glyph set, plans, reads the renumbering from the plan, then executes it. Any failing
// step gives nullopt, so a caller never sees a half-filled Subset.
std::optional<Subset> subset(const LoadedFace& face, const Embedding::Used& used) {
    // The blob length below is a 32-bit unsigned, so a larger font would be cut short by the cast.
    // The library check has to come before the first lib() call.
    if (face.bytes.size() > UINT32_MAX || text_libs() == nullptr) return std::nullopt;
    // The blob reads face.bytes in place and has no release callback, so the face must stay alive
    // and unchanged throughout this call.
    const Blob blob(lib().hb_blob_create(reinterpret_cast<const char*>(face.bytes.data()),
                                   static_cast<unsigned>(face.bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                   nullptr));
    const HbFace source(lib().hb_face_create(blob.get(), face.index));
    const Input input(lib().hb_subset_input_create_or_fail());
    if (!input) return std::nullopt;
    hb_set_t* glyphs = lib().hb_subset_input_glyph_set(input.get());
    // Glyph 0 is .notdef, which a font must keep as its first glyph.
    lib().hb_set_add(glyphs, 0);
    for (const auto& [glyph, c] : used.glyphs) lib().hb_set_add(glyphs, glyph);
    hb_set_t* dropped = lib().hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag : LAYOUT_TABLES) lib().hb_set_add(dropped, tag);
    // This replaces the whole flag set, so glyph ids are not retained but packed: with simple
    // glyphs 36 and 68 used, 0, 36 and 68 become 0, 1 and 2.
    lib().hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING);
    const Plan plan(lib().hb_subset_plan_create_or_fail(source.get(), input.get()));
    if (!plan) return std::nullopt;
    Subset out;
    // The map belongs to the plan, so it is not destroyed here and is only good while the plan
    // lives.
    const hb_map_t* mapping = lib().hb_subset_plan_old_to_new_glyph_mapping(plan.get());
    for (const auto& [glyph, c] : used.glyphs) {
        const hb_codepoint_t mapped = lib().hb_map_get(mapping, glyph);
        // A used glyph with no new id would leave text without a code, so the whole subset is
        // given up.
        if (mapped == HB_MAP_VALUE_INVALID) return std::nullopt;
        out.new_glyphs.emplace(glyph, mapped);
    }
    const HbFace result(lib().hb_subset_plan_execute_or_fail(plan.get()));
    if (!result) return std::nullopt;
    // The temporary Blob lives until the end of the full expression, long enough for blob_bytes to
    // copy from it.
    out.program = blob_bytes(Blob(lib().hb_face_reference_blob(result.get())).get());
    if (face.cff) out.cff = blob_bytes(Blob(lib().hb_face_reference_table(result.get(), HB_TAG('C', 'F', 'F', ' '))).get());
    // For a CFF face both forms must exist, because embed_face picks between them only after it
    // knows whether the font is CID-keyed.
    if (out.program.empty() || (face.cff && out.cff.empty())) return std::nullopt;
    return out;
}

// Replaces the subset glyph ids with the CIDs a CID-keyed CFF's charset gives
// them, since readers select those glyphs by CID; false for any other font.
bool use_cids(const Subset& sub, std::map<std::uint32_t, std::uint32_t>& codes) {
    if (sub.cff.empty()) return false;
    // FreeType reads sub.program in place, so sub has to outlive this object.
    const FreeTypeFace ft(std::as_bytes(std::span(sub.program)), 0);
    FT_Bool cid_keyed = 0;
    if (ft.get() == nullptr || lib().FT_Get_CID_Is_Internally_CID_Keyed(ft.get(), &cid_keyed) != 0 || cid_keyed == 0)
        return false;
    // Each code comes in as a subset glyph id and leaves as a CID: if subset glyph 2 has CID 843
    // in the charset, its code turns from 2 to 843. A glyph whose lookup fails keeps its glyph id.
    for (auto& [old_glyph, code] : codes) {
        FT_UInt cid = 0;
        if (lib().FT_Get_CID_From_Glyph_Index(ft.get(), code, &cid) == 0) code = cid;
    }
    return true;
}

// Compresses to the zlib format, or returns an empty string on failure. Even empty input
// compresses to a few bytes, so an empty result is never a success.
std::string flate(std::string_view data) {
    // compressBound gives the worst case, so the buffer cannot be too small. compress2 then
    // overwrites size with the length really used, hence the resize.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

std::string ref(std::uint64_t number) { return std::to_string(number) + " 0 R"; }

std::string utf16_hex(char32_t c) {
    std::string out;
    // Characters past the BMP become a surrogate pair. For U+1F600 the offset is 0xF600: its upper
    // bits 0x3D give D83D and its low ten bits 0x200 give DE00.
    if (c >= 0x10000) {
        append_hex4(out, 0xD800 + ((c - 0x10000) >> 10));
        append_hex4(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        append_hex4(out, c);
    }
    return out;
}

// Code → width in thousandths, runs of consecutive codes sharing one array.
std::string widths_array(const LoadedFace& face, const std::map<std::uint32_t, std::pair<std::uint32_t, char32_t>>& by_code) {
    // Codes 3, 4 and 7 with widths 500, 600 and 250 give "[3 [500 600] 7 [250]]". An empty map
    // gives "[]".
    std::string out = "[";
    std::optional<std::uint32_t> previous;
    for (const auto& [code, glyph_char] : by_code) {
        if (previous && *previous + 1 == code) {
            out += ' ';
        } else {
            if (previous) out += "] ";
            out += std::to_string(code) + " [";
        }
        // Widths are looked up by original glyph id, since the face was measured before
        // subsetting; the code serves only as the key.
        out += std::to_string(face.width(glyph_char.first));
        previous = code;
    }
    if (previous) out += "]";
    return out + "]";
}

// Lets a reader turn codes back into text. The codespace declares two-byte codes, so each key is
// written as four hex digits; a code for A might read "<0003> <0041>".
std::string to_unicode(const std::map<std::uint32_t, std::pair<std::uint32_t, char32_t>>& by_code) {
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto it = by_code.begin();
    while (it != by_code.end()) {
        // The count has to be written ahead of its entries, so it is worked out first: 250
        // characters make blocks of 100, 100 and 50.
        const std::size_t block = std::min<std::size_t>(BFCHAR_BLOCK, std::size_t(std::distance(it, by_code.end())));
        out += std::to_string(block) + " beginbfchar\n";
        for (std::size_t i = 0; i < block; ++i, ++it) {
            out += '<';
            append_hex4(out, it->first);
            out += "> <" + utf16_hex(it->second.second) + ">\n";
        }
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Takes a dictionary that is still open, beginning with "<<", and closes it after adding the
// length. Length counts the data alone, not the line break before endstream.
std::string stream(std::string dictionary, const std::string& data) {
    return dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

}  // namespace

// Numbers are position plus one and entries are not removed, so a number once given stays valid.
// Slots 6, 0, 6 yield 1, 2, 1. use() indexes with this number unchecked, so it must come from
// here.
std::uint32_t Embedding::resource(std::uint32_t slot) {
    for (std::size_t i = 0; i < used_.size(); ++i) {
        if (used_[i].slot == slot) return static_cast<std::uint32_t>(i + 1);
    }
    used_.push_back({slot, {}});
    return static_cast<std::uint32_t>(used_.size());
}

// An FNV-1a hash over the PostScript name and the glyph ids, four bytes each, low byte first. The
// map is ordered by glyph, so drawing order does not alter the tag.
std::string subset_tag(const LoadedFace& face, const Embedding::Used& used) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::uint64_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
    for (char c : face.postscript_name) mix(static_cast<unsigned char>(c));
    for (const auto& [glyph, c] : used.glyphs) {
        for (int shift = 0; shift < 32; shift += 8) mix((glyph >> shift) & 0xFF);
    }
    std::string tag;
    // Takes base-26 digits, lowest first: a hash of 27 would give BBAAAA.
    for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
    return tag;
}

// objects[i] takes number first_object + i, and the references rely on that: with first_object 10,
// the Type0 font names 11 and 14, the CIDFont 12, and the descriptor 13.
EmbeddedFace embed_face(const LoadedFace& face, const Embedding::Used& used, std::uint64_t first_object) {
    EmbeddedFace out;
    const std::optional<Subset> sub = subset(face, used);
    bool cid_keyed = false;
    if (sub) {
        // Codes start as subset glyph ids; use_cids rewrites them in place when the font is
        // CID-keyed.
        out.codes = sub->new_glyphs;
        cid_keyed = use_cids(*sub, out.codes);
    } else {
        // Unembedded, a reader substitutes a face; ToUnicode still gives the text back.
        orlith_core::log::emit(orlith_core::log::Level::Warn, TARGET,
                               [&] { return "cannot subset font " + face.path + "; it is not embedded"; });
        for (const auto& [glyph, c] : used.glyphs) out.codes.emplace(glyph, glyph);
    }
    std::map<std::uint32_t, std::pair<std::uint32_t, char32_t>> by_code;
    // Turned round to be keyed by code, as the width runs and the CMap need ascending codes. at()
    // finds an entry because both branches above fill codes for every used glyph.
    for (const auto& [glyph, c] : used.glyphs) by_code.emplace(out.codes.at(glyph), std::pair{glyph, c});

    const std::string name = "/" + subset_tag(face, used) + "+" + face.postscript_name;
    // Identity-H makes each two-byte code in a content stream the CID itself, so the codes need no
    // further encoding table.
    out.objects[0] = "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
                     " /Encoding /Identity-H /DescendantFonts [" + ref(first_object + 1) + "] /ToUnicode " +
                     ref(first_object + 4) + " >>";
    // For TrueType, CIDToGIDMap Identity makes the CID the subset glyph id, which is what codes
    // holds in that case.
    out.objects[1] = std::string("<< /Type /Font /Subtype ") + (face.cff ? "/CIDFontType0" : "/CIDFontType2") +
                     " /BaseFont " + name +
                     " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                     ref(first_object + 2) + " /W " + widths_array(face, by_code) +
                     (face.cff ? "" : " /CIDToGIDMap /Identity") + " >>";
    // Left open here, because the font file reference is added only once a program is known to
    // exist.
    std::string descriptor = "<< /Type /FontDescriptor /FontName " + name + " /Flags 4 /FontBBox [" +
                             std::to_string(face.bbox[0]) + " " + std::to_string(face.bbox[1]) + " " +
                             std::to_string(face.bbox[2]) + " " + std::to_string(face.bbox[3]) +
                             "] /ItalicAngle " + n(face.italic_angle) + " /Ascent " + std::to_string(face.ascent) +
                             " /Descent " + std::to_string(face.descent) + " /CapHeight " +
                             std::to_string(face.cap_height) + " /StemV 80";
    // A CID-keyed CFF goes bare: readers that take the OpenType form pick its
    // glyphs by glyph id, not through the charset.
    const std::string program = !sub ? std::string() : flate(cid_keyed ? sub->cff : sub->program);
    // The program is empty when either subsetting or compression failed. The object is then
    // written as null, so the five numbers stay filled and the descriptor simply names no font
    // file.
    if (!program.empty()) {
        descriptor += (face.cff ? " /FontFile3 " : " /FontFile2 ") + ref(first_object + 3);
        // The dictionary must match the bytes: bare CFF for CID-keyed fonts, a whole OpenType file
        // for other CFF fonts, and TrueType with Length1 giving its size before compression.
        out.objects[3] = stream(cid_keyed  ? "<< /Subtype /CIDFontType0C /Filter /FlateDecode"
                                : face.cff ? "<< /Subtype /OpenType /Filter /FlateDecode"
                                           : "<< /Length1 " + std::to_string(sub->program.size()) +
                                                 " /Filter /FlateDecode",
                                program);
    } else {
        out.objects[3] = "null";
    }
    out.objects[2] = descriptor + " >>";
    const std::string cmap = to_unicode(by_code);
    const std::string packed = flate(cmap);
    // If compression fails the map is written plain, without a Filter entry, so text stays
    // extractable.
    out.objects[4] = packed.empty() ? stream("<<", cmap) : stream("<< /Filter /FlateDecode", packed);
    return out;
}

}  // namespace orlith_pdf::detail
