/*
 * Runs pivot.calculatedField, which defines, changes and deletes formula fields, and
 * insert.pivotChart, which draws a chart bound to a report. Sessions start with PivotTable1 on the
 * second sheet, Region on rows and Sum of Sales as values. Where commands would be slow or
 * couldn't reach a state, a test edits the workbook through edit_wb() before running the command.
 * Results are read from the outcome text, the definition, the cells of the report, the charts on
 * its sheet and the queued dialog requests.
 */
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_model/doc/workbook.h"
#include "pivot_session_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::testing::PivotSession;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::PivotCalcField;

// Writes out the whole workbook, so comparing two of these texts shows that a refused command
// changed nothing that gets saved.
std::string document(const PivotSession& s) {
    std::string out;
    (void)orlith_model::doc::write(s.wb(), out);
    return out;
}

// Columns A to C of one line on the report's sheet (index 1), wide enough for the labels and two
// value fields.
std::vector<std::string> row(const PivotSession& s, int r) {
    std::vector<std::string> out;
    for (const char* col : {"A", "B", "C"}) out.push_back(s.text(1, (col + std::to_string(r)).c_str()));
    return out;
}

// The dialog requests queued so far, as JSON text.
std::vector<std::string> dialogs(const PivotSession& s) {
    std::vector<std::string> out;
    for (const auto& request : s.session.requests) {
        // The queue can hold other kinds of request, which are skipped here.
        if (const auto* open = std::get_if<orlith_engine::UiRequest::OpenDialog>(&request)) {
            out.push_back(open->kind + " " + open->params.dump());
        }
    }
    return out;
}

// Defining the field already shows it once as a value; the second command adds it again with Max.
// With Sum of Sales that makes three value fields.
void bonus_shown_twice(PivotSession& s) {
    EXPECT_TRUE(s.run("pivot.calculatedField", {{"name", "Bonus"}, {"formula", "=Sales*0.1"}}));
    EXPECT_TRUE(s.run("pivot.addField", {{"field", "Bonus"}, {"area", "values"}, {"func", "max"}}));
}

TEST(PivotCalculatedField, AddsShowsAndDeletesTheWorkedField) {
    PivotSession s;
    // Blanks around the name are trimmed before it is stored. The new field is shown at once,
    // which widens the report from A3:B6 to A3:C6.
    EXPECT_EQ(s.outcome("pivot.calculatedField", {{"name", " Bonus "}, {"formula", "=Sales*0.1"}}),
              R"({"calculatedFields":[{"formula":"=Sales*0.1","name":"Bonus"}],"formula":"=Sales*0.1",)"
              R"("name":"Bonus","range":"A3:C6"})");
    EXPECT_EQ(row(s, 3), (std::vector<std::string>{"Row Labels", "Sum of Sales", "Sum of Bonus"}));
    // The formula works on the numbers of the line: 15 * 0.1 is 1.5 for East and 42 * 0.1 is 4.2
    // in the total.
    EXPECT_EQ(row(s, 4), (std::vector<std::string>{"East", "15", "1.5"}));
    EXPECT_EQ(row(s, 6), (std::vector<std::string>{"Grand Total", "42", "4.2"}));
    // Deleting the definition also takes away its value field, so the report shrinks back to two
    // columns.
    EXPECT_EQ(s.outcome("pivot.calculatedField", {{"name", "Bonus"}, {"delete", true}}),
              R"({"deleted":true,"name":"Bonus","range":"A3:B6"})");
    EXPECT_TRUE(s.def().calculated_fields.empty());
}

