// libFuzzer target: any bytes read as delimited text within a small cell budget, with
// the first byte choosing the options: the decoded text is UTF-8, the cells stay
// within the budget and the sheet, and a read that fails is the budget or the
// delimiter-and-quote failure.

#include <cstddef>
#include <cstdint>
#include <span>

#include "orlith_xlsx/csv/decode_text.h"
#include "orlith_xlsx/csv/read_csv.h"
#include "orlith_xlsx/xml/raw_text.h"

namespace csv = orlith_xlsx::csv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    if (orlith_xlsx::xml::first_invalid_utf8(csv::decode_text(bytes))) __builtin_trap();

    constexpr std::uint8_t DELIMITERS[] = {0, ',', ';', '\t', 0xE9, '"'};
    constexpr std::uint8_t QUOTES[] = {0, '\'', 0xE9};
    const csv::CsvOptions options{.parse_values = (data[0] & 1) != 0,
                                  .delimiter = DELIMITERS[(data[0] >> 1) % 6],
                                  .quote = QUOTES[(data[0] >> 4) % 3]};
    constexpr std::uint64_t BUDGET = 1000;
    const auto read = csv::read_csv(bytes, options, BUDGET);
    if (!read) {
        const auto kind = read.error().kind;
        if (kind != orlith_xlsx::IoError::Kind::TooLarge && kind != orlith_xlsx::IoError::Kind::Invalid) __builtin_trap();
        return 0;
    }
    if (read->workbook.sheets.size() != 1 || read->workbook.sheet(0)->cells.len() > BUDGET) __builtin_trap();
    return 0;
}
