/*
 * Recovers readable text from a rendered ImGui frame by matching textured quads to the font atlas.
 * For each draw list, collect turns the quads whose texture corners match a glyph into placed
 * glyphs, in drawing order. drawn_texts then joins neighbours into strings, using blanks_between
 * to restore spaces and to decide where a text ends. The index points into the atlas, so the atlas
 * must stay unchanged while the index is in use.
 */
#include "drawn_texts.h"

#include <cmath>
#include <map>
#include <utility>

#include "orlith_core/utf8.h"

namespace {

struct AtlasGlyph {
    const ImFont* font;
    const ImFontGlyph* glyph;
};

// A glyph as drawn: where its pen stood and how far it moved on.
struct Placed {
    char32_t code;
    // line_y is the top of the text line, not of the glyph; space is a blank's width at the drawn
    // size, which also serves to tell sizes apart.
    float pen_x, line_y, advance, space, scale;
    ImVec4 rect;
    bool clipped;
};

class GlyphIndex {
public:
    explicit GlyphIndex(const ImFontAtlas& atlas) {
        // Invisible glyphs produce no quad to match. If two glyphs share a corner, emplace keeps
        // the first.
        for (const ImFont* font : atlas.Fonts)
            for (const ImFontGlyph& glyph : font->Glyphs)
                if (glyph.Visible) by_corner_.emplace(std::pair{glyph.U0, glyph.V0}, AtlasGlyph{font, &glyph});
    }

    const AtlasGlyph* exact(ImVec2 uv0, ImVec2 uv1) const {
        const auto at = by_corner_.find({uv0.x, uv0.y});
        // Exact float comparison works because an uncut quad carries the glyph's own texture
        // coordinates unchanged.
        if (at == by_corner_.end() || at->second.glyph->U1 != uv1.x || at->second.glyph->V1 != uv1.y) return nullptr;
        return &at->second;
    }
    // The glyph a quad cut down to its clip rectangle shows part of.
    const AtlasGlyph* containing(ImVec2 uv0, ImVec2 uv1) const {
        for (const auto& [corner, entry] : by_corner_) {
            const ImFontGlyph& g = *entry.glyph;
            if (uv0.x >= g.U0 && uv0.y >= g.V0 && uv1.x <= g.U1 && uv1.y <= g.V1) return &entry;
        }
        return nullptr;
    }

private:
    std::map<std::pair<float, float>, AtlasGlyph> by_corner_;
};

// The glyph quad whose six indices start at `k`, as ImFont::RenderText writes one.
const ImDrawVert* quad_at(const ImDrawList& list, unsigned k, unsigned end) {
    if (k + 6 > end) return nullptr;
    const ImDrawIdx* idx = list.IdxBuffer.Data + k;
    const ImDrawIdx v = idx[0];
    if (idx[1] != v + 1 || idx[2] != v + 2 || idx[3] != v || idx[4] != v + 2 || idx[5] != v + 3) return nullptr;
    if (static_cast<int>(v) + 4 > list.VtxBuffer.Size) return nullptr;
    const ImDrawVert* q = list.VtxBuffer.Data + v;
    // The strict comparisons reject quads without texture area, such as solid fills that sample a
    // single white pixel.
    const bool square = q[0].uv.y == q[1].uv.y && q[1].uv.x == q[2].uv.x && q[2].uv.y == q[3].uv.y &&
                        q[3].uv.x == q[0].uv.x && q[0].uv.x < q[2].uv.x && q[0].uv.y < q[2].uv.y;
    return square ? q : nullptr;
}

void collect(const ImDrawList& list, const GlyphIndex& index, std::vector<Placed>& out) {
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        const ImVec4 clip = cmd.ClipRect;
        const unsigned end = cmd.IdxOffset + cmd.ElemCount;
        for (unsigned k = cmd.IdxOffset; k < end;) {
            const ImDrawVert* q = quad_at(list, k, end);
            const AtlasGlyph* found = q ? index.exact(q[0].uv, q[2].uv) : nullptr;
            const bool trimmed = q && !found && (found = index.containing(q[0].uv, q[2].uv)) != nullptr;
            if (!found) {
                // Other shapes may use any number of indices, so the scan advances by one until a
                // glyph quad lines up again.
                ++k;
                continue;
            }
            k += 6;
            const ImFontGlyph& g = *found->glyph;
            const ImVec4 rect{q[0].pos.x, q[0].pos.y, q[2].pos.x, q[2].pos.y};
            const float glyph_height = g.Y1 - g.Y0;
            // A cut glyph no longer tells its size: it has the size of the one before.
            const float scale = !trimmed && glyph_height > 0 ? (rect.w - rect.y) / glyph_height
                                : out.empty()                ? 1.0f
                                                             : out.back().scale;
            const ImFontGlyph* blank = found->font->FindGlyphNoFallback(' ');
            const float space = (blank ? blank->AdvanceX : found->font->FallbackAdvanceX) * scale;
            // Cut at the sides, or reaching past them; a row scrolled half out of a list is not.
            const bool cut = trimmed || rect.x < clip.x - 0.5f || rect.z > clip.z + 0.5f;
            // Removing the glyph's offset gives tall and short letters the same line: at scale 2,
            // a top of 110 with Y0 5 and a top of 106 with Y0 3 both give 100.
            out.push_back({static_cast<char32_t>(g.Codepoint), rect.x - g.X0 * scale, rect.y - g.Y0 * scale,
                           g.AdvanceX * scale, space, scale, rect, cut});
        }
    }
}

// The blanks between two glyphs of one text, or -1 when they belong to two texts.
int blanks_between(const Placed& before, const Placed& after) {
    if (std::fabs(after.line_y - before.line_y) > 1.0f || std::fabs(after.space - before.space) > 0.5f) return -1;
    const float gap = after.pen_x - (before.pen_x + before.advance);
    // With a space of 4 the tolerance is 1.1: a gap of 4.6 counts as one blank, 9 as two, and 2 or
    // 12 starts a new text.
    for (int blanks = 0; blanks <= 2; ++blanks)
        if (std::fabs(gap - static_cast<float>(blanks) * before.space) <= 0.15f * before.space + 0.5f) return blanks;
    return -1;
}

}  // namespace

std::vector<DrawnText> drawn_texts(const ImDrawData& data, const ImFontAtlas& atlas) {
    const GlyphIndex index(atlas);
    std::vector<DrawnText> texts;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        // Starting afresh for each list keeps a text from running on from one list into the next.
        std::vector<Placed> glyphs;
        collect(*data.CmdLists[l], index, glyphs);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const Placed& g = glyphs[i];
            // The first glyph gets -1, so a text exists before texts.back() is used.
            const int blanks = i == 0 ? -1 : blanks_between(glyphs[i - 1], g);
            if (blanks < 0) texts.push_back({{}, g.rect, false});
            DrawnText& text = texts.back();
            text.text.append(static_cast<std::size_t>(std::max(blanks, 0)), ' ');
            orlith_core::utf8::encode(g.code, text.text);
            text.box = {std::min(text.box.x, g.rect.x), std::min(text.box.y, g.rect.y), std::max(text.box.z, g.rect.z),
                        std::max(text.box.w, g.rect.w)};
            // One cut glyph marks the whole text as clipped.
            text.clipped = text.clipped || g.clipped;
        }
    }
    return texts;
}
