#include <array>
#include <optional>

#include "orlith_xlsx/styles/palette.h"
#include "orlith_xlsx/styles/read.h"
#include "orlith_xlsx/tables/builtin_formats.h"
#include "words.h"

namespace orlith_xlsx::styles {

namespace st = orlith_model::style;

namespace {

// The built-in codes as shared texts, made once, so that reading a cell format allocates no code.
const std::optional<orlith_core::SharedStr>& builtin_shared(std::uint32_t id) {
    static constexpr std::uint32_t COUNT = 50;
    static const auto table = [] {
        std::array<std::optional<orlith_core::SharedStr>, COUNT> shared;
        for (std::uint32_t i = 0; i < COUNT; ++i) {
            if (const auto code = tables::builtin_format(i)) shared[i] = orlith_core::SharedStr(*code);
        }
        return shared;
    }();
    static const std::optional<orlith_core::SharedStr> none;
    return id < COUNT ? table[id] : none;
}

st::Protection read_protection(const xml::El& el) {
    st::Protection protection;
    protection.locked = el.attr_bool("locked") != false;
    protection.hidden = el.attr_bool("hidden") == true;
    return protection;
}

// Alignment and protection, which cell and differential formats read alike.
void read_align_and_protection(const xml::El& el, st::Style& style) {
    if (const xml::El* align = el.child("alignment")) style.align = read_alignment(*align);
    if (const xml::El* protection = el.child("protection")) style.protection = read_protection(*protection);
}

// Every element of the section read by the reader; an empty list without the section.
template <typename T, typename Read>
std::vector<T> read_all(const xml::El* section, std::string_view name, Read read) {
    std::vector<T> items;
    if (section == nullptr) return items;
    for (const xml::El& el : section->kids(name)) items.push_back(read(el));
    return items;
}

std::vector<std::uint32_t> read_palette(const xml::El* colors) {
    const auto defaults = default_palette();
    const xml::El* indexed = colors == nullptr ? nullptr : colors->child("indexedColors");
    auto palette = read_all<std::uint32_t>(indexed, "rgbColor", [&](const xml::El& el) {
        const st::Color color = read_color(el, defaults);
        return color.kind() == st::Color::Kind::Rgb ? color.rgb() : 0u;
    });
    if (palette.empty()) palette.assign(defaults.begin(), defaults.end());
    return palette;
}

NumFmtMap read_num_fmts(const xml::El* section) {
    NumFmtMap map;
    if (section == nullptr) return map;
    for (const xml::El& el : section->kids("numFmt")) {
        const auto id = el.attr_u32("numFmtId");
        const auto code = el.attr("formatCode");
        if (id && code) map.insert_or_assign(*id, orlith_core::SharedStr(*code));
    }
    return map;
}

st::Style read_dxf(const xml::El& dxf, std::span<const std::uint32_t> palette, const NumFmtMap& num_fmts) {
    st::Style style;
    if (const xml::El* el = dxf.child("font")) {
        // A differential format changes how text looks, never its face or size.
        const st::Font font = read_font(*el, palette);
        style.font.color = font.color;
        style.font.bold = font.bold;
        style.font.italic = font.italic;
        style.font.strike = font.strike;
        style.font.vert = font.vert;
        style.font.underline = font.underline;
    }
    if (const xml::El* el = dxf.child("numFmt")) {
        if (const auto code = el->attr("formatCode")) {
            style.num_fmt = st::NumFmt(orlith_core::SharedStr(*code));
        } else if (const auto id = el->attr_u32("numFmtId")) {
            style.num_fmt = st::NumFmt(num_fmt_code(*id, num_fmts));
        }
    }
    if (const xml::El* el = dxf.child("fill")) style.fill = read_fill(*el, palette, true);
    if (const xml::El* el = dxf.child("border")) style.borders = read_border(*el, palette);
    read_align_and_protection(dxf, style);
    return style;
}

}  // namespace

orlith_core::SharedStr num_fmt_code(std::uint32_t id, const NumFmtMap& num_fmts) {
    if (const auto it = num_fmts.find(id); it != num_fmts.end()) return it->second;
    if (const auto& builtin = builtin_shared(id)) return *builtin;
    return st::NumFmt().shared();
}

// The apply attributes and xfId are not read: what a cell format names always applies.
st::Style read_xf(const xml::El& xf, std::span<const st::Font> fonts, std::span<const st::Fill> fills,
                  std::span<const st::Borders> borders, const NumFmtMap& num_fmts,
                  const feature_bags::CheckboxFlags* checkbox_flags) {
    st::Style style;
    if (const auto id = xf.attr_u32("fontId"); id && *id < fonts.size()) {
        style.font = fonts[*id];
    } else if (!fonts.empty()) {
        style.font = fonts[0];
    }
    if (const auto id = xf.attr_u32("fillId"); id && *id < fills.size()) style.fill = fills[*id];
    if (const auto id = xf.attr_u32("borderId"); id && *id < borders.size()) style.borders = borders[*id];
    if (checkbox_flags != nullptr && feature_bags::xf_is_checkbox(xf, *checkbox_flags)) {
        style.num_fmt = st::NumFmt(orlith_core::SharedStr(words::CHECKBOX_CODE));
    } else {
        style.num_fmt = st::NumFmt(num_fmt_code(xf.attr_u32("numFmtId").value_or(0), num_fmts));
    }
    read_align_and_protection(xf, style);
    return style;
}

StylesIn read_styles(const xml::El& root, const feature_bags::CheckboxFlags& checkbox_flags) {
    StylesIn in;
    in.indexed_colors = read_palette(root.child("colors"));
    const std::span<const std::uint32_t> palette = in.indexed_colors;
    in.num_fmts = read_num_fmts(root.child("numFmts"));
    const auto fonts = read_all<st::Font>(root.child("fonts"), "font",
                                          [&](const xml::El& el) { return read_font(el, palette); });
    const auto fills = read_all<st::Fill>(root.child("fills"), "fill",
                                          [&](const xml::El& el) { return read_fill(el, palette, false); });
    const auto borders = read_all<st::Borders>(root.child("borders"), "border",
                                               [&](const xml::El& el) { return read_border(el, palette); });
    const auto xf_reader = [&](const feature_bags::CheckboxFlags* flags) {
        return [&, flags](const xml::El& el) { return read_xf(el, fonts, fills, borders, in.num_fmts, flags); };
    };
    in.cell_xfs = read_all<st::Style>(root.child("cellXfs"), "xf", xf_reader(&checkbox_flags));
    const auto style_xfs = read_all<st::Style>(root.child("cellStyleXfs"), "xf", xf_reader(nullptr));
    if (const xml::El* cell_styles = root.child("cellStyles")) {
        for (const xml::El& el : cell_styles->kids("cellStyle")) {
            const auto name = el.attr("name");
            const auto xf_id = el.attr_u32("xfId");
            if (!name || !xf_id || *xf_id >= style_xfs.size() || *name == "Normal") continue;
            in.named.emplace_back(std::string(*name), style_xfs[*xf_id]);
        }
    }
    in.dxfs = read_all<st::Style>(root.child("dxfs"), "dxf",
                                  [&](const xml::El& el) { return read_dxf(el, palette, in.num_fmts); });
    return in;
}

}  // namespace orlith_xlsx::styles
