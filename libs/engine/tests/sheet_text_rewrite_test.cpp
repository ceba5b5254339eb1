/*
 * Inserts and deletes rows and columns and checks that reference texts stored outside the cells
 * follow. These are chart series, sparkline sources, conditional format rules, validations, pivot
 * sources and print titles. Each test writes the texts into a workbook, runs one or two structure
 * commands through `exec` and compares the texts afterwards. A reference moves only if it points
 * at the changed sheet, and text that does not parse stays as it was.
 */
#include <string>
#include <variant>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::range;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::workbook::Workbook;

// One row goes in above row 1 of Sheet1, so $B$2:$B$5 becomes $B$3:$B$6 in the series values.
TEST(StructureRewrite, ChartSeriesAndSparklineSourcesFollowTheirSheet) {
    Workbook book = book_of({"Sheet1", "Sheet2"});
    auto& chart = book.sheet_mut(0)->charts.emplace_back();
    auto& series = chart.series.emplace_back();
    series.values = "Sheet1!$B$2:$B$5";
    series.categories = "Sheet1!$A$2:$A$5";
    series.name = "Sheet1!$B$1";
    series.bubble_sizes = "Sheet1!$C$2:$C$5";
    // This text has the start of a valid reference but does not parse as a whole, so not even its
    // first part may shift.
    chart.series.emplace_back().values = "Sheet1!$B$2:(";
    // A source without a sheet name refers to the sheet that holds the sparkline. The same "A6:C6"
    // therefore moves to A7:C7 on Sheet1 and stays on Sheet2, while the qualified source on Sheet2
    // follows Sheet1.
    book.sheet_mut(0)->sparklines.emplace_back().source = "A6:C6";
    book.sheet_mut(1)->sparklines.emplace_back().source = "A6:C6";
    book.sheet_mut(1)->sparklines.emplace_back().source = "Sheet1!A6:C6";
    Session session = session_with(std::move(book));

    EXPECT_EQ(exec(session, "home.insertRows", {{"rows", "1:1"}}), "null");
    const auto& got = sheet_at(session, 0).charts[0].series;
    EXPECT_EQ(got[0].values, "Sheet1!$B$3:$B$6");
    EXPECT_EQ(got[0].categories, "Sheet1!$A$3:$A$6");
    EXPECT_EQ(got[0].name, "Sheet1!$B$2");
    EXPECT_EQ(got[0].bubble_sizes, "Sheet1!$C$2:$C$5");
    EXPECT_EQ(got[1].values, "Sheet1!$B$2:(");
    EXPECT_EQ(sheet_at(session, 0).sparklines[0].source, "A7:C7");
    EXPECT_EQ(sheet_at(session, 1).sparklines[0].source, "A6:C6");
    EXPECT_EQ(sheet_at(session, 1).sparklines[1].source, "Sheet1!A7:C7");
}

// Two rows go in at the top of Sheet1, so its own references grow by 2: the range A5:A10 becomes
// A7:A12 and =$B5>0 becomes =$B7>0. A leading "=" is kept where the text had one.
TEST(StructureRewrite, RuleAndValidationFormulasFollowTheCells) {
    Workbook book = book_of({"Sheet1", "Other"});
    auto& sheet = *book.sheet_mut(0);
    // Each format is filled in before the next `emplace_back`, which may relocate the earlier ones
    // and leave this reference dangling.
    auto& expression = sheet.cond_formats.emplace_back();
    expression.ranges = {range("A5:A10")};
    expression.rule = CfRule::Expression{.formula = "=$B5>0", .style = {}};
    auto& between = sheet.cond_formats.emplace_back();
    between.ranges = {range("C1:C3")};
    // The two operands are rewritten independently: `a` points at this sheet and moves, while `b`
    // names Other and stays.
    between.rule = CfRule::CellIs{.op = {}, .a = "$E$4", .b = "Other!A4", .style = {}};
    auto& scale = sheet.cond_formats.emplace_back();
    scale.ranges = {range("D1:D3")};
    scale.rule = CfRule::ColorScale{.stops = {{CfValueKind::Formula{.text = "$F$9"}, {}}, {CfValueKind::Max{}, {}}}};
    auto& validation = sheet.validations.emplace_back();
    validation.ranges = {range("G1")};
    validation.f1 = "=$H$5";
    validation.f2 = "=SUM(";
    auto& other = book.sheet_mut(1)->cond_formats.emplace_back();
    other.ranges = {range("A1")};
    other.rule = CfRule::Expression{.formula = "A5>0", .style = {}};
    Session session = session_with(std::move(book));
    // Holds the sheet handle from before the command. If the sheet were rewritten, even with equal
    // content, the document would hold a different handle at the end.
    const auto other_before = session.active_doc()->wb->sheets[1];

    EXPECT_EQ(exec(session, "home.insertRows", {{"rows", "1:2"}}), "null");
    const auto& formats = sheet_at(session).cond_formats;
    EXPECT_EQ(formats[0].ranges[0].a1(), "A7:A12");
    EXPECT_EQ(std::get<CfRule::Expression>(formats[0].rule).formula, "=$B7>0");
    EXPECT_EQ(std::get<CfRule::CellIs>(formats[1].rule).a, "$E$6");
    EXPECT_EQ(std::get<CfRule::CellIs>(formats[1].rule).b, "Other!A4");
    // `std::get` throws if the rule or the stop has changed its kind, so the lookup also checks
    // that the rewrite kept both.
    EXPECT_EQ(std::get<CfValueKind::Formula>(std::get<CfRule::ColorScale>(formats[2].rule).stops[0].first).text,
              "$F$11");
    EXPECT_EQ(sheet_at(session).validations[0].f1, "=$H$7");
    EXPECT_EQ(sheet_at(session).validations[0].f2, "=SUM(");
    EXPECT_TRUE(session.active_doc()->wb->sheets[1].ptr_eq(other_before));
}

// Inserting at row 5 falls inside A1:D10 and stretches it to A1:D11. Deleting columns A:B then
// removes two of its four columns, and what is left closes up to A1:B11. "Sales" is a table name,
// not a range, and both commands leave it alone.
TEST(StructureRewrite, PivotSourceRangesFollowButTableNamesStay) {
    Workbook book = book_of({"Report", "Data"});
    book.sheet_mut(0)->pivots.resize(2);
    book.sheet_mut(0)->pivots[0].source = "Data!A1:D10";
    book.sheet_mut(0)->pivots[1].source = "Sales";
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "home.insertRows", {{"sheet", "Data"}, {"rows", "5:5"}}), "null");
    EXPECT_EQ(sheet_at(session).pivots[0].source, "Data!A1:D11");
    EXPECT_EQ(sheet_at(session).pivots[1].source, "Sales");
    EXPECT_EQ(exec(session, "home.deleteColumns", {{"sheet", "Data"}, {"cols", "A:B"}}), "null");
    EXPECT_EQ(sheet_at(session).pivots[0].source, "Data!A1:B11");
}

TEST(StructureRewrite, PrintTitlesFollowAWholeRowInsertion) {
    Workbook book = Workbook::make();
    // The pair holds zero-based first and last rows, so 0 and 1 are the top two rows. A row
    // inserted above them pushes both ends down by one.
    book.sheet_mut(0)->print.title_rows = std::pair(0u, 1u);
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "home.insertRows", {{"rows", "1:1"}}), "null");
    EXPECT_EQ(sheet_at(session).print.title_rows, std::pair(1u, 2u));
}

}  // namespace
