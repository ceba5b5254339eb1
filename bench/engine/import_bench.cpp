/*
 * Times CSV and JSON import, the list of recently used functions and the resizing of a table, each
 * as a command run by a session. The two imports only prepare their text and leave the loop to a
 * shared runner, which gives each pass an empty workbook. The other two keep one session
 * throughout: listing repeats the same request, and resizing alternates between two sizes. Failed
 * commands are reported through one helper, so an error is not mistaken for a fast run.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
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
using orlith_model::features::Table;
using orlith_model::features::TableColumn;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// Marks the benchmark as failed with the engine's own message. A successful result is ignored.
void fail_on_error(benchmark::State& state, const orlith_core::Result<nlohmann::json, orlith_engine::EngineError>& r) {
    if (!r) state.SkipWithError(r.error().message().c_str());
}

// Each import into a fresh one-sheet workbook, made untimed.
void import_each_time(benchmark::State& state, const char* id, const nlohmann::json& params) {
    for (auto _ : state) {
        state.PauseTiming();
        Session session = session_of(Workbook::make());
        state.ResumeTiming();
        fail_on_error(state, session.execute(id, params));
        state.PauseTiming();
        // Replacing the session frees the imported cells while the clock is paused. Left to the
        // end of the loop body, that would happen after the clock resumes.
        session = Session();
        state.ResumeTiming();
    }
}

// 100,000 records of 10 fields: a text, numbers, a date and a boolean.
void import_csv(benchmark::State& state) {
    std::string text = "Item,Qty,Price,Cost,Margin,Region,Date,Code,Rate,Paid\n";
    for (int row = 1; row <= 100'000; ++row) {
        const std::string n = std::to_string(row);
        // Row 1 reads "item 1,1,1.25,1.5,0.1,North,2024-01-2,C1,1.5,TRUE". The day runs from 1 to
        // 28 without a leading zero, so each date exists in January.
        text += "item " + n + "," + n + "," + std::to_string(row % 97) + ".25," + std::to_string(row % 13) +
                ".5,0." + std::to_string(row % 10) + ",North,2024-01-" + std::to_string(row % 28 + 1) + ",C" + n +
                ",1.5," + (row % 2 ? "TRUE" : "FALSE") + "\n";
    }
    import_each_time(state, "data.fromTextCsv", {{"text", text}});
}
BENCHMARK(import_csv)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100,000 objects of five members.
void import_json(benchmark::State& state) {
    // Objects are collected in an array and written out as text, because the command is given text
    // to parse. The first is id 1, "item 1", price 0.25, not paid, North; every third one is in
    // the South.
    nlohmann::json array = nlohmann::json::array();
    for (int row = 1; row <= 100'000; ++row)
        array.push_back({{"id", row}, {"name", "item " + std::to_string(row)}, {"price", row * 0.25},
                         {"paid", row % 2 == 0}, {"region", row % 3 ? "North" : "South"}});
    import_each_time(state, "data.getData", {{"text", array.dump()}});
}
BENCHMARK(import_json)->Unit(benchmark::kMillisecond)->Iterations(3);

// A full journal of cell entries that call only two functions, so every entry is read.
void recently_used(benchmark::State& state) {
    Session session = session_of(Workbook::make());
    for (int entry = 0; entry < 10'000; ++entry) {
        // Entry 0 is =ROUND(SUM(A1:A2),2)*0. Both the range and the factor change with the entry,
        // so no two inputs are the same.
        const std::string input = "=ROUND(SUM(A1:A" + std::to_string(entry + 2) + "),2)*" + std::to_string(entry);
        const nlohmann::json params = {{"cell", "A1"}, {"input", input}};
        // Entries go straight into the journal and are not executed, so the workbook stays empty
        // and only the reading of the journal is measured.
        session.journal.emplace_back("cell.set", std::make_shared<const nlohmann::json>(params));
    }
    for (auto _ : state) fail_on_error(state, session.execute("formulas.recentlyUsed", nlohmann::json::object()));
}
BENCHMARK(recently_used)->Unit(benchmark::kMillisecond);

// A 1,000-row table of 100 columns grows by one column and shrinks back.
void resize_table(benchmark::State& state) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    Table table;
    table.id = 1;
    table.name = "Sales";
    // Zero-based and inclusive, so this is A1:CV1000: a header row and 999 rows of data.
    table.range = RangeRef{CellRef{0, 0}, CellRef{999, 99}};
    table.header_row = true;
    // The sheet gets one column more than the table. Column CW already has its header and numbers
    // when the table grows over it.
    for (std::uint32_t col = 0; col < 101; ++col) {
        const std::string name = "C" + std::to_string(col + 1);
        sheet.set_value(0, col, Value::from(name));
        if (col < 100) {
            TableColumn column;
            // The table's column names repeat the header cells, so the two agree from the start.
            column.name = name;
            table.columns.push_back(std::move(column));
        }
        for (std::uint32_t row = 1; row < 1'000; ++row) sheet.set_value(row, col, Value::number(row + col));
    }
    sheet.tables.push_back(std::move(table));
    Session session = session_of(std::move(book));
    bool grow = true;
    for (auto _ : state) {
        // The first pass grows the table to 101 columns, the next takes it back to 100. Each pass
        // does one resize, so the figure averages the two directions, and the table always differs
        // in size from the range requested.
        fail_on_error(state, session.execute("table.resize", {{"range", grow ? "A1:CW1000" : "A1:CV1000"}}));
        grow = !grow;
    }
}
BENCHMARK(resize_table)->Unit(benchmark::kMillisecond);

}  // namespace
