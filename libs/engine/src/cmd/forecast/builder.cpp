/*
 * Builds a forecast sheet and inserts it at the active sheet's position. build_forecast_sheet
 * derives the styles, lets SheetWriter put in the history, the forecast formulas and optional
 * statistics, then adds a table and a chart over the same cells. Forecasts are written as formulas
 * and not computed here, so the recalculation requested at the end supplies their values. Cell
 * positions, table range, chart references and formula texts all rest on one layout: headers in
 * row 1, the timeline in column A, values in B, forecasts in C and bounds in D and E.
 */
#include "cmd/forecast/builder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "orlith_core/number_text.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/ctx.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_formula/printer.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/features/table.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/store/cell.h"

namespace orlith_engine::cmd::forecast {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::shortest_fixed_text;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::ChartKind;
using orlith_model::sheet::Sheet;
using orlith_model::style::StyleId;

namespace {

// One width per column of the widest layout. build_forecast_sheet indexes this by header, so a
// plan must not bring more than five headers.
constexpr std::array<float, 5> FORECAST_COLUMN_WIDTHS = {90, 90, 130, 230, 230};
// The order matters: position plus 1 is the statistic number passed to FORECAST.ETS.STAT, so MASE
// at position 3 is asked for as 4.
constexpr std::array<std::string_view, 7> STATISTIC_LABELS = {"Alpha", "Beta", "Gamma", "MASE",
                                                              "SMAPE", "MAE",  "RMSE"};
constexpr float CHART_WIDTH = 480;
constexpr float CHART_HEIGHT = 288;

std::string row_text(std::size_t row) { return std::to_string(row); }

std::string letters(std::uint32_t col) { return orlith_core::addr::col_to_letters(col); }

// Writes the sheet's cells; rows below are counted from 1, as the formulas read them.
class SheetWriter {
public:
    // Row 1 holds the headers, so the last fitted point is in row fitted + 1: ten fitted points
    // fill rows 2 to 11 and give $B$2:$B$11. The ranges are absolute because every formula reads
    // the same known data.
    SheetWriter(Sheet& sheet, const SheetPlan& plan, StyleId timeline_style, StyleId values_style)
        : sheet_(sheet), plan_(plan), timeline_style_(timeline_style), values_style_(values_style),
          fitted_row_(plan.fitted + 1),
          values_range_("$B$2:$B$" + row_text(fitted_row_)),
          timeline_range_("$A$2:$A$" + row_text(fitted_row_)) {}

    // row must be at least 1, as the sheet itself counts from 0.
    void put(std::size_t row, std::uint32_t col, Value value, StyleId style) {
        sheet_.set_cell(static_cast<std::uint32_t>(row - 1), col, Cell{std::move(value), {}, style});
    }
    void formula(std::size_t row, std::uint32_t col, const std::string& text, StyleId style) {
        sheet_.set_cell(static_cast<std::uint32_t>(row - 1), col, Cell{Value(), FormulaRef(Formula::make(text)), style});
    }

    void history() {
        std::size_t row = 2;
        for (const auto& [point, value] : plan_.history) {
            put(row, 0, Value::number(point), timeline_style_);
            // A point without a value keeps its timeline cell and leaves column B empty, so later
            // rows stay aligned with their points.
            if (value) put(row, 1, Value::number(*value), values_style_);
            ++row;
        }
    }

    // The forecast lines start from the last actual value the model is fit to.
    void forecasts() {
        const std::string start = row_text(fitted_row_);
        // Column C repeats the actual value here and both bounds repeat C, so the charted lines
        // all branch off from one point.
        formula(fitted_row_, 2, "=B" + start, values_style_);
        if (plan_.confidence) {
            formula(fitted_row_, 3, "=C" + start, values_style_);
            formula(fitted_row_, 4, "=C" + start, values_style_);
        }
        const std::size_t n = plan_.history.size();
        // History after the fitted part gets forecasts beside its actual values. With 12 points,
        // 10 of them fitted, and 3 future ones, the join is in row 11, these rows are 12 and 13,
        // and the future takes 14 to 16. If all history is fitted, the loop does not run.
        for (std::size_t row = fitted_row_ + 1; row <= n + 1; ++row) forecast_row(row);
        for (std::size_t s = 0; s < plan_.future.size(); ++s) {
            put(n + 2 + s, 0, Value::number(plan_.future[s]), timeline_style_);
            forecast_row(n + 2 + s);
        }
    }

    void statistics(std::uint32_t col, StyleId bold) {
        put(1, col, Value::from("Statistic"), bold);
        put(1, col + 1, Value::from("Value"), bold);
        for (std::size_t i = 0; i < STATISTIC_LABELS.size(); ++i) {
            put(i + 2, col, Value::from(STATISTIC_LABELS[i]), 0);
            formula(i + 2, col + 1,
                    "=FORECAST.ETS.STAT(" + known_data() + "," + std::to_string(i + 1) + "," + plan_.options + ")",
                    0);
        }
    }

private:
    // Values come before the timeline, the order in which the FORECAST.ETS functions take them.
    std::string known_data() const { return values_range_ + "," + timeline_range_; }

