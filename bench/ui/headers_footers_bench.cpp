// The page layout view's headers and footers over many visible pages.
#include <benchmark/benchmark.h>

#include "orlith_pages/page_grid.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/paper_view/headers_footers.h"
#include "orlith_ui/sheet_app.h"

namespace {

using orlith_pages::PageGrid;
using orlith_ui::gui::Rect;

const Rect WINDOW{{0, 0}, {1440, 900}};

// 20 × 10 small pages, all on screen, every one a page of the data with a header and a footer
// of three sections, the date and time among their fields; the pointer over one header.
void BM_PaintHeadersFooters200Pages(benchmark::State& state) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    auto& sheet = *app.session.active_doc()->wb.make_mut().sheet_mut(0);
    sheet.view = orlith_model::sheet::SheetViewMode::PageLayout;
    sheet.print.header = "&LConfidential&C&A&RPage &P of &N";
    sheet.print.footer = "&L&F&C&D &T&R&BDraft";
    app.session.active_doc()->saved = app.session.active_doc()->wb;
    const auto& book = *app.session.active_doc()->wb;
    PageGrid g{.row_bands = {},
               .col_bands = {},
               .row_index = {*sheet.rows, orlith_model::sheet::ROW_COUNT, sheet.default_row_height},
               .col_index = {*sheet.cols, orlith_model::sheet::COL_COUNT, sheet.default_col_width}};
    for (std::uint32_t k = 0; k < 10; ++k) g.row_bands.push_back({k * 4, k * 4 + 3});
    for (std::uint32_t k = 0; k < 20; ++k) g.col_bands.push_back({k * 2, k * 2 + 1});
    g.paper = {70, 88};
    g.margins_lr = {6, 6};
    g.margins_tb = {10, 10};
    g.hf_margins = {4, 4};
    g.gap = 2;
    g.print_row_bands = {0, 9};
    g.print_col_bands = {0, 19};
    const auto geo = orlith_ui::grid::Geo::paged(sheet, WINDOW, orlith_core::Shared<PageGrid>(std::move(g)), 0, 0);
    std::size_t texts = 0;
    for (auto _ : state) {
        orlith_ui::gui::Painter painter(WINDOW);
        orlith_ui::paper_view::paint_headers_footers(app, painter, geo, book, 0, sheet, orlith_ui::gui::Vec2{40, 6});
        texts = painter.len();
        benchmark::DoNotOptimize(texts);
    }
    state.counters["shapes"] = static_cast<double>(texts);
}
BENCHMARK(BM_PaintHeadersFooters200Pages)->Unit(benchmark::kMillisecond);

}  // namespace
