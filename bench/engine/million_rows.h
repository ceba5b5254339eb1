#pragma once

#include <cstdint>
#include <string>

#include "orlith_model/sheet/workbook.h"

// The one data set of the data-command benchmarks: a header "Key", "Amount",
// "Id" over a million rows; keys K000 to K099, amounts of two decimals, and the
// row number as the id. Scattered keys come from a fixed generator; grouped
// keys run in 100 blocks of 10,000 rows, as after sorting by key.
namespace orlith_bench {

inline constexpr std::uint32_t MILLION_ROWS = 1'000'000;

enum class KeyOrder { Scattered, Grouped };

orlith_model::workbook::Workbook million_rows(KeyOrder order, std::uint32_t rows = MILLION_ROWS);

// The same rows as CSV text, header first, lines ending in "\n".
std::string million_rows_csv(KeyOrder order, std::uint32_t rows = MILLION_ROWS);

}  // namespace orlith_bench
