#include "orlith_calc/recalc/calc.h"

namespace orlith_calc::recalc {

void Calc::recalc_all(orlith_model::workbook::Workbook&) {}

void Calc::rebuild(const orlith_model::workbook::Workbook&) {}

void Calc::cells_changed(orlith_model::workbook::Workbook&, std::span<const SheetCell>) {}

}  // namespace orlith_calc::recalc
