// Excel binary workbook import: read_xlsb of 1,000,000 cells (62,500 rows of eight RK
// numbers, four doubles, three shared strings and one inline string), written by the
// test builder. Reports the process's peak resident memory; run it alone
// (--benchmark_filter=ReadXlsb) for the figure of the read by itself.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "import_loop.h"
#include "orlith_xlsx/xlsb/read_xlsb.h"
#include "xlsb_builder.h"

namespace {

using namespace orlith_xlsx::testing;

const std::vector<std::uint8_t>& xlsb_file() {
    static const std::vector<std::uint8_t> file = [] {
        static constexpr const char16_t* WORDS[] = {u"alpha", u"bravo", u"charlie", u"delta", u"echo", u"foxtrot"};
        std::mt19937 random(42);
        XlsbBuilder builder;
        builder.strings = std::vector<std::u16string>(std::begin(WORDS), std::end(WORDS));
        std::string data;
        for (std::uint32_t r = 0; r < 62'500; ++r) {
            data += row(r);
            std::uint32_t col = 0;
            for (int i = 0; i < 8; ++i) data += cell_record(2, col++, u32le(((random() % 100'000) << 2) | 2));
            for (int i = 0; i < 4; ++i) data += cell_record(5, col++, f64le(double(random() % 1'000'000) / 7));
            for (int i = 0; i < 3; ++i) data += cell_record(7, col++, u32le(random() % 6));
            data += cell_record(6, col++, wide(u"inline text"));
        }
        builder.sheet(u"Data", std::move(data));
        return builder.build();
    }();
    return file;
}

void BM_ReadXlsb(benchmark::State& state) {
    orlith_bench::time_million_value_import(state, xlsb_file(),
                                            [](const auto& bytes) { return orlith_xlsx::xlsb::read_xlsb(bytes); });
}
BENCHMARK(BM_ReadXlsb)->Unit(benchmark::kMillisecond);

}  // namespace
