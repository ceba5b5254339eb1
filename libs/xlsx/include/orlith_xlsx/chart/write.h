#pragma once

#include <cstddef>
#include <string>

#include "orlith_model/features/chart.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_xlsx::chart {

// A chart part. Charts are not written yet: the part is well formed and shows nothing.
std::string write_chart(const orlith_model::workbook::Workbook& book, std::size_t sheet,
                        const orlith_model::features::Chart& chart);

}  // namespace orlith_xlsx::chart
