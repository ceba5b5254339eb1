#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/print.h"
#include "orlith_pages/header_footer.h"
#include "orlith_pages/layout.h"
#include "orlith_pages/page_grid.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using orlith_core::value::Value;
using orlith_pages::layout_sheet;
using orlith_pages::split_bands;
using orlith_pages::PageGrid;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// Numbers in A1 and in the last row and column, and `records` row records
// spread evenly over the sheet, every fifth hidden.
Workbook long_sheet(std::uint32_t last_row, std::uint32_t records, std::uint32_t last_col = 0) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 0, Value::number(1));
    sheet.set_value(last_row, last_col, Value::number(2));
    auto& rows = sheet.rows.make_mut();
    for (std::uint32_t i = 0; i < records; ++i) {
        auto& row = rows[static_cast<std::uint32_t>(std::uint64_t{i} * last_row / records)];
        row.size = 30;
        row.hidden = i % 5 == 0;
    }
    return book;
}

// A whole-column print area cut into bands down to the last row, as the page
// layout view cuts a sheet.
void split_whole_column(benchmark::State& state) {
    Workbook book = long_sheet(orlith_core::addr::MAX_ROW, 10000);
    book.sheet_mut(0)->print.print_area = orlith_core::addr::RangeRef::parse("A:A");
    const auto layout = *layout_sheet(book, 0, {}, std::nullopt);
    std::size_t bands = 0;
    for (auto _ : state) {
        auto cut = split_bands(layout, *book.sheet(0), 1048576);
        bands = cut.first.size();
        benchmark::DoNotOptimize(cut);
    }
    state.counters["row_bands"] = static_cast<double>(bands);
}
BENCHMARK(split_whole_column)->Unit(benchmark::kMillisecond);

// A long sheet 30 columns (three pages) wide fitted to one page wide, and
// one page tall when `tall` is 1.
void layout_fitted(benchmark::State& state) {
    const auto last_row = static_cast<std::uint32_t>(state.range(0));
    const auto tall = static_cast<std::uint16_t>(state.range(1));
    Workbook book = long_sheet(last_row, 10000, 29);
    book.sheet_mut(0)->print.fit_to = {{1, tall}};
    float scale = 0;
    std::size_t row_bands = 0;
    for (auto _ : state) {
        auto layout = layout_sheet(book, 0, {}, std::nullopt);
        scale = layout->scale;
        row_bands = layout->row_bands.size();
        benchmark::DoNotOptimize(layout);
    }
    state.counters["scale"] = scale;
    state.counters["row_bands"] = static_cast<double>(row_bands);
}
BENCHMARK(layout_fitted)->Args({orlith_core::addr::MAX_ROW, 0})->Args({199998, 1})->Unit(benchmark::kMillisecond);

// The page layout view's grid over a sheet with data, as first shown.
void build_page_grid(benchmark::State& state) {
    Workbook book = long_sheet(1500, 200);
    for (auto _ : state) benchmark::DoNotOptimize(PageGrid::build(book, 0, 2000, 50));
}
BENCHMARK(build_page_grid)->Unit(benchmark::kMicrosecond);

// One query on a grid of 20,000 row bands, at lines and points spread over it.
template <typename Query>
void grid_query(benchmark::State& state, Query query) {
    Workbook book = long_sheet(899999, 10000);
    const PageGrid grid = *PageGrid::build(book, 0, 899999, 16383);
    std::mt19937 random(7);
    std::vector<std::uint32_t> lines(4096);
    for (auto& line : lines) line = std::uniform_int_distribution<std::uint32_t>(0, 899999)(random);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(query(grid, lines[i]));
        i = (i + 1) % lines.size();
    }
    state.counters["row_bands"] = static_cast<double>(grid.row_bands.size());
}

void grid_col_x(benchmark::State& state) {
    grid_query(state, [](const PageGrid& g, std::uint32_t line) { return g.col_x(line % 16384); });
}
void grid_row_y(benchmark::State& state) {
    grid_query(state, [](const PageGrid& g, std::uint32_t line) { return g.row_y(line); });
}
void grid_col_at(benchmark::State& state) {
    grid_query(state, [](const PageGrid& g, std::uint32_t line) { return g.col_at(line * 1.5); });
}
void grid_row_at(benchmark::State& state) {
    grid_query(state, [](const PageGrid& g, std::uint32_t line) { return g.row_at(line * 25.0); });
}
BENCHMARK(grid_col_x);
BENCHMARK(grid_row_y);
BENCHMARK(grid_col_at);
BENCHMARK(grid_row_at);

// A 10,000-character header of text and codes, every kind of field among them;
// being longer in bytes, it is cut by counting characters.
void expand_long_header(benchmark::State& state) {
    const std::string piece = "&LPage &P of &N &B&\"Arial,Bold\"&12 &D &T &A &Cplain text é &R&P+1 ";
    std::string codes;
    while (orlith_core::utf8::count_chars(codes) + orlith_core::utf8::count_chars(piece) <= 10'000) codes += piece;
    codes.append(10'000 - orlith_core::utf8::count_chars(codes), 'x');
    const orlith_pages::HfContext context{"Sheet1", "Book1.xlsx", "/home/ann/Book1.xlsx",
                                                       "3/5/2024", "3:04 PM", 3, 7};
    for (auto _ : state) benchmark::DoNotOptimize(orlith_pages::expand_header_footer(codes, context));
}
BENCHMARK(expand_long_header)->Unit(benchmark::kMicrosecond);

// "pageLayout.pageSetup" from the command table on a sheet of 1,000,000
// numbers (1,000 x 1,000), each call a change and an undo step.
void page_setup_on_a_million_cells(benchmark::State& state) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 1'000; ++row)
        for (std::uint32_t col = 0; col < 1'000; ++col) sheet.set_value(row, col, Value::number(row + col));
    orlith_engine::Session session;
    session.docs.push_back(orlith_engine::DocState::make(std::move(book), std::nullopt, "Book1"));
    const auto table = orlith_engine::cmd::print::specs();
    int scale = 50;
    for (auto _ : state) {
        scale = scale == 50 ? 60 : 50;
        const nlohmann::json params = {{"scale", scale}, {"left", 1}, {"header", "&CTitle"}, {"rowBreaks", {41, 81}}};
        benchmark::DoNotOptimize(orlith_engine::cmd::execute_with(table, session, "pageLayout.pageSetup", params));
    }
}
BENCHMARK(page_setup_on_a_million_cells)->Unit(benchmark::kMicrosecond);

}  // namespace
