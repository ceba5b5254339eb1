/*
 * Runs the forecast command on a small sales workbook and checks the sheet, table, chart and
 * formulas it creates, or the message it refuses with. The tests build the same 24 months of
 * history, may alter it through a callback, run the command, and read the new sheet through
 * helpers that turn cells into text. The new sheet is placed before the source sheet, so after a
 * success index 0 is the forecast and the source has moved up by one. Later tests cover option
 * parsing, unusual histories, an earlier forecast start, the order of the checks, size limits, and
 * a second forecast with undo.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_core/addr.h"
#include "orlith_core/date.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/selection.h"
#include "orlith_engine/session.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/features/table.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::cell::Cell;
using orlith_model::features::ChartKind;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// Used to run the command and to recognise its own parameter errors, so both must name the same
// command.
const std::string_view FORECAST = "data.forecastSheet";
constexpr std::uint32_t MONTHS = 24;

// Months past 12 carry over into later years: 24 asks for month 25 of 2024, which is January 2026,
// serial 46023. The result is used without a check, so the date must exist.
double first_of_month(std::uint32_t months_after_jan_2024) {
    return *orlith_core::date::serial_from_ymd(orlith_core::date::DateSystem::D1900, 2024, 1 + months_after_jan_2024,
                                               1);
}

// Sales with a trend and a yearly swing, so the model has something to fit.
double sales(std::uint32_t month) { return 100 + 2.0 * month + ((month % 12) < 6 ? 15.0 : -15.0); }

// Replaces the whole cell, style included. A date put here without a style loses the month format
// but keeps its serial, which is what the tests read. The address must be valid, as the parse
// result is not checked.
void put(Sheet& sheet, std::string_view a1, Value value, orlith_model::style::StyleId style = 0) {
    const CellRef at = *CellRef::parse(a1);
    sheet.set_cell(at.row, at.col, Cell{std::move(value), {}, style});
}

using Change = std::function<void(Workbook&)>;

// Sheet1 holds Month and Sales over 24 months from January 2024 in A1:B25, B5 selected.
Session sales_book(const Change& change = {}) {
    Workbook wb = Workbook::make();
    const auto date_style =
        wb.styles.derive(0, [](orlith_model::style::Style& s) { s.num_fmt = orlith_model::style::NumFmt("mmm yyyy"); });
    Sheet& sheet = *wb.sheet_mut(0);
    put(sheet, "A1", Value::from("Month"));
    put(sheet, "B1", Value::from("Sales"));
    // Month m lands in row m + 2 of the sheet, below the header: m = 0 is A2 and m = 23 is A25.
    for (std::uint32_t m = 0; m < MONTHS; ++m) {
        sheet.set_cell(m + 1, 0, Cell{Value::number(first_of_month(m)), {}, date_style});
        sheet.set_cell(m + 1, 1, Cell{Value::number(sales(m)), {}, 0});
    }
    // The change runs once the block is complete and before a session exists, so it may overwrite
    // or remove cells without leaving undo steps.
    if (change) change(wb);
    Session session;
    session.docs.push_back(orlith_engine::DocState::make(std::move(wb), std::nullopt, "Book1"));
    session.docs[0].sel = orlith_engine::selection::Selection::at(CellRef{4, 1});
    return session;
}

// The result as JSON text, "bad: message" for the command's invalid parameters, else "error: message".
std::string outcome(Session& session, const json& params) {
    const auto result = session.execute(FORECAST, params);
    if (result) return orlith_engine::json_text(*result);
    const auto* invalid = std::get_if<orlith_engine::EngineError::InvalidParams>(&result.error());
    // The name is compared too, so that invalid parameters reported for another command are not
    // taken for this one's.
    if (invalid && invalid->name == FORECAST) return "bad: " + invalid->message;
    return "error: " + result.error().message();
}

const Workbook& book(const Session& session) { return *session.docs[0].wb; }
// The index is the position among the tabs and shifts when a forecast is inserted: Sheet1 is 0
// before it and 1 after it.
const Sheet& sheet_at(const Session& session, std::size_t index) { return *book(session).sheet(index); }

// "=FORMULA" or the value's display text; "" for no cell.
std::string shown(const Sheet& sheet, std::string_view a1) {
    const CellRef at = *CellRef::parse(a1);
    const Cell* cell = sheet.cells.get(at.row, at.col);
    if (!cell) return "";
    if (cell->formula) return "=" + cell->formula.text();
    // The value is shown without its number format, so dates appear in the expectations as
    // serials, such as 46082 for March 2026.
    return cell->value.display();
}

// Joins the names in tab order, so one comparison checks both which sheets exist and where a new
// one was inserted.
std::string sheet_names(const Session& session) {
    std::string out;
    for (const auto& sheet : book(session).sheets) out += (out.empty() ? "" : " ") + sheet->name;
    return out;
}

// A forecast over the sales block that must succeed.
Session forecast(const json& params, const Change& change = {}) {
    // A failure is recorded without stopping, since a function that returns a value cannot use the
    // fatal assertions. The session comes back either way, and the caller's reads would then be of
    // the source sheet.
    Session session = sales_book(change);
    const auto result = session.execute(FORECAST, params);
    EXPECT_TRUE(result) << params.dump() << ": " << (result ? "" : result.error().message());
    return session;
}

// With 24 rows of history and 8 periods, the header is in row 1, the history in rows 2 to 25 and
// the forecast in rows 26 to 33. The addresses below follow from that.
TEST(ForecastSheet, DefaultsBuildTheSheetTableAndChartBeforeTheActiveSheet) {
    Session session = sales_book();
    EXPECT_EQ(outcome(session, json::object()),
              R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})");
    EXPECT_EQ(sheet_names(session), "Sheet2 Sheet1");
    EXPECT_EQ(book(session).active_sheet, 0u);
    EXPECT_EQ(session.docs[0].sel, orlith_engine::selection::Selection{});
    ASSERT_EQ(session.docs[0].sels.size(), 2u);
    // The selections are kept per sheet. B5 moves to index 1 together with Sheet1, while the new
    // sheet starts with a default selection.
    EXPECT_EQ(session.docs[0].sels[1].active, (CellRef{4, 1}));

    const Sheet& sheet = sheet_at(session, 0);
    EXPECT_EQ(shown(sheet, "A1") + "|" + shown(sheet, "B1") + "|" + shown(sheet, "C1") + "|" + shown(sheet, "D1") +
                  "|" + shown(sheet, "E1") + "|" + shown(sheet, "F1"),
              "Month|Sales|Forecast(Sales)|Lower Confidence Bound(Sales)|Upper Confidence Bound(Sales)|");
    EXPECT_EQ(shown(sheet, "C24"), "");
    // In the last row of history the forecast and both bounds repeat the actual value, so that
    // their lines start where the line of sales ends.
    EXPECT_EQ(shown(sheet, "C25"), "=B25");
    EXPECT_EQ(shown(sheet, "D25"), "=C25");
    EXPECT_EQ(shown(sheet, "E25"), "=C25");
    // The two closing arguments are the seasonality, where 1 means that it is detected, and the
    // handling of gaps, where 1 means interpolation. The history ranges are absolute and only the
    // target date changes from row to row.
    EXPECT_EQ(shown(sheet, "C26"), "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,1,1)");
    EXPECT_EQ(shown(sheet, "D26"), "=C26-FORECAST.ETS.CONFINT(A26,$B$2:$B$25,$A$2:$A$25,0.95,1,1)");
    EXPECT_EQ(shown(sheet, "E26"), "=C26+FORECAST.ETS.CONFINT(A26,$B$2:$B$25,$A$2:$A$25,0.95,1,1)");
    EXPECT_EQ(shown(sheet, "C33"), "=FORECAST.ETS(A33,$B$2:$B$25,$A$2:$A$25,1,1)");
    EXPECT_EQ(shown(sheet, "C34"), "");
    // The future months continue the axis, in the timeline's format.
    EXPECT_EQ(sheet.value(25, 0), Value::number(first_of_month(24)));
    EXPECT_EQ(sheet.value(32, 0), Value::number(first_of_month(31)));
    const auto& styles = book(session).styles;
    EXPECT_EQ(styles.get(sheet.style_id(32, 0)).num_fmt.code(), "mmm yyyy");
    EXPECT_EQ(styles.get(sheet.style_id(32, 2)).num_fmt.code(), "General");

    std::vector<float> widths;
    // A column entry without a size would show up as -1 instead of being skipped.
    for (const auto& [col, line] : *sheet.cols) widths.push_back(line.size.value_or(-1));
    EXPECT_EQ(widths, (std::vector<float>{90, 90, 130, 230, 230}));

    ASSERT_EQ(sheet.tables.size(), 1u);
    const auto& table = sheet.tables[0];
    EXPECT_EQ(table.name, "Table1");
    // Ids run on across charts and tables: the chart has 1 and the table 2, and a second forecast
    // takes 3 and 4.
    EXPECT_EQ(table.id, 2u);
    EXPECT_EQ(table.range.a1(), "A1:E33");
    EXPECT_EQ(table.style, "TableStyleMedium2");
    EXPECT_TRUE(table.header_row && table.banded_rows && table.filter_button);
    EXPECT_FALSE(table.totals_row || table.banded_cols || table.first_col || table.last_col);
    ASSERT_EQ(table.columns.size(), 5u);
    EXPECT_EQ(table.columns[3].name, "Lower Confidence Bound(Sales)");

    ASSERT_EQ(sheet.charts.size(), 1u);
    const auto& chart = sheet.charts[0];
    EXPECT_EQ(chart.id, 1u);
    EXPECT_EQ(chart.kind, ChartKind::Line);
    // The chart starts two columns after the last one of the table, which leaves column F free.
    EXPECT_EQ(chart.anchor.cell.a1(), "G2");
    EXPECT_EQ(chart.anchor.width, 480.0f);
    EXPECT_EQ(chart.anchor.height, 288.0f);
    EXPECT_EQ(chart.anchor.mode, orlith_model::features::AnchorMode::MoveAndSize);
    EXPECT_EQ(chart.legend, orlith_model::features::LegendPos::Bottom);
    EXPECT_TRUE(chart.gridlines);
    EXPECT_FALSE(chart.data_labels || chart.by_rows);
    EXPECT_EQ(chart.style, 1u);
    ASSERT_EQ(chart.series.size(), 4u);
    EXPECT_EQ(chart.series[0].name, "Sheet2!$B$1");
    EXPECT_EQ(chart.series[0].categories, "Sheet2!$A$2:$A$33");
    // The series run over all 32 rows, history and forecast alike, and the cells a column leaves
    // empty are part of its range.
    EXPECT_EQ(chart.series[0].values, "Sheet2!$B$2:$B$33");
    EXPECT_EQ(chart.series[3].values, "Sheet2!$E$2:$E$33");
    // No series has a kind of its own, so the chart's line kind applies to all four.
    for (const auto& series : chart.series) EXPECT_FALSE(series.kind);
}

// Recomputes each forecast formula on its own and compares it with the value stored in the cell,
// which shows that the command leaves calculated cells behind and not just formulas.
TEST(ForecastSheet, ForecastCellsHoldTheValuesOfTheirFormulas) {
    Session session = forecast(json::object());
    const Workbook& wb = book(session);
    const Sheet& sheet = sheet_at(session, 0);
    // C25 refers to the last sale: 100 + 2 * 23 - 15 = 131.
    EXPECT_EQ(sheet.value(24, 2), Value::number(sales(23)));
    for (std::uint32_t row = 25; row <= 32; ++row) {
        for (std::uint32_t col = 2; col <= 4; ++col) {
            const std::string text = shown(sheet, CellRef{row, col}.a1());
            const Value expected = orlith_calc::recalc::evaluate(wb, 0, row, col, text);
            // Without this check two equal errors would pass the comparison that follows.
            ASSERT_TRUE(expected.is_number()) << text;
            EXPECT_EQ(sheet.value(row, col), expected) << text;
        }
    }
    EXPECT_LT(sheet.value(25, 3).as_number(), sheet.value(25, 2).as_number());
}

// Each case runs on the sales block; `cell` on the new sheet shows `expected`,
// or the command fails with `expected` ("error: ...").
struct OptionCase {
    // The parameters are kept as JSON text, which lets the table be constexpr; they are parsed
    // case by case.
    const char* params;
    // Left empty for a refusal, where there is no new sheet to look at.
    const char* cell;
    const char* expected;
};

// A confidence of 1 or more is read as a percentage: 95 becomes 0.95, 1 becomes 0.01, and 100
// becomes 1, which is out of range. It is not checked when the bounds are switched off. An average
// needs no extra argument, while sum adds 7. When an end is given it decides the length, so even
// periods of -5 is ignored.
TEST(ForecastSheet, OptionsAreWrittenIntoTheFormulasOrRefused) {
    static constexpr OptionCase CASES[] = {
        {R"({"confidence":95})", "D26", "=C26-FORECAST.ETS.CONFINT(A26,$B$2:$B$25,$A$2:$A$25,0.95,1,1)"},
        {R"({"confidence":" 95% "})", "D26", "=C26-FORECAST.ETS.CONFINT(A26,$B$2:$B$25,$A$2:$A$25,0.95,1,1)"},
        {R"({"confidence":0.8})", "E26", "=C26+FORECAST.ETS.CONFINT(A26,$B$2:$B$25,$A$2:$A$25,0.8,1,1)"},
        {R"({"confidence":1})", "D26", "=C26-FORECAST.ETS.CONFINT(A26,$B$2:$B$25,$A$2:$A$25,0.01,1,1)"},
        {R"({"confidence":100})", "", "bad: `confidence` is between 0 and 1 (or 0 and 100%)"},
        {R"({"confidence":0})", "", "bad: `confidence` is between 0 and 1 (or 0 and 100%)"},
        {R"({"confidence":"high"})", "", "bad: `confidence` is not a number"},
        {R"({"confidence":[95]})", "", "bad: `confidence` is not a number"},
        {R"({"confidenceInterval":false,"confidence":"high"})", "D1", ""},
        {R"({"seasonality":1})", "C26", "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,1,1)"},
        {R"({"seasonality":"AUTO"})", "C26", "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,1,1)"},
        {R"({"seasonality":0})", "C26", "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,0,1)"},
        {R"({"seasonality":"12"})", "C26", "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,12,1)"},
        {R"({"seasonality":8760})", "C26", "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,8760,1)"},
        {R"({"seasonality":8761})", "", R"(bad: `seasonality` is "auto", 0 (none) or a season length from 2 to 8,760)"},
        {R"({"seasonality":-1})", "", R"(bad: `seasonality` is "auto", 0 (none) or a season length from 2 to 8,760)"},
        {R"({"seasonality":2.5})", "", R"(bad: `seasonality` is "auto", 0 (none) or a season length from 2 to 8,760)"},
        {R"({"seasonality":"weekly"})", "", "bad: `seasonality` is not a number"},
        {R"({"fillMissing":" ZEROS "})", "C26", "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,1,0)"},
        {R"({"fillMissing":"interpolation"})", "C26", "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,1,1)"},
        {R"({"fillMissing":"X"})", "", "bad: `fillMissing` is interpolate or zeros, not `x`"},
        {R"({"aggregate":"Average"})", "C26", "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,1,1)"},
        {R"({"aggregate":"sum"})", "C26", "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,1,1,7)"},
        {R"({"aggregate":"counta","statistics":true})", "H2", "=FORECAST.ETS.STAT($B$2:$B$25,$A$2:$A$25,1,1,1,3)"},
        {R"({"aggregate":"mode"})", "", "bad: unknown `aggregate`: `mode`"},
        {R"({"chart":"pie"})", "", "bad: `chart` is line or column, not `pie`"},
        {R"({"periods":"3"})", "C28", "=FORECAST.ETS(A28,$B$2:$B$25,$A$2:$A$25,1,1)"},
        {R"({"periods":2.5})", "C29", ""},
        {R"({"periods":0})", "", "bad: `periods` is from 1 to 10000 for 24 rows of history"},
        {R"({"periods":10001})", "", "bad: `periods` is from 1 to 10000 for 24 rows of history"},
        {R"({"end":"2026-03-01","periods":-5})", "A28", "46082"},
        {R"({"end":46082})", "C28", "=FORECAST.ETS(A28,$B$2:$B$25,$A$2:$A$25,1,1)"},
        {R"({"end":"2025-12-01"})", "", "error: The forecast end must be after the last point of the timeline."},
        {R"({"end":"2025-12-16"})", "A27", ""},
        {R"({"end":"2025-12-16"})", "A26", "46023"},
        {R"({"end":"soon"})", "", "bad: `end` is not a number or a date: `soon`"},
        {R"({"end":true})", "", "bad: `end` is not a number or a date"},
        {R"({"end":"2900-01-01"})", "", "bad: at most 10000 forecast steps for this much history"},
    };
    for (const OptionCase& c : CASES) {
        // Each case needs a new session, because a success adds a sheet and moves the source block
        // to another index.
        Session session = sales_book();
        const std::string result = outcome(session, json::parse(c.params));
        const std::string_view expected = c.expected;
        if (expected.starts_with("error: ") || expected.starts_with("bad: ")) {
            EXPECT_EQ(result, c.expected) << c.params;
            // A refusal must not leave a half-built sheet behind.
            EXPECT_EQ(sheet_names(session), "Sheet1") << c.params;
        } else {
            // Stops here on an unexpected refusal, since index 0 would then be the source sheet
            // and the cell check would mislead.
            ASSERT_EQ(result.front(), '{') << c.params << ": " << result;
            EXPECT_EQ(shown(sheet_at(session, 0), c.cell), c.expected) << c.params;
        }
    }
}

// Without the bounds the table ends at column C, so two series remain and the chart moves left to
// E2, again one free column after the table.
TEST(ForecastSheet, WithoutBoundsThreeColumnsAndWidths) {
    Session session = forecast(json{{"confidenceInterval", false}});
    const Sheet& sheet = sheet_at(session, 0);
    EXPECT_EQ(sheet.tables[0].range.a1(), "A1:C33");
    EXPECT_EQ(sheet.cols->size(), 3u);
    EXPECT_EQ(sheet.cols->at(2).size, 130.0f);
    EXPECT_EQ(sheet.charts[0].series.size(), 2u);
    EXPECT_EQ(sheet.charts[0].anchor.cell.a1(), "E2");
}

// The statistics stand in G and H, one column after the table, and push the chart on to J2. The
// chart option is trimmed and its case ignored.
TEST(ForecastSheet, StatisticsTableAndColumnChart) {
    Session session = forecast(json{{"statistics", true}, {"chart", " Column "}});
    const Sheet& sheet = sheet_at(session, 0);
    const auto& styles = book(session).styles;
    EXPECT_EQ(shown(sheet, "G1") + "|" + shown(sheet, "H1"), "Statistic|Value");
    EXPECT_TRUE(styles.get(sheet.style_id(0, 6)).font.bold);
    EXPECT_TRUE(styles.get(sheet.style_id(0, 7)).font.bold);
    EXPECT_FALSE(styles.get(sheet.style_id(1, 6)).font.bold);
    EXPECT_EQ(shown(sheet, "G2") + " " + shown(sheet, "G5") + " " + shown(sheet, "G8"), "Alpha MASE RMSE");
    EXPECT_EQ(shown(sheet, "H2"), "=FORECAST.ETS.STAT($B$2:$B$25,$A$2:$A$25,1,1,1)");
    // The third argument picks the statistic and follows the row: 1 for Alpha in H2 up to 7 for
    // RMSE in H8.
    EXPECT_EQ(shown(sheet, "H8"), "=FORECAST.ETS.STAT($B$2:$B$25,$A$2:$A$25,7,1,1)");
    EXPECT_TRUE(sheet.value(1, 7).is_number());

    const auto& chart = sheet.charts[0];
    EXPECT_EQ(chart.kind, ChartKind::ColumnClustered);
    EXPECT_EQ(chart.anchor.cell.a1(), "J2");
    std::vector<std::optional<ChartKind>> kinds;
    for (const auto& series : chart.series) kinds.push_back(series.kind);
    // The first two series follow the chart's column kind, while the two bounds are drawn as lines
    // over the columns.
    EXPECT_EQ(kinds,
              (std::vector<std::optional<ChartKind>>{std::nullopt, std::nullopt, ChartKind::Line, ChartKind::Line}));
}

// Each case changes the sales block before the forecast; `expected` is the
// result or the failure, `cells` what a few cells of the new sheet show.
struct HistoryCase {
    const char* name;
    Change change;
    json params;
    std::string expected;
    std::vector<std::pair<std::string_view, std::string>> cells;
};

// The date as a bare number, for cells that are rewritten by a case.
Value month(std::uint32_t m) { return Value::number(first_of_month(m)); }

// Follows unusual input through to the new sheet: what is dropped, what is sorted, how the headers
// are named, and which timelines are refused.
TEST(ForecastSheet, HistoryIsReadSortedAndChecked) {
    // Turns an edit of the first sheet into a change of the workbook. The edit is captured by
    // value because it is called long after this wrapper has returned.
    const auto on_sheet1 = [](auto edit) { return [edit](Workbook& wb) { edit(*wb.sheet_mut(0)); }; };
    const std::vector<HistoryCase> cases = {
        {"an empty timeline cell beside a value",
         on_sheet1([](Sheet& s) { s.remove_cell(6, 0); }),
         json::object(),
         "error: The timeline must hold numbers or dates (A7 isn't one).",
         {}},
        {"an empty row",
         on_sheet1([](Sheet& s) {
             // With both cells gone the row is dropped instead of refused. The later points move
             // up, so the new A7 holds July 2024, serial 45474, and 23 points remain.
             s.remove_cell(6, 0);
             s.remove_cell(6, 1);
         }),
         json{{"range", "A1:B25"}},
         R"({"chart":1,"fitted":23,"history":23,"periods":8,"sheet":"Sheet2","table":"Table1"})",
         {{"A7", "45474"}}},
        {"a text timeline point",
         on_sheet1([](Sheet& s) { put(s, "A9", Value::from("later")); }),
         json::object(),
         "error: The timeline must hold numbers or dates (A9 isn't one).",
         {}},
        {"a text value",
         on_sheet1([](Sheet& s) { put(s, "B7", Value::from("n/a")); }),
         json::object(),
         R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})",
         {{"A7", "45444"}, {"B7", ""}, {"B8", "97"}}},
        {"unsorted points keep their values",
         on_sheet1([](Sheet& s) {
             // January and June trade places and carry the marks 6 and 1. After sorting, January
             // is back in A2 with its 6 and June in A7 with its 1, so the values moved with their
             // dates.
             put(s, "A2", month(5));
             put(s, "A7", month(0));
             put(s, "B2", Value::number(1));
             put(s, "B7", Value::number(6));
         }),
         json::object(),
         R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})",
         {{"A2", "45292"}, {"B2", "6"}, {"A7", "45444"}, {"B7", "1"}, {"B3", "117"}}},
        {"both columns headed Values",
         on_sheet1([](Sheet& s) {
             // Table columns need names that differ by more than case, so the second becomes
             // values2. The forecast column is still named after the header as it was typed.
             put(s, "A1", Value::from("Values"));
             put(s, "B1", Value::from("values"));
         }),
         json::object(),
         R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})",
         {{"A1", "Values"}, {"B1", "values2"}, {"C1", "Forecast(values)"}}},
        {"no header",
         on_sheet1([](Sheet& s) {
             s.remove_cell(0, 0);
             s.remove_cell(0, 1);
         }),
         json{{"timeline", "A2:A25"}, {"values", "B2:B25"}},
         R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})",
         {{"A1", "Timeline"}, {"B1", "Values"}, {"C1", "Forecast(Values)"}}},
        {"an error header",
         on_sheet1([](Sheet& s) {
             put(s, "A1", Value::error(orlith_core::value::CellError{orlith_core::value::CellError::NA}));
         }),
         json::object(),
         R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})",
         {{"A1", "#N/A"}, {"B1", "Sales"}}},
        {"an irregular timeline",
         on_sheet1([](Sheet& s) { put(s, "A9", Value::number(first_of_month(7) + 3)); }),
         json::object(),
         "error: The timeline needs at least two points a constant step apart.",
         {}},
        {"no numeric value",
         on_sheet1([](Sheet& s) {
             // Turns all 24 sales into text. A single text value only leaves a blank, but here
             // nothing is left to fit.
             for (std::uint32_t row = 1; row <= MONTHS; ++row) put(s, "B" + std::to_string(row + 1), Value::from("x"));
         }),
         json::object(),
         "error: There are no values to forecast.",
         {}},
        {"a row of timeline and values",
         on_sheet1([](Sheet& s) {
             // Four points 0, 2, 4 and 6 lie across D31:G31 with 10 to 13 below them. The new
             // sheet turns them into columns, so the last value is in B5 and the one forecast
             // step, 8, in A6.
             for (std::uint32_t m = 0; m < 4; ++m) {
                 s.set_cell(30, 3 + m, Cell{Value::number(m * 2.0), {}, 0});
                 s.set_cell(31, 3 + m, Cell{Value::number(10 + m), {}, 0});
             }
         }),
         json{{"timeline", "D31:G31"}, {"values", "D32:G32"}, {"periods", 1}},
         R"({"chart":1,"fitted":4,"history":4,"periods":1,"sheet":"Sheet2","table":"Table1"})",
         {{"A6", "8"}, {"B5", "13"}, {"C6", "=FORECAST.ETS(A6,$B$2:$B$5,$A$2:$A$5,1,1)"}}},
        {"whole columns cut to the used range",
         {},
         json{{"range", "Sheet1!A:B"}},
         R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})",
         {}},
        {"a 1904 workbook reads dates in its own system",
         [](Workbook& wb) {
             // The serials are rewritten for the 1904 system, in which the same day has a number
             // 1,462 lower. If the end were read in the 1900 system, it would lie about 48 months
             // too far ahead instead of giving 2 periods.
             wb.date_system = orlith_core::date::DateSystem::D1904;
             Sheet& s = *wb.sheet_mut(0);
             for (std::uint32_t m = 0; m < MONTHS; ++m)
                 s.set_cell(m + 1, 0,
                            Cell{Value::number(*orlith_core::date::serial_from_ymd(orlith_core::date::DateSystem::D1904,
                                                                                   2024, 1 + m, 1)),
                                 {},
                                 0});
         },
         json{{"end", "2026-02-01"}},
         R"({"chart":1,"fitted":24,"history":24,"periods":2,"sheet":"Sheet2","table":"Table1"})",
         {}},
    };
    for (const HistoryCase& c : cases) {
        // The change is applied while the book is built, so each case starts from its own history.
        Session session = sales_book(c.change);
        EXPECT_EQ(outcome(session, c.params), c.expected) << c.name;
        for (const auto& [cell, text] : c.cells)
            EXPECT_EQ(shown(sheet_at(session, 0), cell), text) << c.name << " " << cell;
    }
}

TEST(ForecastSheet, ForecastStartFitsThePointsBeforeIt) {
    struct Case {
        // Held as JSON, so that a date text and a serial can stand in the same table.
        json start;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"2025-12-01", R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})"},
        {first_of_month(24), R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})"},
        {"2024-03-01", R"({"chart":1,"fitted":2,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})"},
        {"2024-02-01", "error: The forecast start needs at least two values before it to fit the forecast."},
        {"2024-03-15",
         "bad: `forecastStart` is not on the timeline (it is a point "
         "of the history, before its last point)"},
        {"2026-02-01",
         "bad: `forecastStart` is not on the timeline (it is a point "
         "of the history, before its last point)"},
    };
    // A start in March 2024 leaves January and February to fit, hence 2. A start in February
    // leaves one point, which is too few, and a day between two points is refused.
    for (const Case& c : cases) {
        Session session = sales_book();
        EXPECT_EQ(outcome(session, json{{"forecastStart", c.start}}), c.expected) << c.start;
    }

    // The forecast formulas run from March 2024 through the rest of the history and on to row 33,
    // so the start does not shorten the 8 periods after the last point.
    Session hindcast = forecast(json{{"forecastStart", "2024-03-01"}});
    const Sheet& sheet = sheet_at(hindcast, 0);
    EXPECT_EQ(shown(sheet, "C2"), "");
    // The row that joins the lines is now the last one before the start, not the last one of the
    // history.
    EXPECT_EQ(shown(sheet, "C3"), "=B3");
    EXPECT_EQ(shown(sheet, "C4"), "=FORECAST.ETS(A4,$B$2:$B$3,$A$2:$A$3,1,1)");
    EXPECT_EQ(shown(sheet, "E25"), "=C25+FORECAST.ETS.CONFINT(A25,$B$2:$B$3,$A$2:$A$3,0.95,1,1)");
    EXPECT_EQ(shown(sheet, "C33"), "=FORECAST.ETS(A33,$B$2:$B$3,$A$2:$A$3,1,1)");
    // The sales after the start stay on the new sheet for comparison, though the formulas fit only
    // rows 2 and 3.
    EXPECT_EQ(shown(sheet, "B25"), shown(sheet_at(hindcast, 1), "B25"));

    // Removes January's value but keeps its date. Two points still lie before the start, yet just
    // one has a value, so it is values that are counted.
    Session one_value = sales_book([](Workbook& wb) { wb.sheet_mut(0)->remove_cell(1, 1); });
    EXPECT_EQ(outcome(one_value, json{{"forecastStart", "2024-03-01"}}),
              "error: The forecast start needs at least two values before it to fit the forecast.");
}

// Each row breaks two checks; the earlier one in the command's order must answer.
TEST(ForecastSheet, ChecksRunInOrder) {
    struct Case {
        // Protects the workbook structure. In the cases before the protection check it serves as
        // the second thing wrong.
        bool protect;
        json params;
        std::string expected;
    };
    const std::string bad = "bad: ";
    // Read from top to bottom, the table gives the order: options first, then how the ranges are
    // given and shaped, then protection, then the timeline's content, and last the end, the start
    // and the periods, which depend on the history.
    const std::vector<Case> cases = {
        {false,
         {{"seasonality", -1}, {"fillMissing", "x"}},
         bad + R"(`seasonality` is "auto", 0 (none) or a season length from 2 to 8,760)"},
        {false, {{"fillMissing", "x"}, {"aggregate", "mode"}}, bad + "`fillMissing` is interpolate or zeros, not `x`"},
        {false, {{"aggregate", "mode"}, {"confidence", 0}}, bad + "unknown `aggregate`: `mode`"},
        {false, {{"confidence", 0}, {"chart", "pie"}}, bad + "`confidence` is between 0 and 1 (or 0 and 100%)"},
        {false, {{"chart", "pie"}, {"timeline", "A1:A25"}}, bad + "`chart` is line or column, not `pie`"},
        {true, {{"timeline", "A1:A25"}, {"values", " "}}, bad + "give both `timeline` and `values`, or neither"},
        {true, {{"timeline", "Nowhere!A1:A25"}, {"values", "Nowhere!B1"}}, bad + "no sheet named `Nowhere`"},
        {true, {{"timeline", "A1:A25"}, {"values", "B1:"}}, bad + "not a range: `B1:`"},
        {true,
         {{"timeline", "A1:A25"}, {"values", "Other!B1:B25"}},
         bad + "the timeline and the values must be on one sheet"},
        {true, {{"timeline", "A1:A10003"}, {"values", "B1:B10003"}}, bad + "at most 10000 rows of history"},
        {true,
         {{"timeline", "A1:B25"}, {"values", "B1:B25"}},
         bad + "the timeline and the values are each one row or one column"},
        {true, {{"range", "B3"}}, "error: Select a timeline column and a values column for the forecast."},
        {true, {{"range", "A1:B10003"}}, bad + "at most 10000 rows of history"},
        {true,
         {{"timeline", "A1:A25"}, {"values", "B1:B24"}},
         bad + "the timeline and the values need the same number of cells"},
        {true,
         {{"timeline", "A1:A25"}, {"values", "B1:B25"}},
         "error: The workbook is protected and cannot be changed."},
        {false,
         {{"timeline", "A1:A26"}, {"values", "B1:B26"}, {"end", "x"}},
         "error: The timeline must hold numbers or dates (A26 isn't one)."},
        {false,
         {{"timeline", "C1:C25"}, {"values", "D1:D25"}, {"end", "x"}},
         "error: The timeline needs at least two points a constant step apart."},
        {false,
         {{"range", "A1:B25"}, {"end", "x"}, {"forecastStart", "y"}},
         bad + "`end` is not a number or a date: `x`"},
        {false,
         {{"range", "A1:B25"}, {"forecastStart", "y"}, {"periods", 0}},
         bad + "`forecastStart` is not a number or a date: `y`"},
        {false,
         {{"range", "A1:B25"}, {"forecastStart", 1}, {"periods", 0}},
         bad + "`forecastStart` is not on the timeline (it is a point of the history, before its last point)"},
        {false, {{"range", "A1:B25"}, {"periods", 0}}, bad + "`periods` is from 1 to 10000 for 24 rows of history"},
        {false,
         {{"timeline", "E1:E3"}, {"values", "F1:F3"}, {"periods", 1}},
         bad + "the forecast runs past the last date"},
    };
    for (const Case& c : cases) {
        Session session = sales_book([&](Workbook& wb) {
            wb.protected_structure = c.protect;
            // Needed by the case that takes its timeline and its values from two different sheets.
            wb.sheets.push_back(orlith_model::workbook::SheetHandle(Sheet::make("Other")));
            // A text timeline point below the block, a one-point timeline in C and one at the end of the doubles in E.
            Sheet& sheet = *wb.sheet_mut(0);
            // Row 26 joins the sales block, so cases that need a valid history name A1:B25
            // themselves.
            put(sheet, "A26", Value::from("total"));
            put(sheet, "B26", Value::number(1));
            put(sheet, "C5", Value::number(1));
            for (std::uint32_t row = 0; row < 3; ++row) {
                // The points are 0.5e308, 1e308 and 1.5e308. One more step would be 2e308, above
                // the largest double of about 1.8e308, so even a single period runs past the end.
                sheet.set_cell(row, 4, Cell{Value::number(0.5e308 * (row + 1)), {}, 0});
                sheet.set_cell(row, 5, Cell{Value::number(row), {}, 0});
            }
        });
        // Keeps a handle to the workbook, so that the check below can tell whether the document
        // still has the very same one.
        const auto before = session.docs[0].wb;
        EXPECT_EQ(outcome(session, c.params), c.expected) << c.params.dump();
        // Compares identity, not content: a refused command must not even have put an equal copy
        // in its place.
        EXPECT_TRUE(session.docs[0].wb.ptr_eq(before)) << c.params.dump();
        EXPECT_TRUE(session.docs[0].undo.empty()) << c.params.dump();
    }
}

TEST(ForecastSheet, SelectionNeedsTwoColumns) {
    Session session = sales_book();
    // Only the ranges are changed here, and one column is not enough. With three columns the
    // command goes ahead, as the next step shows.
    session.docs[0].sel.ranges = {*RangeRef::parse("A1:A25")};
    EXPECT_EQ(outcome(session, json::object()),
              "error: Select a timeline column and a values column for the forecast.");
    // The same session can be used again, since the refusal above added no sheet.
    session.docs[0].sel.ranges = {*RangeRef::parse("A1:C25")};
    EXPECT_EQ(outcome(session, json::object()),
              R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})");
}

TEST(ForecastSheet, LongHistoryLimitsThePeriods) {
    Session session = sales_book([](Workbook& wb) {
        Sheet& sheet = *wb.sheet_mut(0);
        // Fills the largest history that is accepted, without a header, in columns apart from the
        // sales block.
        for (std::uint32_t row = 0; row < 10'000; ++row) {
            sheet.set_cell(row, 4, Cell{Value::number(row), {}, 0});
            sheet.set_cell(row, 5, Cell{Value::number(row % 7), {}, 0});
        }
    });
    // A long history lowers the limit: 24 rows allow 10,000 periods, but 10,000 rows allow just
    // 50, so 51 is the first value refused.
    EXPECT_EQ(outcome(session, json{{"range", "E1:F10000"}, {"periods", 51}}),
              "bad: `periods` is from 1 to 50 for 10000 rows of history");
    // The last point is 9,999 and the step is 1, so this end lies 51.5 steps ahead, beyond the 50
    // allowed.
    EXPECT_EQ(outcome(session, json{{"range", "E1:F10000"}, {"end", 10'050.5}}),
              "bad: at most 50 forecast steps for this much history");
}

TEST(ForecastSheet, SecondForecastTakesFreshNamesAndUndoRemovesIt) {
    // The name belongs to the sheet at index 0, which is Sheet1 at this point.
    Session session = sales_book([](Workbook& wb) { wb.names.push_back({"Local", 0, "Sheet1!$B$2", "", false}); });
    ASSERT_EQ(outcome(session, json::object()),
              R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})");
    // Sheet1 has moved to index 1, and the name's scope must follow it or the name would pass to
    // the forecast sheet.
    EXPECT_EQ(book(session).names[0].scope, std::optional<std::uint64_t>(1));
    // Goes back to Sheet1, so that the second forecast is inserted directly before it, between the
    // first forecast and its source.
    session.docs[0].wb_switch_sheet(1);
    EXPECT_EQ(outcome(session, json{{"range", "A1:B25"}}),
              R"({"chart":3,"fitted":24,"history":24,"periods":8,"sheet":"Sheet3","table":"Table2"})");
    EXPECT_EQ(sheet_names(session), "Sheet2 Sheet3 Sheet1");
    EXPECT_EQ(book(session).names[0].scope, std::optional<std::uint64_t>(2));
    EXPECT_EQ(sheet_at(session, 1).tables[0].id, 4u);

    // Undo takes back the second forecast alone, and the name's scope returns to 1 along with the
    // sheet order.
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    EXPECT_EQ(sheet_names(session), "Sheet2 Sheet1");
    EXPECT_EQ(book(session).names[0].scope, std::optional<std::uint64_t>(1));
}

}  // namespace
