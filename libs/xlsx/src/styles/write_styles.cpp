#include "orlith_xlsx/styles/write.h"

#include <charconv>

#include "orlith_xlsx/feature_bags/checkbox.h"
#include "orlith_xlsx/styles/elements_xml.h"
#include "orlith_xlsx/styles/intern.h"
#include "orlith_xlsx/styles/num_fmts.h"
#include "orlith_xlsx/tables/builtin_styles.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "words.h"

namespace orlith_xlsx::styles {

namespace st = orlith_model::style;

namespace {

// The registry and interning lists of one call; their order decides the ids.
struct Ids {
    NumFmts num_fmts;
    Interned<st::Font> fonts;
    Interned<st::Fill> fills;
    Interned<st::Borders> borders;

    Ids() {
        intern(fills, st::Fill{});
        intern(fills, st::Fill{st::PatternType::Gray125, st::Color::Auto(), st::Color::Auto()});
        intern(borders, st::Borders{});
    }
};

// Appends ` name="value"`.
void attr(std::string& out, std::string_view name, std::uint32_t value) {
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out += ' ';
    out += name;
    out += "=\"";
    out.append(digits, end);
    out += '"';
}

std::string attr(std::string_view name, std::uint32_t value) {
    std::string out;
    attr(out, name, value);
    return out;
}

// Empty for a locked cell whose formula shows, the default.
std::string protection_xml(const st::Protection& protection) {
    if (protection == st::Protection{}) return {};
    return std::string("<protection locked=\"") + (protection.locked ? "1" : "0") + "\" hidden=\"" +
           (protection.hidden ? "1" : "0") + "\"/>";
}

// Appends the cell format of one style: its position is its StyleId.
void cell_xf(const st::Style& style, Ids& ids, std::string& out) {
    const std::uint32_t font = intern(ids.fonts, style.font);
    const std::uint32_t fill = intern(ids.fills, style.fill);
    const std::uint32_t border = intern(ids.borders, style.borders);
    const bool checkbox = style.num_fmt.code() == words::CHECKBOX_CODE;
    const std::uint32_t num_fmt = checkbox ? 0 : ids.num_fmts.id(style.num_fmt.code());
    out += "<xf";
    attr(out, "numFmtId", num_fmt);
    attr(out, "fontId", font);
    attr(out, "fillId", fill);
    attr(out, "borderId", border);
    out += " xfId=\"0\"";
    if (num_fmt != 0) out += " applyNumberFormat=\"1\"";
    if (font != 0) out += " applyFont=\"1\"";
    if (fill != 0) out += " applyFill=\"1\"";
    if (border != 0) out += " applyBorder=\"1\"";
    const std::string align = alignment_xml(style.align);
    const std::string protection = protection_xml(style.protection);
    if (!align.empty()) out += " applyAlignment=\"1\"";
    if (!protection.empty()) out += " applyProtection=\"1\"";
    if (align.empty() && protection.empty() && !checkbox) {
        out += "/>";
        return;
    }
    out += ">";
    out += align;
    out += protection;
    if (checkbox) {
        out += "<extLst><ext uri=\"";
        out += feature_bags::XF_COMPLEMENT_URI;
        out += "\" xmlns:xfpb=\"";
        out += write::uri::FEATURE_PROPERTY_BAG;
        out += "\"><xfpb:xfComplement i=\"0\"/></ext></extLst>";
    }
    out += "</xf>";
}

// The cell style format of a named style: no xfId, no apply attributes, no checkbox rule.
std::string style_xf(const st::Style& style, Ids& ids) {
    const std::uint32_t font = intern(ids.fonts, style.font);
    const std::uint32_t fill = intern(ids.fills, style.fill);
    const std::uint32_t border = intern(ids.borders, style.borders);
    const std::uint32_t num_fmt = ids.num_fmts.id(style.num_fmt.code());
    std::string out =
        "<xf" + attr("numFmtId", num_fmt) + attr("fontId", font) + attr("fillId", fill) + attr("borderId", border);
    const std::string inner = alignment_xml(style.align) + protection_xml(style.protection);
    return inner.empty() ? out + "/>" : out + ">" + inner + "</xf>";
}

bool font_differs(const st::Font& font) {
    return font.bold || font.italic || font.strike || font.underline != st::Underline::None ||
           font.vert != st::VertAlign::Baseline || font.color != st::Color::Auto();
}

// A differential format: only what it changes; never its font's face and size, nor protection.
std::string dxf(const st::Style& style, NumFmts& num_fmts) {
    std::string out = "<dxf>";
    if (font_differs(style.font)) out += font_xml(style.font, true, false);
    if (style.num_fmt.code() != "General") {
        out += "<numFmt" + attr("numFmtId", num_fmts.id(style.num_fmt.code())) + " formatCode=\"" +
               xml::esc_attr(style.num_fmt.code()) + "\"/>";
    }
    if (style.fill != st::Fill{}) out += fill_xml(style.fill, true);
    out += alignment_xml(style.align);
    if (style.borders != st::Borders{}) out += border_xml(style.borders);
    return out + "</dxf>";
}

// Appends <name count="n">, every item written, </name>.
template <typename T, typename Write>
void section(std::string& out, std::string_view name, const std::vector<T>& items, Write write) {
    out += "<";
    out += name;
    attr(out, "count", static_cast<std::uint32_t>(items.size()));
    out += ">";
    for (std::size_t i = 0; i < items.size(); ++i) out += write(items[i], i);
    out += "</";
    out += name;
    out += ">";
}

}  // namespace

StylesOut write_styles(const orlith_model::workbook::Workbook& book, std::span<const st::Style> dxfs,
                       std::span<const std::string> extra_codes) {
    Ids ids;
    const auto& styles = book.styles.styles();
    ids.fonts.index.reserve(styles.size());
    ids.fills.index.reserve(styles.size());
    intern(ids.fonts, book.styles.get(0).font);
    std::string cell_xfs;
    cell_xfs.reserve(styles.size() * 80);
    for (const st::Style& style : styles) cell_xf(style, ids, cell_xfs);

    std::vector<std::string> style_xfs = {"<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"};
    std::vector<std::string> cell_styles = {"<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"};
    for (const auto& [name, style] : book.cell_styles) {
        if (name.empty() || name == "Normal") continue;
        const auto xf_id = static_cast<std::uint32_t>(style_xfs.size());
        style_xfs.push_back(style_xf(style, ids));
        std::string entry = "<cellStyle name=\"" + xml::esc_attr(name) + "\"" + attr("xfId", xf_id);
        // A built-in style is marked customised, so that other programs take its definition from the file.
        if (const auto builtin = tables::builtin_style_id(name))
            entry += attr("builtinId", *builtin) + " customBuiltin=\"1\"";
        cell_styles.push_back(entry + "/>");
    }

    std::vector<std::string> dxf_texts;
    for (const st::Style& style : dxfs) dxf_texts.push_back(dxf(style, ids.num_fmts));
    for (const std::string& code : extra_codes) ids.num_fmts.id(code);

    const auto text = [](const std::string& s, std::size_t) -> const std::string& { return s; };
    std::string out(xml::DECLARATION);
    out.reserve(cell_xfs.size() + ids.fills.items.size() * 120 + 4096);
    out += "<styleSheet xmlns=\"";
    out += write::uri::SPREADSHEET_MAIN;
    out += "\">";
    if (!ids.num_fmts.customs().empty()) {
        section(out, "numFmts", ids.num_fmts.customs(), [](const auto& custom, std::size_t) {
            return "<numFmt" + attr("numFmtId", custom.first) + " formatCode=\"" + xml::esc_attr(custom.second) + "\"/>";
        });
    }
    section(out, "fonts", ids.fonts.items, [&](const st::Font& font, std::size_t i) {
        return font_xml(font, false, i == 0 && font.name == book.theme.minor_font);
    });
    section(out, "fills", ids.fills.items, [](const st::Fill& fill, std::size_t) { return fill_xml(fill, false); });
    section(out, "borders", ids.borders.items, [](const st::Borders& b, std::size_t) { return border_xml(b); });
    section(out, "cellStyleXfs", style_xfs, text);
    out += "<cellXfs";
    attr(out, "count", static_cast<std::uint32_t>(styles.size()));
    out += ">";
    out += cell_xfs;
    out += "</cellXfs>";
    section(out, "cellStyles", cell_styles, text);
    section(out, "dxfs", dxf_texts, text);
    out += "<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium2\" defaultPivotStyle=\"PivotStyleLight16\"/>";
    out += "</styleSheet>";
    return {std::move(out), ids.num_fmts.map()};
}

}  // namespace orlith_xlsx::styles
