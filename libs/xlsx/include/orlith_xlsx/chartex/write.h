#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "orlith_model/features/chart.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_xlsx::chartex {

// An extended chart part; its data formulas go on `formulas`. Extended charts are not
// written yet: the part is well formed, shows nothing and adds no formula.
std::string write_chartex(const orlith_model::workbook::Workbook& book, std::size_t sheet,
                          const orlith_model::features::Chart& chart, std::vector<std::string>& formulas);

// The chart-style and colour-style parts that go with every extended chart. Not written
// yet: each is well formed and holds nothing.
std::string style_xml();
std::string colors_xml();

}  // namespace orlith_xlsx::chartex
