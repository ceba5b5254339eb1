// Excel 97-2003 import: read_xls of 1,000,000 values (62,500 rows of twelve NUMBER and
// four LABELSST cells over a table of 10,000 shared strings), built with the tests'
// record builder. Reports the process's peak resident memory; run it alone
// (--benchmark_filter=ReadXls) for the figure of the read by itself.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "biff_builder.h"
#include "import_loop.h"
#include "orlith_xlsx/xls/read_xls.h"

namespace {

using orlith_xlsx::testing::Body;

std::vector<std::uint8_t> stream() {
    constexpr std::uint32_t STRINGS = 10'000;
    constexpr std::size_t MAX_PIECE = 8'224;
    orlith_xlsx::testing::BiffBook book;
    // The SST split into CONTINUE records between strings.
    Body piece;
    piece.u32(250'000).u32(STRINGS);
    std::uint16_t id = 0x00FC;
    for (std::uint32_t i = 0; i < STRINGS; ++i) {
        const std::string text = "word " + std::to_string(i);
        if (piece.bytes.size() + 3 + text.size() > MAX_PIECE) {
            book.globals.push_back({id, std::move(piece)});
            piece = {};
            id = 0x003C;
        }
        piece.u16(static_cast<std::uint16_t>(text.size())).chars(text);
    }
    book.globals.push_back({id, std::move(piece)});

    std::mt19937 random(42);
    orlith_xlsx::testing::BiffSheet sheet{"Data", {}};
    sheet.records.reserve(1'000'000);
    for (std::uint16_t row = 0; row < 62'500; ++row) {
        for (std::uint16_t col = 0; col < 12; ++col)
            sheet.records.push_back(orlith_xlsx::testing::number_cell(row, col, double(random() % 100'000'000) / 100));
        for (std::uint16_t col = 12; col < 16; ++col)
            sheet.records.push_back({0x00FD, orlith_xlsx::testing::cell(row, col).u32(random() % STRINGS)});
    }
    book.sheets.push_back(std::move(sheet));
    return book.stream();
}

const std::vector<std::uint8_t>& xls_file() {
    static const std::vector<std::uint8_t> file = orlith_xlsx::testing::xls_file(stream());
    return file;
}

void BM_ReadXls(benchmark::State& state) {
    orlith_bench::time_million_value_import(state, xls_file(),
                                            [](const auto& bytes) { return orlith_xlsx::xls::read_xls(bytes); });
}
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond);

}  // namespace
