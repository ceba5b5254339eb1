/*
 * Times HTML in both directions: writing a range or a whole sheet as HTML, and finishing a cell
 * whose raw text is full of character references. The writing benchmarks take their workbook from
 * one builder and differ in its size and in the function they call. All set-up comes before the
 * loops, and the workbooks are const, so passes need no reset.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include <orlith_engine/clip_html.h>
#include <orlith_engine/io/html.h>

namespace {

using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::style::Color;
using orlith_model::style::HAlign;
using orlith_model::style::NumFmt;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace io = orlith_engine::io;
namespace clip_html = orlith_engine::clip_html;

// rows × cols cells, numbers and texts alternating, under four styles, with one merge every 10 rows.
Workbook styled(std::uint32_t rows, std::uint32_t cols) {
    Workbook book = Workbook::make();
    // Each derived style starts from style 0, so the three differ from it only in what their
    // function sets.
    const orlith_model::style::StyleId styles[] = {
        0,
        book.styles.derive(0, [](Style& s) { s.num_fmt = NumFmt(orlith_core::SharedStr("#,##0.00")); }),
        book.styles.derive(0, [](Style& s) {
            s.font.bold = true;
            s.font.color = Color::Theme(4, -250);
        }),
        book.styles.derive(0, [](Style& s) {
            s.fill.pattern = PatternType::Solid;
            s.fill.fg = Color::Rgb(0xFFF2CC);
            s.align.h = HAlign::Center;
        }),
    };
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (std::uint32_t col = 0; col < cols; ++col) {
            // The text contains & and angle brackets, which HTML must escape.
            const Value value = (row + col) % 2 ? Value::number(row * 1.5 + col) : Value::from("item & <note>");
            // Value and style both follow row + col, so they go in step: texts get the plain or
            // the bold coloured style, numbers the number format or the centred fill.
            sheet.set_cell(row, col, orlith_model::cell::Cell{value, {}, styles[(row + col) % 4]});
        }
        // The merge is two rows by two columns, B1:C2 for row 0, and the cells under it keep their
        // values. Sheets of fewer than three columns get none.
        if (row % 10 == 0 && cols > 2) sheet.merges.push_back(RangeRef{{row, 1}, {row + 1, 2}});
    }
    return book;
}

// The range is the whole 100 x 100 sheet.
void range_html_10000_styled_cells(benchmark::State& state) {
    const Workbook book = styled(100, 100);
    for (auto _ : state) benchmark::DoNotOptimize(io::range_html(book, 0, RangeRef{{0, 0}, {99, 99}}, 0));
}
BENCHMARK(range_html_10000_styled_cells)->Unit(benchmark::kMillisecond);

// Each of the 1,000,000 positions asked for holds a cell. With no unit set, the time is reported
// in nanoseconds, the library's default.
void range_html_refuses_a_million_cells(benchmark::State& state) {
    const Workbook book = styled(1000, 1000);
    for (auto _ : state) benchmark::DoNotOptimize(io::range_html(book, 0, RangeRef{{0, 0}, {999, 999}}, 0));
}
BENCHMARK(range_html_refuses_a_million_cells);

// The same number of cells as the benchmark above, but in a tall sheet passed whole, with no
// range.
void to_html_100000_by_10(benchmark::State& state) {
    const Workbook book = styled(100'000, 10);
    for (auto _ : state) benchmark::DoNotOptimize(io::to_html(book, 0));
}
BENCHMARK(to_html_100000_by_10)->Unit(benchmark::kMillisecond);

// The repeated piece is 32 bytes long, so 31,250 copies give exactly 1,000,000. It mixes named,
// hexadecimal and decimal references with &foo;, a name HTML does not define.
void finish_one_megabyte_of_references(benchmark::State& state) {
    std::string raw;
    while (raw.size() < 1'000'000) raw += "&amp;&#x41;&lt;&nbsp;&#66; &foo;";
    clip_html::HtmlRows table;
    for (auto _ : state) {
        // A new pending cell for each pass, so that finish has the full text to work on every
        // time.
        std::optional<clip_html::PendingCell> pending = clip_html::PendingCell{std::nullopt, raw, 1};
        clip_html::finish(table, pending);
        // Emptied so that rows do not pile up from pass to pass.
        table.clear();
    }
    // Set after the loop, when the iteration count is final; the library turns the total into a
    // rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raw.size()));
}
BENCHMARK(finish_one_megabyte_of_references)->Unit(benchmark::kMillisecond);

}  // namespace
