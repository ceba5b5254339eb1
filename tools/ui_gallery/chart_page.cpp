#include "chart_page.h"

#include <cmath>
#include <cstdint>

#include "orlith_core/value.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/chartview/paint_chart.h"

namespace ui_gallery {
namespace {

constexpr float MARGIN = 12;
// A 480 × 288 pixel chart at the grid's 100 %: 0.8 window points a pixel.
constexpr float CHART_WIDTH = 384, CHART_HEIGHT = 230.4f;

orlith_model::workbook::Workbook sales_book() {
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    const char* quarters[] = {"Q1", "Q2", "Q3", "Q4"};
    const double north[] = {120, 135, 150, 170}, south[] = {90, 110, 105, 140};
    for (std::uint32_t row = 0; row < 4; ++row) {
        sheet.set_value(row, 0, orlith_core::value::Value::from(quarters[row]));
        sheet.set_value(row, 1, orlith_core::value::Value::number(north[row]));
        sheet.set_value(row, 2, orlith_core::value::Value::number(south[row]));
    }
    return book;
}

orlith_model::features::Chart sales_chart() {
    orlith_model::features::Chart chart;
    chart.id = 1;
    chart.anchor.width = 480;
    chart.anchor.height = 288;
    chart.title = "Sales by quarter";
    chart.legend = orlith_model::features::LegendPos::Bottom;
    chart.data_labels = true;
    chart.gridlines = true;
    for (const auto& [name, values] : {std::pair{"North", "Sheet1!B1:B4"}, std::pair{"South", "Sheet1!C1:C4"}}) {
        orlith_model::features::Series series;
        series.name = name;
        series.categories = "Sheet1!A1:A4";
        series.values = values;
        chart.series.push_back(series);
    }
    return chart;
}

}  // namespace

// Whole pixels: a screenshot holds no fraction of one.
orlith_ui::gui::Vec2 chart_page_size() {
    return {std::ceil(CHART_WIDTH + 2 * MARGIN), std::ceil(CHART_HEIGHT + 2 * MARGIN)};
}

void draw_chart_page(orlith_ui::gui::Painter& painter) {
    static const orlith_model::workbook::Workbook book = sales_book();
    static const orlith_model::features::Chart chart = sales_chart();
    const orlith_ui::gui::Rect area{{MARGIN, MARGIN}, {MARGIN + CHART_WIDTH, MARGIN + CHART_HEIGHT}};
    painter.rect(area, orlith_ui::gui::WHITE);
    orlith_ui::chartview::paint_chart(painter, area, book, 0, chart);
}

}  // namespace ui_gallery
