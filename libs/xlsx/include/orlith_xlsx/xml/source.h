#pragma once

#include <cstddef>
#include <span>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"

namespace orlith_xlsx::xml {

// Bytes of a part pulled in pieces (an inflating ZIP entry, a file).
class Source {
public:
    virtual ~Source() = default;
    // Fills the front of buf and says how many bytes it wrote; 0 only at the end of the input.
    virtual orlith_core::Result<std::size_t, IoError> read(std::span<char> buf) = 0;
};

}  // namespace orlith_xlsx::xml
