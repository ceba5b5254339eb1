/*
 * Times reading work on workbooks with many cells or many sheets: two commands whose results are
 * also turned into text, and a direct call of the statistics function. The numbers function builds
 * the data and session_with puts it in a session, while the statistics benchmark reads its sheet
 * without one. The loops neither undo nor pause, so each run goes on with the same data.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <orlith_engine/json_text.h>
#include <orlith_engine/session.h>
#include <orlith_engine/stats.h>

namespace {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// `rows` × `cols` number cells on the first sheet.
Workbook numbers(std::uint32_t rows, std::uint32_t cols) {
    Workbook book = Workbook::make();
    Sheet* sheet = book.sheet_mut(0);
    // Row 2, column 3 holds 2.75. Quarters are exact in a double, so the values carry no rounding
    // error.
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t col = 0; col < cols; ++col) sheet->set_value(row, col, Value::number(row + col * 0.25));
    return book;
}

// The workbook comes by value and is moved on, so a caller that passes a temporary makes no copy
// here.
Session session_with(Workbook book) {
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

// The whole 1,000,000-cell used range, written out as an agent receives it.
void sheet_read_million_cells(benchmark::State& state) {
    Session session = session_with(numbers(10'000, 100));
    for (auto _ : state) {
        auto result = session.execute("sheet.read", json::object());
        // Writing the text is inside the loop and counts towards the time.
        benchmark::DoNotOptimize(orlith_engine::json_text(*result));
    }
}
BENCHMARK(sheet_read_million_cells)->Unit(benchmark::kMillisecond);

// Whole columns A:CV over 1,000,000 stored cells.
void stats_whole_columns_million_cells(benchmark::State& state) {
    const Workbook book = numbers(10'000, 100);
    // CV is column 3 * 26 + 22 = 100, so the range takes in exactly the filled columns, plus the
    // empty rows below 10,000.
    const std::vector<RangeRef> ranges{*RangeRef::parse("A:CV")};
    for (auto _ : state) benchmark::DoNotOptimize(orlith_engine::display::stats(*book.sheet(0), ranges));
}
BENCHMARK(stats_whole_columns_million_cells)->Unit(benchmark::kMillisecond);

// A workbook of 100 sheets, each with a little data.
void document_inspect_hundred_sheets(benchmark::State& state) {
    Workbook book = numbers(10, 10);
    // Starts at 2 because the workbook already has its first sheet; Sheet2 to Sheet100 bring the
    // count to 100.
    for (int i = 2; i <= 100; ++i) {
        book.sheets.emplace_back(Sheet::make("Sheet" + std::to_string(i)));
        // The sheet just added is the last one, and its single value sits at J10.
        book.sheet_mut(book.sheets.size() - 1)->set_value(9, 9, Value::number(i));
    }
    Session session = session_with(std::move(book));
    for (auto _ : state) {
        auto result = session.execute("document.inspect", json::object());
        benchmark::DoNotOptimize(orlith_engine::json_text(*result));
    }
}
BENCHMARK(document_inspect_hundred_sheets)->Unit(benchmark::kMillisecond);

}  // namespace
