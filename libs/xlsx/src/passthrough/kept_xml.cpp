/*
 * Cuts kept elements out of sheet XML and reworks them as text, so what is not touched stays as it
 * was written. scan_sheet() walks the children of the root and hands candidates to
 * push_fragment(), which makes each one stand alone by adding the root's namespace prefixes.
 * map_rel_ids() can then walk such a fragment by itself and pass its relationship ids through a
 * callback. shape_spans() and strip_notes() handle VML by plain text search, without the
 * tokenizer.
 */
#include "orlith_xlsx/passthrough/kept_xml.h"

#include <algorithm>
#include <array>

#include "orlith_xlsx/xml/parse.h"
#include "orlith_xlsx/xml/raw_text.h"
#include "orlith_xlsx/xml/tokenizer.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::passthrough {

namespace {

constexpr std::size_t MAX_FRAGMENT = 4'194'304;
// Nesting limit for map_rel_ids(): 256 open elements pass, the 257th makes it fail.
constexpr std::size_t MAX_OPEN = 256;
// The Transitional and the Strict form of the same namespace; a prefix bound to either one marks
// relationship ids.
constexpr std::array<std::string_view, 2> REL_NAMESPACES = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships"};
constexpr std::array<std::string_view, 4> PLACES = {"oleObjects", "controls", "picture", "legacyDrawingHF"};

bool is_utf8(std::string_view s) { return !xml::first_invalid_utf8(s); }

// Collects only prefixed declarations; a default namespace has no colon in its key and is skipped.
// Values stay in their raw, escaped form because push_fragment() writes them back as they are.
std::vector<Declaration> root_declarations(const xml::Event& root) {
    std::vector<Declaration> out;
    auto attrs = root.attrs();
    for (xml::RawAttr attr; attrs.next(attr);) {
        if (attr.malformed || !attr.key.starts_with("xmlns:")) continue;
        const std::string_view prefix = attr.key.substr(6);
        // A value from a single-quoted attribute may hold a double quote, which would end the
        // attribute early once written between double quotes.
        if (!is_utf8(prefix) || !is_utf8(attr.value) || attr.value.find('"') != std::string_view::npos) continue;
        out.emplace_back(prefix, attr.value);
    }
    return out;
}

// Rebuilds one start or empty-element tag, mapping the values of attributes whose
// prefix is bound to a relationships namespace.
bool map_start(const xml::Event& tag, bool empty, std::vector<std::string>& prefixes, const RelIdMap& f,
               std::string& out) {
    // Two passes are needed because attributes have no order: r:id may stand before the xmlns:r
    // that gives it meaning in the same tag.
    auto first = tag.attrs();
    for (xml::RawAttr attr; first.next(attr);) {
        if (attr.malformed) return false;
        const bool bound = std::find(REL_NAMESPACES.begin(), REL_NAMESPACES.end(), attr.value) != REL_NAMESPACES.end();
        if (attr.key.starts_with("xmlns:") && bound) prefixes.emplace_back(attr.key.substr(6));
    }
    if (!is_utf8(tag.name)) return false;
    out += '<';
    out += tag.name;
    auto second = tag.attrs();
    for (xml::RawAttr attr; second.next(attr);) {
        const std::size_t colon = attr.key.find(':');
        // The prefix decides, not the local name, so r:embed is mapped just like r:id, while a
        // plain id is left alone.
        const bool mapped = !attr.key.starts_with("xmlns") && colon != std::string_view::npos &&
                            std::find(prefixes.begin(), prefixes.end(), attr.key.substr(0, colon)) != prefixes.end();
        std::string value(attr.value);
        if (mapped) {
            if (!is_utf8(attr.value)) return false;
            auto mapped_value = f(attr.value);
            // A callback that returns nothing stops the whole mapping, not just this attribute.
            if (!mapped_value) return false;
            value = xml::esc_attr(*mapped_value);
        }
        out += ' ';
        out += attr.key;
        out += "=\"";
        out += value;
        out += '"';
    }
    out += empty ? "/>" : ">";
    return true;
}

}  // namespace

