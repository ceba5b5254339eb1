/*
 * Turns the cells of a worksheet part into small XML texts that can be compared between packages
 * whose string and style tables are laid out differently. The constructor follows relationships
 * from the package to the workbook and on to its shared strings and styles, and keeps them as
 * strings_ and formats_, indexed as the file indexes them. cells() then replaces each cell's
 * indexes with what they point to. The helpers bring different spellings of the same thing to one
 * form, mostly by dropping defaults. Parts that are absent and indexes that lead nowhere give
 * empty results or "missing" markers instead of an error.
 */
#include "decoded_cells.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_xlsx/xml/el_write.h"
#include "orlith_xlsx/xml/parse.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::testing {
namespace {

// An empty name, a failed read and a read that yields no element all become nullopt, so the result
// of related() can be passed in unchecked.
std::optional<xml::El> part_xml(package::Package& package, const std::string& part) {
    if (part.empty()) return std::nullopt;
    auto read = package.read_xml(part);
    if (!read || !*read) return std::nullopt;
    return std::move(**read);
}

// The first internal relationship of this kind wins. External ones are passed over because their
// target is not a part of the package. An empty part name stands for the package itself, which is
// how the constructor finds the workbook.
std::string related(package::Package& package, const std::string& part, std::string_view kind) {
    const auto rels = package.rels(part);
    if (!rels) return "";
    for (const auto& rel : *rels) {
        if (rel.kind == kind && !rel.external) return rel.target;
    }
    return "";
}

// An XML boolean attribute; `absent` is the answer when it is not there. A present value other
// than "1" or "true" counts as off, whatever `absent` says.
bool on(std::optional<std::string_view> value, bool absent) {
    return value ? *value == "1" || *value == "true" : absent;
}

// A colour as shown: an ARGB colour's alpha is not drawn, and hex digits compare in
// either case.
std::string colour(const xml::El* el) {
    if (el == nullptr) return "";
    std::string out = "<" + el->name;
    for (const xml::Attr& attr : el->attrs) {
        std::string value = attr.value;
        if (attr.name == "rgb") {
            // The lambda takes an unsigned char because toupper is undefined for negative values,
            // which a plain char may hold.
            std::ranges::transform(value, value.begin(), [](unsigned char c) { return char(std::toupper(c)); });
            // "ff336699" has become "FF336699" by now and is cut to "336699", the same as a
            // six-digit colour.
            if (value.size() == 8) value = value.substr(2);
        }
        // Compared as a number, so "0" and "0.0" are both dropped like a tint that was never
        // written.
        if (attr.name == "tint" && std::strtod(value.c_str(), nullptr) == 0) continue;
        out += " " + attr.name + "=\"" + xml::esc_attr(value) + "\"";
    }
    return out + "/>";
}

// A font as drawn: switches at their defaults and the family, character set and
// scheme hints, which only say how to find a substitute, left out; properties in any
// order. A cell font without a size or name takes those of `base`, the default font.
std::string font(const xml::El& el, const xml::El* base = nullptr) {
    std::vector<std::string> parts;
    for (const xml::El& part : el.children) {
        const auto val = part.attr("val");
        if (part.name == "b" || part.name == "i" || part.name == "strike" || part.name == "outline" ||
            part.name == "shadow" || part.name == "condense" || part.name == "extend") {
            // A bare <b/> means on, hence the default of true; <b val="0"/> leaves nothing, just
            // like no element at all.
            if (on(val, true)) parts.push_back("<" + part.name + "/>");
        } else if (part.name == "u") {
            // A bare <u/> is a single underline, so it comes out the same as one that says
            // val="single".
            if (val.value_or("single") != "none") parts.push_back("<u val=\"" + std::string(val.value_or("single")) + "\"/>");
        } else if (part.name == "vertAlign") {
            if (val.value_or("baseline") != "baseline") parts.push_back(xml::element_text(part, ""));
        } else if (part.name == "color") {
            parts.push_back(colour(&part));
        } else if (part.name == "sz" || part.name == "name" || part.name == "rFont") {
            // Rich text runs call the font name rFont and cell fonts call it name; both are
            // written as name.
            parts.push_back("<" + std::string(part.name == "rFont" ? "name" : part.name) + " val=\"" +
                            xml::esc_attr(val.value_or("")) + "\"/>");
        }
    }
    // Fonts of text runs come without a base, so they list only what the run itself sets.
    if (base != nullptr) {
        for (const std::string_view inherited : {"sz", "name"}) {
            const xml::El* own = el.child(inherited);
            const xml::El* from = base->child(inherited);
            if (own == nullptr && from != nullptr)
                parts.push_back("<" + std::string(inherited) + " val=\"" + xml::esc_attr(from->attr("val").value_or("")) +
                                "\"/>");
        }
    }
    // Sorting comes after the inherited parts are added, so an inherited size or name lands where
    // an own one would.
    std::ranges::sort(parts);
    std::string out = "<font>";
    for (const auto& part : parts) out += part;
    return out + "</font>";
}

// A fill as drawn: no pattern draws nothing, a solid one only its foreground.
std::string fill(const xml::El& el) {
    const xml::El* pattern = el.child("patternFill");
    // A fill of another kind, such as a gradient, is written as it stands, without the clean-up
    // below.
    if (pattern == nullptr) return el.children.empty() ? "<fill/>" : xml::element_text(el, "");
    const std::string type(pattern->attr("patternType").value_or("none"));
    if (type == "none") return "<fill/>";
    std::string out = "<fill pattern=\"" + xml::esc_attr(type) + "\">" + colour(pattern->child("fgColor"));
    if (type != "solid") out += colour(pattern->child("bgColor"));
    return out + "</fill>";
}

// A border's drawn sides, "start" and "end" being the left and right ones.
std::string border(const xml::El& el) {
    std::string out = "<border";
    // The flags are attributes of the border itself and are written in this fixed order, whatever
    // order the file has them in.
    for (const std::string_view diagonal : {"diagonalUp", "diagonalDown"}) {
        if (on(el.attr(diagonal), false)) out += " " + std::string(diagonal) + "=\"1\"";
    }
    out += ">";
    for (const xml::El& side : el.children) {
        const std::string style(side.attr("style").value_or("none"));
        if (style == "none") continue;
        const std::string name = side.name == "start" ? "left" : side.name == "end" ? "right" : side.name;
        // Automatic is what no colour means.
        const xml::El* color = side.child("color");
        // With the pointer cleared, colour() adds nothing, so auto="1", indexed="64" and no colour
        // element all give the same side.
        if (color != nullptr && (on(color->attr("auto"), false) || color->attr("indexed") == "64")) color = nullptr;
        out += "<" + name + " style=\"" + xml::esc_attr(style) + "\">" + colour(color) + "</" + name + ">";
    }
    return out + "</border>";
}

// Alignment and protection without the attributes at their defaults.
std::string settings(const xml::El* el, std::string_view name, std::string_view defaults) {
    // A missing element and one that holds nothing but defaults both come out as the bare element,
    // such as <protection/>.
    std::string out = "<" + std::string(name);
    if (el != nullptr) {
        for (const xml::Attr& attr : el->attrs) {
            // Booleans are brought to 1 and 0 before the lookup, as the lists of defaults spell
            // them that way: wrapText="false" is found as wrapText=0.
            std::string value = attr.value == "true" ? "1" : attr.value == "false" ? "0" : attr.value;
            if (defaults.find(" " + attr.name + "=" + value + " ") != std::string_view::npos) continue;
            out += " " + attr.name + "=\"" + xml::esc_attr(value) + "\"";
        }
    }
    return out + "/>";
}

// A string item with its runs, without xml:space, which only says how the text was kept.
std::string string_item(const xml::El& item) {
    std::string out = "<si>";
    for (const xml::El& part : item.children) {
        if (part.name == "t") {
            out += "<t>" + xml::esc(part.text) + "</t>";
        } else if (part.name == "r") {
            const xml::El* text = part.child("t");
            if (text == nullptr || text->text.empty()) continue;  // a run of no text shows nothing
            out += "<r>";
            // The run's properties are written only if it has an rPr, so a run without one stays
            // distinct from one whose rPr sets nothing.
            if (const xml::El* props = part.child("rPr")) out += font(*props);
            out += "<t>" + xml::esc(text->text) + "</t></r>";
        } else {
            out += xml::element_text(part, "");
        }
    }
    return out + "</si>";
}

// settings() looks for " name=value " with the blanks, so that only a whole pair matches. Each
// entry, the first and last too, needs a blank on both sides.
constexpr std::string_view ALIGNMENT_DEFAULTS =
    " horizontal=general vertical=bottom textRotation=0 wrapText=0 indent=0 relativeIndent=0 justifyLastLine=0 "
    "shrinkToFit=0 readingOrder=0 ";
constexpr std::string_view PROTECTION_DEFAULTS = " locked=1 hidden=0 ";

// Formula attributes at their schema defaults say nothing, nor does "always calculate
// array" on a formula that is not an array formula.
bool default_formula_attr(const xml::El& f, const xml::Attr& attr) {
    if (attr.name == "aca" && f.attr("t") != "array") return true;
    // aca is listed although the line above handles it: on an array formula aca="0" is still the
    // default, while aca="1" is kept.
    constexpr std::string_view FALSE_BY_DEFAULT[] = {"aca", "ca", "bx", "dt2D", "dtr", "del1", "del2"};
    const bool off = attr.value == "0" || attr.value == "false";
    return (off && std::ranges::find(FALSE_BY_DEFAULT, attr.name) != std::end(FALSE_BY_DEFAULT)) ||
           (attr.name == "t" && attr.value == "normal");
}

// Whether a string is shared, inline or written directly does not show, so without a formula all
// three are "text". With a formula a shared string counts as "str", since cells() writes its
// characters into <v> as it does for a direct string result. Other types, such as "b" and "e",
// pass through.
std::string text_type(std::string_view t, bool formula) {
    if (t.empty() || t == "n") return "n";
    if (formula && t == "s") return "str";
    if (t == "s" || t == "inlineStr" || (t == "str" && !formula)) return "text";
    return std::string(t);
}

// Joins the item's own text and that of its runs and drops their fonts. Other children, such as
// phonetic text, are not included.
std::string plain_text(const xml::El& item) {
    std::string out = item.child("t") != nullptr ? item.child("t")->text : "";
    for (const xml::El& run : item.kids("r")) {
        if (const xml::El* text = run.child("t")) out += text->text;
    }
    return out;
}

// The cells an array formula fills beside its own: they hold its results, which the
// reader takes from the formula and not from the file.
std::vector<orlith_core::addr::RangeRef> array_results(const xml::El& data) {
    std::vector<orlith_core::addr::RangeRef> out;
    for (const xml::El& row : data.kids("row")) {
        for (const xml::El& c : row.kids("c")) {
            const xml::El* f = c.child("f");
            if (f == nullptr || f->attr("t") != "array") continue;
            // A ref that does not parse adds no range, so the cells around that formula stay in
            // the output.
            if (const auto range = orlith_core::addr::RangeRef::parse(f->attr("ref").value_or(""))) out.push_back(*range);
        }
    }
    return out;
}

}  // namespace

