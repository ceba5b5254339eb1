/*
 * Times the painting of worksheet cells into PDF page content, along with two smaller steps:
 * working out one cell's look and wrapping one long word. The block benchmarks fill a workbook
 * with a certain mix of values, fills, borders or row and column styles, then hand it to a shared
 * helper that builds the block once and repaints it in the timed loop. The look benchmarks query a
 * single cell, without and with a conditional format cache. Workbooks are filled before timing
 * begins, so the figures leave out the cost of building them.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <orlith_engine/cf/cf_cache.h>
#include <orlith_engine/shown_cells.h>
#include <orlith_pages/block.h>
#include <orlith_pages/look.h>
#include <orlith_pages/paint_cells.h>
#include <orlith_pages/wrap.h>
#include <orlith_model/sheet/workbook.h>

namespace {

using orlith_core::value::Value;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace pages = orlith_pages;

// Derives from style 0 and changes only the fill. The id belongs to this book's style table, so
// use it only on cells, rows and columns of the same book.
orlith_model::style::StyleId filled(Workbook& book, std::uint32_t rgb) {
    return book.styles.derive(0, [&](Style& s) {
        s.fill = {PatternType::Solid, Color::Rgb(rgb), Color::Auto()};
    });
}

// Takes counts, while the block's ranges include both ends: 300 rows become 0 to 299. Both counts
// must be at least 1, since 0 - 1 wraps round to 4294967295 in unsigned arithmetic.
void draw(benchmark::State& state, const Workbook& book, std::uint32_t rows, std::uint32_t cols) {
    const auto block = pages::Block::make(book, 0, {0, rows - 1}, {0, cols - 1}, 36, 36, 1.0f, orlith_engine::shown_cells());
    // A new page each time round keeps the content from piling up from one iteration to the next;
    // the block is reused, so making it is not timed.
    for (auto _ : state) {
        orlith_pdf::Page page;
        pages::draw_block(page, *block, true, nullptr);
        benchmark::DoNotOptimize(page.content.data());
    }
}

// 300 × 200 cells, each with a value, a fill and four borders: the largest block scanned cell by cell.
void print_block_dense_filled_bordered(benchmark::State& state) {
    Workbook book = Workbook::make();
    // The borders are derived on top of the filled style, so one id carries both and all 60,000
    // cells share it.
    const auto id = book.styles.derive(filled(book, 0xDDEBF7), [](Style& s) {
        const BorderLine thin{BorderStyle::Thin, Color::Rgb(0x404040)};
        s.borders.left = s.borders.right = s.borders.top = s.borders.bottom = thin;
    });
    auto* sheet = book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 300; ++row)
        for (std::uint32_t col = 0; col < 200; ++col)
            sheet->set_cell(row, col, orlith_model::cell::Cell{Value::number(row + col), {}, id});
    draw(state, book, 300, 200);
}
BENCHMARK(print_block_dense_filled_bordered)->Unit(benchmark::kMillisecond);

// 1,000 × 1,000 cells holding 10,000 stored ones: visited sparsely.
Workbook sparse_sheet() {
    Workbook book = Workbook::make();
    auto* sheet = book.sheet_mut(0);
    // Steps of 10 give rows 0, 10, … 990 and the same columns: 100 × 100 stored cells.
    for (std::uint32_t row = 0; row < 1'000; row += 10)
        for (std::uint32_t col = 0; col < 1'000; col += 10) sheet->set_value(row, col, Value::number(row + col));
    return book;
}

// The temporary workbook lives until draw returns, so the reference it takes stays valid through
// the whole timed loop.
void print_block_sparse(benchmark::State& state) { draw(state, sparse_sheet(), 1'000, 1'000); }
BENCHMARK(print_block_sparse)->Unit(benchmark::kMillisecond);

// The same with 100 filled row styles and 20 filled column styles painted as rectangles.
void print_block_sparse_line_styles(benchmark::State& state) {
    Workbook book = sparse_sheet();
    const auto row_fill = filled(book, 0xFFF2CC);
    const auto col_fill = filled(book, 0xE2EFDA);
    auto* sheet = book.sheet_mut(0);
    // Rows 5, 15, … 995 and columns 25, 75, … 975 all end in 5, while values sit on multiples of
    // 10, so no styled line holds a stored cell.
    for (std::uint32_t row = 5; row < 1'000; row += 10) sheet->rows.make_mut()[row].style = row_fill;
    for (std::uint32_t col = 25; col < 1'000; col += 50) sheet->cols.make_mut()[col].style = col_fill;
    draw(state, book, 1'000, 1'000);
}
BENCHMARK(print_block_sparse_line_styles)->Unit(benchmark::kMillisecond);

void print_cell_look_plain(benchmark::State& state) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->set_value(4, 2, Value::number(7));
    const auto& sheet = *book.sheet(0);
    for (auto _ : state) benchmark::DoNotOptimize(pages::cell_look(orlith_engine::shown_cells(), book, 0, sheet, 4, 2, nullptr));
}
BENCHMARK(print_cell_look_plain);

// One value rule over 1,000 cells, the cache already filled.
void print_cell_look_conditional(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto* sheet = book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 1'000; ++row) sheet->set_value(row, 0, Value::number(row));
    Style bold;
    bold.font.bold = true;
    // Rows hold their own index as the value, so the rule matches rows 100 to 500 and leaves the
    // others alone.
    sheet->cond_formats.push_back(
        {{*orlith_core::addr::RangeRef::parse("A1:A1000")},
         orlith_model::features::CfRule::CellIs{orlith_model::features::CfOperator::Between, "=100", "=500",
                                                {orlith_core::Shared<Style>(bold)}},
         1, false});
    orlith_engine::cf::CfCache cache;
    // This untimed call, on a cell whose value 0 fails the rule, fills the cache. The timed calls
    // ask for row 300, whose value 300 lies between 100 and 500, so they take the matching path.
    benchmark::DoNotOptimize(pages::cell_look(orlith_engine::shown_cells(), book, 0, *book.sheet(0), 0, 0, &cache));
    for (auto _ : state) benchmark::DoNotOptimize(pages::cell_look(orlith_engine::shown_cells(), book, 0, *book.sheet(0), 300, 0, &cache));
}
BENCHMARK(print_cell_look_conditional);

// The text step over 300 × 200 cells of short texts and General numbers, nothing else to paint.
void print_block_dense_texts(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto* sheet = book.sheet_mut(0);
    // Even columns get texts and odd ones numbers, 30,000 of each; row 1, column 1 holds 1 × 1.25
    // + 1 = 2.25.
    for (std::uint32_t row = 0; row < 300; ++row)
        for (std::uint32_t col = 0; col < 200; ++col)
            sheet->set_value(row, col, col % 2 == 0 ? Value::from("Item " + std::to_string(row))
                                                    : Value::number(row * 1.25 + col));
    draw(state, book, 300, 200);
}
BENCHMARK(print_block_dense_texts)->Unit(benchmark::kMillisecond);

// A 100,000-character word in a column 5 points wide: cut off after 2,000 lines.
void print_wrap_long_word(benchmark::State& state) {
    // Without a space in it, the word offers no break between words and has to be split inside.
    const std::string word(100'000, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(pages::wrap_lines(word, orlith_pdf::Font(), 11, 5));
}
BENCHMARK(print_wrap_long_word)->Unit(benchmark::kMicrosecond);

// One cell whose text would cross the whole empty row: the scan stops at 20,000 points.
void print_text_overflow_empty_row(benchmark::State& state) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->set_value(0, 0, Value::from(std::string(5'000, 'x')));
    // The block is the single cell A1, so nearly all of the text's run lies beyond the block's own
    // column.
    draw(state, book, 1, 1);
}
BENCHMARK(print_text_overflow_empty_row)->Unit(benchmark::kMicrosecond);

}  // namespace