TEST(PivotCalculatedField, ReadsItsParameters) {
    const std::string bad = "invalid parameters for `pivot.calculatedField`: ";
    // The expected text is searched for inside the outcome, so the first case can name one member
    // of a longer result. A formula is trimmed and gets its equals sign. Deleting needs a real
    // true: the text "true" is ignored and the formula is then missed. With a real true the
    // formula isn't looked at. Names are compared without case, both against source fields (sales)
    // and inside the formula (b). The wide space U+3000 counts as blank, which leaves an empty
    // name.
    const struct {
        json params;
        std::string expected;
    } cases[] = {
        {{{"name", "B"}, {"formula", " Sales*0.1 "}}, R"("formula":"=Sales*0.1")"},
        {{{"name", "B"}, {"formula", ""}}, bad + "The formula is empty."},
        {{{"name", "B"}, {"formula", "=Nope*2"}}, bad + "There's no field named 'Nope'."},
        {{{"name", "B"}, {"delete", "true"}}, bad + "missing `formula`"},
        {{{"name", "B"}}, bad + "missing `formula`"},
        {{{"name", "B"}, {"delete", true}, {"formula", "=1"}}, bad + "no calculated field `B`"},
        {{{"name", "sales"}, {"formula", "=1"}}, "PivotTable field name already exists."},
        {{{"name", "B"}, {"formula", "=b*2"}}, bad + "`B` refers to itself through its formula"},
        {{{"name", " \u3000"}, {"formula", "=1"}}, bad + "`name` must be 1 to 255 characters"},
        {{{"name", std::string(256, 'n')}, {"formula", "=1"}}, bad + "`name` must be 1 to 255 characters"},
    };
    for (const auto& c : cases) {
        PivotSession s;
        const std::string before = document(s);
        const std::string got = s.outcome("pivot.calculatedField", c.params);
        EXPECT_NE(got.find(c.expected), std::string::npos) << c.params.dump() << " gave " << got;
        // A success is a JSON object and starts with a brace; anything else is a failure and must
        // leave the document as it was.
        if (got.front() != '{') {
            EXPECT_EQ(document(s), before) << c.params.dump();
        }
    }
}

TEST(PivotCalculatedField, NameCountsCharactersNotBytes) {
    std::string name;
    // This character takes two bytes in UTF-8, so the name is 255 characters but 510 bytes long.
    // One more character, added below, makes 256 and is refused.
    for (int i = 0; i < 255; ++i) name += "\u00e9";
    PivotSession s;
    ASSERT_TRUE(s.run("pivot.calculatedField", {{"name", name}, {"formula", "=Sales"}}));
    ASSERT_EQ(s.def().calculated_fields.size(), 1u);
    EXPECT_EQ(s.def().calculated_fields[0].name, name);
    EXPECT_FALSE(s.run("pivot.calculatedField", {{"name", name + "x"}, {"formula", "=Sales"}}));
}

TEST(PivotCalculatedField, ChangeKeepsTheStoredNameAndItsValueFields) {
    PivotSession s;
    bonus_shown_twice(s);
    ASSERT_EQ(s.def().values.size(), 3u);
    // "bonus" finds the stored "Bonus", so this is a change and not a second field, and the answer
    // keeps the stored spelling.
    const std::string changed = s.outcome("pivot.calculatedField", {{"name", "bonus"}, {"formula", "=Sales*2"}});
    EXPECT_NE(changed.find(R"("name":"Bonus")"), std::string::npos) << changed;
    // Still three: a change adds no value field.
    EXPECT_EQ(s.def().values.size(), 3u);
    // C4 is the East line of the first Bonus column, now 15 * 2.
    EXPECT_EQ(s.text(1, "C4"), "30");
    EXPECT_EQ(s.outcome("pivot.calculatedField", {{"name", "BONUS"}, {"delete", true}}),
              R"({"deleted":true,"name":"Bonus","range":"A3:B6"})");
    // Both value fields that showed Bonus went with it, leaving the one on Sales.
    ASSERT_EQ(s.def().values.size(), 1u);
    EXPECT_EQ(s.def().values[0].source_col, "Sales");
}

TEST(PivotCalculatedField, ValuesFalseNeverAddsAValueField) {
    PivotSession s;
    ASSERT_TRUE(s.run("pivot.calculatedField", {{"name", "Bonus"}, {"formula", "=1"}, {"values", false}}));
    // No values parameter this time. The field exists already, so changing it doesn't bring it
    // into the report either.
    ASSERT_TRUE(s.run("pivot.calculatedField", {{"name", "Bonus"}, {"formula", "=2"}}));
    EXPECT_EQ(s.def().values.size(), 1u);
    EXPECT_EQ(s.def().calculated_fields, (std::vector<PivotCalcField>{{"Bonus", "=2"}}));
}

