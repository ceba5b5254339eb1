#include "kept_splicer.h"

#include <utility>

#include "orlith_xlsx/write/uris.h"

namespace orlith_xlsx::chart {
namespace {

bool declares(const PartSpans& spans, std::string_view prefix, std::string_view uri) {
    for (const auto& [declared, bound] : spans.declarations) {
        if (declared == prefix) return bound == uri;
    }
    return false;
}

}  // namespace

Splicer::Splicer(std::string_view kept, const PartSpans& kept_spans, std::string_view fresh)
    : kept_(kept), fresh_(fresh) {
    for (const auto& [prefix, uri] : {std::pair{std::string_view("c"), write::uri::CHART},
                                      std::pair{std::string_view("a"), write::uri::DRAWINGML_MAIN},
                                      std::pair{std::string_view("r"), write::uri::RELATIONSHIPS}}) {
        if (!declares(kept_spans, prefix, uri)) declarations_ += " xmlns:" + std::string(prefix) + "=\"" + std::string(uri) + "\"";
    }
}

bool Splicer::take(const Span& kept_parent, const Span& fresh_parent, std::string_view name) {
    const Span* kept = kept_parent.kid(name);
    const Span* fresh = fresh_parent.kid(name);
    if (kept) {
        edits.push_back({kept->begin, kept->end, fresh ? fragment(*fresh) : std::string()});
        return true;
    }
    if (!fresh) return true;
    const auto at = insertion_point(kept_parent, fresh_parent, *fresh);
    if (!at) return false;
    edits.push_back({*at, *at, fragment(*fresh)});
    return true;
}

bool Splicer::take_all(const Span& kept_parent, const Span& fresh_parent, std::string_view name) {
    std::string text;
    const Span* first_fresh = nullptr;
    for (const Span& fresh : fresh_parent.kids) {
        if (fresh.local != name) continue;
        if (!first_fresh) first_fresh = &fresh;
        text += fragment(fresh);
    }
    bool placed = false;
    for (const Span& kept : kept_parent.kids) {
        if (kept.local != name) continue;
        edits.push_back({kept.begin, kept.end, placed ? std::string() : std::move(text)});
        placed = true;
    }
    if (placed || !first_fresh) return true;
    const auto at = insertion_point(kept_parent, fresh_parent, *first_fresh);
    if (!at) return false;
    edits.push_back({*at, *at, std::move(text)});
    return true;
}

void Splicer::drop_part_references(const Span& span) {
    if (inside_edit(span)) return;
    if (span.names_part) {
        edits.push_back({span.begin, span.end, {}});
        return;
    }
    for (const Span& kid : span.kids) drop_part_references(kid);
}

bool Splicer::inside_edit(const Span& span) const {
    for (const Edit& edit : edits) {
        if (edit.begin < edit.end && span.begin >= edit.begin && span.end <= edit.end) return true;
    }
    return false;
}

// The fresh element, declaring our prefixes when the kept part binds them otherwise.
std::string Splicer::fragment(const Span& fresh) const {
    std::string text(fresh_.substr(fresh.begin, fresh.end - fresh.begin));
    if (declarations_.empty()) return text;
    std::size_t name_end = 1;
    while (name_end < text.size() && text[name_end] != ' ' && text[name_end] != '/' && text[name_end] != '>') ++name_end;
    text.insert(name_end, declarations_);
    return text;
}

// After the nearest kept sibling that comes before it in the fresh part, else before the
// nearest that comes after it, else first inside the parent.
std::optional<std::size_t> Splicer::insertion_point(const Span& kept_parent, const Span& fresh_parent,
                                                    const Span& fresh) const {
    const auto index = static_cast<std::size_t>(&fresh - fresh_parent.kids.data());
    for (std::size_t i = index; i-- > 0;) {
        if (fresh_parent.kids[i].local == fresh.local) continue;
        if (const Span* before = kept_parent.last_kid(fresh_parent.kids[i].local)) return before->end;
    }
    for (std::size_t i = index + 1; i < fresh_parent.kids.size(); ++i) {
        if (const Span* after = kept_parent.kid(fresh_parent.kids[i].local)) return after->begin;
    }
    if (kept_parent.empty) return std::nullopt;
    return kept_parent.inner;
}

}  // namespace orlith_xlsx::chart
