#include <benchmark/benchmark.h>

#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/fill.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/hit.h"
#include "orlith_ui/grid/hover.h"
#include "orlith_ui/grid/selection_frame.h"

namespace {

using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using orlith_ui::grid::Geo;

constexpr std::uint32_t MILLION = 1'000'000;

// A million rows, every third with a height of its own, and the two frozen panes.
Sheet tall_sheet() {
    Sheet sheet = Sheet::make("S");
    auto& rows = sheet.rows.make_mut();
    for (std::uint32_t i = 0; i < MILLION; i += 3) rows[i].size = 15.0f + static_cast<float>(i % 7);
    sheet.freeze = {{1, 1}};
    return sheet;
}

// The hit tests of one dragged frame deep in the sheet: zones, the selection's frame, the
// hover feedback, the pointer cell and the edges.
void BM_DraggedFrameHitTests(benchmark::State& state) {
    Sheet sheet = tall_sheet();
    Geo geo = Geo::make(sheet, {{0, 0}, {1600, 1000}}, 0, 12'000'000);
    auto selection = orlith_engine::selection::Selection::at({MILLION - 40, 3});
    selection.ranges = {RangeRef{{MILLION - 60, 2}, {MILLION - 40, 3}}};
    orlith_ui::gui::Vec2 pointer{400, 500};
    for (auto _ : state) {
        auto frame = orlith_ui::grid::SelectionFrame::make(geo, sheet, selection);
        auto hover = orlith_ui::grid::hover_at(geo, sheet, frame, selection, {}, pointer, {});
        benchmark::DoNotOptimize(hover);
        benchmark::DoNotOptimize(orlith_ui::grid::clamped_cell(geo, pointer));
        benchmark::DoNotOptimize(orlith_ui::grid::row_edge(geo, sheet, pointer.y));
        benchmark::DoNotOptimize(orlith_ui::grid::auto_scroll(geo, pointer));
        pointer.y = pointer.y > 900 ? 100 : pointer.y + 7.5f;
    }
}
BENCHMARK(BM_DraggedFrameHitTests);

// The fill-down double-click beside a guide column of a million values.
void BM_FillDownMillionGuideRows(benchmark::State& state) {
    Sheet sheet = Sheet::make("S");
    for (std::uint32_t r = 0; r <= MILLION; ++r) sheet.set_value(r, 0, orlith_core::value::Value::number(r));
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::grid::fill_down_command(sheet, RangeRef{{0, 1}, {0, 1}}));
    state.SetLabel("1,000,000 guide rows");
}
BENCHMARK(BM_FillDownMillionGuideRows)->Unit(benchmark::kMillisecond);

}  // namespace
