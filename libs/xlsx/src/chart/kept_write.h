#pragma once

#include <string>
#include <string_view>

#include "orlith_model/features/chart.h"
#include "orlith_xlsx/preserved.h"

namespace orlith_xlsx::chart {

// The kept part again for the chart it was read as: each element whose setting changed
// since is taken from `fresh` (the part the writer makes of the chart now), every other
// element stays as read. Elements naming related parts are left out, since those parts
// are not written. `fresh` itself when the kept text cannot be walked.
std::string kept_part_text(const orlith_model::preserved::KeptChart& kept, const orlith_model::features::Chart& chart,
                           std::string fresh);

}  // namespace orlith_xlsx::chart