// Takes the first attribute with any prefix and the local name id, without checking the namespace.
// A plain id has no colon and is passed over.
std::optional<std::string> rel_id_attr(std::string_view attrs) {
    xml::RawAttrs walk(attrs);
    for (xml::RawAttr attr; walk.next(attr);) {
        const std::size_t colon = attr.key.find(':');
        if (attr.malformed || colon == std::string_view::npos || attr.key.substr(colon + 1) != "id") continue;
        if (!is_utf8(attr.value)) return std::nullopt;
        return std::string(attr.value);
    }
    return std::nullopt;
}

// Files one element under its place, or drops it silently if it does not parse, has no known place
// or its place is already taken. text must begin at the element's opening bracket.
void push_fragment(std::vector<std::pair<std::string, std::string>>& fragments, std::string_view text,
                   std::string_view name, const std::vector<Declaration>& declarations) {
    // The search starts behind the opening bracket. For a controls tag without attributes it stops
    // at 9, and the declarations are inserted there, right after the name.
    const std::size_t name_end = std::min(text.find_first_of(" \t\r\n/>", 1), text.size());
    const std::string_view start_tag = text.substr(0, text.find('>'));
    std::string insertion;
    for (const auto& [prefix, uri] : declarations) {
        // Repeating a prefix that the tag declares itself would give a duplicate attribute, which
        // is not well-formed XML.
        if (start_tag.find("xmlns:" + prefix + "=") != std::string_view::npos) continue;
        insertion += " xmlns:" + prefix + "=\"" + uri + "\"";
    }
    std::string whole = std::string(text.substr(0, name_end)) + insertion + std::string(text.substr(name_end));
    std::string place(name);
    if (name == "AlternateContent") {
        auto parsed = xml::parse(whole);
        if (!parsed) return;
        const xml::El* choice = parsed->child("Choice");
        if (!choice || choice->children.empty()) return;
        // The wrapper is filed under what its Choice holds, so one around controls gets the place
        // controls, while the text keeps the whole wrapper.
        place = choice->children.front().name;
    }
    if (std::find(PLACES.begin(), PLACES.end(), place) == PLACES.end()) return;
    const bool held = std::any_of(fragments.begin(), fragments.end(), [&](const auto& f) { return f.first == place; });
    if (!held) fragments.emplace_back(std::move(place), std::move(whole));
}

// Returns nullopt if the markup breaks before the root's end, even when fragments were already
// found. Text with no root, or with an empty one, gives an empty scan.
std::optional<SheetScan> scan_sheet(std::string_view text) {
    SheetScan scan;
    xml::Tokenizer tokens(text);
    std::optional<std::vector<Declaration>> declarations;  // set once the root has started
    for (xml::Event ev;;) {
        if (!tokens.next(ev)) return std::nullopt;
        if (ev.kind == xml::EventKind::Eof) break;
        // Children are skipped whole below, so an end tag met here can only be the root's.
        if (ev.kind == xml::EventKind::End && declarations) break;
        if (ev.kind != xml::EventKind::Start && ev.kind != xml::EventKind::Empty) continue;
        if (!declarations) {
            if (ev.kind == xml::EventKind::Empty) break;
            declarations = root_declarations(ev);
            continue;
        }
        const std::string_view local = xml::local_name(ev.name);
        if (local == "legacyDrawing") scan.legacy_drawing = rel_id_attr(ev.body);
        if (local == "pageSetup") scan.page_setup = rel_id_attr(ev.body);
        const std::uint64_t begin = ev.begin;
        // An empty controls, oleObjects or AlternateContent has nothing inside to keep; the two
        // places tested here carry their id on the tag itself.
        if (ev.kind == xml::EventKind::Empty) {
            if (local == "picture" || local == "legacyDrawingHF")
                push_fragment(scan.fragments, text.substr(begin, ev.end - begin), local, *declarations);
            continue;
        }
        const std::string name(local);
        // Jumps past everything inside, so only direct children of the root are looked at.
        // Otherwise the pageSetup within a custom sheet view would replace the sheet's own.
        auto end = tokens.skip_element();
        if (!end) return std::nullopt;
        const bool candidate = name == "picture" || name == "controls" || name == "oleObjects" ||
                               name == "legacyDrawingHF" || name == "AlternateContent";
        if (candidate && *end - begin <= MAX_FRAGMENT) {
            push_fragment(scan.fragments, text.substr(begin, *end - begin), name, *declarations);
        }
    }
    return scan;
}

