#include "orlith_calc/eval/host.h"

namespace orlith_calc::eval {

Value Host::range_array(std::uint32_t sheet, const RangeRef& range) {
    const Area area{range, sheet};
    auto array = Array::make(area.rows(), area.cols(), range_values(sheet, range));
    if (!array) return Value::error(CellError::Value);
    return Value::from(std::move(*array));
}

}  // namespace orlith_calc::eval
