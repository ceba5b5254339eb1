/*
 * Times the conversion of formulas to their file form and back, and the decision whether a formula
 * needs to be stored as an array formula. Three of the benchmarks run over the same large set of
 * formulas, prepared before their timed loops, and report formulas per second. The last one
 * instead takes a single formula that uses one long defined name thousands of times, and reports
 * how many times name texts were parsed.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../formula/workbook.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/array_formula/needs_array.h"
#include "orlith_xlsx/fmla/file_form.h"

using orlith_model::cell::Formula;
namespace fmla = orlith_xlsx::fmla;

namespace {

// The formula benchmark's 400,000 formulas with their trees cached.
std::vector<Formula> workbook_formulas() {
    // The trees are moved out of the temporary collection rather than copied, and the reserve
    // avoids regrowing the vector while it fills.
    std::vector<Formula> out;
    out.reserve(400000);
    for (auto& tree : workbook_trees()) out.push_back(Formula::from_expr(std::move(tree)));
    return out;
}

}  // namespace

static void BM_ToFileWorkbook(benchmark::State& state) {
    const std::vector<Formula> formulas = workbook_formulas();
    for (auto _ : state) {
        for (const Formula& f : formulas) {
            std::string text = fmla::to_file(f);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(formulas.size()));
}
BENCHMARK(BM_ToFileWorkbook)->Unit(benchmark::kMillisecond);

static void BM_FromFileWorkbook(benchmark::State& state) {
    std::vector<std::string> texts;
    // The input is what to_file produces for the same formulas, so this benchmark reads exactly
    // the texts that BM_ToFileWorkbook writes.
    for (const Formula& f : workbook_formulas()) texts.push_back(fmla::to_file(f));
    for (auto _ : state) {
        for (const std::string& text : texts) {
            std::string program = fmla::from_file(text);
            benchmark::DoNotOptimize(program);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_FromFileWorkbook)->Unit(benchmark::kMillisecond);

static void BM_NeedsArrayWorkbook(benchmark::State& state) {
    const std::vector<Formula> formulas = workbook_formulas();
    orlith_model::workbook::Workbook book = orlith_model::workbook::Workbook::make();
    book.sheets.push_back(orlith_core::Shared<orlith_model::sheet::Sheet>::make(
        orlith_model::sheet::Sheet::make("Other Sheet")));
    for (auto _ : state) {
        // Made anew in each pass, so name trees kept from one pass cannot make the next one
        // cheaper. Within a pass, all formulas share it.
        orlith_xlsx::array_formula::NameTrees names;
        std::size_t yes = 0;
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            // The division gives four successive formulas the same position: i = 8 to 11 all get
            // 2. Summing the answers keeps each call's result in use.
            yes += orlith_xlsx::array_formula::needs_array(book, 0, static_cast<std::uint32_t>(i / 4), 5, formulas[i], names);
        }
        benchmark::DoNotOptimize(yes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(formulas.size()));
}
BENCHMARK(BM_NeedsArrayWorkbook)->Unit(benchmark::kMillisecond);

// A 2,000-character name referred to 4,096 times in one formula.
static void BM_NeedsArrayLongNameReused(benchmark::State& state) {
    orlith_model::workbook::Workbook book = orlith_model::workbook::Workbook::make();
    // Grows by three characters a step from two, so it stops at exactly 2 + 666 * 3 = 2000.
    std::string body = "A1";
    while (body.size() < 2000) body += "+A1";
    book.names.push_back({"Long", std::nullopt, body, "", false});
    std::string text = "SUM(";
    // The parser takes at most 255 arguments a call: 16 groups of 255 and one of 16.
    for (int group = 0; group < 17; ++group) {
        text += group ? ",SUM(" : "SUM(";
        // In total 16 * 255 + 16 = 4096 uses of the name, while the outer SUM has just 17
        // arguments and so stays within the limit too.
        for (int i = 0; i < (group < 16 ? 255 : 16); ++i) text += i ? ",Long" : "Long";
        text += ')';
    }
    text += ')';
    const Formula formula = Formula::make(text);
    std::size_t parses = 0;
    for (auto _ : state) {
        orlith_xlsx::array_formula::NameTrees names;
        benchmark::DoNotOptimize(orlith_xlsx::array_formula::needs_array(book, 0, 0, 0, formula, names));
        // Holds the count of the last pass alone, since names starts empty each time. Set against
        // the 4096 uses, it shows how far parsed names are reused.
        parses = names.parsed();
    }
    state.counters["name_parses"] = static_cast<double>(parses);
}
BENCHMARK(BM_NeedsArrayLongNameReused)->Unit(benchmark::kMicrosecond);
