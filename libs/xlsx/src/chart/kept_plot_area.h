#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "kept_splicer.h"
#include "orlith_model/features/chart.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::chart {

// An element of a part both as parsed and as placed in its text.
struct Placed {
    const xml::El* el = nullptr;
    const Span* span = nullptr;
};

// The series of the part's plot area in the chart's order (as the chart reader orders
// them); none when the parse and the places disagree.
std::optional<std::vector<Placed>> plot_series(const xml::El& root, const PartSpans& spans);

// Makes the kept plot area take, element by element, what changed in it since it was
// read: a series' name, data, look, point fills, trendlines or smoothing; an axis's
// scale, format, title or gridlines; the bars' gap and overlap, a pie's first slice, a
// doughnut's hole; the plot area's look. False when its groups or series changed
// otherwise (kind, count, their kinds, data labels) or an element has no place: the
// caller then writes the plot area anew.
bool plot_area_in_place(Splicer& splicer, std::string_view kept_text, const PartSpans& kept_spans,
                        std::string_view fresh_text, const PartSpans& fresh_spans,
                        const orlith_model::features::Chart& now, const orlith_model::features::Chart& was);

}  // namespace orlith_xlsx::chart
