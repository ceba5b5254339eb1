/*
 * Times painting a sheet's charts, pictures, shapes and slicers through paint_objects. Each
 * benchmark fills the first sheet of a new workbook by way of app_with, then passes the app to
 * paint_frames, which draws one frame untimed and times repeats of it. The context lives through
 * all those frames so that cached work can be found again, while the painter is replaced for each
 * one.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/chartview/paint_objects.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "headless_imgui.h"

namespace {

using orlith_model::features::Anchor;
using orlith_core::value::Value;

constexpr orlith_ui::gui::Rect VIEW{{0, 0}, {1600, 1000}};

// Only the cell and the size are set; other fields of the anchor keep their defaults. Rows and
// columns count from zero, so {1, 3} is cell D2.
Anchor box(std::uint32_t row, std::uint32_t col, float width, float height) {
    Anchor a;
    a.cell = {row, col};
    a.width = width;
    a.height = height;
    return a;
}

// A controller on a new workbook whose first sheet `fill` sets up.
template <typename Fill>
orlith_ui::SheetApp app_with(Fill fill) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    // The sheet is filled before the app is returned, so none of the setup falls inside a timed
    // loop.
    fill(*app.session.active_doc()->wb.make_mut().sheet_mut(0));
    return app;
}

// Frames after the first of the sheet's objects over a 1,600 × 1,000 view at the top of the sheet.
void paint_frames(benchmark::State& state, const orlith_ui::SheetApp& app) {
    // Declared first so that it is destroyed last: text is measured with its font atlas for as
    // long as frames are painted.
    HeadlessImGui imgui;
    // The book and sheet are references into the app, which therefore has to outlive this call's
    // frames.
    const auto& book = *app.session.active_doc()->wb;
    const auto& sheet = *book.sheet(0);
    const auto geo = orlith_ui::grid::Geo::make(sheet, VIEW, 0, 0);
    orlith_ui::gui::Context ctx;
    const auto tokens = orlith_ui::theme::Tokens::get(ctx);
    orlith_ui::gui::Painter painter(VIEW);
    const auto frame = [&] {
        // A fresh painter keeps shapes from piling up, so the count reported after the loop is
        // that of a single frame.
        painter = orlith_ui::gui::Painter(VIEW);
        benchmark::DoNotOptimize(orlith_ui::chartview::paint_objects(app, ctx, painter, geo, book, 0, sheet, tokens));
        // Advanced by hand, because no frame loop runs here to do it.
        ++ctx.frame_number;
    };
    frame();  // what later frames find cached
    for (auto _ : state) frame();
    state.counters["shapes"] = static_cast<double>(painter.shapes().size());  // shows the frame drew
}

// Ten line charts of 1,000 points each, all on screen.
void BM_TenVisibleCharts(benchmark::State& state) {
    const auto app = app_with([](orlith_model::sheet::Sheet& sheet) {
        // The values form a saw from 0 to 36: row 36 holds 36 and row 37 starts again at 0.
        for (std::uint32_t row = 0; row < 1000; ++row) sheet.set_value(row, 0, Value::number(row % 37));
        for (std::uint32_t i = 0; i < 10; ++i) {
            orlith_model::features::Chart chart;
            chart.id = i + 1;
            chart.kind = orlith_model::features::ChartKind::Line;
            // Lays the charts out in two rows of five. For i = 7, 7 / 5 is 1 and 7 % 5 is 2, which
            // gives row 21 and column 13.
            chart.anchor = box(1 + (i / 5) * 20, 1 + (i % 5) * 6, 300, 250);
            orlith_model::features::Series series;
            // All ten charts read the same cells, the rows 0 to 999 filled above. The reference
            // relies on the new workbook's first sheet being called Sheet1.
            series.values = "Sheet1!$A$1:$A$1000";
            chart.series.push_back(series);
            sheet.charts.push_back(chart);
        }
    });
    paint_frames(state, app);
    state.SetLabel("10 charts of 1,000 points");
}
BENCHMARK(BM_TenVisibleCharts)->Unit(benchmark::kMillisecond);

// 500 charts, pictures and shapes far below the view: each is passed by its rectangle.
void BM_FiveHundredOffScreenObjects(benchmark::State& state) {
    const auto app = app_with([](orlith_model::sheet::Sheet& sheet) {
        for (std::uint32_t i = 0; i < 500; ++i) {
            // Rows run from 5000 to 9990 in steps of 10, and columns cycle through 0 to 19.
            const Anchor at = box(5000 + i * 10, i % 20, 200, 100);
            // The remainder deals the objects out in turn: 167 charts, 167 pictures and 166
            // shapes.
            if (i % 3 == 0) {
                orlith_model::features::Chart chart;
                chart.id = i + 1;
                chart.anchor = at;
                sheet.charts.push_back(chart);
            } else if (i % 3 == 1) {
                orlith_model::features::Image image;
                image.id = i + 1;
                image.anchor = at;
                sheet.images.push_back(image);
            } else {
                orlith_model::features::Shape shape;
                shape.id = i + 1;
                shape.anchor = at;
                shape.text = "off";
                sheet.shapes.push_back(shape);
            }
        }
    });
    paint_frames(state, app);
    state.SetLabel("500 objects off screen");
}
BENCHMARK(BM_FiveHundredOffScreenObjects)->Unit(benchmark::kMicrosecond);

// One slicer over a table of 100,000 rows of 50 regions: its items come from the cache after
// the first frame.
void BM_SlicerOverAHundredThousandRows(benchmark::State& state) {
    const auto app = app_with([](orlith_model::sheet::Sheet& sheet) {
        sheet.set_value(0, 0, Value::from("Region"));
        // Row 0 is the header, so the data starts at 1. The remainder gives the names Region 0 to
        // Region 49, 2,000 rows each; row 50 is Region 0 again.
        for (std::uint32_t row = 1; row <= 100'000; ++row)
            sheet.set_value(row, 0, Value::from("Region " + std::to_string(row % 50)));
        orlith_model::features::Table table;
        table.id = 1;
        table.name = "Sales";
        // The range takes in the header, so it spans 100,001 rows for 100,000 rows of data.
        table.range = {{0, 0}, {100'000, 0}};
        table.header_row = true;
        orlith_model::features::TableColumn column;
        column.name = "Region";
        table.columns.push_back(column);
        sheet.tables = {table};
        orlith_model::features::Slicer slicer;
        slicer.id = 2;
        // The slicer refers to its table and column by name, so both strings must match the ones
        // given to the table above.
        slicer.table = "Sales";
        slicer.column = "Region";
        slicer.anchor = box(1, 3, 200, 400);
        // One of the 50 items is selected; no rows are hidden to go with it.
        slicer.selected = std::vector<std::string>{"Region 7"};
        sheet.slicers.push_back(slicer);
    });
    paint_frames(state, app);
    state.SetLabel("100,000 rows, 50 items");
}
BENCHMARK(BM_SlicerOverAHundredThousandRows)->Unit(benchmark::kMicrosecond);

}  // namespace
