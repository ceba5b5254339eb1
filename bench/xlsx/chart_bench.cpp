// The chart part reader on a part of 10 series × 1,000 cached points: read from a tree
// already parsed, and 100 such parts parsed and read. The writer: 100 such charts written
// with the caches of their cells, and the values behind a whole column of 100,000 rows.
// Extended charts: 100 of 4 series × 1,000 values written, and read from parsed trees.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orlith_xlsx/chart/data.h"
#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/chart/write.h"
#include "orlith_xlsx/chartex/read.h"
#include "orlith_xlsx/chartex/write.h"
#include "orlith_xlsx/xml/parse.h"

namespace {

// A line chart as spreadsheet programs write it: each series with its name, category and
// value references, the values' cache, a colour and a trendline.
std::string chart_part() {
    constexpr int SERIES = 10;
    constexpr int POINTS = 1000;
    std::string out =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" )"
        R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:style val="10"/><c:chart>)"
        R"(<c:title><c:tx><c:rich><a:p><a:r><a:t>Sales</a:t></a:r></a:p></c:rich></c:tx></c:title>)"
        R"(<c:plotArea><c:layout/><c:lineChart><c:grouping val="standard"/>)";
    for (int s = 0; s < SERIES; ++s) {
        const std::string column(1, char('B' + s));
        out += R"(<c:ser><c:idx val=")" + std::to_string(s) + R"("/><c:tx><c:strRef><c:f>Data!$)" + column +
               R"($1</c:f></c:strRef></c:tx><c:spPr><a:ln w="28575"><a:solidFill><a:schemeClr val="accent)" +
               std::to_string(s % 6 + 1) + R"("/></a:solidFill></a:ln></c:spPr>)"
               R"(<c:trendline><c:trendlineType val="movingAvg"/><c:period val="3"/></c:trendline>)"
               R"(<c:cat><c:strRef><c:f>Data!$A$2:$A$1001</c:f></c:strRef></c:cat>)";
        out += R"(<c:val><c:numRef><c:f>Data!$)" + column + "$2:$" + column +
               R"($1001</c:f><c:numCache><c:formatCode>General</c:formatCode>)";
        for (int p = 0; p < POINTS; ++p) {
            out += R"(<c:pt idx=")" + std::to_string(p) + R"("><c:v>)" + std::to_string(p) + ".5</c:v></c:pt>";
        }
        out += "</c:numCache></c:numRef></c:val></c:ser>";
    }
    out += R"(<c:axId val="1"/><c:axId val="2"/></c:lineChart>)"
           R"(<c:catAx><c:axId val="1"/><c:axPos val="b"/></c:catAx>)"
           R"(<c:valAx><c:axId val="2"/><c:axPos val="l"/><c:majorGridlines/></c:valAx></c:plotArea>)"
           R"(<c:legend><c:legendPos val="b"/></c:legend></c:chart></c:chartSpace>)";
    return out;
}

void BM_ReadChartParsed(benchmark::State& state) {
    const auto root = orlith_xlsx::xml::parse(chart_part());
    if (!root) {
        state.SkipWithError("the part does not parse");
        return;
    }
    for (auto _ : state) {
        auto chart = orlith_xlsx::chart::read_chart(*root, {});
        benchmark::DoNotOptimize(chart);
    }
}
BENCHMARK(BM_ReadChartParsed)->Unit(benchmark::kMicrosecond);

void BM_ParseAndRead100Charts(benchmark::State& state) {
    const std::string part = chart_part();
    for (auto _ : state) {
        std::size_t series = 0;
        for (int i = 0; i < 100; ++i) {
            const auto root = orlith_xlsx::xml::parse(part);
            if (!root) {
                state.SkipWithError("the part does not parse");
                return;
            }
            const auto chart = orlith_xlsx::chart::read_chart(*root, {});
            series += chart ? chart->series.size() : 0;
        }
        benchmark::DoNotOptimize(series);
    }
    state.counters["part_bytes"] = double(part.size());
}
BENCHMARK(BM_ParseAndRead100Charts)->Unit(benchmark::kMillisecond);

using orlith_core::value::Value;
using orlith_model::cell::Cell;

// Data: names in row 1, category texts in A2:A1001, numbers in B2:K1001.
orlith_model::workbook::Workbook data_book() {
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    sheet.name = "Data";
    for (std::uint32_t row = 0; row <= 1000; ++row) {
        sheet.cells.set(row, 0, Cell{Value::from("Item " + std::to_string(row)), {}, 0});
        for (std::uint32_t col = 1; col <= 10; ++col) {
            sheet.cells.set(row, col, Cell{row == 0 ? Value::from("S" + std::to_string(col)) : Value::number(row * 0.5 + col), {}, 0});
        }
    }
    return book;
}

