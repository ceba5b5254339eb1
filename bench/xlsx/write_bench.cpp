// The package writer on values_1m.xlsx (100,000 rows of nine numbers and one text) and
// formulas_400k.xlsx (100,000 rows of a number and four formulas), each read by our
// reader first. The sheet-writer runs give everything but deflation, the deflation runs
// the archive alone on the sheet part; table_columns runs on 16,384 equal names.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <span>
#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/sheet_write/table_columns.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "workbooks.h"

namespace {

using orlith_model::workbook::Workbook;

// Linux reports this value in KiB, hence the division. It is the highest use since the process
// started and never falls, so it includes reading the workbook and any benchmark run before;
// compare it only between runs made alone.
double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

Workbook read_book(const std::string& name) {
    const std::string bytes = orlith_bench::workbook_file(name);
    // The span only views `bytes`, which therefore has to stay alive until the reader returns.
    auto read = orlith_xlsx::read::read_xlsx(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!read) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), read.error().display().c_str());
        std::abort();
    }
    // Moves the workbook out of the result, as a copy would add needless work and memory.
    return std::move(read->workbook);
}

// Read on first use and then kept for the life of the program. The call is made before the timed
// loop is entered, so reading the file does not count towards the write times.
const Workbook& values_book() {
    static const Workbook book = read_book("values_1m.xlsx");
    return book;
}

const Workbook& formulas_book() {
    static const Workbook book = read_book("formulas_400k.xlsx");
    return book;
}

// Times a full save, deflation included. The package size is in units of 1,000,000 bytes, the
// memory figure in units of 1,048,576, so the two are not directly comparable.
void write_package(benchmark::State& state, const Workbook& book) {
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = orlith_xlsx::write::write_xlsx(book, orlith_xlsx::XlsxKind::Xlsx);
        if (!bytes) {
            state.SkipWithError(bytes.error().display().c_str());
            break;
        }
        size = bytes->size();
    }
    state.counters["package_MB"] = double(size) / 1e6;
    state.counters["peak_rss_MiB"] = peak_rss_mib();
}

// Writes the first sheet alone into a new output each pass; the size reported is that of the text
// before deflation.
void write_sheet_only(benchmark::State& state, const Workbook& book) {
    std::size_t size = 0;
    for (auto _ : state) {
        orlith_xlsx::write::Out out;
        size = orlith_xlsx::sheet_write::write_sheet(book, 0, true, out).xml.size();
    }
    state.counters["part_MB"] = double(size) / 1e6;
}

// The archive alone on the written sheet part: the deflation share of a save.
void deflate_sheet_only(benchmark::State& state, const Workbook& book) {
    orlith_xlsx::write::Out out;
    // The part is written once, ahead of the timing, with the same arguments as in the
    // sheet-writer run, so the two figures are about the same text.
    const std::string part = orlith_xlsx::sheet_write::write_sheet(book, 0, true, out).xml;
    std::size_t size = 0;
    for (auto _ : state) {
        // `finish` uses the archive up, so each pass needs a new one.
        auto zip = orlith_xlsx::package::ZipOut::make();
        (void)zip.add("xl/worksheets/sheet1.xml", part);
        auto bytes = std::move(zip).finish();
        // A failed archive does not stop the run; it shows as a size of 0.
        size = bytes ? bytes->size() : 0;
    }
    // The size of the whole archive, its headers included; set against part_MB it gives the
    // compression ratio.
    state.counters["deflated_MB"] = double(size) / 1e6;
}

// The three runs on this book belong together: the whole save, the sheet part's text, and that
// part's deflation.
void BM_WriteValues1m(benchmark::State& state) { write_package(state, values_book()); }
BENCHMARK(BM_WriteValues1m)->Unit(benchmark::kMillisecond);

void BM_WriteValues1mSheetPart(benchmark::State& state) { write_sheet_only(state, values_book()); }
BENCHMARK(BM_WriteValues1mSheetPart)->Unit(benchmark::kMillisecond);

void BM_DeflateValues1mSheetPart(benchmark::State& state) { deflate_sheet_only(state, values_book()); }
BENCHMARK(BM_DeflateValues1mSheetPart)->Unit(benchmark::kMillisecond);

void BM_WriteFormulas400k(benchmark::State& state) { write_package(state, formulas_book()); }
BENCHMARK(BM_WriteFormulas400k)->Unit(benchmark::kMillisecond);

void BM_WriteFormulas400kSheetPart(benchmark::State& state) { write_sheet_only(state, formulas_book()); }
BENCHMARK(BM_WriteFormulas400kSheetPart)->Unit(benchmark::kMillisecond);

void BM_TableColumnsEqualNames(benchmark::State& state) {
    orlith_model::features::Table table;
    const auto n = static_cast<std::uint32_t>(state.range(0));
    // Two rows and n columns; the last column index is n - 1, so 16,384 columns end at 16,383, the
    // last column of an xlsx sheet.
    table.range = {{0, 0}, {1, n - 1}};
    orlith_model::features::TableColumn column;
    column.name = "Name";
    // All n columns are copies of one, so the names clash as often as they can.
    table.columns.assign(n, column);
    for (auto _ : state) benchmark::DoNotOptimize(orlith_xlsx::sheet_write::table_columns(table));
    // Passes the column count to `Complexity()`, which fits a growth curve over the sizes 1024,
    // 4096 and 16384; a change that makes the work grow faster than before shows there.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TableColumnsEqualNames)->RangeMultiplier(4)->Range(1024, 16384)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
