/*
 * Times pivot table work from its parts (source reading, interning, trees, formulas) up to whole
 * reports and the commands run through execute_with. The large workbooks and sessions are built on
 * first use in function-local statics and then shared, so a benchmark that alters a document does
 * so on a copy or in a session set apart for it. The sales session supplies the document from
 * which the filter, collapse, source change and chart benchmarks start. Counters give result sizes
 * or memory beside the times, which shows whether two runs did the same amount of work.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <alloc_counter.h>
#include <resident.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_core/date.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/pivot.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/pivot/calc.h"
#include "orlith_engine/pivot/chart_link.h"
#include "orlith_engine/pivot/compute.h"
#include "orlith_engine/pivot/items.h"
#include "orlith_engine/pivot/source.h"
#include "orlith_engine/pivot/tree.h"
#include "orlith_engine/pivot/write.h"
#include "orlith_engine/session.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using orlith_core::value::Value;
using orlith_model::features::PivotCalcField;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotField;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotFunc;
using orlith_model::features::PivotShowAs;
using orlith_model::features::PivotSort;
using orlith_model::features::PivotTable;
using orlith_model::features::PivotValue;
using orlith_model::sheet::Sheet;
using orlith_model::style::NumFmt;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace pivot = orlith_engine::pivot;
namespace pivot_calc = orlith_engine::pivot_calc;

// Data rows without the header, so a book with this many fills row indexes 0 to 1,000,000.
constexpr std::uint32_t ROWS = 1'000'000;

// Numbering starts at 0: labels("Region ", 100) runs from "Region 0" to "Region 99". The filter
// lists further down spell the same texts by hand and must keep to this form to match.
std::vector<Value> labels(const char* stem, int count) {
    std::vector<Value> out;
    for (int i = 0; i < count; ++i) out.push_back(Value::from(stem + std::to_string(i)));
    return out;
}

// A header row and 1,000,000 rows: Region (100 labels), Product (50 labels),
// Date (yyyy-mm-dd over four years), Units and Price.
const Workbook& sales_book() {
    // Built by the first caller and shared by the rest, hence const; code that needs to change it
    // takes a copy.
    static const Workbook book = [] {
        Workbook wb = Workbook::make();
        // The dates are stored as plain serial numbers, and this number format is what marks the
        // cells as dates.
        const auto date_style = wb.styles.derive(
            0, [](Style& s) { s.num_fmt = NumFmt(orlith_core::SharedStr("yyyy-mm-dd")); });
        Sheet& sheet = *wb.sheet_mut(0);
        const char* headers[] = {"Region", "Product", "Date", "Units", "Price"};
        for (std::uint32_t c = 0; c < 5; ++c) sheet.set_value(0, c, Value::from(headers[c]));
        const auto regions = labels("Region ", 100);
        const auto products = labels("Product ", 50);
        for (std::uint32_t r = 1; r <= ROWS; ++r) {
            // The multiplier spreads the labels over neighbouring rows: row 1 gets label 19 and
            // row 2 label 38. From row 542,363 on the product passes 2^32 and wraps, which is well
            // defined for unsigned numbers and still leaves a remainder from 0 to 99.
            sheet.set_value(r, 0, regions[(r * 7919u) % 100]);
            sheet.set_value(r, 1, products[(r * 104729u) % 50]);
            // 44927 is 1 January 2023 and 1,461 days are four years with one leap day, so the last
            // possible date is 31 December 2026. Row 1 gives 44958, which is 1 February 2023.
            sheet.set_cell(r, 2, orlith_model::cell::Cell{Value::number(44927 + (r * 31u) % 1461), {}, date_style});
            sheet.set_value(r, 3, Value::number(double(r % 1000)));
            // Quarters are exact in binary, so sums of this column do not depend on the order in
            // which rows are added.
            sheet.set_value(r, 4, Value::number(0.25 * double(r % 9973)));
        }
        return wb;
    }();
    return book;
}

// Times the read of five whole columns into a Source. The workbook is fetched before the loop, so
// building it is not timed.
void read_source_million_rows(benchmark::State& state) {
    const Workbook& wb = sales_book();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto source = pivot::read_source(wb, "A:E", 0);
        if (!source) state.SkipWithError(source.error().c_str());
        // Capacity rather than size, so spare room in the vector counts; whatever a Value keeps
        // outside its own object does not.
        bytes = source->rows.capacity() * sizeof(Value);
        benchmark::DoNotOptimize(source->rows.data());
    }
    state.counters["sourceMB"] = double(bytes) / 1e6;
}
BENCHMARK(read_source_million_rows)->Unit(benchmark::kMillisecond)->Iterations(5);

// The resident set the Source adds, read outside the timed path.
void read_source_resident(benchmark::State& state) {
    const Workbook& wb = sales_book();
    for (auto _ : state) {
        const long before = orlith_bench::status_kib("VmRSS");
        const auto source = pivot::read_source(wb, "A:E", 0);
        // Taken while source is still alive, so its memory is in the second reading; KiB divided
        // by 1024 gives MiB.
        state.counters["residentMB"] = double(orlith_bench::status_kib("VmRSS") - before) / 1024.0;
        benchmark::DoNotOptimize(source->rows.data());
    }
}
// A single iteration, because a second could reuse memory the first had freed and show a smaller
// rise.
BENCHMARK(read_source_resident)->Unit(benchmark::kMillisecond)->Iterations(1);

// Interns column 0 row by row. A new FieldItems per iteration means every label is met for the
// first time once and found again afterwards: a million calls leave 100 items.
void intern_hundred_label_column(benchmark::State& state) {
    const auto source = pivot::read_source(sales_book(), "A:E", 0);
    std::size_t items = 0;
    for (auto _ : state) {
        pivot::FieldItems field;
        for (std::size_t r = 0; r < source->row_count(); ++r)
            field.intern(orlith_core::date::DateSystem::D1900, source->row(r)[0], PivotDateGroup::None, "General", r);
        items = field.items.size();
    }
    state.counters["items"] = double(items);
}
BENCHMARK(intern_hundred_label_column)->Unit(benchmark::kMillisecond);

// The same loop over the Date column with month grouping. The column holds 1,461 different
// serials, so the counter shows how far the grouping reduces them.
void intern_dates_by_month(benchmark::State& state) {
    const auto source = pivot::read_source(sales_book(), "A:E", 0);
    std::size_t items = 0;
    for (auto _ : state) {
        pivot::FieldItems field;
        for (std::size_t r = 0; r < source->row_count(); ++r)
            field.intern(orlith_core::date::DateSystem::D1900, source->row(r)[2], PivotDateGroup::Months, "yyyy-mm-dd",
                         r);
        items = field.items.size();
    }
    state.counters["items"] = double(items);
}
BENCHMARK(intern_dates_by_month)->Unit(benchmark::kMillisecond);

void distinct_labels_million_numbers(benchmark::State& state) {
    // A source of one column made by hand: names, formats, numeric and dates each hold one entry
    // per column and must agree with the width of the rows.
    pivot::Source source;
    source.names = {"N"};
    source.formats = {"General"};
    source.numeric = {true};
    source.dates = {false};
    // Runs from 1,000,000 down to 1, so no number repeats and they arrive in descending order, the
    // opposite of an ascending sort.
    for (std::uint32_t r = 0; r < ROWS; ++r) source.rows.push_back(Value::number(ROWS - r));
    const Workbook wb = Workbook::make();
    std::size_t gathered = 0;
    for (auto _ : state) {
        // The largest std::size_t as the limit means that the gathering does not stop early.
        const auto labels = pivot::distinct_labels(wb, source, 0, PivotDateGroup::None,
                                                   std::numeric_limits<std::size_t>::max());
        gathered = labels.size();
    }
    state.counters["gathered"] = double(gathered);
}
BENCHMARK(distinct_labels_million_numbers)->Unit(benchmark::kMillisecond);

// 100,000 distinct paths: 1,000 texts, each with 100 numbers under it.
void build_tree_hundred_thousand_paths(benchmark::State& state) {
    std::vector<pivot::FieldItems> items(2);
    std::vector<pivot::ItemPath> paths;
    for (std::uint32_t i = 0; i < 100'000; ++i) {
        // 7919 and 1000 share no factor, so each block of 1,000 successive i meets every outer
        // text once while inner stays the same. That makes all pairs distinct: i = 1 gives (919,
        // 0) and i = 1001 gives (919, 1).
        const std::uint32_t outer = (i * 7919u) % 1000;
        const std::uint32_t inner = i / 1000;
        // A path holds one interned item per level, outer first, and its numbers refer to the
        // entry of items at the same position. The order of the two intern calls must therefore
        // follow the order of the fields.
        paths.push_back({items[0].intern(orlith_core::date::DateSystem::D1900,
                                         Value::from("City " + std::to_string(outer)), PivotDateGroup::None,
                                         "General", i),
                         items[1].intern(orlith_core::date::DateSystem::D1900, Value::number(double(inner) * 1.5),
                                         PivotDateGroup::None, "General", i)});
    }
    PivotField field;
    field.sort = PivotSort::Asc;
    PivotField desc = field;
    desc.sort = PivotSort::Desc;
    // Texts ascending on the outer level, numbers descending on the inner one, so both kinds of
    // comparison and both directions are timed.
    const std::vector<PivotField> fields = {field, desc};
    for (auto _ : state) {
        auto tree = pivot::build_tree(paths, 0, fields, items);
        benchmark::DoNotOptimize(tree.data());
    }
}
BENCHMARK(build_tree_hundred_thousand_paths)->Unit(benchmark::kMillisecond);

// 1,000 field names fd000 … fd999 joined by "+", padded with "+1" to 8,192 bytes.
struct LongFormula {
    // In source order, and also used as the list of source columns by the CalcSet benchmark.
    std::vector<std::string> fields;
    std::string text;

    // The names take 1,000 times 5 bytes and the plus signs between them 999, together 5,999. With
    // a limit of 8,192 that leaves 2,193 bytes: "+1" fits 1,096 times, and a single "0" fills the
    // last byte, turning the final term into "+10". The formula stays valid at exactly the limit.
    LongFormula() {
        for (int i = 0; i < 1000; ++i) {
            // Adding 1000 keeps the number at four digits, and replacing the first one leaves the
            // zero padding: 7 becomes "1007", then "d007", and the field is "fd007".
            std::string name = std::to_string(1000 + i);
            name[0] = 'd';
            fields.push_back("f" + name);
            if (!text.empty()) text += '+';
            text += fields.back();
        }
        while (text.size() + 2 <= pivot_calc::MAX_FORMULA_BYTES) text += "+1";
        while (text.size() < pivot_calc::MAX_FORMULA_BYTES) text += '0';
    }
};

void compile_thousand_field_names(benchmark::State& state) {
    const LongFormula formula;
    // The keys are lower-case copies, but the values are views into formula.fields, so formula has
    // to outlive the map and must not change while it is in use.
    std::unordered_map<std::string, std::string_view> by_name;
    for (const std::string& f : formula.fields) by_name.emplace(orlith_core::utf8::ascii_lowercase(f), f);
    // Trims and lowers the written name before the lookup, so case and outer spaces do not matter,
    // and answers with the source's own spelling. An unknown name gives nullopt.
    const auto resolve = [&by_name](std::string_view written) -> std::optional<std::string_view> {
        const auto at = by_name.find(orlith_core::utf8::ascii_lowercase(orlith_core::utf8::trim(written)));
        if (at == by_name.end()) return std::nullopt;
        return at->second;
    };
    std::size_t names = 0;
    for (auto _ : state) {
        const auto compiled = pivot_calc::compile(formula.text, resolve);
        if (!compiled) state.SkipWithError(compiled.error().c_str());
        names = compiled->names.size();
    }
    state.counters["bytes"] = double(formula.text.size());
    state.counters["names"] = double(names);
}
BENCHMARK(compile_thousand_field_names)->Unit(benchmark::kMicrosecond);

// The same formula compiled by a set over 1,000 source fields, whose resolver
// compares the written name with each source name in turn.
void calc_set_of_thousand_field_formula(benchmark::State& state) {
    const LongFormula formula;
    PivotTable table;
    // One calculated field is enough, since its formula names all 1,000 source columns.
    table.calculated_fields.push_back(PivotCalcField{"Total", formula.text});
    for (auto _ : state) {
        // The set is made anew in each iteration, as compiling is the work being timed here.
        const auto set = pivot_calc::CalcSet::make(table, formula.fields);
        if (!set.compiled()[0]) state.SkipWithError(set.compiled()[0].error().c_str());
    }
}
BENCHMARK(calc_set_of_thousand_field_formula)->Unit(benchmark::kMicrosecond);

// One report cell of Margin = Profit/Sales, Profit = Sales-Cost.
void calc_set_value_of_nested_field(benchmark::State& state) {
    const Workbook wb = Workbook::make();
    PivotTable table;
    // Margin refers to Profit, which is itself calculated, so one value of Margin needs two
    // formulas.
    table.calculated_fields = {PivotCalcField{"Profit", "=Sales-Cost"}, PivotCalcField{"Margin", "=Profit/Sales"}};
    const std::vector<std::string> source = {"Region", "Sales", "Cost"};
    const auto set = pivot_calc::CalcSet::make(table, source);
    const std::size_t margin = *set.index("Margin");
    double sales = 10;
    // Stands in for the aggregated source values of a report cell: Sales follows the variable and
    // any other name, here Cost, gives 4. The first iteration has Sales = 11, so Profit is 7 and
    // Margin 7/11.
    const auto field_value = [&sales](std::string_view name) {
        return Value::number(name == "Sales" ? sales : 4);
    };
    // Read after the set is built, so the counter covers the evaluations and not the compilation.
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) {
        // A new input each time, so no iteration repeats the calculation of the one before.
        sales += 1;
        benchmark::DoNotOptimize(set.value(wb, margin, field_value));
    }
    // An average per evaluation; the lower bound of 1 prevents a division by zero when no
    // iteration ran.
    state.counters["allocations"] =
        double(orlith_bench::allocations() - before) / double(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(calc_set_value_of_nested_field)->Unit(benchmark::kMicrosecond);

// The fixed cost of one evaluation: the tree is a single number.
void evaluate_expr_start_up(benchmark::State& state) {
    const Workbook wb = Workbook::make();
    // Made outside the loop, so building the tree is not part of the time.
    const auto tree = orlith_formula::ast::Expr::number(1);
    for (auto _ : state) benchmark::DoNotOptimize(orlith_calc::recalc::evaluate_expr(wb, 0, 0, 0, tree));
}
BENCHMARK(evaluate_expr_start_up)->Unit(benchmark::kMicrosecond);

// col has to match a header text of the source, since fields are found by column name and not by
// position.
PivotField field(const char* col, PivotDateGroup group = PivotDateGroup::None) {
    PivotField f;
    f.source_col = col;
    f.date_group = group;
    return f;
}

// The shown name is set to the column name as well, so two values made from one column carry the
// same name and differ in func or show_as alone.
PivotValue value(const char* col, PivotFunc func, PivotShowAs show_as = PivotShowAs::Normal) {
    PivotValue v;
    v.source_col = col;
    v.name = col;
    v.func = func;
    v.show_as = show_as;
    return v;
}

// On Linux ru_maxrss is in KiB, the same unit as the VmRSS figure that callers subtract from it.
double peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss);
}

// Times `compute` (the source read included) and reports the grid's size and
// the peak resident set it adds to what the process held before.
void run_compute(benchmark::State& state, const Workbook& wb, const PivotTable& table) {
    // The workbook is an argument and so exists by now. Resetting the peak here keeps the memory
    // used while building it out of the result, and the level read next already includes the book
    // itself.
    orlith_bench::reset_peak();
    const double before = double(orlith_bench::status_kib("VmRSS"));
    std::size_t cells = 0;
    for (auto _ : state) {
        const auto out = pivot::compute(wb, table, 0);
        if (!out) {
            state.SkipWithError(out.error().c_str());
            // A failed compute has no grid, so the loop is left before out is read.
            break;
        }
        cells = out->cells.size();
    }
    state.counters["gridCells"] = double(cells);
    state.counters["peakOverMB"] = (peak_kib() - before) / 1024.0;
}

// Rows Region (100) and Product (50), columns the months of Date, values Sum of
// Price and Average of Units, subtotals and grand totals; with the argument 1 a
// filter on Region selects 100,000 labels, the 100 real ones among them.
void compute_million_rows(benchmark::State& state) {
    PivotTable table;
    table.source = "A:E";
    table.rows = {field("Region"), field("Product")};
    table.columns = {field("Date", PivotDateGroup::Months)};
    table.values = {value("Price", PivotFunc::Sum), value("Units", PivotFunc::Average)};
    // The selection includes all the labels that occur, so both arguments keep every row, and the
    // difference between their times is the cost of the filter.
    if (state.range(0) == 1) {
        std::vector<std::string> labels;
        for (int i = 0; i < 100'000; ++i) labels.push_back("Region " + std::to_string(i));
        table.filters.push_back(PivotFilter{"Region", std::move(labels)});
    }
    run_compute(state, sales_book(), table);
}
BENCHMARK(compute_million_rows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// 99,997 items down, 18 across: 100,000 grid rows of 20 cells. A sheet holds
// 1,048,575 data rows, so each item meets about ten of the columns.
const Workbook& wide_book() {
    static const Workbook book = [] {
        Workbook wb = Workbook::make();
        Sheet& sheet = *wb.sheet_mut(0);
        sheet.set_value(0, 0, Value::from("Item"));
        sheet.set_value(0, 1, Value::from("Column"));
        sheet.set_value(0, 2, Value::from("V"));
        const auto columns = labels("C", 18);
        // Row index 1,048,575 is the last one on a sheet of 1,048,576 rows, with the header at 0.
        for (std::uint32_t r = 1; r <= 1'048'575; ++r) {
            sheet.set_value(r, 0, Value::number(r % 99'997));
            // Rows of the same item are 99,997 apart, which moves the column on by 13 places out
            // of 18, so its ten or eleven rows fall into different columns. Item 1 is met at row 1
            // with C7 and at row 99,998 with C2.
            sheet.set_value(r, 1, columns[(r * 7u) % 18]);
            sheet.set_value(r, 2, Value::number(double(r % 97)));
        }
        return wb;
    }();
    return book;
}

// A wide and mostly empty grid: the number of cells far exceeds what the source rows fill, so the
// cost per grid cell shows beside the cost per row.
void compute_two_million_cell_grid(benchmark::State& state) {
    PivotTable table;
    table.source = "A:C";
    table.rows = {field("Item")};
    table.columns = {field("Column")};
    table.values = {value("V", PivotFunc::Sum)};
    run_compute(state, wide_book(), table);
}
BENCHMARK(compute_two_million_cell_grid)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100,000 top-level items, each value shown as a running total and as a rank.
void compute_running_total_and_rank(benchmark::State& state) {
    static const Workbook book = [] {
        Workbook wb = Workbook::make();
        Sheet& sheet = *wb.sheet_mut(0);
        sheet.set_value(0, 0, Value::from("Item"));
        sheet.set_value(0, 1, Value::from("V"));
        for (std::uint32_t r = 1; r <= 100'000; ++r) {
            // 7919 shares no factor with 100,000, so each item from 0 to 99,999 occurs exactly
            // once, in scattered order.
            sheet.set_value(r, 0, Value::number((r * 7919u) % 100'000));
            // At most 1,000 different values for 100,000 items, so the ranking has to deal with
            // many ties.
            sheet.set_value(r, 1, Value::number(double((r * 104729u) % 1000)));
        }
        return wb;
    }();
    PivotTable table;
    table.source = "A:B";
    table.rows = {field("Item")};
    // The same column twice, so the two values differ in how they are shown and not in what is
    // summed.
    table.values = {value("V", PivotFunc::Sum, PivotShowAs::RunningTotal),
                    value("V", PivotFunc::Sum, PivotShowAs::Rank)};
    run_compute(state, book, table);
}
BENCHMARK(compute_running_total_and_rank)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000,000 rows: Item (99,998 numbers) and four value columns. Summed by
// Item, its report is 100,000 lines (header, items, grand total) of 5 cells.
const Workbook& item_book() {
    static const Workbook book = [] {
        Workbook wb = Workbook::make();
        Sheet& sheet = *wb.sheet_mut(0);
        const char* headers[] = {"Item", "A", "B", "C", "D"};
        for (std::uint32_t c = 0; c < 5; ++c) sheet.set_value(0, c, Value::from(headers[c]));
        for (std::uint32_t r = 1; r <= ROWS; ++r) {
            // The first 99,998 rows already meet every item once, because 7919 and 99,998 share no
            // factor; row 1 gives item 7,919.
            sheet.set_value(r, 0, Value::number((r * 7919u) % 99'998));
            // Quarters again, so the sums are exact: row 7 in column 3 holds 21 / 4 = 5.25.
            for (std::uint32_t c = 1; c < 5; ++c) sheet.set_value(r, c, Value::number(double((r * c) % 1000) / 4));
        }
        wb.sheets.emplace_back(Sheet::make("Report"));
        PivotTable table;
        // The table sits on the Report sheet while its rows are on the first, so the source has to
        // name the sheet.
        table.source = "Sheet1!A:E";
        table.rows = {field("Item")};
        for (const char* col : {"A", "B", "C", "D"}) table.values.push_back(value(col, PivotFunc::Sum));
        // This stores the definition alone. No report cells exist until refresh is called, which
        // leaves the writing to the benchmarks.
        wb.sheet_mut(1)->pivots.push_back(table);
        return wb;
    }();
    return book;
}

// The report written once, for the benchmarks that start from a written report.
const Workbook& written_item_book() {
    static const Workbook book = [] {
        // A copy, because item_book must stay without a written report for the refresh benchmark.
        Workbook wb = item_book();
        // Sheet 1, table 0. A failure ends the program, as the benchmark that clears the report
        // would have nothing to clear.
        if (!pivot::refresh(wb, 1, 0, false)) std::abort();
        return wb;
    }();
    return book;
}

// `compute` included; a fresh copy of the workbook each time, as an edit transaction has.
void refresh_hundred_thousand_lines(benchmark::State& state) {
    std::size_t styles = 0;
    std::size_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the copy can be freed at a chosen moment, while the clock is
        // stopped; a plain local would be destroyed after timing had resumed.
        auto wb = std::make_unique<Workbook>(item_book());
        // Refresh may add styles to the workbook, and the difference afterwards is what one report
        // adds.
        const std::size_t before = wb->styles.size();
        state.ResumeTiming();
        const auto written = pivot::refresh(*wb, 1, 0, false);
        state.PauseTiming();
        if (!written) {
            state.SkipWithError(written.error().c_str());
            break;
        }
        styles = wb->styles.size() - before;
        cells = wb->sheet(1)->cells.len();
        wb.reset();
        state.ResumeTiming();
    }
    state.counters["stylesAdded"] = double(styles);
    state.counters["cellsWritten"] = double(cells);
}
BENCHMARK(refresh_hundred_thousand_lines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Times the removal of a written report. Clearing empties the sheet, so each iteration needs a new
// copy of the written workbook, made and freed with the clock stopped.
void clear_output_hundred_thousand_lines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto wb = std::make_unique<Workbook>(written_item_book());
        state.ResumeTiming();
        pivot::clear_output(*wb, 1, 0);
        state.PauseTiming();
        // The Report sheet holds nothing but the report, so any cell still there means that the
        // clearing was incomplete.
        if (!wb->sheet(1)->cells.empty()) state.SkipWithError("cells left behind");
        wb.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(clear_output_hundred_thousand_lines)->Unit(benchmark::kMillisecond)->Iterations(5);

// Ten bound charts of one series each over 10,000 points; every other row, so
// each point is a run of its own and the reference texts are as long as they get.
void rebind_ten_charts(benchmark::State& state) {
    Workbook base = Workbook::make();
    for (int i = 0; i < 10; ++i) {
        orlith_model::features::Chart chart;
        // Sheet name and table name joined by "!"; rebind_charts is given the same two names
        // below, and the charts are bound to that table.
        chart.pivot = "Sheet1!PivotTable1";
        base.sheet_mut(0)->charts.push_back(chart);
    }
    pivot::Output out;
    // Rows 1, 3, 5 up to 19,999: no two are neighbours, so they cannot be joined into a longer
    // range.
    for (std::uint32_t r = 0; r < 10'000; ++r) out.chart_rows.push_back(2 * r + 1);
    out.label_col = 0;
    out.chart_cols = {{1, "Sum of Sales", {}}};
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The copy starts from charts without series, so each iteration binds from the same state
        // and not over its own result.
        Workbook wb = base;
        state.ResumeTiming();
        pivot::rebind_charts(wb, "Sheet1", "PivotTable1", 2, 0, out);
        const auto& series = wb.sheet(0)->charts.back().series;
        // Length of the reference text of the last chart's first series, or 0 when no series was
        // made.
        bytes = series.empty() ? 0 : series[0].values.size();
    }
    state.counters["valuesBytes"] = double(bytes);
}
BENCHMARK(rebind_ten_charts)->Unit(benchmark::kMillisecond);

// The pivot commands end to end, on a session as the application holds one.
namespace cmd = orlith_engine::cmd;

// The sales rows with the report of compute_million_rows on a sheet of its own, written once.
orlith_engine::Session& sales_session() {
    static orlith_engine::Session session = [] {
        // A copy, so that the added sheet and the report do not reach the book shared with the
        // read and compute benchmarks.
        Workbook wb = sales_book();
        wb.sheets.emplace_back(Sheet::make("Report"));
        PivotTable table;
        table.source = "Sheet1!A:E";
        table.rows = {field("Region"), field("Product")};
        table.columns = {field("Date", PivotDateGroup::Months)};
        table.values = {value("Price", PivotFunc::Sum), value("Units", PivotFunc::Average)};
        wb.sheet_mut(1)->pivots.push_back(table);
        // The report is written before the session is handed out, so that a refresh command
        // replaces an existing report, as it would in use.
        if (!pivot::refresh(wb, 1, 0, false)) std::abort();
        // run_command passes no parameters, so the commands must take their table from the state
        // of the session; the active sheet is the one that holds the report.
        wb.active_sheet = 1;
        orlith_engine::Session out;
        out.docs.push_back(orlith_engine::DocState::make(std::move(wb), std::nullopt, "Book1"));
        return out;
    }();
    return session;
}

// Runs a command without parameters again and again on one session. Nothing is undone in between,
// so it suits commands that do the same work when repeated, such as a refresh of an unchanged
// definition.
void run_command(benchmark::State& state, orlith_engine::Session& session, std::string_view id) {
    const auto table = cmd::pivot::specs();
    for (auto _ : state) {
        auto result = cmd::execute_with(table, session, id, nlohmann::json::object());
        if (!result) {
            state.SkipWithError(result.error().message().c_str());
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}

// Frame read, compute, write and the whole-workbook recalculation.
void refresh_command_million_rows(benchmark::State& state) { run_command(state, sales_session(), "pivot.refresh"); }
BENCHMARK(refresh_command_million_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100,000 labels for Region, the 100 real ones among them.
const nlohmann::json& hundred_thousand_regions() {
    static const nlohmann::json labels = [] {
        nlohmann::json out = nlohmann::json::array();
        for (int i = 0; i < 100'000; ++i) out.push_back("Region " + std::to_string(i));
        return out;
    }();
    return labels;
}

// A session of its own, so the filter stays off the other commands' report.
orlith_engine::Session& filtered_session() {
    static orlith_engine::Session session = [] {
        orlith_engine::Session out;
        // Copies the document state with its written report, so the first filter command starts
        // from the same report as the other benchmarks.
        out.docs.push_back(sales_session().docs[0]);
        return out;
    }();
    return session;
}

// The labels converted and stored, then the same work as a refresh; each run
// replaces the previous run's list in place.
void filter_command_hundred_thousand_labels(benchmark::State& state) {
    const auto table = cmd::pivot::specs();
    // Built before the loop, so making the JSON list is not timed, while its conversion inside the
    // command is.
    const nlohmann::json params = {{"field", "Region"}, {"selected", hundred_thousand_regions()}};
    for (auto _ : state) {
        auto result = cmd::execute_with(table, filtered_session(), "pivot.filter", params);
        if (!result) {
            state.SkipWithError(result.error().message().c_str());
            break;
        }
    }
}
BENCHMARK(filter_command_hundred_thousand_labels)->Unit(benchmark::kMillisecond)->Iterations(3);

// A refresh of the table the filter left, the baseline of the filter command.
void refresh_command_filtered_table(benchmark::State& state) {
    const auto table = cmd::pivot::specs();
    const nlohmann::json params = {{"field", "Region"}, {"selected", hundred_thousand_regions()}};
    // Applied here as well, untimed, so the baseline refreshes a filtered table even when the
    // filter benchmark did not run before it.
    if (!cmd::execute_with(table, filtered_session(), "pivot.filter", params)) std::abort();
    run_command(state, filtered_session(), "pivot.refresh");
}
BENCHMARK(refresh_command_filtered_table)->Unit(benchmark::kMillisecond)->Iterations(3);

// "selected" of 100,000 elements: texts, and numbers, nulls and booleans mixed.
void convert_hundred_thousand_selected(benchmark::State& state) {
    nlohmann::json given = nlohmann::json::array();
    for (int i = 0; i < 100'000; ++i) {
        if (state.range(0) == 0) {
            given.push_back("Region " + std::to_string(i));
        } else {
            const int kind = i % 4;
            // The kinds go round in fours: element 4 is the number 4, element 5 is 5.5, element 6
            // is null and element 7 is false.
            given.push_back(kind == 0 ? nlohmann::json(i) : kind == 1 ? nlohmann::json(i + 0.5)
                                                        : kind == 2 ? nlohmann::json(nullptr)
                                                                    : nlohmann::json(i % 2 == 0));
        }
    }
    std::size_t labels = 0;
    for (auto _ : state) {
        auto converted = cmd::pivot::selected_labels(&given);
        // Two levels to check: the outer one is an error in the conversion, the inner one a result
        // without a list. Both must be ruled out before the size is read.
        if (!converted || !*converted) {
            state.SkipWithError("not converted");
            break;
        }
        labels = (*converted)->size();
    }
    state.counters["labels"] = double(labels);
}
BENCHMARK(convert_hundred_thousand_selected)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One source read and five columns of samples.
void fields_command_five_columns(benchmark::State& state) { run_command(state, sales_session(), "pivot.fields"); }
BENCHMARK(fields_command_five_columns)->Unit(benchmark::kMillisecond)->Iterations(5);

// 100 definitions over ten sheets; no source is read.
void list_command_hundred_tables(benchmark::State& state) {
    // Static, as the document is built once even if the function is entered several times while
    // the iteration count is being settled.
    static orlith_engine::Session session = [] {
        Workbook wb = Workbook::make();
        for (int s = 0; s < 10; ++s) {
            // Workbook::make already supplies the first sheet, so adding starts at s = 1 with
            // "Sheet2" and index s matches the sheet.
            if (s > 0) wb.sheets.emplace_back(Sheet::make("Sheet" + std::to_string(s + 1)));
            for (int p = 0; p < 10; ++p) {
                PivotTable table;
                // Ids run from 0 to 99 and names from PivotTable1 to PivotTable100, unique across
                // the whole workbook: s = 9 and p = 9 give id 99 and PivotTable100.
                table.id = std::uint32_t(s * 10 + p);
                table.name = "PivotTable" + std::to_string(s * 10 + p + 1);
                table.source = "Sheet1!A1:E100";
                table.rows = {field("Region"), field("Product")};
                table.values = {value("Price", PivotFunc::Sum), value("Units", PivotFunc::Average)};
                table.filters.push_back(PivotFilter{"Region", std::vector<std::string>{"Region 1", "Region 2"}});
                // Set by hand, because no report is written here that could supply the range.
                table.last_range = orlith_core::addr::RangeRef{{2, 0}, {200, 4}};
                wb.sheet_mut(std::size_t(s))->pivots.push_back(table);
            }
        }
        orlith_engine::Session out;
        out.docs.push_back(orlith_engine::DocState::make(std::move(wb), std::nullopt, "Book1"));
        return out;
    }();
    run_command(state, session, "pivot.list");
}
BENCHMARK(list_command_hundred_tables)->Unit(benchmark::kMicrosecond);

// One computation of the report and the chart appended; each run starts from
// the same document, so the chart ids and sheet stay alike.
void pivot_chart_command_million_rows(benchmark::State& state) {
    orlith_engine::Session session;
    session.docs.push_back(sales_session().docs[0]);
    // Taken before the first command, so it holds the report without any added chart.
    const orlith_engine::DocState before = session.docs[0];
    const auto table = cmd::pivot::specs();
    std::size_t series = 0;
    for (auto _ : state) {
        auto result = cmd::execute_with(table, session, "insert.pivotChart", nlohmann::json::object());
        if (!result) {
            state.SkipWithError(result.error().message().c_str());
            break;
        }
        series = (*result)["series"].get<std::size_t>();
        state.PauseTiming();
        // Put back with the clock stopped; otherwise each run would add its chart beside those of
        // the runs before.
        session.docs[0] = before;
        state.ResumeTiming();
    }
    state.counters["series"] = double(series);
}
BENCHMARK(pivot_chart_command_million_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// 33,333 items by three columns, about 100,000 report cells: Sum of A and Sum
// of B, or (argument 1) Sum of A and a calculated field =A*0.1+B in place of B.
void compute_calculated_field_hundred_thousand_cells(benchmark::State& state) {
    static const Workbook book = [] {
        Workbook wb = Workbook::make();
        Sheet& sheet = *wb.sheet_mut(0);
        sheet.set_value(0, 0, Value::from("Item"));
        sheet.set_value(0, 1, Value::from("A"));
        sheet.set_value(0, 2, Value::from("B"));
        for (std::uint32_t r = 1; r <= 200'000; ++r) {
            // 200,000 rows over 33,333 items: 7919 shares no factor with the item count, so each
            // item gets six rows and two of them a seventh.
            sheet.set_value(r, 0, Value::number((r * 7919u) % 33'333));
            sheet.set_value(r, 1, Value::number(double(r % 1000) / 4));
            sheet.set_value(r, 2, Value::number(double((r * 3u) % 1000)));
        }
        return wb;
    }();
    PivotTable table;
    table.source = "A:C";
    table.rows = {field("Item")};
    table.values = {value("A", PivotFunc::Sum), value("B", PivotFunc::Sum)};
    if (state.range(0) == 1) {
        table.calculated_fields.push_back(PivotCalcField{"Bonus", "=A*0.1+B"});
        // Replaces B instead of adding a third value, so both arguments give a grid of the same
        // size and the difference in time comes from the calculated field. The field is referred
        // to by its name, in the place of a source column.
        table.values[1] = value("Bonus", PivotFunc::Sum);
    }
    run_compute(state, book, table);
}
BENCHMARK(compute_calculated_field_hundred_thousand_cells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A session of its own per command, so each leaves the others' report alone.
orlith_engine::Session copy_of_sales() {
    // Returned by value; callers that need the state to last between runs keep it in a static.
    orlith_engine::Session out;
    out.docs.push_back(sales_session().docs[0]);
    return out;
}

// The counterpart of run_command for commands with parameters. What a command stores stays in the
// session, so iterations after the first find its settings already in place.
void run_with(benchmark::State& state, orlith_engine::Session& session, std::string_view id,
              const nlohmann::json& params) {
    const auto table = cmd::pivot::specs();
    for (auto _ : state) {
        auto result = cmd::execute_with(table, session, id, params);
        if (!result) {
            state.SkipWithError(result.error().message().c_str());
            break;
        }
    }
}

// Every Region label gathered from the million rows, then a refresh of the
// collapsed report; the first run collapses, the later ones find them stored.
orlith_engine::Session& collapsed_session() {
    // Shared by the collapse benchmark and its baseline, so the refresh below works on the very
    // table that the collapse leaves.
    static orlith_engine::Session session = copy_of_sales();
    return session;
}
void collapse_command_million_rows(benchmark::State& state) {
    run_with(state, collapsed_session(), "pivot.collapse", {{"field", "Region"}});
}
BENCHMARK(collapse_command_million_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline of the collapse: a refresh of the report it leaves.
void refresh_command_collapsed_table(benchmark::State& state) {
    const auto table = cmd::pivot::specs();
    // Repeated here outside the timed loop, so the baseline does not depend on the collapse
    // benchmark having run first.
    if (!cmd::execute_with(table, collapsed_session(), "pivot.collapse", {{"field", "Region"}})) std::abort();
    run_command(state, collapsed_session(), "pivot.refresh");
}
BENCHMARK(refresh_command_collapsed_table)->Unit(benchmark::kMillisecond)->Iterations(3);

// The new source read by the command, the frame's read skipped, then the report.
void change_source_command_million_rows(benchmark::State& state) {
    static orlith_engine::Session session = copy_of_sales();
    // The header and 1,000,000 rows, written as a bounded range where the stored source is the
    // whole columns A:E.
    run_with(state, session, "pivot.changeSource", {{"source", "Sheet1!A1:E1000001"}});
}
BENCHMARK(change_source_command_million_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Creating a pivot table and listing recommendations on 1,000,000 rows of
// Region (100 labels), City (50), Date (four years of days), Units and Amount.
// The same rows can be written as a CSV for timing whole processes.
constexpr const char* HEADERS[] = {"Region", "City", "Date", "Units", "Amount"};

// Region and city are label numbers, turned into "Region 19" or "City 29" by whoever writes the
// row; date is a serial day number.
struct SaleRow {
    std::uint32_t region;
    std::uint32_t city;
    double date;
    double units;
    double amount;
};

// Depends on r alone, so the workbook and the CSV hold the same rows without sharing any data. Row
// 1 is region 19, city 29, date 44958, 1 unit and an amount of 0.25.
SaleRow sale_row(std::uint32_t r) {
    return {(r * 7919u) % 100, (r * 104729u) % 50, 44927.0 + double((r * 31u) % 1461), double(r % 1000),
            0.25 * double(r % 9973)};
}

// The rows of sale_row as a sheet, built once like the other books. Header texts come from HEADERS
// and have to agree with the names used in insert_params.
const Workbook& sales_rows_book() {
    static const Workbook book = [] {
        Workbook wb = Workbook::make();
        const auto date_style = wb.styles.derive(
            0, [](Style& s) { s.num_fmt = NumFmt(orlith_core::SharedStr("yyyy-mm-dd")); });
        Sheet& sheet = *wb.sheet_mut(0);
        for (std::uint32_t c = 0; c < 5; ++c) sheet.set_value(0, c, Value::from(HEADERS[c]));
        const auto regions = labels("Region ", 100);
        const auto cities = labels("City ", 50);
        for (std::uint32_t r = 1; r <= ROWS; ++r) {
            const SaleRow row = sale_row(r);
            sheet.set_value(r, 0, regions[row.region]);
            sheet.set_value(r, 1, cities[row.city]);
            sheet.set_cell(r, 2, orlith_model::cell::Cell{Value::number(row.date), {}, date_style});
            sheet.set_value(r, 3, Value::number(row.units));
            sheet.set_value(r, 4, Value::number(row.amount));
        }
        return wb;
    }();
    return book;
}

const nlohmann::json& insert_params() {
    // Uses both ways to name a field: a plain text, and an object that adds a date group or a
    // function.
    static const nlohmann::json params = nlohmann::json::parse(R"({"source": "A:E", "rows": ["Region", "City"],
        "columns": [{"field": "Date", "group": "months"}],
        "values": ["Amount", {"field": "Units", "func": "average"}]})");
    return params;
}

// "insert.pivotTable" on a new sheet, each run on the same document; the peak
// resident set it adds over the document is reported.
void insert_command_million_rows(benchmark::State& state) {
    orlith_engine::Session session;
    session.docs.push_back(orlith_engine::DocState::make(sales_rows_book(), std::nullopt, "Book1"));
    const orlith_engine::DocState before = session.docs[0];
    const auto table = orlith_engine::cmd::pivot::specs();
    // Reset once the document exists, so the reported peak covers the command and not the building
    // of a million rows.
    orlith_bench::reset_peak();
    const double resident = double(orlith_bench::status_kib("VmRSS"));
    std::string range;
    for (auto _ : state) {
        auto result = orlith_engine::cmd::execute_with(table, session, "insert.pivotTable", insert_params());
        if (!result) {
            state.SkipWithError(result.error().message().c_str());
            break;
        }
        range = (*result)["range"].get<std::string>();
        state.PauseTiming();
        // Drops the sheet that the command added, so the next run again inserts into a workbook
        // with one sheet.
        session.docs[0] = before;
        state.ResumeTiming();
    }
    state.counters["peakOverMB"] = (peak_kib() - resident) / 1024.0;
    // The range of the last report appears beside the time, which makes a change in the report's
    // shape visible.
    state.SetLabel(range);
}
BENCHMARK(insert_command_million_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Listing: one source read and a label scan of each of the two text columns.
void recommend_listing_million_rows(benchmark::State& state) {
    orlith_engine::Session session;
    session.docs.push_back(orlith_engine::DocState::make(sales_rows_book(), std::nullopt, "Book1"));
    const auto table = orlith_engine::cmd::pivot::specs();
    const nlohmann::json params = {{"source", "A:E"}};
    std::size_t listed = 0;
    for (auto _ : state) {
        auto result = orlith_engine::cmd::execute_with(table, session, "insert.recommendedPivotTables", params);
        if (!result) {
            state.SkipWithError(result.error().message().c_str());
            break;
        }
        // Counts what the last run listed, so a faster time that comes from fewer suggestions can
        // be told apart.
        listed = (*result)["suggestions"].size();
    }
    state.counters["suggestions"] = double(listed);
}
BENCHMARK(recommend_listing_million_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// With ORLITH_PIVOT_CSV set to a path, writes the rows there once (dates as
// yyyy-mm-dd), for tools/pivot_process_times.py.
void write_csv(benchmark::State& state, std::string path) {
    // Opening the file inside the loop truncates it, so even a repeated run would leave one set of
    // rows.
    for (auto _ : state) {
        std::ofstream out(path);
        out << "Region,City,Date,Units,Amount\n";
        for (std::uint32_t r = 1; r <= ROWS; ++r) {
            const SaleRow row = sale_row(r);
            const auto day = orlith_core::date::datetime_from_serial(orlith_core::date::DateSystem::D1900, row.date);
            // Ten characters and the closing zero fit with room to spare, and snprintf is given
            // the size, so it cannot write past the end.
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", day->year, day->month, day->day);
            // The stream prints doubles with six significant digits, which is just enough here: an
            // amount such as 2492.75 uses all six. Larger amounts or finer fractions would be
            // rounded.
            out << "Region " << row.region << ",City " << row.city << ',' << date << ',' << row.units << ','
                << row.amount << '\n';
        }
        // A failed open or write leaves the stream in a failed state, so one check after the rows
        // covers both.
        if (!out) state.SkipWithError("could not write the CSV");
    }
}

// The initializer runs for its side effect during start-up, before main, so the benchmark is
// registered in time to be run. Without the variable nothing is registered and no file is written.
// The constant itself is not read, hence maybe_unused.
[[maybe_unused]] const bool csv_registered = [] {
    if (const char* path = std::getenv("ORLITH_PIVOT_CSV")) {
        // The path is copied into a std::string that is handed to write_csv, and one iteration
        // writes the file once.
        benchmark::RegisterBenchmark("write_pivot_csv", write_csv, std::string(path))->Iterations(1);
    }
    return true;
}();

}  // namespace