TEST(PivotCalculatedField, RefusesACycleThroughAnotherFieldAndKeepsEverything) {
    PivotSession s;
    ASSERT_TRUE(s.run("pivot.calculatedField", {{"name", "X"}, {"formula", "=Sales"}}));
    ASSERT_TRUE(s.run("pivot.calculatedField", {{"name", "Y"}, {"formula", "=X*2"}}));
    const std::string before = document(s);
    // Y is built on X, so this formula would make X depend on itself by way of Y. The message uses
    // the stored spelling, X.
    EXPECT_EQ(s.outcome("pivot.calculatedField", {{"name", "x"}, {"formula", "=Y"}}),
              "invalid parameters for `pivot.calculatedField`: `X` refers to itself through its formula");
    EXPECT_EQ(document(s), before);
}

TEST(PivotCalculatedField, HoldsAtMost256) {
    PivotSession s;
    auto& def = s.edit_wb().sheet_mut(1)->pivots[0];
    // Fills the definition directly instead of running 256 commands.
    for (int i = 0; i < 256; ++i) def.calculated_fields.push_back({"C" + std::to_string(i), "=1"});
    EXPECT_EQ(s.outcome("pivot.calculatedField", {{"name", "More"}, {"formula", "=1"}}),
              "A PivotTable can have at most 256 calculated fields.");
    // The limit stops new fields only. "c255" matches the stored C255, so the full list doesn't
    // matter.
    EXPECT_NE(s.outcome("pivot.calculatedField", {{"name", "c255"}, {"formula", "=2"}}).find(R"("name":"C255")"),
              std::string::npos);
}

TEST(PivotCalculatedField, WithoutATextNameRequestsTheDialog) {
    PivotSession s;
    EXPECT_EQ(s.outcome("pivot.calculatedField"), "null");
    // A number is no name, so this is treated like a call without parameters and the formula is
    // dropped.
    EXPECT_EQ(s.outcome("pivot.calculatedField", {{"name", 5}, {"formula", "=1"}}), "null");
    // The dialog is offered the first free name of the form Field1, Field2 and so on, together
    // with a starting formula.
    const std::string field1 = R"(pivotCalculatedField {"formula":"= 0","name":"Field1","pivot":"PivotTable1"})";
    EXPECT_EQ(dialogs(s), (std::vector<std::string>{field1, field1}));
    EXPECT_TRUE(s.def().calculated_fields.empty());

    // Requests pile up over the session, so the two above are cleared before the next check.
    s.session.requests.clear();
    // In small letters on purpose: the search for a free name ignores case, so Field1 counts as
    // taken and Field2 is offered.
    s.edit_wb().sheet_mut(1)->pivots[0].calculated_fields.push_back({"field1", "=1"});
    EXPECT_EQ(s.outcome("pivot.calculatedField", {{"pivot", "pivottable1"}}), "null");
    EXPECT_EQ(dialogs(s),
              (std::vector<std::string>{
                  R"(pivotCalculatedField {"formula":"= 0","name":"Field2","pivot":"PivotTable1"})"}));
}

// The newest chart on the report's sheet.
const Chart& last_chart(const PivotSession& s) { return s.wb().sheet(1)->charts.back(); }

// City under Region gives the report two levels, with a line for each region above its cities.
void with_city_rows(orlith_engine::testing::PivotBook& b) {
    b.def().rows.push_back(orlith_engine::testing::PivotBook::field("City"));
}

