#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"

// Pieces of the workbook part.
namespace orlith_xlsx::write {

// The definedName elements: the workbook's names (empty ones, later repeats of a name
// and scope, and names of missing sheets dropped), the chart formulas' hidden names,
// then each sheet's print area and titles. `positions` gives each sheet's place among
// the written sheet elements.
std::string defined_names(const orlith_model::workbook::Workbook& book, const std::vector<std::string>& chart_formulas,
                          const std::vector<std::size_t>& positions);

// The calcPr element.
std::string calc_pr(const orlith_model::workbook::CalcSettings& calc, bool full_calc_on_load);

}  // namespace orlith_xlsx::write
