#include "kept_write.h"

#include <optional>

#include "kept_caches.h"
#include "kept_plot_area.h"
#include "kept_splicer.h"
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

}  // namespace

std::string kept_part_text(const orlith_model::preserved::KeptChart& kept, const Chart& chart, std::string fresh) {
    const auto kept_spans = part_spans(kept.text);
    const auto fresh_spans = part_spans(fresh);
    if (!kept_spans || !fresh_spans) return fresh;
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
    if (plot_area_part(chart, was) != plot_area_part(was, was)) {
        const std::size_t before = splicer.edits.size();
        if (!plot_area_in_place(splicer, kept.text, *kept_spans, fresh, *fresh_spans, chart, was)) {
            splicer.edits.resize(before);
            if (!splicer.take(*kept_chart, *fresh_chart, "plotArea")) return fresh;
        }
    }
    refresh_caches(splicer, kept.text, *kept_spans, fresh, *fresh_spans);
    splicer.drop_part_references(kept_root);
    return spliced(kept.text, std::move(splicer.edits));
}

}  // namespace orlith_xlsx::chart