TEST(PivotChart, BindsTheWorkedReportBesideIt) {
    PivotSession s(with_city_rows);
    const std::string made = s.outcome("insert.pivotChart");
    EXPECT_NE(made.find(R"("pivot":"PivotTable1","series":1})"), std::string::npos) << made;
    ASSERT_EQ(s.wb().sheet(1)->charts.size(), 1u);
    const Chart& chart = last_chart(s);
    // The report fills columns A and B; the chart leaves C free and starts level with the report's
    // first line.
    EXPECT_EQ(chart.anchor.cell.a1(), "D3");
    EXPECT_EQ(chart.kind, ChartKind::ColumnClustered);
    EXPECT_EQ(chart.title, std::optional<std::string>("Total"));
    ASSERT_EQ(chart.series.size(), 1u);
    // Only the innermost lines are charted. Rows 4 and 7 are the region lines and row 9 is the
    // grand total, so the cities in 5, 6 and 8 are joined as a union of two ranges. The categories
    // below follow the same rows.
    EXPECT_EQ(chart.series[0].values, "(Sheet2!$B$5:$B$6,Sheet2!$B$8)");
    EXPECT_EQ(chart.series[0].categories, std::optional<std::string>("(Sheet2!$A$5:$A$6,Sheet2!$A$8)"));
    EXPECT_EQ(chart.pivot, std::optional<std::string>("Sheet2!PivotTable1"));
    EXPECT_EQ(chart.legend, LegendPos::Bottom);
    EXPECT_TRUE(chart.gridlines);
    EXPECT_EQ(chart.style, 1u);
    EXPECT_EQ(chart.anchor.width, 480.0f);
    EXPECT_EQ(chart.anchor.height, 288.0f);

    // The chart follows the report when a column field splits it.
    ASSERT_TRUE(s.run("pivot.addField", {{"field", "City"}, {"area", "columns"}}));
    EXPECT_GT(last_chart(s).series.size(), 1u);
}

TEST(PivotChart, FindsThePivotTableByCellOrName) {
    const std::string bad = "invalid parameters for `insert.pivotChart`: ";
    // A cell may carry a sheet name, quotes, dollar signs and blanks. Without a sheet it is looked
    // up on the active sheet, which is the report's own in a new session. Any cell within the
    // report will do, such as its corner A3, while Z99 lies outside. For an unknown sheet or a
    // malformed cell it is enough that the message repeats the text.
    const struct {
        json pivot;
        std::string expected;  // a part of the result or the failure
    } cases[] = {
        {"Sheet2!B5", R"("series":1)"},
        {" 'Sheet2' ! $B$5 ", R"("series":1)"},
        {"$B$5", R"("series":1)"},
        {"A3", R"("series":1)"},
        {"PivotTable1", R"("series":1)"},
        {"Sheet2!Z99", bad + "Sheet2!Z99 is not in a PivotTable"},
        {"Z99", bad + "Z99 is not in a PivotTable"},
        {"Nowhere!B5", "Nowhere!B5"},
        {"Sheet2!B5x", "Sheet2!B5x"},
    };
    for (const auto& c : cases) {
        PivotSession s;
        const std::string got = s.outcome("insert.pivotChart", {{"pivot", c.pivot}});
        EXPECT_NE(got.find(c.expected), std::string::npos) << c.pivot.dump() << " gave " << got;
    }
}

TEST(PivotChart, RefusesReportsItCannotChart) {
    // The first shape takes away the record of where the report was last laid out, the second its
    // value fields; the chart needs both.
    const struct {
        void (*shape)(PivotSession&);
        std::string expected;
    } cases[] = {
        {[](PivotSession& s) { s.edit_wb().sheet_mut(1)->pivots[0].last_range.reset(); },
         "Refresh the PivotTable before adding a PivotChart."},
        {[](PivotSession& s) { s.edit_wb().sheet_mut(1)->pivots[0].values.clear(); },
         "Add a field to the Values area and one to Rows or Columns before creating a PivotChart."},
    };
    for (const auto& c : cases) {
        PivotSession s;
        c.shape(s);
        EXPECT_EQ(s.outcome("insert.pivotChart"), c.expected);
        // A refusal must not leave a half-made chart behind.
        EXPECT_TRUE(s.wb().sheet(1)->charts.empty());
    }
}

TEST(PivotChart, ValuesWithoutRowsGiveOnePointPerSeries) {
    PivotSession s;
    // Leaves Sum of Sales alone, with nothing on rows to label the point, so the series has no
    // categories.
    ASSERT_TRUE(s.run("pivot.removeField", {{"field", "Region"}}));
    ASSERT_TRUE(s.run("insert.pivotChart"));
    ASSERT_EQ(last_chart(s).series.size(), 1u);
    EXPECT_FALSE(last_chart(s).series[0].categories);
}

