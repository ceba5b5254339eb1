#include "kept_write.h"

#include <optional>

#include "orlith_xlsx/write/uris.h"
#include "part_spans.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_model::features::Chart;

// The settings written outside the plot area, each with the elements that hold it.
struct Aspect {
    bool (*differs)(const Chart&, const Chart&);
    bool in_chart;  // a child of c:chart, else of c:chartSpace
    std::initializer_list<std::string_view> elements;
};

const Aspect ASPECTS[] = {
    {[](const Chart& a, const Chart& b) { return a.style != b.style || a.format_style != b.format_style; }, false,
     {"style"}},
    {[](const Chart& a, const Chart& b) { return a.pivot != b.pivot; }, false, {"pivotSource"}},
    {[](const Chart& a, const Chart& b) { return a.title != b.title; }, true, {"title", "autoTitleDeleted"}},
    {[](const Chart& a, const Chart& b) { return a.floor != b.floor; }, true, {"floor"}},
    {[](const Chart& a, const Chart& b) { return a.side_wall != b.side_wall; }, true, {"sideWall"}},
    {[](const Chart& a, const Chart& b) { return a.back_wall != b.back_wall; }, true, {"backWall"}},
    {[](const Chart& a, const Chart& b) { return a.legend != b.legend; }, true, {"legend"}},
    {[](const Chart& a, const Chart& b) { return a.blanks != b.blanks; }, true, {"dispBlanksAs"}},
};

// The chart without what the part does not hold, and with the aspects' settings of
// `other`: what is left differing lives in the plot area.
Chart plot_area_part(Chart chart, const Chart& other) {
    chart.id = 0;
    chart.anchor = {};
    chart.kept = nullptr;
    chart.style = other.style;
    chart.format_style = other.format_style;
    chart.pivot = other.pivot;
    chart.title = other.title;
    chart.floor = other.floor;
    chart.side_wall = other.side_wall;
    chart.back_wall = other.back_wall;
    chart.legend = other.legend;
    chart.blanks = other.blanks;
    return chart;
}

class Splicer {
public:
    Splicer(std::string_view kept, const PartSpans& kept_spans, std::string_view fresh) : kept_(kept), fresh_(fresh) {
        for (const auto& [prefix, uri] : {std::pair{std::string_view("c"), write::uri::CHART},
                                          std::pair{std::string_view("a"), write::uri::DRAWINGML_MAIN},
                                          std::pair{std::string_view("r"), write::uri::RELATIONSHIPS}}) {
            if (!declares(kept_spans, prefix, uri)) {
                declarations_ += " xmlns:" + std::string(prefix) + "=\"" + std::string(uri) + "\"";
            }
        }
    }

    // Makes the kept parent's element of the name the fresh one's: replaced, removed or
    // inserted. False when there is no place to insert it.
    bool take(const Span& kept_parent, const Span& fresh_parent, std::string_view name) {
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

    // Leaves out the elements that name related parts, outside what was replaced.
    void drop_part_references(const Span& span) {
        if (inside_edit(span)) return;
        if (span.names_part) {
            edits.push_back({span.begin, span.end, {}});
            return;
        }
        for (const Span& kid : span.kids) drop_part_references(kid);
    }

    std::vector<Edit> edits;

private:
    static bool declares(const PartSpans& spans, std::string_view prefix, std::string_view uri) {
        for (const auto& [declared, bound] : spans.declarations) {
            if (declared == prefix) return bound == uri;
        }
        return false;
    }

    bool inside_edit(const Span& span) const {
        for (const Edit& edit : edits) {
            if (edit.begin < edit.end && span.begin >= edit.begin && span.end <= edit.end) return true;
        }
        return false;
    }

    // The fresh element, declaring our prefixes when the kept part binds them otherwise.
    std::string fragment(const Span& fresh) const {
        std::string text(fresh_.substr(fresh.begin, fresh.end - fresh.begin));
        if (declarations_.empty()) return text;
        std::size_t name_end = 1;
        while (name_end < text.size() && text[name_end] != ' ' && text[name_end] != '/' && text[name_end] != '>')
            ++name_end;
        text.insert(name_end, declarations_);
        return text;
    }

    // After the nearest kept sibling that comes before it in the fresh part, else before
    // the nearest that comes after it, else first inside the parent.
    std::optional<std::size_t> insertion_point(const Span& kept_parent, const Span& fresh_parent,
                                               const Span& fresh) const {
        const auto index = static_cast<std::size_t>(&fresh - fresh_parent.kids.data());
        for (std::size_t i = index; i-- > 0;) {
            if (const Span* before = kept_parent.kid(fresh_parent.kids[i].local)) return before->end;
        }
        for (std::size_t i = index + 1; i < fresh_parent.kids.size(); ++i) {
            if (const Span* after = kept_parent.kid(fresh_parent.kids[i].local)) return after->begin;
        }
        if (kept_parent.empty) return std::nullopt;
        return kept_parent.inner;
    }

    std::string_view kept_;
    std::string_view fresh_;
    std::string declarations_;
};

}  // namespace

std::string kept_part_text(const orlith_model::preserved::KeptChart& kept, const Chart& chart, std::string fresh) {
    const auto kept_spans = part_spans(kept.text);
    const auto fresh_spans = part_spans(fresh);
    if (!kept_spans || !fresh_spans || kept_spans->root.local != "chartSpace") return fresh;
    const Span& kept_root = kept_spans->root;
    const Span& fresh_root = fresh_spans->root;
    const Span* kept_chart = kept_root.kid("chart");
    const Span* fresh_chart = fresh_root.kid("chart");
    if (!kept_chart || !fresh_chart) return fresh;

    Splicer splicer(kept.text, *kept_spans, fresh);
    const Chart& was = kept.as_read;
    for (const Aspect& aspect : ASPECTS) {
        if (!aspect.differs(chart, was)) continue;
        for (const std::string_view name : aspect.elements) {
            const bool placed = aspect.in_chart ? splicer.take(*kept_chart, *fresh_chart, name)
                                                : splicer.take(kept_root, fresh_root, name);
            if (!placed) return fresh;
        }
    }
    if (plot_area_part(chart, was) != plot_area_part(was, was) && !splicer.take(*kept_chart, *fresh_chart, "plotArea"))
        return fresh;
    splicer.drop_part_references(kept_root);
    return spliced(kept.text, std::move(splicer.edits));
}

}  // namespace orlith_xlsx::chart
