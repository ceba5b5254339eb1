// The row reader: the million-value and 400,000-formula workbooks read whole, a part
// whose rows list 16,384 cells right to left, and 100,000 legacy array formulas over a
// million cells (each later cell tested against the ranges before it).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>

#include "orlith_core/addr.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "one_sheet_book.h"
#include "workbooks.h"

namespace {

double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void read_book(benchmark::State& state, const std::string& bytes) {
    std::uint64_t cells = 0;
    for (auto _ : state) {
        auto read = orlith_xlsx::read::read_xlsx(orlith_bench::bytes_of(bytes));
        if (!read) {
            state.SkipWithError(read.error().display().c_str());
            break;
        }
        cells = read->workbook.sheets[0]->cells.len();
    }
    state.counters["cells"] = double(cells);
    state.counters["peak_rss_MiB"] = peak_rss_mib();
}

void BM_ReadValues1m(benchmark::State& state) { read_book(state, orlith_bench::workbook_file("values_1m.xlsx")); }
BENCHMARK(BM_ReadValues1m)->Unit(benchmark::kMillisecond);

void BM_ReadFormulas400k(benchmark::State& state) {
    read_book(state, orlith_bench::workbook_file("formulas_400k.xlsx"));
}
BENCHMARK(BM_ReadFormulas400k)->Unit(benchmark::kMillisecond);

void BM_RowsRightToLeft(benchmark::State& state) {
    std::string rows;
    for (std::uint32_t r = 1; r <= 1'000; ++r) {
        rows += "<row r=\"" + std::to_string(r) + "\">";
        for (std::uint32_t c = orlith_core::addr::MAX_COL + 1; c-- > 0;) {
            rows += "<c r=\"" + orlith_core::addr::col_to_letters(c) + std::to_string(r) + "\"><v>1</v></c>";
        }
        rows += "</row>";
    }
    read_book(state, orlith_bench::one_sheet_book(rows));
}
BENCHMARK(BM_RowsRightToLeft)->Unit(benchmark::kMillisecond);

// 100,000 rows of ten cells: every row starts with an array formula over the next
// row's first two cells, so each of the million cells meets a hundred thousand ranges.
void BM_ArrayFormulas100k(benchmark::State& state) {
    std::string rows;
    for (std::uint32_t r = 1; r <= 100'000; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><f t=\"array\" ref=\"A" + n + ":B" + std::to_string(r + 1) +
                "\">1</f><v>1</v></c>";
        for (int c = 1; c < 10; ++c) rows += "<c><v>2</v></c>";
        rows += "</row>";
    }
    read_book(state, orlith_bench::one_sheet_book(rows));
}
BENCHMARK(BM_ArrayFormulas100k)->Unit(benchmark::kMillisecond);

}  // namespace
