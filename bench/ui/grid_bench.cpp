/*
 * Times the pieces of work behind a grid frame: building line geometry, finding the row at a
 * height, working out cell looks and turning painter shapes into an ImGui draw list. The two
 * geometry benchmarks share a sheet with many row records, while the other two build their own
 * input. Setup stays outside the timed loops, except for the look cache, which belongs to the work
 * measured.
 */
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "orlith_engine/cf/cf_cache.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/look.h"
#include "orlith_ui/gui/painter.h"
#include "headless_imgui.h"

namespace {

using orlith_ui::grid::Geo;
using orlith_ui::gui::Rect;

const Rect AREA{{0, 0}, {1600, 1000}};

orlith_model::sheet::Sheet sheet_with_row_records(std::uint32_t records) {
    auto sheet = orlith_model::sheet::Sheet::make("S");
    auto& rows = sheet.rows.make_mut();
    // Records sit on every third row with heights from 15 to 21. With 10,000 records the last, i =
    // 9,999, lands on row 29,997 with height 18.
    for (std::uint32_t i = 0; i < records; ++i) rows[i * 3].size = 15.0f + static_cast<float>(i % 7);
    sheet.freeze = {{1, 1}};
    return sheet;
}

// A frame over an unchanged sheet: its line indexes come from the cache.
void BM_GeoMakeCached(benchmark::State& state) {
    auto sheet = sheet_with_row_records(10000);
    // This untimed call fills the cache that the timed ones read.
    Geo::make(sheet, AREA, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(Geo::make(sheet, AREA, 0, 12000));
}
BENCHMARK(BM_GeoMakeCached);

void BM_GeoRowAt(benchmark::State& state) {
    auto sheet = sheet_with_row_records(10000);
    Geo geo = Geo::make(sheet, AREA, 0, 0);
    float y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(geo.row_at(y));
        // Moves the lookup along so that it does not repeat one row; once y passes 1,000,000 it
        // starts again from 0.
        y = y > 1e6f ? 0 : y + 97.5f;
    }
}
BENCHMARK(BM_GeoRowAt);

// Every cell of a 40 × 25 pane, with a colour scale and a rule over it, one cache per frame.
void BM_LookPane(benchmark::State& state) {
    using namespace orlith_model;
    auto book = workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 40; ++r)
        for (std::uint32_t c = 0; c < 25; ++c)
            sheet.set_value(r, c, orlith_core::value::Value::number(r * 25.0 + c));
    features::CondFormat scale;
    scale.ranges = {*orlith_core::addr::RangeRef::parse("A1:Y40")};
    scale.rule = features::CfRule{features::CfRule::ColorScale{
        {{features::CfValueKind{features::CfValueKind::Min{}}, style::Color::Rgb(0xFF0000)},
         {features::CfValueKind{features::CfValueKind::Max{}}, style::Color::Rgb(0x00FF00)}}}};
    features::CondFormat rule;
    rule.ranges = scale.ranges;
    style::Style bold;
    bold.font.bold = true;
    // Values run from 0 to 999 as r * 25 + c, so row 20, column 0 holds exactly 500 and fails the
    // test, while the 499 cells after it pass.
    rule.rule = features::CfRule{features::CfRule::CellIs{features::CfOperator::Greater, "500", std::nullopt,
                                                          {orlith_core::Shared<style::Style>(bold)}}};
    sheet.cond_formats = {scale, rule};
    for (auto _ : state) {
        // Declared inside the loop so that each pass pays for filling it.
        orlith_engine::cf::CfCache cache;
        for (std::uint32_t r = 0; r < 40; ++r)
            for (std::uint32_t c = 0; c < 25; ++c)
                benchmark::DoNotOptimize(orlith_ui::grid::look(book, 0, *book.sheet(0), r, c, cache));
    }
}
BENCHMARK(BM_LookPane)->Unit(benchmark::kMicrosecond);

void BM_Emit20000Shapes(benchmark::State& state) {
    HeadlessImGui imgui;
    ImGui::NewFrame();
    orlith_ui::gui::Painter painter(AREA);
    const auto ink = orlith_ui::gui::Rgba::opaque(0x336699);
    for (int i = 0; i < 5000; ++i) {
        float x = static_cast<float>(i % 100) * 16, y = static_cast<float>(i / 100) * 20;
        // The clip width flips between 1600 and 800 on each turn, so it changes after every four
        // shapes.
        painter.set_clip({{0, 0}, {i % 2 ? 800.0f : 1600.0f, 1000}});
        painter.rect({{x, y}, {x + 16, y + 20}}, ink);
        painter.line({x, y + 20}, {x + 16, y + 20}, ink);
        painter.line({x + 16, y}, {x + 16, y + 20}, ink);
        painter.circle({x + 8, y + 10}, 2, ink);
    }
    ImDrawList list(ImGui::GetDrawListSharedData());
    // The 5,000 turns above made four shapes each, and only their emission is timed.
    for (auto _ : state) {
        emit_afresh(list, painter.shapes());
        benchmark::DoNotOptimize(list.VtxBuffer.Size);
    }
    list._ClearFreeMemory();
    ImGui::EndFrame();
}
BENCHMARK(BM_Emit20000Shapes)->Unit(benchmark::kMicrosecond);

}  // namespace
