#pragma once

#include <string_view>

#include "kept_splicer.h"
#include "orlith_model/features/chart.h"

namespace orlith_xlsx::chart {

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