// Rebuilds start tags with mapped ids and copies everything else byte for byte. A null result
// means damaged XML, too deep nesting, bad UTF-8 or an id that the callback refused.
std::optional<std::string> map_rel_ids(std::string_view xml, const RelIdMap& f) {
    std::string out;
    std::vector<std::string> prefixes;
    std::size_t open = 0;
    xml::Tokenizer tokens(xml);
    for (xml::Event ev;;) {
        if (!tokens.next(ev)) return std::nullopt;
        if (ev.kind == xml::EventKind::Eof) break;
        if (ev.kind == xml::EventKind::Start && ++open > MAX_OPEN) return std::nullopt;
        if (ev.kind == xml::EventKind::Start || ev.kind == xml::EventKind::Empty) {
            if (!map_start(ev, ev.kind == xml::EventKind::Empty, prefixes, f, out)) return std::nullopt;
            continue;
        }
        // The test keeps a stray end tag from wrapping the unsigned counter.
        if (ev.kind == xml::EventKind::End && open > 0) --open;
        out += xml.substr(ev.begin, ev.end - ev.begin);
    }
    // Covers what was copied unchecked, such as text and unmapped attribute values.
    if (!is_utf8(out)) return std::nullopt;
    return out;
}

// Returns begin and end offsets, end excluded, in rising order and without overlap. A self-closed
// shape of 10 bytes at the start gives 0 and 10.
std::vector<std::pair<std::size_t, std::size_t>> shape_spans(std::string_view vml) {
    constexpr std::string_view OPEN = "<v:shape";
    constexpr std::string_view CLOSE = "</v:shape>";
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t at = 0;
    while ((at = vml.find(OPEN, at)) != std::string_view::npos) {
        const std::size_t after = at + OPEN.size();
        // The name must end here; otherwise v:shapetype and v:shapelayout would pass as shapes.
        if (after < vml.size() && std::string_view(" \t\r\n/>").find(vml[after]) == std::string_view::npos) {
            at = after;
            continue;
        }
        const std::size_t gt = vml.find('>', after);
        if (gt == std::string_view::npos) break;
        std::size_t end = gt + 1;
        if (vml[gt - 1] != '/') {
            const std::size_t close = vml.find(CLOSE, end);
            // A shape that is never closed ends the search, and the spans found so far are still
            // returned.
            if (close == std::string_view::npos) break;
            end = close + CLOSE.size();
        }
        spans.emplace_back(at, end);
        at = end;
    }
    return spans;
}

// Copies the text between note shapes and leaves all else in place. In 100 bytes with a note at 10
// to 50 and a control at 50 to 90, the result is bytes 0 to 10 and 50 to 100. Without notes it
// equals the input.
std::string strip_notes(std::string_view vml) {
    std::string out;
    std::size_t from = 0;
    for (const auto& [begin, end] : shape_spans(vml)) {
        if (vml.substr(begin, end - begin).find("ObjectType=\"Note\"") == std::string_view::npos) continue;
        out += vml.substr(from, begin - from);
        from = end;
    }
    out += vml.substr(from);
    return out;
}

}  // namespace orlith_xlsx::passthrough
