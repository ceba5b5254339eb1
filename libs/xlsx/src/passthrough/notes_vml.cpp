#include <algorithm>
#include <cstdint>
#include <limits>

#include "orlith_core/num.h"
#include "orlith_xlsx/passthrough/kept_writer.h"
#include "orlith_xlsx/passthrough/kept_xml.h"
#include "orlith_xlsx/xml/raw_text.h"

namespace orlith_xlsx::passthrough {

namespace {

constexpr std::string_view SHAPE_ID = "_x0000_s";
constexpr std::uint64_t SHAPES_PER_BLOCK = 1024;
constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();

std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) { return orlith_core::num::checked_add(a, b).value_or(MAX); }
std::uint64_t sat_mul(std::uint64_t a, std::uint64_t b) { return orlith_core::num::checked_mul(a, b).value_or(MAX); }

// The largest shape number in the text (at most 18 digits each), or none.
std::optional<std::uint64_t> highest_shape(std::string_view text) {
    std::optional<std::uint64_t> highest;
    for (auto at = text.find(SHAPE_ID); at != std::string_view::npos; at = text.find(SHAPE_ID, at + 1)) {
        std::size_t p = at + SHAPE_ID.size();
        std::uint64_t n = 0;
        std::size_t digits = 0;
        for (; p < text.size() && digits < 18 && text[p] >= '0' && text[p] <= '9'; ++p, ++digits) {
            n = n * 10 + std::uint64_t(text[p] - '0');
        }
        if (digits > 0) highest = std::max(highest.value_or(0), n);
    }
    return highest;
}

// The first v:shapetype element of the drawing, or nothing.
std::string_view first_shape_type(std::string_view vml) {
    constexpr std::string_view CLOSE = "</v:shapetype>";
    const auto open = vml.find("<v:shapetype");
    if (open == std::string_view::npos) return {};
    const auto close = vml.find(CLOSE, open);
    if (close == std::string_view::npos) return {};
    return vml.substr(open, close + CLOSE.size() - open);
}

// The shape with its id replaced by shape `number`; unchanged when it has none.
void append_renumbered(std::string& out, std::string_view shape, std::uint64_t number) {
    constexpr std::string_view ID = "id=\"_x0000_s";
    const auto at = shape.find(ID);
    const auto close = at == std::string_view::npos ? at : shape.find('"', at + 4);
    if (close == std::string_view::npos) {
        out += shape;
        return;
    }
    out += shape.substr(0, at);
    out += ID;
    out += std::to_string(number);
    out += shape.substr(close);
}

// Adds ",b" for every block in [first, last] to the data of the drawing's o:idmap.
void add_blocks(std::string& head, std::uint64_t first, std::uint64_t last) {
    constexpr std::string_view DATA = "data=\"";
    const auto idmap = head.find("<o:idmap");
    const auto data = idmap == std::string::npos ? idmap : head.find(DATA, idmap);
    const auto close = data == std::string::npos ? data : head.find('"', data + DATA.size());
    if (close == std::string::npos) return;
    std::string blocks;
    for (std::uint64_t b = first;; ++b) {
        blocks += "," + std::to_string(b);
        if (b >= last) break;
    }
    head.insert(close, blocks);
}

}  // namespace

void SheetKept::write_vml_rels(std::span<const orlith_model::preserved::PreservedRel> rels, std::string_view vml_name,
                               write::Out& out) const {
    if (!rels.empty()) write_rels_part(out, vml_name, rels, names);
}

std::optional<std::string> SheetKept::lone_vml(write::Rels& sheet_rels, write::Out& out) const {
    if (!kept || !kept->vml) return std::nullopt;
    const auto& vml = *kept->vml;
    const std::string name = out.kept.claim(vml.path);
    out.part(name, vml.data, VML_TYPE);
    write_vml_rels(vml.rels, name, out);
    // Note drawings written later take blocks above the kept shapes'.
    if (vml.data) {
        const std::string_view text(reinterpret_cast<const char*>(vml.data->data()), vml.data->size());
        if (const auto highest = highest_shape(text)) {
            const std::uint64_t block = *highest / SHAPES_PER_BLOCK;
            out.last_vml_block = std::uint32_t(std::clamp<std::uint64_t>(block, out.last_vml_block, UINT32_MAX));
        }
    }
    return sheet_rels.add("vmlDrawing", "/" + name);
}

std::string SheetKept::notes_vml(std::string own_vml, std::string_view vml_name, write::Out& out) const {
    if (!kept || !kept->vml) return own_vml;
    const auto& vml = *kept->vml;
    write_vml_rels(vml.rels, vml_name, out);
    std::string text;
    if (vml.data) xml::append_lossy({reinterpret_cast<const char*>(vml.data->data()), vml.data->size()}, text);
    const auto end = text.rfind("</xml>");
    if (end == std::string::npos) return own_vml;

    // Above every kept shape and every block given out so far in this save.
    const auto highest = highest_shape(text);
    const std::uint64_t block = std::max(highest ? *highest / SHAPES_PER_BLOCK + 1 : 1,
                                         std::uint64_t(out.last_vml_block) + 1);
    std::string added;
    if (text.find("id=\"_x0000_t202\"") == std::string::npos) added += first_shape_type(own_vml);
    const std::uint64_t base = sat_mul(block, SHAPES_PER_BLOCK);
    std::uint64_t k = 0;
    for (const auto& [from, to] : shape_spans(own_vml)) {
        ++k;
        append_renumbered(added, std::string_view(own_vml).substr(from, to - from), sat_add(base, k));
    }
    // Every block the note ids reach is listed, not just the first.
    const std::uint64_t last_block = sat_add(base, k) / SHAPES_PER_BLOCK;
    out.last_vml_block = std::uint32_t(std::clamp<std::uint64_t>(last_block, out.last_vml_block, UINT32_MAX));

    std::string head = text.substr(0, end);
    add_blocks(head, block, last_block);
    return head + added + text.substr(end);
}

}  // namespace orlith_xlsx::passthrough
