#pragma once

#include <cstdint>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/xls/records.h"

namespace orlith_xlsx::xls {

// The formula block that FORMULA, ARRAY, SHRFMLA and NAME records end with.
struct Parsed {
    std::vector<std::uint8_t> formula;  // the tokens, exactly the declared length
    std::vector<std::uint8_t> extra;    // everything after them (array constants and similar)
};

orlith_core::Result<Parsed, IoError> parsed(records::Cursor& cursor);

}  // namespace orlith_xlsx::xls
