#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_xlsx/io_error.h"

namespace orlith_xlsx::csv {

// Appends the text of the cell at a zero-based row and column to the buffer,
// which is reused from cell to cell.
using CellText = std::function<void(std::uint32_t row, std::uint32_t col, std::string& out)>;

// The sheet's used range as delimited UTF-8 text, CR LF after every line. The
// delimiter 0 is the comma; a byte of 128 or more is the character of that
// code. Fails with TooLarge, and nothing partial, when the text would be longer
// than `limit` bytes: before any cell is asked for when the delimiters and line
// ends alone pass it, else after the row that passed it.
orlith_core::Result<std::vector<std::uint8_t>, IoError> write_csv_limited(const orlith_model::sheet::Sheet& sheet,
                                                                          std::uint8_t delimiter, std::uint64_t limit,
                                                                          const CellText& cell_text);

}  // namespace orlith_xlsx::csv
