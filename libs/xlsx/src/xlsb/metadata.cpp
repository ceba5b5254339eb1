/*
 * Reads an XML package part into a flat list of entries, one for each direct child of the root in
 * the expected namespace. metadata runs the tokenizer in one loop and keeps a stack of open names
 * in step with a stack of namespace scopes; entry_of copies a child's name and attributes. Deeper
 * and foreign elements must still nest correctly but give no entry. The entries are returned only
 * once the document ends complete.
 */
#include "orlith_xlsx/xlsb/metadata.h"

#include <algorithm>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/xml/namespaces.h"
#include "orlith_xlsx/xml/raw_text.h"
#include "orlith_xlsx/xml/tokenizer.h"

namespace orlith_xlsx::xlsb {

using orlith_core::Result;

namespace {

// The read fails when the 257th element is opened, so at most 256 can be open at once.
constexpr std::size_t MAX_DEPTH = 257;

bool all_white(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

Result<Entry, IoError> entry_of(const xml::Event& tag) {
    Entry entry{std::string(xml::local_name(tag.name)), {}};
    xml::RawAttrs attrs = tag.attrs();
    for (xml::RawAttr attr; attrs.next(attr);) {
        if (attr.malformed) return IoError::xml("malformed attribute " + std::string(attr.key));
        // Prefixed attributes, xmlns:x declarations among them, are left out, so a lookup by plain
        // name cannot hit them. Their values are not checked either.
        if (attr.key.find(':') != std::string_view::npos) continue;
        std::string value;
        if (!xml::append_attr_value(attr.value, value)) {
            return IoError::xml("invalid value of attribute " + std::string(attr.key));
        }
        entry.attributes.emplace_back(std::string(attr.key), std::move(value));
    }
    return entry;
}

}  // namespace

// The first match wins, and null means the key is absent. The pointer leads into this entry and
// must not outlive it.
const std::string* Entry::attr(std::string_view key) const noexcept {
    for (const auto& [name, value] : attributes) {
        if (name == key) return &value;
    }
    return nullptr;
}

IoError invalid(std::string_view reason) { return IoError::invalid("XLSB: " + std::string(reason)); }

Result<std::vector<Entry>, IoError> metadata(std::string_view bytes, std::string_view ns, std::string_view root) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // a UTF-8 mark is no text
    xml::Tokenizer tokens(bytes);
    xml::Namespaces scopes;
    std::vector<std::string_view> open;  // names of the open elements, for strict end tags
    std::vector<Entry> entries;
    bool root_seen = false;
    for (xml::Event ev;;) {
        if (auto step = tokens.next(ev); !step) return step.error();
        switch (ev.kind) {
        case xml::EventKind::Start:
        case xml::EventKind::Empty: {
            // The scope opens before the lookup, because an element's own xmlns declarations apply
            // to its own name. Each push needs one pop: at once for an empty element, otherwise at
            // its end tag.
            scopes.push(ev);
            const auto uri = scopes.element_uri(ev.name);
            const bool ours = uri && *uri == ns;
            if (open.empty()) {
                // A second top-level element fails here too, as root_seen is already set.
                if (!ours || xml::local_name(ev.name) != root || root_seen) {
                    return invalid("invalid package metadata root");
                }
                root_seen = true;
            } else if (ours && open.size() == 1) {
                auto entry = entry_of(ev);
                if (!entry) return entry.error();
                entries.push_back(std::move(*entry));
            }
            if (ev.kind == xml::EventKind::Empty) {
                scopes.pop();
            } else {
                open.push_back(ev.name);
                if (open.size() >= MAX_DEPTH) return invalid("package metadata is nested too deeply");
            }
            break;
        }
        case xml::EventKind::End:
            if (open.empty()) return invalid("unexpected metadata end");
            // Names are compared with their prefixes, so two prefixes of the same namespace do not
            // match each other.
            if (open.back() != ev.name) {
                return IoError::xml("end tag </" + std::string(ev.name) + "> does not match <" + std::string(open.back()) + ">");
            }
            open.pop_back();
            scopes.pop();
            break;
        case xml::EventKind::Text:
            // Text is not kept, but bad UTF-8 in it still fails the whole part.
            if (const auto bad = xml::first_invalid_utf8(ev.body)) {
                return IoError::xml("cannot decode input using UTF-8: invalid byte at offset " +
                                    std::to_string(ev.begin + *bad));
            }
            if (open.empty() && !all_white(ev.body)) return invalid("text outside package metadata");
            break;
        case xml::EventKind::Reference:
            // Outside the root even a reference to white space is refused, unlike plain white
            // space.
            if (open.empty()) return invalid("text outside package metadata");
            break;
        case xml::EventKind::Doctype:
            return invalid("DOCTYPE in package metadata is unsupported");
        case xml::EventKind::Eof:
            if (!root_seen || !open.empty()) return invalid("incomplete package metadata");
            return entries;
        default:
            break;
        }
    }
}

}  // namespace orlith_xlsx::xlsb