// The package is kept by reference for later calls of cells(), so it has to outlive this object.
// Without a styles part or cellXfs, formats_ stays empty and format() answers each id with its
// missing marker.
DecodedCells::DecodedCells(package::Package& package) : package_(package) {
    const std::string book = related(package, "", "officeDocument");
    if (const auto sst = part_xml(package, related(package, book, "sharedStrings"))) {
        // The items are copied because the parsed tree ends with this block; an item's position is
        // the index that cells refer to.
        for (const xml::El& item : sst->kids("si")) strings_.push_back(item);
    }
    const auto styles = part_xml(package, related(package, book, "styles"));
    if (!styles) return;
    std::map<std::string, std::string> codes;
    if (const xml::El* formats = styles->child("numFmts")) {
        for (const xml::El& format : formats->kids("numFmt")) {
            codes[std::string(format.attr("numFmtId").value_or(""))] = format.attr("formatCode").value_or("");
        }
    }
    const xml::El* fonts = styles->child("fonts");
    // The first font of the table serves as the default that fills in a missing size or name.
    const xml::El* base = fonts != nullptr ? fonts->child("font") : nullptr;
    const auto font_of = [&](const xml::El& el) { return font(el, base); };
    // Shows the entry that an id points to, counting only children named `item`. No id means entry
    // 0. An id that is no number or lies past the end becomes a marker: fontId="7" in a table of
    // five fonts gives <font missing="7"/>.
    const auto nth = [&](std::string_view list, std::string_view item, std::optional<std::string_view> id,
                         const std::function<std::string(const xml::El&)>& shown) {
        const xml::El* parent = styles->child(list);
        const auto index = xml::read_u32(id.value_or("0"));
        std::uint32_t at = 0;
        if (parent != nullptr && index) {
            for (const xml::El& el : parent->kids(item)) {
                if (at++ == *index) return shown(el);
            }
        }
        return "<" + std::string(item) + " missing=\"" + std::string(id.value_or("")) + "\"/>";
    };
    const xml::El* xfs = styles->child("cellXfs");
    if (xfs == nullptr) return;
    for (const xml::El& xf : xfs->kids("xf")) {
        const std::string id(xf.attr("numFmtId").value_or("0"));
        const auto code = codes.find(id);
        // A code declared in the file wins, even for id 0. An undeclared id is kept by number, so
        // 14 becomes "#14" and still compares equal between packages.
        std::string out = "<format><numFmt code=\"" +
                          xml::esc_attr(code != codes.end() ? code->second : id == "0" ? "General" : "#" + id) + "\"/>";
        out += nth("fonts", "font", xf.attr("fontId"), font_of);
        out += nth("fills", "fill", xf.attr("fillId"), fill);
        out += nth("borders", "border", xf.attr("borderId"), border);
        out += settings(xf.child("alignment"), "alignment", ALIGNMENT_DEFAULTS);
        out += settings(xf.child("protection"), "protection", PROTECTION_DEFAULTS);
        for (const xml::Attr& attr : xf.attrs) {
            // Both are attributes of the xf itself; one that is off is left out like one that is
            // absent.
            if (on(attr.value, false) && (attr.name == "quotePrefix" || attr.name == "pivotButton"))
                out += "<" + attr.name + "/>";
        }
        // Each xf adds exactly one text, which keeps positions in formats_ equal to the style ids
        // in the cells.
        formats_.push_back(out + "</format>");
    }
}

