/*
 * Times the painting of what lies over the cells, namely pictures, charts and sparklines, as well
 * as raw drawing primitives, into PDF page content. The object benchmarks put their objects on the
 * first sheet of a new workbook and go through one helper, which makes a fixed block of the sheet,
 * paints its objects in the timed loop and reports the content size. Photos are synthesised and
 * encoded in memory beforehand, so no image files are needed. The primitives benchmark skips the
 * workbook and draws a prepared list directly.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include <orlith_engine/shown_cells.h>
#include <orlith_pages/block.h>
#include <orlith_pages/draw_prims.h>
#include <orlith_pages/objects.h>
#include <orlith_model/sheet/workbook.h>

#include "resident.h"

namespace {

using orlith_core::value::Value;
using orlith_model::features::Anchor;
using orlith_model::workbook::Workbook;
namespace pages = orlith_pages;

// Callback for the stb image writers, which may deliver one image in many pieces. It must
// therefore append, and it copies the bytes because the buffer belongs to the writer. The context
// has to be the output vector passed alongside it.
void append_to(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    out.insert(out.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// A 12 MP photo stand-in: smooth gradients, which JPEG keeps small.
std::vector<std::uint8_t> photo(int width, int height, bool png = false) {
    // Three bytes a pixel with no row padding: 4000 × 3000 takes 36,000,000 bytes.
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 3];
            // Red grows from left to right and green from top to bottom, both staying below 255:
            // at width 4000, x = 2000 gives 127 and x = 3999 gives 254. Blue follows the diagonal
            // and starts again at 0 every 256 steps.
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>((x + y) & 0xFF);
        }
    std::vector<std::uint8_t> out;
    // The last argument differs between the two writers: PNG wants the bytes in a row, JPEG a
    // quality from 1 to 100.
    if (png) stbi_write_png_to_func(append_to, &out, width, height, 3, pixels.data(), width * 3);
    else stbi_write_jpg_to_func(append_to, &out, width, height, 3, pixels.data(), 85);
    return out;
}

void draw_page(benchmark::State& state, const Workbook& book) {
    // Covers rows 1 to 200 and columns A to Z, so an object has to be anchored in that area to be
    // part of the measurement. The block is made once, outside the timed loop.
    const auto body = pages::Block::make(book, 0, {0, 199}, {0, 25}, 36, 36, 1.0f, orlith_engine::shown_cells());
    std::size_t content = 0;
    for (auto _ : state) {
        orlith_pdf::Page page;
        page.height = 10'000;
        pages::draw_objects(page, *body);
        benchmark::DoNotOptimize(page.content.data());
        // Overwritten in each iteration, so the counter shows the size of one page and not a sum.
        content = page.content.size();
    }
    state.counters["content_KiB"] = static_cast<double>(content) / 1024;
}

// 20 photos of 4000 × 3000 pixels, each placed 200 × 150 pixels: every one
// decoded and resampled to 313 × 235. "peak_MiB" is the resident set the page
// adds at its highest.
// The same in PNG, which has no reduced-scale decode ("png" argument 1).
void print_objects_twenty_photos(benchmark::State& state) {
    Workbook book = Workbook::make();
    const orlith_model::features::SharedBytes bytes(photo(4000, 3000, state.range(0) == 1));
    auto* sheet = book.sheet_mut(0);
    // Lays the photos out four across, 8 rows and 4 columns apart: i = 7 lands at row 8, column
    // 12, and the last, i = 19, at row 32, column 12, still inside the block. Ids start at 1.
    for (std::uint32_t i = 0; i < 20; ++i)
        sheet->images.push_back(
            {i + 1, Anchor{{(i / 4) * 8, (i % 4) * 4}, 0, 0, 200, 150}, bytes, "image/jpeg", "", nullptr});
    long peak = 0;
    // Read after the photo is encoded and the sheet filled, so memory already held by then is not
    // counted as added. Making the block does count, since that happens inside draw_page.
    const long start = orlith_bench::status_kib("VmRSS");
    orlith_bench::reset_peak();
    draw_page(state, book);
    // The maximum with 0 keeps the counter from going negative if the peak reads lower than the
    // start.
    peak = std::max(peak, orlith_bench::status_kib("VmHWM") - start);
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["photo_MiB"] = static_cast<double>(bytes.size()) / (1 << 20);
}
BENCHMARK(print_objects_twenty_photos)->ArgName("png")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100,000 primitives of every kind, a fifth each but for text.
void print_draw_prims_100k(benchmark::State& state) {
    using orlith_chart::Prim;
    const orlith_chart::Rgba color{40, 80, 120, 200};
    std::vector<Prim> prims;
    for (int i = 0; i < 100'000; ++i) {
        // Spreads the primitives over a grid of 500 by 200: i = 1234 goes to x = 234, y = 2.
        const float x = static_cast<float>(i % 500), y = static_cast<float>(i / 500);
        switch (i % 5) {
            case 0: prims.push_back(Prim::Rect{orlith_chart::Stroke{color, 1}, x, y, 5, 3, 0, color}); break;
            // Polylines have i = 1, 6, 11, …, so the parity test alternates and half of them get
            // true.
            case 1: prims.push_back(Prim::Polyline{{{x, y}, {x + 3, y + 2}, {x + 6, y}}, color, 1, i % 2 == 0}); break;
            case 2: prims.push_back(Prim::Wedge{std::nullopt, x, y, 20, 0, 0, 1.5f, color}); break;
            case 3: prims.push_back(Prim::Circle{std::nullopt, x, y, 2, color}); break;
            default: prims.push_back(Prim::Text{"Label 42", x, y, 9, color, 0.3f, false, 1, 1}); break;
        }
    }
    for (auto _ : state) {
        orlith_pdf::Page page;
        pages::draw_prims(page, prims, {36, 36, 0.75f});
        benchmark::DoNotOptimize(page.content.data());
    }
}
BENCHMARK(print_draw_prims_100k)->Unit(benchmark::kMillisecond);

// A line chart of 10 series × 1,000 points over the cells: resolved, laid out and painted.
void print_objects_chart_10k_points(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto* sheet = book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 1'000; ++row)
        for (std::uint32_t col = 0; col < 10; ++col)
            sheet->set_value(row, col, Value::number(std::sin(row * 0.01 + col) * 100 + col * 10));
    orlith_model::features::Chart chart;
    chart.kind = orlith_model::features::ChartKind::Line;
    chart.anchor = Anchor{{2, 12}, 0, 0, 600, 400};
    chart.title = "Ten series";
    chart.legend = orlith_model::features::LegendPos::Right;
    // Runs from A to J, one series for each filled column, giving references such as
    // Sheet1!$A$1:$A$1000. They name the sheet, so they depend on the first sheet being called
    // Sheet1.
    for (char col = 'A'; col < 'K'; ++col) {
        orlith_model::features::Series series;
        series.values = std::string("Sheet1!$") + col + "$1:$" + col + "$1000";
        chart.series.push_back(series);
    }
    sheet->charts.push_back(chart);
    draw_page(state, book);
}
BENCHMARK(print_objects_chart_10k_points)->Unit(benchmark::kMillisecond);

// One line sparkline over 10,000 cells.
void print_objects_sparkline_10k_points(benchmark::State& state) {
    Workbook book = Workbook::make();
    auto* sheet = book.sheet_mut(0);
    for (std::uint32_t row = 0; row < 10'000; ++row) sheet->set_value(row, 0, Value::number(std::sin(row * 0.05)));
    // The sparkline sits in D4, inside the painted block, while its data runs down to row 10,000,
    // far below the block's 200 rows.
    sheet->sparklines.push_back({{3, 3}, "A1:A10000", orlith_model::features::SparklineKind::Line,
                                 orlith_model::style::Color::Auto(), true});
    draw_page(state, book);
}
BENCHMARK(print_objects_sparkline_10k_points)->Unit(benchmark::kMillisecond);

}  // namespace