TEST(PivotChart, AnchorsInTheLastColumnAtMost) {
    PivotSession s;
    // From XFC the two columns of the report end in XFD, the last column of a sheet. Two columns
    // further would be XFF, which doesn't exist, so the chart is held at XFD.
    s.edit_wb().sheet_mut(1)->pivots[0].anchor = orlith_engine::testing::PivotBook::cell("XFC3");
    // Lays the report out at its new anchor first, because the chart is placed by the range the
    // report occupies.
    ASSERT_TRUE(s.run("pivot.refresh", {{"replace", true}}));
    ASSERT_TRUE(s.run("insert.pivotChart"));
    EXPECT_EQ(last_chart(s).anchor.cell.a1(), "XFD3");
}

TEST(PivotChart, ReadsItsSettings) {
    // A null title means no title, an empty one is kept as an empty title, and one that isn't text
    // gives the default. The width is held between 10 and 10000, so 5 becomes 10 and 20000 becomes
    // 10000; "600" as text is ignored in favour of 480. Legend and gridlines follow from the chart
    // type: a pie has its legend on the right, and neither pie nor treemap has gridlines.
    const struct {
        json params;
        std::optional<std::string> title;
        float width;
        ChartKind kind;
        LegendPos legend;
        bool gridlines;
    } cases[] = {
        {{{"title", nullptr}}, std::nullopt, 480, ChartKind::ColumnClustered, LegendPos::Bottom, true},
        {{{"title", ""}, {"width", 5}}, "", 10, ChartKind::ColumnClustered, LegendPos::Bottom, true},
        {{{"title", 3}, {"width", "600"}}, "Total", 480, ChartKind::ColumnClustered, LegendPos::Bottom, true},
        {{{"type", "pie"}, {"width", 20000}}, "Total", 10000, ChartKind::Pie, LegendPos::Right, false},
        {{{"type", "bar"}, {"subtype", "stacked"}}, "Total", 480, ChartKind::BarStacked, LegendPos::Bottom, true},
        {{{"type", "treemap"}}, "Total", 480, ChartKind::Treemap, LegendPos::Bottom, false},
    };
    for (const auto& c : cases) {
        PivotSession s;
        ASSERT_TRUE(s.run("insert.pivotChart", c.params)) << c.params.dump();
        const Chart& chart = last_chart(s);
        EXPECT_EQ(chart.title, c.title) << c.params.dump();
        EXPECT_EQ(chart.anchor.width, c.width) << c.params.dump();
        EXPECT_EQ(chart.kind, c.kind) << c.params.dump();
        EXPECT_EQ(chart.legend, c.legend) << c.params.dump();
        EXPECT_EQ(chart.gridlines, c.gridlines) << c.params.dump();
    }
}

TEST(PivotChart, TwoSeriesTakeTheGenericTitle) {
    PivotSession s;
    // City on columns gives more than one series, so the single-series title "Total" no longer
    // applies.
    ASSERT_TRUE(s.run("pivot.addField", {{"field", "City"}, {"area", "columns"}}));
    ASSERT_TRUE(s.run("insert.pivotChart"));
    EXPECT_EQ(last_chart(s).title, std::optional<std::string>("Chart Title"));
}

TEST(PivotChart, AtIsACellOfTheActiveSheetUsedOnTheReportSheet) {
    PivotSession s;
    // The position takes a plain cell; one with a sheet name is refused.
    EXPECT_FALSE(s.run("insert.pivotChart", {{"at", "Sheet1!H2"}}));
    // Makes the first sheet active, so the report has to be found by name from another sheet. H2
    // is then used on the report's sheet, and the active sheet gets no chart.
    s.edit_wb().active_sheet = 0;
    ASSERT_TRUE(s.run("insert.pivotChart", {{"pivot", "PivotTable1"}, {"at", "H2"}}));
    EXPECT_TRUE(s.wb().sheet(0)->charts.empty());
    EXPECT_EQ(last_chart(s).anchor.cell.a1(), "H2");
}

}  // namespace
