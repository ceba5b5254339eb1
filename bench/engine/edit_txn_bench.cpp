#include <benchmark/benchmark.h>

#include <cstdint>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/row_height.h"
#include "orlith_engine/session.h"
#include "orlith_engine/tables/headers.h"

namespace {

using orlith_core::value::Value;
using orlith_engine::EngineError;
using orlith_engine::Session;
using orlith_engine::cmd::Ctx;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

// 1,000,000 numbers: 10,000 rows of 100 columns.
Workbook million_cells() {
    Workbook wb = Workbook::make();
    auto& sheet = *wb.sheet_mut(0);
    for (std::uint32_t row = 0; row < 10'000; ++row)
        for (std::uint32_t col = 0; col < 100; ++col) sheet.set_value(row, col, Value::number(row + col));
    return wb;
}

// One cell set inside the transaction: copy, checks, refit and install; the
// stand-in recalculation does nothing yet.
void one_cell_edit_of_a_million(benchmark::State& state) {
    Session session;
    session.docs.push_back(orlith_engine::DocState::make(million_cells(), std::nullopt, "Book1"));
    double n = 0;
    for (auto _ : state) {
        auto done = cmd::edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
            (*ctx.sheet_mut(0))->set_value(5'000, 50, Value::number(++n));
            ctx.changed.emplace_back(0, orlith_core::addr::CellRef{5'000, 50});
            return {};
        });
        benchmark::DoNotOptimize(done);
    }
}
BENCHMARK(one_cell_edit_of_a_million)->Unit(benchmark::kMicrosecond);

// A full row of plain numbers with a fitted height to keep: the plain scan alone.
void refit_plain_row(benchmark::State& state) {
    Workbook wb = Workbook::make();
    auto& sheet = *wb.sheet_mut(0);
    for (std::uint32_t col = 0; col <= orlith_core::addr::MAX_COL; ++col) sheet.set_value(0, col, Value::number(col));
    for (auto _ : state) cmd::auto_row_height(wb, 0, 0);
}
BENCHMARK(refit_plain_row)->Unit(benchmark::kMicrosecond);

// A workbook of 100 sheets without tables, with a changed cell listed.
void sync_headers_without_tables(benchmark::State& state) {
    Workbook wb = Workbook::make();
    for (int i = 0; i < 99; ++i) wb.sheets.push_back(wb.sheets[0]);
    Ctx ctx{wb, {{0, orlith_core::addr::CellRef{0, 0}}}, {}, {}};
    for (auto _ : state) orlith_engine::tables::sync_headers(ctx);
}
BENCHMARK(sync_headers_without_tables);

}  // namespace