std::string DecodedCells::format(std::size_t style) const {
    return style < formats_.size() ? formats_[style] : "<format missing=\"" + std::to_string(style) + "\"/>";
}

// A missing part or one without sheetData gives an empty map. Otherwise each cell is first tested
// for being an array result or showing nothing, and only then written.
std::map<std::string, std::string> DecodedCells::cells(const std::string& part) {
    std::map<std::string, std::string> out;
    const auto sheet = part_xml(package_, part);
    const xml::El* data = sheet ? sheet->child("sheetData") : nullptr;
    if (data == nullptr) return out;
    // Formats are compared by text and not by id, so an empty cell with style 5 is left out too if
    // style 5 looks like style 0.
    const std::string plain = format(0);
    const auto arrays = array_results(*data);
    for (const xml::El& row : data->kids("row")) {
        for (const xml::El& c : row.kids("c")) {
            const auto at = orlith_core::addr::CellRef::parse(c.attr("r").value_or(""));
            // For an array formula with ref B2:B4 this skips B3 and B4; the start cell B2 holds
            // the formula and is kept.
            if (at && std::ranges::any_of(arrays, [&](const auto& range) {
                    return range.start != *at && range.start.row <= at->row && at->row <= range.end.row &&
                           range.start.col <= at->col && at->col <= range.end.col;
                }))
                continue;
            const xml::El* f = c.child("f");
            const xml::El* v = c.child("v");
            if (v != nullptr && v->text.empty()) v = nullptr;  // an empty cached value is none
            const xml::El* inline_text = c.child("is");
            const std::string t(c.attr("t").value_or(""));
            // A missing or unreadable style id counts as 0.
            const std::string style = format(xml::read_u32(c.attr("s").value_or("0")).value_or(0));
            if (f == nullptr && v == nullptr && inline_text == nullptr && style == plain) continue;

            std::string text = "<c t=\"" + text_type(t, f != nullptr) + "\"";
            for (const xml::Attr& attr : c.attrs) {
                // The reference is the map's key, the style is written out as its format and the
                // type has been normalised; whatever else the cell carries is compared as it
                // stands.
                if (attr.name != "r" && attr.name != "s" && attr.name != "t")
                    text += " " + attr.name + "=\"" + xml::esc_attr(attr.value) + "\"";
            }
            text += ">";
            if (f != nullptr) {
                text += "<f";
                for (const xml::Attr& attr : f->attrs) {
                    if (default_formula_attr(*f, attr)) continue;
                    // "E2:E2" is the one cell E2.
                    std::string value = attr.value;
                    // The npos test has to come before the comparison. Without a colon, npos + 1
                    // wraps to 0, both halves would be the whole text, and resize(npos) would
                    // throw.
                    if (const auto colon = value.find(':');
                        attr.name == "ref" && colon != std::string::npos && value.substr(0, colon) == value.substr(colon + 1))
                        value.resize(colon);
                    text += " " + attr.name + "=\"" + xml::esc_attr(value) + "\"";
                }
                text += ">" + xml::esc(f->text) + "</f>";
            }
            // Inline text comes first, so a <v> beside it is ignored. The shared string case with
            // a formula must stand before the general one, as it writes a plain <v> instead of a
            // string item.
            if (inline_text != nullptr) {
                text += string_item(*inline_text);
            } else if (v != nullptr && t == "s" && f != nullptr) {
                const auto index = xml::read_u32(v->text);
                // A formula result carries no runs, so the text is flattened and equals the same
                // result stored with t="str". An index past the table gives an empty <v>.
                text += "<v>" + xml::esc(index && *index < strings_.size() ? plain_text(strings_[*index]) : "") + "</v>";
            } else if (v != nullptr && t == "s") {
                const auto index = xml::read_u32(v->text);
                text += index && *index < strings_.size() ? string_item(strings_[*index])
                                                          : "<si missing=\"" + xml::esc_attr(v->text) + "\"/>";
            } else if (v != nullptr && t == "str" && f == nullptr) {
                // Takes the shape string_item() gives a shared string of one plain <t>, so the two
                // storage forms compare equal.
                text += "<si><t>" + xml::esc(v->text) + "</t></si>";
            } else if (v != nullptr) {
                text += "<v>" + xml::esc(v->text) + "</v>";
            }
            // Keys sort as text, A10 before A2. If a reference occurs twice, the later cell
            // replaces the earlier one.
            out[std::string(c.attr("r").value_or(""))] = text + style + "</c>";
        }
    }
    return out;
}

}  // namespace orlith_xlsx::testing