    void forecast_row(std::size_t row) {
        const std::string r = row_text(row);
        // plan.options goes into the formula text unchanged as the closing arguments, so it must
        // already be a valid argument list. The same text closes the CONFINT and STAT calls.
        const std::string forecast = "FORECAST.ETS(A" + r + "," + known_data() + "," + plan_.options + ")";
        formula(row, 2, "=" + forecast, values_style_);
        if (!plan_.confidence) return;
        const std::string interval = "FORECAST.ETS.CONFINT(A" + r + "," + known_data() + "," +
                                     shortest_fixed_text(*plan_.confidence) + "," + plan_.options + ")";
        // The interval is a half-width around column C, so D is the lower bound and E the upper
        // one.
        formula(row, 3, "=C" + r + "-" + interval, values_style_);
        formula(row, 4, "=C" + r + "+" + interval, values_style_);
    }

    Sheet& sheet_;
    const SheetPlan& plan_;
    StyleId timeline_style_;
    StyleId values_style_;
    std::size_t fitted_row_;
    std::string values_range_;
    std::string timeline_range_;
};

// Column names come from the same headers that are written to row 1, so the table and its header
// cells agree.
orlith_model::features::Table forecast_table(const SheetPlan& plan, RangeRef range) {
    orlith_model::features::Table table;
    table.id = plan.table_id;
    table.name = plan.table_name;
    table.range = range;
    for (const std::string& header : plan.headers) {
        orlith_model::features::TableColumn column;
        column.name = header;
        table.columns.push_back(std::move(column));
    }
    table.style = "TableStyleMedium2";
    table.header_row = true;
    table.banded_rows = true;
    table.filter_button = true;
    return table;
}

orlith_model::features::Chart forecast_chart(const SheetPlan& plan, std::uint32_t columns, std::uint32_t last_row) {
    orlith_model::features::Chart chart;
    chart.id = plan.chart_id;
    chart.kind = plan.chart;
    // Leaves one empty column before the chart. Statistics fill the columns at columns + 1 and
    // columns + 2, so with five table columns they are in G and H and the chart starts in J;
    // without them it starts in G.
    const std::uint32_t gap = plan.statistics ? 4 : 1;
    chart.anchor.cell = CellRef{1, columns + gap};
    chart.anchor.set_width(CHART_WIDTH);
    chart.anchor.set_height(CHART_HEIGHT);
    chart.anchor.mode = orlith_model::features::AnchorMode::MoveAndSize;
    chart.style = 1;
    chart.legend = orlith_model::features::LegendPos::Bottom;
    chart.gridlines = true;
    const std::string sheet = orlith_formula::printer::quote_sheet(plan.sheet_name);
    const std::string last = row_text(last_row);
    // Column 0 is skipped because the timeline serves as the categories of each series.
    for (std::uint32_t col = 1; col < columns; ++col) {
        const std::string x = letters(col);
        orlith_model::features::Series series;
        series.name = sheet + "!$" + x + "$1";
        series.categories = sheet + "!$A$2:$A$" + last;
        series.values = sheet + "!$" + x + "$2:$" + x + "$" + last;
        // Confidence bounds over columns read better as lines.
        if (plan.chart == ChartKind::ColumnClustered && col >= 3) series.kind = ChartKind::Line;
        chart.series.push_back(std::move(series));
    }
    return chart;
}

}  // namespace

std::size_t build_forecast_sheet(Ctx& ctx, const SheetPlan& plan) {
    auto& wb = ctx.wb;
    // The clamp keeps the insertion index within the sheet list, with the end as its upper limit.
    const std::size_t at = std::min<std::size_t>(wb.active_sheet, wb.sheets.size());
    const StyleId bold = wb.styles.derive(0, [](orlith_model::style::Style& s) { s.font.bold = true; });
    const StyleId timeline_style =
        wb.styles.derive(0, [&](orlith_model::style::Style& s) { s.num_fmt = plan.timeline_format; });
    const StyleId values_style =
        wb.styles.derive(0, [&](orlith_model::style::Style& s) { s.num_fmt = plan.values_format; });

    Sheet sheet = Sheet::make(plan.sheet_name);
    const auto columns = static_cast<std::uint32_t>(plan.headers.size());
    // This is the last row counted from 1, header included; the table range below subtracts 1
    // because it counts from 0.
    const auto last_row = static_cast<std::uint32_t>(plan.history.size() + plan.future.size() + 1);
    SheetWriter writer(sheet, plan, timeline_style, values_style);
    for (std::uint32_t col = 0; col < columns; ++col) writer.put(1, col, Value::from(plan.headers[col]), 0);
    writer.history();
    writer.forecasts();
    // Starting at columns + 1 leaves an empty column between the table and the statistics.
    if (plan.statistics) writer.statistics(columns + 1, bold);

    auto& widths = sheet.cols.make_mut();
    for (std::uint32_t col = 0; col < columns; ++col) widths[col].size = FORECAST_COLUMN_WIDTHS[col];
    sheet.tables.push_back(forecast_table(plan, RangeRef{{0, 0}, {last_row - 1, columns - 1}}));
    sheet.charts.push_back(forecast_chart(plan, columns, last_row));

    // The sheet is moved away here, so all writing through writer, which holds a reference to it,
    // must be done before.
    sheet::insert_sheet_at(wb, at, std::move(sheet));
    wb.active_sheet = at;
    // The old selection was made on another sheet, so the new one starts with a default selection.
    ctx.sel = selection::Selection{};
    // Evaluates the new formulas at commit.
    ctx.recalc_all = true;
    return at;
}

}  // namespace orlith_engine::cmd::forecast
