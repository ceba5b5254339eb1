/*
 * Times SUBTOTAL over two shapes of sheet: a million dense numbers, with or without filtered rows,
 * and two values at opposite corners of the grid. The workbooks are static, so repeated calls by
 * the library reuse them. The formula goes to evaluate as text in each pass, so handling that text
 * is part of the measured time.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_core/addr.h"
#include "orlith_model/sheet/workbook.h"

using orlith_calc::recalc::evaluate;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

namespace {

constexpr std::uint32_t ROWS = 1'000'000;

// A1:A1000000 numbers; with `filtered`, every 1,000th row hidden by an autofilter.
Workbook million(bool filtered) {
    Workbook book = Workbook::make();
    auto* sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < ROWS; ++r) sheet->set_value(r, 0, Value::number(r % 97));
    if (filtered) {
        auto& rows = sheet->rows.make_mut();
        // Row indexes start at 0, so 999, 1999 and so on up to 999,999 hide rows 1000, 2000 and
        // onward, 1,000 rows in all.
        for (std::uint32_t r = 999; r < ROWS; r += 1000) rows[r].hidden = true;
        orlith_model::features::AutoFilter filter{*orlith_core::addr::RangeRef::parse("A1:A1000000"), {}};
        filter.criteria.emplace_back(0, orlith_model::features::FilterCriterion::Values{{"1"}, false});
        sheet->autofilter = filter;
    }
    return book;
}

void BM_SubtotalMillionNumbers(benchmark::State& state) {
    static const Workbook plain = million(false);
    static const Workbook filtered = million(true);
    // Argument 0 selects the plain book and 1 the filtered one. Both are built on the first call,
    // whichever is asked for.
    const Workbook& book = state.range(0) != 0 ? filtered : plain;
    for (auto _ : state) benchmark::DoNotOptimize(evaluate(book, 0, 0, 2, "=SUBTOTAL(9,A1:A1000000)"));
}
BENCHMARK(BM_SubtotalMillionNumbers)->ArgName("filtered")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One value in A1 and one in XFD1048576: the used range spans the whole grid.
void BM_SubtotalWholeSheetTwoCorners(benchmark::State& state) {
    static const Workbook book = [] {
        Workbook b = Workbook::make();
        b.sheet_mut(0)->set_value(0, 0, Value::number(1));
        // Visiting each position between the corners would take 2^34 steps, about 17 billion, for
        // two stored values.
        b.sheet_mut(0)->set_value(1'048'575, 16'383, Value::number(2));
        return b;
    }();
    for (auto _ : state) benchmark::DoNotOptimize(evaluate(book, 0, 0, 2, "=SUBTOTAL(9,A:XFD)"));
}
BENCHMARK(BM_SubtotalWholeSheetTwoCorners)->Unit(benchmark::kMicrosecond);

}  // namespace
