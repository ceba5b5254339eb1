#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "bench_session.h"
#include "orlith_engine/session.h"

namespace {

using orlith_bench::session_of;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::Table;
using orlith_model::features::TableColumn;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// The table Sales over `rows` rows (header included) and `cols` columns from
// A1, filled with numbers.
void add_sales(Sheet& sheet, std::uint32_t rows, std::uint32_t cols) {
    Table table;
    table.id = 1;
    table.name = "Sales";
    table.range = RangeRef{CellRef{0, 0}, CellRef{rows - 1, cols - 1}};
    table.header_row = true;
    table.style = "TableStyleMedium2";
    table.banded_rows = true;
    for (std::uint32_t col = 0; col < cols; ++col) {
        TableColumn column;
        column.name = "C" + std::to_string(col + 1);
        sheet.set_value(0, col, Value::from(column.name));
        table.columns.push_back(std::move(column));
    }
    for (std::uint32_t row = 1; row < rows; ++row)
        for (std::uint32_t col = 0; col < cols; ++col) sheet.set_value(row, col, Value::number(row + col));
    sheet.tables.push_back(std::move(table));
}

void fail_on_error(benchmark::State& state, const orlith_core::Result<nlohmann::json, orlith_engine::EngineError>& r) {
    if (!r) state.SkipWithError(r.error().message().c_str());
}

// Each run undone untimed.
void run_undone(benchmark::State& state, Session& session, const char* id, const nlohmann::json& params) {
    for (auto _ : state) {
        fail_on_error(state, session.execute(id, params));
        state.PauseTiming();
        (void)session.execute("edit.undo", nlohmann::json::object());
        session.active_doc()->redo.clear();
        state.ResumeTiming();
    }
}

// 100,000 distinct formulas on a second sheet naming a 1,000-row table; the
// name goes back and forth, with the recalculation.
void rename_table(benchmark::State& state) {
    Workbook book = Workbook::make();
    add_sales(*book.sheet_mut(0), 1'000, 2);
    book.sheets.emplace_back(Sheet::make("Refs"));
    Sheet& refs = *book.sheet_mut(1);
    for (std::uint32_t row = 0; row < 100'000; ++row)
        refs.set_cell(row, 0,
                      Cell{{}, FormulaRef(Formula::make("ROWS(Sales[C2])+" + std::to_string(row))), 0});
    Session session = session_of(std::move(book));
    bool back = false;
    for (auto _ : state) {
        fail_on_error(state, session.execute("table.rename", {{"table", back ? "Revenue" : "Sales"},
                                                              {"name", back ? "Sales" : "Revenue"}}));
        back = !back;
    }
}
BENCHMARK(rename_table)->Unit(benchmark::kMillisecond)->Iterations(4);

// A 100,000-row by 10-column table becomes a plain range.
void convert_table(benchmark::State& state) {
    Workbook book = Workbook::make();
    add_sales(*book.sheet_mut(0), 100'000, 10);
    Session session = session_of(std::move(book));
    run_undone(state, session, "table.convertToRange", {{"table", "Sales"}});
}
BENCHMARK(convert_table)->Unit(benchmark::kMillisecond)->Iterations(4);

// The total row of a 1,000,000-row table, with its SUBTOTAL computed.
void total_row_on(benchmark::State& state) {
    Workbook book = Workbook::make();
    add_sales(*book.sheet_mut(0), 1'000'000, 2);
    Session session = session_of(std::move(book));
    run_undone(state, session, "table.totalRow", {{"table", "Sales"}, {"on", true}});
}
BENCHMARK(total_row_on)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
