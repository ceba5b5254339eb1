/*
 * Times copying workbooks, the first write to a sheet that a copy still shares, and the index that
 * maps between row numbers and vertical positions. The workbooks and row records are prepared
 * outside the timed loops. The index benchmarks run over growing record counts and fit the times
 * to a complexity curve, linear for building and logarithmic for lookups.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include <orlith_model/sheet/geometry.h>
#include <orlith_model/sheet/workbook.h>

namespace {

using orlith_core::value::Value;
using orlith_model::features::LineInfo;
using orlith_model::features::LineMap;
using orlith_model::sheet::LineIndex;
using orlith_model::sheet::ROW_COUNT;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

// Rows 0, 5, 10, ... with custom heights, every seventh hidden.
LineMap row_records(std::uint32_t count) {
    LineMap rows;
    for (std::uint32_t i = 0; i < count; ++i) {
        LineInfo info;
        info.size = 10.0f + static_cast<float>(i % 13);
        info.hidden = i % 7 == 0;
        // Keys are added in ascending order, so the end is always the right hint and no search
        // from the root is needed.
        rows.emplace_hint(rows.end(), i * 5, info);
    }
    return rows;
}

Workbook ten_sheets_hundred_names() {
    Workbook book;
    for (int i = 1; i <= 10; ++i) {
        Sheet sheet = Sheet::make("Sheet" + std::to_string(i));
        for (std::uint32_t r = 0; r < 100; ++r) sheet.set_value(r, 0, Value::number(r));
        book.sheets.emplace_back(std::move(sheet));
    }
    // The ranges grow with the index: Name0 covers A1:B1 and Name99 covers A1:B100.
    for (int i = 0; i < 100; ++i)
        book.names.push_back(DefinedName{"Name" + std::to_string(i), std::nullopt,
                                         "Sheet1!$A$1:$B$" + std::to_string(i + 1), "", false});
    // Derives 50 styles from style 0, with font sizes from 8 to 57.
    for (int i = 0; i < 50; ++i)
        book.styles.derive(0, [&](orlith_model::style::Style& s) { s.font.size = 8.0f + static_cast<float>(i); });
    return book;
}

void copy_workbook_10_sheets_100_names(benchmark::State& state) {
    const Workbook book = ten_sheets_hundred_names();
    for (auto _ : state) {
        Workbook copy = book;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(copy_workbook_10_sheets_100_names)->Unit(benchmark::kMicrosecond);

// A sheet of 1,000,000 cells and 200,000 row records, shared with an earlier snapshot.
void sheet_mut_on_shared_million_cell_sheet(benchmark::State& state) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 100'000; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) sheet.cells.set(r, c, {Value::number(r + c), {}, 0});
    sheet.rows.make_mut() = row_records(200'000);
    std::optional<Workbook> copy;
    for (auto _ : state) {
        state.PauseTiming();
        // Drops the snapshot changed in the last pass and takes a new one from the untouched book,
        // so each timed write again meets a sheet with two holders. Without this, later passes
        // would write to a sheet already separated.
        copy.reset();
        copy.emplace(book);
        state.ResumeTiming();
        // Writes through the copy, not the book, which leaves the book in the same state for the
        // next pass.
        copy->sheet_mut(0)->set_value(5, 5, Value::number(-1));
    }
}
BENCHMARK(sheet_mut_on_shared_million_cell_sheet)->Unit(benchmark::kMicrosecond);

void build_line_index(benchmark::State& state) {
    const LineMap rows = row_records(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        LineIndex index(rows, ROW_COUNT, 20.0f);
        benchmark::DoNotOptimize(index);
    }
    // N is the number of row records, not the ROW_COUNT lines that the index spans.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(build_line_index)->RangeMultiplier(10)->Range(1'000, 100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void line_index_lookups(benchmark::State& state) {
    const LineIndex index(row_records(static_cast<std::uint32_t>(state.range(0))), ROW_COUNT, 20.0f);
    double y = 0;
    std::uint64_t line = 0;
    for (auto _ : state) {
        // Steps down the sheet by 977.5 and returns to 0 once past 5,000,000, so successive
        // lookups land far apart.
        y = y > 5e6 ? 0 : y + 977.5;
        line += index.line_at(y);
        // The running sum makes each start_of depend on the line_at before it, and the remainder
        // keeps the row below ROW_COUNT.
        benchmark::DoNotOptimize(index.start_of(static_cast<std::uint32_t>(line % ROW_COUNT)));
    }
    benchmark::DoNotOptimize(line);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(line_index_lookups)->RangeMultiplier(10)->Range(1'000, 100'000)->Complexity(benchmark::oLogN);

}  // namespace
