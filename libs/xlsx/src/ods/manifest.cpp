/*
 * Walks the manifest XML once and accepts or rejects it, keeping nothing from it. Each start tag
 * pushes a namespace scope and each end tag pops one, while a depth counter and a root flag
 * enforce a single manifest root that is closed by end of input. Any encryption-data element found
 * on the way stops the import.
 */
#include "orlith_xlsx/ods/read_ods.h"
#include "orlith_xlsx/xml/encoding.h"
#include "orlith_xlsx/xml/namespaces.h"
#include "orlith_xlsx/xml/raw_text.h"
#include "orlith_xlsx/xml/tokenizer.h"

namespace orlith_xlsx::ods {

namespace {

constexpr std::string_view MANIFEST_NS = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
constexpr std::size_t MAX_MANIFEST_DEPTH = 256;

IoError fault(std::string_view what) { return IoError::xml("ODS: " + std::string(what)); }

bool is_manifest(const xml::Event& ev, const xml::Namespaces& ns, std::string_view local) {
    return ns.element_uri(ev.name) == MANIFEST_NS && xml::local_name(ev.name) == local;
}

}  // namespace

orlith_core::Result<void, IoError> check_manifest(std::string_view manifest) {
    const xml::Utf8Text text = xml::to_utf8(manifest);
    xml::Tokenizer tokens(text.view(), xml::TokenizerOptions{.match_end_tags = true});
    xml::Namespaces ns;
    xml::Event ev;
    std::size_t depth = 0;
    bool root_seen = false;
    for (;;) {
        if (auto r = tokens.next(ev); !r) {
            const IoError& e = r.error();
            // Tokenizer errors of kind Xml gain the "ODS: " prefix; other kinds pass through
            // unchanged so the caller still sees their kind.
            return e.kind == IoError::Kind::Xml ? fault(e.detail) : e;
        }
        switch (ev.kind) {
            case xml::EventKind::Start:
            case xml::EventKind::Empty:
                // The element's own declarations must be in scope before its prefix is resolved
                // below.
                ns.push(ev);
                // Tested ahead of the root rule, so encryption is reported as such at any depth.
                if (is_manifest(ev, ns, "encryption-data"))
                    return IoError::invalid("encrypted ODS files are not supported");
                if (depth == 0) {
                    if (root_seen || !is_manifest(ev, ns, "manifest")) return fault("expected one manifest:manifest root");
                    root_seen = true;
                }
                // An empty element gets no End event, so its scope is popped here and depth stays
                // put.
                if (ev.kind == xml::EventKind::Empty) {
                    ns.pop();
                } else if (++depth > MAX_MANIFEST_DEPTH) {
                    return fault("manifest nested too deeply");
                }
                break;
            case xml::EventKind::End:
                if (depth == 0) return fault("unexpected manifest closing element");
                --depth;
                ns.pop();
                break;
            case xml::EventKind::Doctype:
                return fault("DOCTYPE is not supported");
            case xml::EventKind::Eof:
                if (!root_seen || depth != 0) return fault("incomplete manifest");
                return {};
            default:
                break;
        }
    }
}

}  // namespace orlith_xlsx::ods
