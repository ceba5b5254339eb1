// libFuzzer target: any bytes read as a workbook package give a workbook or an IoError,
// and every cell the reader stored keeps its promises: on the grid, never blank, and
// finite numbers without negative zero.
// Seeded with the reader's fixtures (fuzz/seeds/xlsx_package links to them).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fail.h"
#include "orlith_core/addr.h"
#include "orlith_xlsx/read/read_xlsx.h"

namespace {

void check(const orlith_model::workbook::Workbook& book, std::string_view input) {
    using orlith_core::addr::MAX_COL;
    using orlith_core::addr::MAX_ROW;
    if (book.sheets.empty()) orlith_fuzz::fail("a workbook without sheets", input);
    for (const auto& sheet : book.sheets) {
        std::uint64_t seen = 0;
        for (const auto& entry : sheet->cells.iter()) {
            ++seen;
            const auto& [row, col] = entry.pos;
            if (row > MAX_ROW || col > MAX_COL) orlith_fuzz::fail("a cell off the grid " + entry.pos.a1(), input);
            if (entry.cell.is_blank()) orlith_fuzz::fail("a blank cell stored at " + entry.pos.a1(), input);
            const auto& value = entry.cell.value;
            const bool negative_zero = value.is_number() && value.as_number() == 0 && std::signbit(value.as_number());
            if (negative_zero || (value.is_number() && !std::isfinite(value.as_number()))) {
                orlith_fuzz::fail("a number that is not finite or a negative zero at " + entry.pos.a1(), input);
            }
        }
        if (seen != sheet->cells.len()) orlith_fuzz::fail("a cell count that differs from the cells", input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits, so that budgets run out within one input.
    constexpr orlith_xlsx::package::Limits LIMITS{.entries = 64, .part = 1 << 20, .package = 1 << 22, .reserve = 1 << 12};
    const auto read = orlith_xlsx::read::read_xlsx(std::span(data, size), LIMITS);
    if (read) check(read->workbook, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
