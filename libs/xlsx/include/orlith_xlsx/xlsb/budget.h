#pragma once

#include <cstdint>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"

namespace orlith_xlsx::xlsb {

// What one file may make the model hold, over the shared strings and every worksheet.
struct Budget {
    static constexpr std::uint64_t MAX_CELLS = 1'000'000;
    static constexpr std::uint64_t MAX_TEXT = 67'108'864;

    std::uint64_t cells = 0;
    std::uint64_t text_bytes = 0;  // decoded UTF-8

    orlith_core::Result<void, IoError> cell();
    orlith_core::Result<void, IoError> text(std::uint64_t bytes);
};

}  // namespace orlith_xlsx::xlsb
