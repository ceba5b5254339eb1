/*
 * Measures the checks made on an edit and the turning of cell values into text. The workbooks are
 * built ahead of the loops, so the time covers just the calls under test.
 */
#include <benchmark/benchmark.h>

#include <alloc_counter.h>

#include <cstdint>
#include <string>

#include <orlith_engine/cmd/checks.h>
#include <orlith_engine/cmd/ctx.h>
#include <orlith_engine/display.h>

namespace {

using orlith_core::value::Value;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;
namespace display = orlith_engine::display;

// One sheet of `rows` × `cols` number cells.
Workbook numbers(std::uint32_t rows, std::uint32_t cols) {
    Workbook book = Workbook::make();
    Sheet* sheet = book.sheet_mut(0);
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t col = 0; col < cols; ++col) sheet->set_value(row, col, Value::number(row + col * 0.25));
    return book;
}

// One typed cell on a protected sheet of 1,000,000 cells: both checks.
void checks_one_cell_million_cells(benchmark::State& state) {
    // doc is the state before the edit and ctx.wb the state after it. Protection is set before ctx
    // is built from doc, so the edited side starts from a protected sheet too. The cell held 5,000
    // + 50 × 0.25 = 5,012.5, so writing -1 is a real difference for both checks.
    Workbook doc = numbers(10'000, 100);
    doc.sheet_mut(0)->protection = orlith_model::features::SheetProtection{};
    orlith_engine::cmd::Ctx ctx{doc, {}, {}, {}, false, false};
    ctx.sheet_mut(0).value()->set_value(5'000, 50, Value::number(-1));
    const std::vector<std::pair<std::string, std::string>> unlocked;
    for (auto _ : state) {
        auto protection = orlith_engine::cmd::check_protection(doc, ctx.wb.sheets, unlocked);
        auto arrays = orlith_engine::cmd::check_arrays(doc.sheets, ctx.wb.sheets);
        benchmark::DoNotOptimize(protection);
        benchmark::DoNotOptimize(arrays);
    }
}
BENCHMARK(checks_one_cell_million_cells)->Unit(benchmark::kMicrosecond);

void parsed_hit(benchmark::State& state) {
    const std::string code = "#,##0.00;[Red]-#,##0.00";
    // This first call comes before the counter is read, so what it allocates is not counted and
    // the loop measures repeated calls with the same code.
    benchmark::DoNotOptimize(display::parsed(code));
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(display::parsed(code));
    // The figure is the total over all iterations, not the number for one call.
    state.counters["allocations"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(parsed_hit);

void value_text_number(benchmark::State& state) {
    Workbook book = Workbook::make();
    const auto style = book.styles.derive(0, [](orlith_model::style::Style& s) {
        s.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("#,##0.00"));
    });
    Sheet* sheet = book.sheet_mut(0);
    sheet->set_cell(0, 0, orlith_model::cell::Cell{Value::number(1234567.891), {}, style});
    for (auto _ : state) benchmark::DoNotOptimize(display::value_text(book, *sheet, 0, 0));
}
BENCHMARK(value_text_number);

void range_text_two_million_numbers(benchmark::State& state) {
    const Workbook book = numbers(20'000, 100);
    // CV is column 3 × 26 + 22 = 100, so the range covers exactly the 20,000 × 100 cells written
    // above.
    const auto range = *orlith_core::addr::RangeRef::parse("A1:CV20000");
    for (auto _ : state) benchmark::DoNotOptimize(display::range_text(book, 0, range));
}
BENCHMARK(range_text_two_million_numbers)->Unit(benchmark::kMillisecond);

}  // namespace
