#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "orlith_engine/cf/cf_cache.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/paint_quadrant.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"
#include "headless_imgui.h"

namespace {

using orlith_core::value::Value;
using orlith_model::workbook::Workbook;
using orlith_ui::grid::Geo;
using orlith_ui::gui::Rect;

// Numbers and texts in the first `cols` columns of `rows` rows.
Workbook filled(std::uint32_t rows, std::uint32_t cols) {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c)
            sheet.set_value(r, c, c % 2 ? Value::number(r * 1.5 + c) : Value::from("item " + std::to_string(r)));
    return book;
}

// One frame's pane: a fresh conditional-format cache and painter each time.
void paint_frame(benchmark::State& state, const Workbook& book, Rect area, std::uint32_t row_first,
                 std::uint32_t row_last, std::uint32_t col_last) {
    const auto& sheet = *book.sheet(0);
    Geo geo = Geo::make(sheet, area, 0, 0);
    std::size_t shapes = 0;
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(area);
        orlith_engine::cf::CfCache cache;
        orlith_ui::grid::paint_quadrant(painter, geo, book, 0, sheet, row_first, row_last, 0, col_last, cache,
                                        orlith_ui::theme::LIGHT);
        shapes = painter.len();
        benchmark::DoNotOptimize(shapes);
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}

// A 40 × 20 pane over rows of four filled columns: the time should not
// depend on how many rows the sheet holds.
void BM_PaneOfFilledSheet(benchmark::State& state) {
    HeadlessImGui imgui;
    Workbook book = filled(static_cast<std::uint32_t>(state.range(0)), 4);
    paint_frame(state, book, {{0, 0}, {1100, 700}}, 0, 39, 19);
}
BENCHMARK(BM_PaneOfFilledSheet)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Every cell of a 1440 × 900 view at 100 % holds a value.
void BM_DenseView(benchmark::State& state) {
    HeadlessImGui imgui;
    Workbook book = filled(60, 30);
    const auto& sheet = *book.sheet(0);
    Rect area{{0, 0}, {1440, 900}};
    Geo geo = Geo::make(sheet, area, 0, 0);
    paint_frame(state, book, area, 0, geo.row_at(area.max.y), geo.col_at(area.max.x));
}
BENCHMARK(BM_DenseView)->Unit(benchmark::kMicrosecond);

// Rows 10 to 900,009 hidden: the pane reaches past them, and pays for their
// records, not for a lookup per hidden row.
void BM_PanePastHiddenRows(benchmark::State& state) {
    HeadlessImGui imgui;
    Workbook book = filled(60, 20);
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 900010; r < 900060; ++r)
        for (std::uint32_t c = 0; c < 20; ++c) sheet.set_value(r, c, Value::number(r + c));
    auto& rows = sheet.rows.make_mut();
    for (std::uint32_t r = 10; r < 900010; ++r) rows[r].hidden = true;
    paint_frame(state, book, {{0, 0}, {1100, 700}}, 0, 900039, 19);
}
BENCHMARK(BM_PanePastHiddenRows)->Unit(benchmark::kMicrosecond);

}  // namespace
