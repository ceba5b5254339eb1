#include <benchmark/benchmark.h>

#include <resident.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "orlith_engine/pivot/items.h"
#include "orlith_engine/pivot/source.h"
#include "orlith_engine/pivot/tree.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using orlith_core::value::Value;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotField;
using orlith_model::features::PivotSort;
using orlith_model::sheet::Sheet;
using orlith_model::style::NumFmt;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace pivot = orlith_engine::pivot;

constexpr std::uint32_t ROWS = 1'000'000;

std::vector<Value> labels(const char* stem, int count) {
    std::vector<Value> out;
    for (int i = 0; i < count; ++i) out.push_back(Value::from(stem + std::to_string(i)));
    return out;
}

// A header row and 1,000,000 rows: Region (100 labels), Product (50 labels),
// Date (yyyy-mm-dd over four years), Units and Price.
const Workbook& sales_book() {
    static const Workbook book = [] {
        Workbook wb = Workbook::make();
        const auto date_style = wb.styles.derive(
            0, [](Style& s) { s.num_fmt = NumFmt(orlith_core::SharedStr("yyyy-mm-dd")); });
        Sheet& sheet = *wb.sheet_mut(0);
        const char* headers[] = {"Region", "Product", "Date", "Units", "Price"};
        for (std::uint32_t c = 0; c < 5; ++c) sheet.set_value(0, c, Value::from(headers[c]));
        const auto regions = labels("Region ", 100);
        const auto products = labels("Product ", 50);
        for (std::uint32_t r = 1; r <= ROWS; ++r) {
            sheet.set_value(r, 0, regions[(r * 7919u) % 100]);
            sheet.set_value(r, 1, products[(r * 104729u) % 50]);
            sheet.set_cell(r, 2, orlith_model::cell::Cell{Value::number(44927 + (r * 31u) % 1461), {}, date_style});
            sheet.set_value(r, 3, Value::number(double(r % 1000)));
            sheet.set_value(r, 4, Value::number(0.25 * double(r % 9973)));
        }
        return wb;
    }();
    return book;
}

void read_source_million_rows(benchmark::State& state) {
    const Workbook& wb = sales_book();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto source = pivot::read_source(wb, "A:E", 0);
        if (!source) state.SkipWithError(source.error().c_str());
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
        state.counters["residentMB"] = double(orlith_bench::status_kib("VmRSS") - before) / 1024.0;
        benchmark::DoNotOptimize(source->rows.data());
    }
}
BENCHMARK(read_source_resident)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    pivot::Source source;
    source.names = {"N"};
    source.formats = {"General"};
    source.numeric = {true};
    source.dates = {false};
    for (std::uint32_t r = 0; r < ROWS; ++r) source.rows.push_back(Value::number(ROWS - r));
    const Workbook wb = Workbook::make();
    std::size_t gathered = 0;
    for (auto _ : state) {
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
        const std::uint32_t outer = (i * 7919u) % 1000;
        const std::uint32_t inner = i / 1000;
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
    const std::vector<PivotField> fields = {field, desc};
    for (auto _ : state) {
        auto tree = pivot::build_tree(paths, 0, fields, items);
        benchmark::DoNotOptimize(tree.data());
    }
}
BENCHMARK(build_tree_hundred_thousand_paths)->Unit(benchmark::kMillisecond);

}  // namespace
