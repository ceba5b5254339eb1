#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include <alloc_counter.h>
#include <orlith_engine/doc_state.h>

namespace {

using orlith_core::addr::CellRef;
using orlith_engine::DocState;
using orlith_engine::SheetView;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

Workbook sheets(std::size_t count) {
    Workbook book = Workbook::make();
    while (book.sheets.size() < count) book.sheets.emplace_back(Sheet::make(book.next_sheet_name()));
    for (std::size_t i = 0; i < count; ++i)
        for (std::uint32_t row = 0; row < 100; ++row)
            book.sheet_mut(i)->set_value(row, 0, orlith_core::value::Value::number(row));
    return book;
}

// The interface stores the view every frame; mostly nothing has moved.
void store_view_unchanged(benchmark::State& state) {
    DocState doc = DocState::make(sheets(3), std::nullopt, "Book1");
    const SheetView views[] = {{0, CellRef{}}, {1, CellRef{}}};
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) {
        doc.store_view(views);
        benchmark::DoNotOptimize(doc.wb);
    }
    state.counters["allocations"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(store_view_unchanged)->Unit(benchmark::kNanosecond);

// Back and forth between two of 100 sheets while an undo entry holds the
// workbook, so every switch copies the workbook; no sheet may be copied.
void switch_sheet_of_hundred(benchmark::State& state) {
    DocState doc = DocState::make(sheets(100), std::nullopt, "Book1");
    const auto first = doc.wb;
    doc.undo.push_back({"Typing", {}, doc.wb, {}, {}});
    std::size_t at = 0;
    for (auto _ : state) {
        doc.undo.back().wb = doc.wb;
        at = at == 0 ? 50 : 0;
        doc.wb_switch_sheet(at);
    }
    std::size_t copied = 0;
    for (std::size_t i = 0; i < 100; ++i) copied += !doc.wb->sheets[i].ptr_eq(first->sheets[i]);
    state.counters["sheets_copied"] = static_cast<double>(copied);
}
BENCHMARK(switch_sheet_of_hundred)->Unit(benchmark::kNanosecond);

}  // namespace
