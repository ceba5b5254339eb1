#pragma once

#include <string_view>

#include "kept_splicer.h"

namespace orlith_xlsx::chart {

// Makes every cache of the kept part's series data (series names, categories, values,
// bubble sizes) hold what the fresh part caches from the cells now, where a point
// differs as the kept cache's kind holds points (a number cache no texts): its points
// and count are taken, its format and everything else stay. A cache whose kind changed
// (numbers to texts) or that the cells no longer give takes the fresh data element
// whole. Data inside what was already taken are left.
void refresh_caches(Splicer& splicer, std::string_view kept_text, const PartSpans& kept_spans,
                    std::string_view fresh_text, const PartSpans& fresh_spans);

}  // namespace orlith_xlsx::chart