orlith_model::features::Chart line_chart() {
    orlith_model::features::Chart chart;
    chart.kind = orlith_model::features::ChartKind::LineMarkers;
    chart.title = "Sales";
    for (int s = 0; s < 10; ++s) {
        const std::string column(1, char('B' + s));
        orlith_model::features::Series series;
        series.name = "Data!$" + column + "$1";
        series.categories = "Data!$A$2:$A$1001";
        series.values = "Data!$" + column + "$2:$" + column + "$1001";
        series.color = orlith_model::style::Color::Theme(static_cast<std::uint8_t>(4 + s % 6), 0);
        chart.series.push_back(std::move(series));
    }
    return chart;
}

void BM_Write100ChartsWithCaches(benchmark::State& state) {
    const auto book = data_book();
    const auto chart = line_chart();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int i = 0; i < 100; ++i) bytes += orlith_xlsx::chart::write_chart(book, 0, chart).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["part_bytes"] = double(bytes / 100);
}
BENCHMARK(BM_Write100ChartsWithCaches)->Unit(benchmark::kMillisecond);

void BM_RefValuesWholeColumn100kRows(benchmark::State& state) {
    auto book = orlith_model::workbook::Workbook::make();
    for (std::uint32_t row = 0; row < 100'000; ++row)
        book.sheet_mut(0)->cells.set(row, 0, Cell{Value::number(row), {}, 0});
    for (auto _ : state) {
        auto values = orlith_xlsx::chart::ref_values(book, 0, "A:A");
        if (!values || values->size() != 100'000) {
            state.SkipWithError("no cache of 100,000 values");
            return;
        }
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_RefValuesWholeColumn100kRows)->Unit(benchmark::kMillisecond);

// The six extended kinds in turn, each series named by a cell and without a colour, so
// waterfalls colour their negative points and treemaps and sunbursts every point.
std::vector<orlith_model::features::Chart> extended_charts() {
    using orlith_model::features::ChartKind;
    constexpr ChartKind KINDS[] = {ChartKind::Histogram, ChartKind::Waterfall, ChartKind::Funnel,
                                   ChartKind::Treemap,   ChartKind::Sunburst,  ChartKind::BoxWhisker};
    std::vector<orlith_model::features::Chart> charts(100);
    for (std::size_t i = 0; i < charts.size(); ++i) {
        charts[i].kind = KINDS[i % 6];
        charts[i].id = static_cast<std::uint32_t>(i + 1);
        charts[i].title = "Sales";
        for (int s = 0; s < 4; ++s) {
            const std::string column(1, char('B' + s));
            orlith_model::features::Series series;
            series.name = "Data!$" + column + "$1";
            series.categories = "Data!$A$2:$A$1001";
            series.values = "Data!$" + column + "$2:$" + column + "$1001";
            charts[i].series.push_back(std::move(series));
        }
    }
    return charts;
}

void BM_Write100ExtendedCharts(benchmark::State& state) {
    const auto book = data_book();
    const auto charts = extended_charts();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::string> formulas;
        bytes = 0;
        for (const auto& chart : charts) bytes += orlith_xlsx::chartex::write_chartex(book, 0, chart, formulas).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["part_bytes"] = double(bytes / charts.size());
}
BENCHMARK(BM_Write100ExtendedCharts)->Unit(benchmark::kMillisecond);

void BM_Read100ExtendedChartsParsed(benchmark::State& state) {
    const auto book = data_book();
    std::vector<std::string> formulas;
    std::vector<orlith_xlsx::xml::El> roots;
    for (const auto& chart : extended_charts()) {
        auto root = orlith_xlsx::xml::parse(orlith_xlsx::chartex::write_chartex(book, 0, chart, formulas));
        if (!root) {
            state.SkipWithError("a part does not parse");
            return;
        }
        roots.push_back(std::move(*root));
    }
    for (auto _ : state) {
        std::size_t series = 0;
        for (const auto& root : roots) {
            const auto chart = orlith_xlsx::chartex::read_chartex(root, {});
            series += chart ? chart->series.size() : 0;
        }
        if (series != 400) {
            state.SkipWithError("a chart did not read back");
            return;
        }
        benchmark::DoNotOptimize(series);
    }
}
BENCHMARK(BM_Read100ExtendedChartsParsed)->Unit(benchmark::kMillisecond);

}  // namespace
