#include "orlith_xlsx/xlsb/budget.h"

namespace orlith_xlsx::xlsb {

orlith_core::Result<void, IoError> Budget::cell() {
    if (!cells.take()) return IoError::over_budget(cells.refusal());
    return {};
}

orlith_core::Result<void, IoError> Budget::text(std::uint64_t bytes) {
    // Both terms are at most 64 MiB before the sum, so it cannot wrap.
    if (bytes > MAX_TEXT || text_bytes + bytes > MAX_TEXT) return IoError::too_large("XLSB decoded text exceeds 64 MiB");
    text_bytes += bytes;
    return {};
}

}  // namespace orlith_xlsx::xlsb
