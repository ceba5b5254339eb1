#include "orlith_calc/eval/evaluator.h"

namespace orlith_calc::eval {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

Area Evaluator::trim_lines(const Area& area) {
    const RangeRef& r = area.range;
    const bool all_rows = r.start.row == 0 && r.end.row == MAX_ROW;
    const bool all_cols = r.start.col == 0 && r.end.col == MAX_COL;
    if (!all_rows && !all_cols) return area;
    return clip_to_used(area);
}

}  // namespace orlith_calc::eval
