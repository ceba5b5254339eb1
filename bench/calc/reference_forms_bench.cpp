/*
 * Times two formula evaluations over workbooks built beforehand. One goes through evaluate_expr,
 * the other through an Evaluator created on a PassHost, and both take a tree that was parsed
 * before the timed loop. The results therefore leave out parsing and workbook setup.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/recalc/evaluate.h"
#include "orlith_calc/recalc/pass_host.h"
#include "orlith_formula/parser.h"

using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

namespace {

orlith_formula::ast::Expr parse(std::string_view text) {
    return std::move(orlith_formula::parser::parse_syntax(text)).value();
}

// Numbers in B:J over 100,000 rows; column A stays blank, so the trim has an edge to find.
void BM_TrimRangeHundredThousandRows(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count;
    // static keeps the 900,000 cells from being filled again on each call.
    static const Workbook book = [] {
        Workbook b = Workbook::make();
        for (std::uint32_t r = 0; r < 100'000; ++r)
            for (std::uint32_t c = 1; c < 10; ++c) b.sheet_mut(0)->set_value(r, c, Value::number(r + c));
        return b;
    }();
    const auto tree = parse("=ROWS(TRIMRANGE(A:Z))");
    for (auto _ : state) benchmark::DoNotOptimize(orlith_calc::recalc::evaluate_expr(book, 0, 0, 30, tree));
}
BENCHMARK(BM_TrimRangeHundredThousandRows)->Unit(benchmark::kMillisecond);

void BM_CellFormat(benchmark::State& state) {
    Workbook book = Workbook::make();
    orlith_model::style::Style style;
    // The style has to be interned before the cell is set, because the cell stores the id that
    // intern returns.
    style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("#,##0.00"));
    const auto id = book.styles.intern(style);
    book.sheet_mut(0)->set_cell(0, 0, {Value::number(1), {}, id});
    const orlith_calc::recalc::Formulas no_formulas;
    std::uint64_t rng = 1;
    auto host = orlith_calc::recalc::PassHost::make(book, no_formulas, rng, 0);
    const auto tree = parse("=CELL(\"format\",A1)");
    for (auto _ : state) {
        // A new Evaluator per pass puts its construction inside the measured time, while the host
        // is made once outside it.
        orlith_calc::eval::Evaluator e(host, 0, {5, 5});
        benchmark::DoNotOptimize(e.value(tree));
    }
}
BENCHMARK(BM_CellFormat);

}  // namespace
