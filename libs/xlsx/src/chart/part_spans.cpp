#include "part_spans.h"

#include <algorithm>

#include "orlith_xlsx/xml/raw_text.h"
#include "orlith_xlsx/xml/tokenizer.h"

namespace orlith_xlsx::chart {
namespace {

constexpr std::size_t MAX_SPAN_DEPTH = 256;

bool is_relationships_uri(std::string_view uri) noexcept { return uri.ends_with("/relationships"); }

// Whether an attribute's prefix is one the root binds to the relationships namespace.
bool names_a_part(const xml::Event& tag, const PartSpans& part) {
    auto attrs = tag.attrs();
    for (xml::RawAttr attr; attrs.next(attr);) {
        const std::size_t colon = attr.key.find(':');
        if (colon == std::string_view::npos || attr.key.starts_with("xmlns")) continue;
        const std::string_view prefix = attr.key.substr(0, colon);
        for (const auto& [declared, uri] : part.declarations) {
            if (declared == prefix && is_relationships_uri(uri)) return true;
        }
    }
    return false;
}

void read_declarations(const xml::Event& root, PartSpans& part) {
    auto attrs = root.attrs();
    for (xml::RawAttr attr; attrs.next(attr);) {
        if (!attr.malformed && attr.key.starts_with("xmlns:")) part.declarations.emplace_back(attr.key.substr(6), attr.value);
    }
}

}  // namespace

const Span* Span::kid(std::string_view name) const noexcept {
    const auto it = std::find_if(kids.begin(), kids.end(), [&](const Span& s) { return s.local == name; });
    return it == kids.end() ? nullptr : &*it;
}

const Span* Span::last_kid(std::string_view name) const noexcept {
    const auto it = std::find_if(kids.rbegin(), kids.rend(), [&](const Span& s) { return s.local == name; });
    return it == kids.rend() ? nullptr : &*it;
}

std::optional<PartSpans> part_spans(std::string_view text) {
    xml::Tokenizer tokenizer(text);
    PartSpans part;
    bool has_root = false;
    // A child is pushed only once its parent's earlier children are closed, so these
    // pointers stay valid while they are open.
    std::vector<Span*> open;
    for (xml::Event ev;;) {
        if (!tokenizer.next(ev)) return std::nullopt;
        if (ev.kind == xml::EventKind::Eof) break;
        if (ev.kind == xml::EventKind::End) {
            if (open.empty()) continue;
            open.back()->end = ev.end;
            open.pop_back();
            continue;
        }
        if (ev.kind != xml::EventKind::Start && ev.kind != xml::EventKind::Empty) continue;
        if (open.empty() && has_root) break;
        if (open.size() >= MAX_SPAN_DEPTH) return std::nullopt;
        Span* span = nullptr;
        if (open.empty()) {
            has_root = true;
            read_declarations(ev, part);
            span = &part.root;
        } else {
            span = &open.back()->kids.emplace_back();
        }
        span->local = xml::local_name(ev.name);
        span->begin = ev.begin;
        span->inner = ev.end;
        span->end = ev.end;
        span->empty = ev.kind == xml::EventKind::Empty;
        span->names_part = names_a_part(ev, part);
        if (!span->empty) open.push_back(span);
    }
    if (!has_root) return std::nullopt;
    // Elements left open end with the text.
    for (Span* span : open) span->end = text.size();
    return part;
}

std::string spliced(std::string_view text, std::vector<Edit> edits) {
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.begin != b.begin ? a.begin < b.begin : a.end < b.end; });
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (const Edit& edit : edits) {
        if (edit.begin < at || edit.end < edit.begin) continue;  // overlapping: the first one stands
        out.append(text.substr(at, edit.begin - at));
        out.append(edit.text);
        at = edit.end;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace orlith_xlsx::chart
