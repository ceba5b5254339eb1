/*
 * Fills a sheet with a quarterly sales dashboard through session commands: typed figures, row
 * formulas and sparklines, a table laid over them, then formats, two charts and a block of key
 * figures. Order matters where a step names what an earlier one made: the total functions and the
 * Sales[...] references need the table to exist. One step works on the workbook directly instead
 * of through a command, to replace the series of the chart inserted just before it. A failed
 * command does not stop the later ones, but makes the result false.
 */
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/sample.h"
#include "orlith_engine/session.h"
#include "orlith_model/features/series.h"
#include "sample/column_block.h"

namespace orlith_engine::sample {
namespace {

using nlohmann::json;

// The quoted dollar sign is literal text, followed by grouped thousands and no decimals: 48200
// shows as $48,200.
constexpr const char* DOLLARS = R"("$"#,##0)";

// The pie was inserted from the region names alone; it plots the region totals.
void plot_totals_in_last_chart(Session& session) {
    // With no active document, no first sheet or no chart this returns quietly, and the result of
    // sales is not affected.
    DocState* doc = session.active_doc();
    if (doc == nullptr) return;
    auto* sheet = doc->wb.make_mut().sheet_mut(0);
    if (sheet == nullptr || sheet->charts.empty()) return;
    // The range stops at row 10, since the table's total row 11 would otherwise become a slice as
    // large as all the regions together.
    orlith_model::features::Series totals;
    totals.name = "Sales!$G$4";
    totals.categories = "Sales!$B$5:$B$10";
    totals.values = "Sales!$G$5:$G$10";
    // Assigning a one-element list replaces the series the chart had, rather than adding to them.
    sheet->charts.back().series = {std::move(totals)};
}

}  // namespace

bool sales(Session& session) {
    // The header row names eight columns but the data rows stop at Q4; the loop below fills Total,
    // Growth and Trend in columns G to I.
    const json values = json::array({
        json::array({"Region", "Q1", "Q2", "Q3", "Q4", "Total", "Growth", "Trend"}),
        json::array({"North", 48200, 51340, 56010, 61870}),
        json::array({"South", 39150, 37980, 42400, 45120}),
        json::array({"East", 55300, 58910, 57230, 63480}),
        json::array({"West", 61020, 64400, 70150, 76390}),
        json::array({"Central", 28740, 31260, 33980, 36510}),
        json::array({"Online", 72410, 81630, 95220, 112840}),
    });
    bool ok = run(session, "range.setValues", {{"range", "B4"}, {"values", values}});
    ok &= run(session, "range.setValues", {{"range", "B2"}, {"values", column_block({"Quarterly Sales Dashboard"})}});
    ok &= run(session, "home.cellStyle", {{"range", "B2"}, {"name", "Title"}});
    ok &= run(session, "range.setValues",
              {{"range", "B3"}, {"values", column_block({"Fiscal year 2026 · all figures in USD"})}});
    ok &= run(session, "home.cellStyle", {{"range", "B3"}, {"name", "Explanatory Text"}});
    // North in row 5 gets a total of 217420 and a growth of 61870 / 48200 - 1, about 0.284, which
    // the later format shows as 28.4%.
    for (int row = 5; row <= 10; ++row) {
        ok &= run(session, "cell.set", {{"cell", fmt::format("G{}", row)}, {"input", fmt::format("=SUM(C{0}:F{0})", row)}});
        ok &= run(session, "cell.set", {{"cell", fmt::format("H{}", row)}, {"input", fmt::format("=F{0}/C{0}-1", row)}});
        ok &= run(session, "insert.sparkline",
                  {{"range", fmt::format("C{0}:F{0}", row)},
                   {"location", fmt::format("I{}", row)},
                   {"type", "line"},
                   {"markers", true}});
    }
    ok &= run(session, "insert.table", {{"range", "B4:I10"}, {"style", "TableStyleMedium2"}, {"name", "Sales"}});
    // The total row goes below the data, in row 11. That is why the number formats below run to
    // row 11 while the data bars and icons stop at row 10, where the grand total cannot stretch
    // their scale.
    ok &= run(session, "table.totalRow", {{"table", "Sales"}, {"on", true}});
    for (const char* column : {"Q1", "Q2", "Q3", "Q4", "Total"})
        ok &= run(session, "table.totalFunction", {{"table", "Sales"}, {"column", column}, {"function", "sum"}});
    // Growth rates cannot be added up, so this column shows their plain mean, in which each region
    // counts alike whatever its size.
    ok &= run(session, "table.totalFunction", {{"table", "Sales"}, {"column", "Growth"}, {"function", "average"}});
    ok &= run(session, "table.totalFunction", {{"table", "Sales"}, {"column", "Trend"}, {"function", "none"}});
    ok &= run(session, "home.numberFormat", {{"range", "C5:G11"}, {"code", DOLLARS}});
    ok &= run(session, "home.numberFormat", {{"range", "H5:H11"}, {"code", "0.0%"}});
    ok &= run(session, "home.conditionalFormat",
              {{"range", "G5:G10"}, {"rule", {{"type", "dataBar"}, {"color", "#5B9BD5"}}}});
    ok &= run(session, "home.conditionalFormat",
              {{"range", "H5:H10"}, {"rule", {{"type", "iconSet"}, {"set", "3Arrows"}}}});
    ok &= run(session, "home.columnWidth", {{"cols", "A:A"}, {"width", 20}});
    ok &= run(session, "home.columnWidth", {{"cols", "B:B"}, {"width", 132}});
    ok &= run(session, "home.columnWidth", {{"cols", "C:G"}, {"width", 84}});
    ok &= run(session, "home.columnWidth", {{"cols", "H:I"}, {"width", 76}});
    ok &= run(session, "selection.set", {{"range", "B4:F10"}});
    ok &= run(session, "insert.chart",
              {{"type", "column"}, {"title", "Revenue by Region"}, {"at", "K3"}, {"width", 460}, {"height", 270}});
    ok &= run(session, "selection.set", {{"range", "B4:B10"}});
    ok &= run(session, "insert.chart",
              {{"range", "B4:B10"},
               {"type", "pie"},
               {"title", "Share of Annual Total"},
               {"at", "K19"},
               {"width", 460},
               {"height", 260}});
    // This must directly follow the pie's insert: it changes the last chart in the list, so
    // another chart inserted in between would lose its own series instead.
    plot_totals_in_last_chart(session);
    ok &= run(session, "range.setValues",
              {{"range", "B14"},
               {"values", column_block({"Best region", "Average quarter", "Online share", "Year-over-year"})}});
    // The 0 asks MATCH for an exact hit, so the totals need no sorting, and a tie gives the upper
    // region. With these figures it finds Online, at 362100.
    ok &= run(session, "cell.set",
              {{"cell", "C14"}, {"input", "=INDEX(Sales[Region],MATCH(MAX(Sales[Total]),Sales[Total],0))"}});
    // The mean of 24 cells, so it stands for one quarter of one region, not for a quarter of all
    // regions together.
    ok &= run(session, "cell.set", {{"cell", "C15"}, {"input", "=AVERAGE(C5:F10)"}});
    // G10 is the Online row by position, so this formula depends on the order of the typed rows:
    // 362100 / 1381540 is about 26.2%.
    ok &= run(session, "cell.set", {{"cell", "C16"}, {"input", "=G10/SUM(G5:G10)"}});
    ok &= run(session, "cell.set", {{"cell", "C17"}, {"input", "=SUM(F5:F10)/SUM(C5:C10)-1"}});
    ok &= run(session, "home.numberFormat", {{"range", "C15"}, {"code", DOLLARS}});
    ok &= run(session, "home.numberFormat", {{"range", "C16:C17"}, {"code", "0.0%"}});
    ok &= run(session, "home.bold", {{"range", "B14:B17"}, {"on", true}});
    ok &= run(session, "home.borders", {{"range", "B14:C17"}, {"preset", "outside"}});
    ok &= run(session, "home.fillColor", {{"range", "B14:C17"}, {"color", "#F2F7FC"}});
    ok &= run(session, "review.newNote", {{"cell", "H4"}, {"text", "Q4 vs Q1 growth for each region."}});
    ok &= run(session, "selection.set", {{"cell", "B2"}});
    return ok;
}

}  // namespace orlith_engine::sample
