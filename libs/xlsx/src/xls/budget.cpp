#include "orlith_xlsx/xls/budget.h"

#include <limits>

namespace orlith_xlsx::xls {

namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) noexcept {
    const auto top = std::numeric_limits<std::uint64_t>::max();
    return b > top - a ? top : a + b;
}

}  // namespace

orlith_core::Result<void, IoError> Budget::cell(bool formula) {
    if (!cells.take(formula)) return IoError::over_budget(cells.refusal());
    return {};
}

orlith_core::Result<void, IoError> Budget::text(std::uint64_t bytes) {
    text_bytes = saturating_add(text_bytes, bytes);
    if (text_bytes > MAX_TEXT) return IoError::too_large("XLS: more than 256 MB of text");
    return {};
}

orlith_core::Result<void, IoError> Budget::record() {
    records = saturating_add(records, 1);
    if (records > record_limit) return IoError::too_large("XLS: too many records");
    return {};
}

}  // namespace orlith_xlsx::xls
