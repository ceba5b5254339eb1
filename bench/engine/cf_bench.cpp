/*
 * Times conditional formatting at three levels: looking up a cell through the cache, working out
 * one percentile threshold, and evaluating one rule formula in two ways. Most benchmarks use the
 * same workbook of a million numbers under five rules. The cache benchmarks differ in whether the
 * cache is new on each pass or already filled, which separates the cost of gathering statistics
 * from that of using them.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <orlith_calc/recalc/evaluate.h>
#include <orlith_engine/cf/cf_cache.h>
#include <orlith_engine/cf/rule_formula.h>

namespace {

using orlith_core::value::Value;
using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::style::Color;
using orlith_model::workbook::Workbook;
namespace cf = orlith_engine::cf;

// The range "A1:J100000" below spells out the same size as text, so a change to either constant
// must be made there too.
constexpr std::uint32_t ROWS = 100'000;
constexpr std::uint32_t COLS = 10;

// 1,000,000 numbers under five formats covering all of them, two of them formula rules.
Workbook formatted() {
    Workbook book = Workbook::make();
    auto* sheet = book.sheet_mut(0);
    // The values run from 0 to 999 and repeat, so ties are common for the ranking and percentile
    // rules.
    for (std::uint32_t row = 0; row < ROWS; ++row)
        for (std::uint32_t col = 0; col < COLS; ++col) sheet->set_value(row, col, Value::number((row * 7 + col) % 1000));
    const auto all = *orlith_core::addr::RangeRef::parse("A1:J100000");
    const orlith_model::features::RuleStyle style{orlith_core::Shared<orlith_model::style::Style>()};
    // A2 holds 1 * 7 + 0 = 7, so the first rule matches numbers between 100 and 7 * 50 = 350. Its
    // dollar signs keep A2 fixed for every cell, whereas A1 in the second rule moves with the
    // cell.
    const CfRule rules[] = {
        CfRule::CellIs{orlith_model::features::CfOperator::Between, "=100", "=$A$2*50", style},
        CfRule::Expression{"=MOD(A1,3)=0", style},
        CfRule::Top10{false, true, 10, style},
        CfRule::ColorScale{{{CfValueKind::Min{}, Color::Auto()},
                            {CfValueKind::Percentile{50}, Color::Rgb(0xFFEB84)},
                            {CfValueKind::Max{}, Color::Rgb(0x63BE7B)}}},
        CfRule::DataBar{CfValueKind::Min{}, CfValueKind::Max{}, Color::Auto(), false, true},
    };
    // Incremented before use, so the priorities run from 1 to 5 in the order of the array.
    std::uint32_t priority = 0;
    for (const auto& rule : rules) sheet->cond_formats.push_back({{all}, rule, ++priority, false});
    return book;
}

// A frame's first look: every format's statistics are gathered.
void cf_first_look(benchmark::State& state) {
    const Workbook book = formatted();
    for (auto _ : state) {
        // Made inside the loop on purpose: a cache kept between passes would already hold the
        // statistics after the first.
        cf::CfCache cache;
        benchmark::DoNotOptimize(cache.look(book, 0, 500, 3));
    }
}
BENCHMARK(cf_first_look)->Unit(benchmark::kMillisecond);

// The 2,000 cells of a viewport once the statistics are in the cache.
void cf_viewport_looks(benchmark::State& state) {
    const Workbook book = formatted();
    cf::CfCache cache;
    // One look outside the timing fills the cache; without it the first timed pass would pay for
    // the gathering.
    benchmark::DoNotOptimize(cache.look(book, 0, 0, 0));
    for (auto _ : state) {
        for (std::uint32_t row = 5'000; row < 5'200; ++row)
            for (std::uint32_t col = 0; col < COLS; ++col) benchmark::DoNotOptimize(cache.look(book, 0, row, col));
    }
}
BENCHMARK(cf_viewport_looks)->Unit(benchmark::kMillisecond);

void cf_threshold_percentile(benchmark::State& state) {
    const Workbook book = Workbook::make();
    // The statistics are filled by hand, in ascending order from 0 to 499,999.5, so the workbook
    // can stay empty.
    cf::RuleStats stats;
    for (int i = 0; i < 1'000'000; ++i) stats.numbers.push_back(i * 0.5);
    const CfValueKind kind = CfValueKind::Percentile{37.5};
    for (auto _ : state) benchmark::DoNotOptimize(cf::threshold(book, 0, 0, 0, stats, kind));
}
BENCHMARK(cf_threshold_percentile);

// One rule formula at one cell: rewritten as text and parsed again ...
void cf_formula_relative_evaluate(benchmark::State& state) {
    const Workbook book = formatted();
    for (auto _ : state) {
        // Moved from row 0, column 0 to row 700, column 4, A1 becomes E701. That cell holds (700 *
        // 7 + 4) % 1000 = 904, and 904 leaves 1 when divided by 3, so the rule does not match.
        const std::string text = cf::relative("=MOD(A1,3)=0", 0, 0, 700, 4);
        benchmark::DoNotOptimize(orlith_calc::recalc::evaluate(book, 0, 700, 4, text));
    }
}
BENCHMARK(cf_formula_relative_evaluate);

// ... against a tree parsed once and shifted per cell.
void cf_formula_shifted_tree(benchmark::State& state) {
    const Workbook book = formatted();
    const std::string text = "=MOD(A1,3)=0";
    // Parsed once before the loop. Rule, base cell and target cell are those of the benchmark
    // above, so the two times compare directly.
    const auto tree = cf::parse_rule_formula(text);
    for (auto _ : state) benchmark::DoNotOptimize(cf::evaluate_relative(book, 0, 0, 0, 700, 4, text, tree));
}
BENCHMARK(cf_formula_shifted_tree);

}  // namespace
