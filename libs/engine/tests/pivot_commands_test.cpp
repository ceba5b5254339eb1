/*
 * Runs the pivot commands on a session in memory and checks their replies, the cells they write
 * and the undo step they leave. Most tests set up a `PivotSession` with a lambda that edits the
 * workbook, then run a command by its id or call the helpers behind the commands directly. The
 * fixture's report stands on Sheet2 and reads its data from Sheet1. Two rules come back
 * throughout: a query leaves no trace in journal or undo list, and a change that fails leaves the
 * very same workbook in place.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/pivot.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/pivot/write.h"
#include "orlith_engine/session.h"
#include "pivot_session_fixture.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::json_text;
using orlith_engine::selection::Selection;
using orlith_engine::testing::PivotBook;
using orlith_engine::testing::PivotSession;
using orlith_model::features::PivotTable;
namespace cmd = orlith_engine::cmd;
namespace pc = orlith_engine::cmd::pivot;
namespace pv = orlith_engine::pivot;

// A table with City as its only row field and no values. Callers choose a source sheet that
// doesn't exist when they need a table that can't be refreshed.
PivotTable named(const char* name, std::uint32_t id, const char* anchor, const char* source = "Sheet1!$A$1:$C$5") {
    PivotTable def;
    def.name = name;
    def.id = id;
    def.source = source;
    def.anchor = PivotBook::cell(anchor);
    def.rows.push_back(PivotBook::field("City"));
    return def;
}

// The id list is compared in order, so adding, removing or moving a command means changing it here
// too.
TEST(PivotCommands, RowsCarryTheirTextsShortcutsAndFlags) {
    const auto rows = pc::specs();
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.emplace_back(row.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"insert.pivotTable", "insert.recommendedPivotTables",
                                             "table.summarizePivot", "pivot.calculatedField", "insert.pivotChart", "pivot.fields", "pivot.fieldList", "pivot.list",
                                             "pivot.addField", "pivot.removeField", "pivot.moveField",
                                             "pivot.valueSettings", "pivot.filter", "pivot.sort", "pivot.group",
                                             "pivot.collapse", "pivot.layout", "pivot.grandTotals",
                                             "pivot.subtotals", "pivot.reportLayout", "pivot.style", "pivot.refresh",
                                             "data.refreshAll", "pivot.changeSource", "pivot.delete"}));
    for (const auto& row : rows) {
        // The three queries only read, so they are neither journaled nor undoable; the other
        // commands must be both.
        const bool query = row.id == "pivot.fields" || row.id == "pivot.fieldList" || row.id == "pivot.list";
        EXPECT_EQ(row.journaled, !query) << row.id;
        EXPECT_EQ(row.undoable, !query) << row.id;
    }
    // The id has to be in the list, as the found row is dereferenced directly.
    const auto row = [&](std::string_view id) {
        return *std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.id == id; });
    };
    EXPECT_EQ(row("pivot.refresh").shortcut, "Alt+F5");
    EXPECT_EQ(row("data.refreshAll").shortcut, "Cmd+Alt+F5");
    EXPECT_EQ(row("data.refreshAll").params, "{replace?} refreshes every PivotTable → {refreshed, errors}");

    // A session without documents. Each command has to refuse with this message even though its
    // parameters are missing as well, so the check for a workbook comes first.
    Session empty;
    for (const auto& row : rows) {
        auto result = cmd::execute_with(rows, empty, row.id, json::object());
        ASSERT_FALSE(result) << row.id;
        EXPECT_EQ(result.error().message(),
                  "command `" + std::string(row.id) + "` is not available right now: no workbook open");
    }
}

TEST(PivotCommands, FindPivotByNameIdAndActiveCell) {
    PivotSession s([](PivotBook& b) {
        b.def().id = 7;
        // The largest id that fits in 32 bits; the last case below asks for one more, which must
        // be reported as it is and not wrap around to a small id.
        b.report_sheet().pivots.push_back(named("Second", 4294967295u, "F3"));
        b.wb.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet3"));
        b.wb.sheet_mut(2)->pivots.push_back(named("PivotTable1", 4, "A3"));
    });
    struct Case {
        json pivot;
        std::string expected;  // "sheet/index" or the message
    };
    // A number is looked up as an id and a text as a name, so "4" finds nothing although a table
    // has the id 4. The number must be an integer: 4.0 is refused as well as 2.5.
    const Case cases[] = {
        {"pivottable1", "1/0"},  // the active sheet's, though Sheet3 holds one of that name
        {4, "2/0"},
        {7, "1/0"},
        {4294967295u, "1/1"},
        {"4", "invalid parameters for `pivot`: no PivotTable `4`"},
        {2.5, "invalid parameters for `pivot`: no PivotTable `2.5`"},
        {4.0, "invalid parameters for `pivot`: no PivotTable `4.0`"},
        {-1, "invalid parameters for `pivot`: no PivotTable `-1`"},
        {true, "invalid parameters for `pivot`: no PivotTable `true`"},
        {json::parse("4294967296"), "invalid parameters for `pivot`: no PivotTable `4294967296`"},
    };
    for (const auto& c : cases) {
        auto found = pc::find_pivot(s.session, {{"pivot", c.pivot}});
        const std::string got =
            found ? std::to_string(found->sheet) + "/" + std::to_string(found->index) : found.error().message();
        EXPECT_EQ(got, c.expected) << c.pivot.dump();
    }

    const struct {
        const char* cell;
        std::size_t index;
    } by_cell[] = {{"B4", 0}, {"F4", 1}, {"D10", 1}};
    // B4 and F4 lie in one table each. D10 lies in neither and falls back to the last table of the
    // sheet.
    for (const auto& c : by_cell) {
        s.select(c.cell);
        // A null `pivot` counts as not given, so the active cell decides.
        auto found = pc::find_pivot(s.session, {{"pivot", nullptr}});
        ASSERT_TRUE(found) << c.cell;
        EXPECT_EQ(found->index, c.index) << c.cell;
    }

    // Sheet1 holds no table, so there is nothing to fall back to and the message asks for a
    // selection.
    s.session.docs[0].wb.make_mut().active_sheet = 0;
    auto none = pc::find_pivot(s.session, json::object());
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(),
              "command `pivot` is not available right now: select a cell in a PivotTable (or pass `pivot`)");
}

TEST(PivotCommands, AnUnwrittenTableIsChosenOnlyAsTheLast) {
    PivotSession s([](PivotBook& b) {
        // Its source sheet doesn't exist, so it has no written report to hit. Being inserted in
        // front, it takes index 0 and moves the fixture's table to 1.
        auto never = named("Never", 9, "J3", "Gone!A1:B2");
        b.report_sheet().pivots.insert(b.report_sheet().pivots.begin(), never);
    });
    s.select("A3");
    EXPECT_EQ(pc::find_pivot(s.session, json::object())->index, 1u);
    // Outside both tables the last one is taken, which is again the fixture's and not the
    // unwritten one.
    s.select("Z99");
    EXPECT_EQ(pc::find_pivot(s.session, json::object())->index, 1u);
}

// Covers the small helpers that turn parameters into areas, functions, groups and fields. They
// accept text in any ASCII case, and what they give back is the stored spelling or a fixed
// keyword.
TEST(PivotCommands, ReadersFoldCaseAndReportWhatTheyRefuse) {
    const auto area = [](std::optional<std::string_view> text) {
        auto got = pc::area_param("pivot.addField", text);
        return got ? *got : got.error().message();
    };
    EXPECT_EQ(area("Data"), "values");
    EXPECT_EQ(area("ROWS"), "rows");
    EXPECT_EQ(area("cols"), "columns");
    // The refused word is shown in lower case, although it was written "Col". Only the listed
    // aliases are known: "cols" is one, "col" isn't.
    EXPECT_EQ(area("Col"), "invalid parameters for `pivot.addField`: unknown area `col` (rows|columns|values|filters)");
    EXPECT_EQ(area(std::nullopt),
              "invalid parameters for `pivot.addField`: missing `area` (rows|columns|values|filters)");

    using orlith_model::features::PivotDateGroup;
    using orlith_model::features::PivotFunc;
    EXPECT_EQ(pc::func_param("AVG"), PivotFunc::Average);
    EXPECT_EQ(pc::func_param("Count Numbers"), PivotFunc::CountNumbers);
    // Unknown and empty names give no value instead of an error, so it is the caller that has to
    // decide what to do about them.
    EXPECT_EQ(pc::func_param("stdev"), std::nullopt);
    EXPECT_EQ(pc::func_param(""), std::nullopt);
    EXPECT_EQ(pc::group_param("Ungroup"), PivotDateGroup::None);
    EXPECT_EQ(pc::group_param("week"), std::nullopt);
    EXPECT_EQ(pc::group_param(std::nullopt), std::nullopt);

    pv::Source source;
    source.names = {"Region", "Profit", "Sales"};
    PivotTable def;
    // Two of these share a name with a source column, one of them in a different case, to show
    // which spelling wins.
    def.calculated_fields = {{"profit", "=Sales*0.1"}, {"Region", "=1"}, {"Bonus", "=2"}};
    def.rows.push_back(PivotBook::field("Region"));
    const auto any = [&](std::string_view name) {
        auto got = pc::canonical_any("pivot.addField", def, source, name);
        return got ? *got : got.error().message();
    };
    // The calculated field is found before the source column Profit, so its lower case spelling
    // comes back. This lookup also trims the name.
    EXPECT_EQ(any(" Profit "), "profit");
    EXPECT_EQ(any("region"), "Region");
    EXPECT_EQ(any("BONUS"), "Bonus");
    EXPECT_EQ(any("Cost"), "invalid parameters for `pivot.addField`: no field `Cost` in the source data");
    // Unlike the lookup above, this one doesn't trim: the blank in front makes the name unknown,
    // and the message shows it.
    auto exact = pc::canonical("pivot.sort", source, " Sales");
    EXPECT_EQ(exact ? *exact : exact.error().message(),
              "invalid parameters for `pivot.sort`: no field ` Sales` in the source data");
    EXPECT_EQ(*pc::canonical("pivot.sort", source, "SALES"), "Sales");

    // The sign Σ and the word are matched after trimming, but σ isn't taken for Σ, since only
    // ASCII letters are folded.
    EXPECT_TRUE(pc::is_values_field(source, " Σ Values "));
    EXPECT_FALSE(pc::is_values_field(source, "σ values"));
    EXPECT_TRUE(pc::is_values_field(source, "VALUES"));
    // Once the source has a column of that name, plain "VALUES" means the column and no longer the
    // values entry.
    source.names.push_back("values");
    EXPECT_FALSE(pc::is_values_field(source, "VALUES"));

    EXPECT_TRUE(pc::in_axes(def, "REGION"));
    EXPECT_FALSE(pc::in_axes(def, "Sales"));
    auto axis = pc::axis_field("pivot.sort", def, "region");
    ASSERT_TRUE(axis);
    // The result is the address of the entry inside `def`, not of a copy, so a change made through
    // it reaches the definition.
    EXPECT_EQ(*axis, &def.rows[0]);
    EXPECT_EQ(pc::axis_field("pivot.sort", def, "Sales").error().message(),
              "invalid parameters for `pivot.sort`: `Sales` isn't in the rows or columns area");

    const json text = "East";
    const json numbers = json::array({1, 2});
    json long_list = json::array();
    // More entries than are accepted: the list is cut to its first 512 without an error.
    for (int i = 0; i < 600; ++i) long_list.push_back(i);
    // A single text counts as a list of one, and a missing parameter as an empty list.
    EXPECT_EQ(pc::field_list(&text), std::vector<json>{"East"});
    EXPECT_EQ(pc::field_list(&numbers).size(), 2u);
    EXPECT_EQ(pc::field_list(&long_list).size(), 512u);
    EXPECT_EQ(pc::field_list(nullptr).size(), 0u);

    // A base that isn't an object is replaced by an empty one; in an object the key is overwritten
    // and the other entries stay.
    EXPECT_EQ(pc::with(json::array(), "pivot", 3), (json{{"pivot", 3}}));
    EXPECT_EQ(pc::with({{"pivot", 1}, {"a", 2}}, "pivot", 3), (json{{"a", 2}, {"pivot", 3}}));
}

// A given text wins, `source` before `range`. Without one the selection decides: a cell in a table
// gives the table's name, several cells give their range, and a single cell gives the block of
// data around it.
TEST(PivotCommands, SourceParamResolvesTextsAndDefaults) {
    PivotSession s([](PivotBook& b) {
        orlith_model::features::Table table;
        table.name = "Sales";
        table.range = PivotBook::range("H1:I4");
        b.wb.sheet_mut(0)->tables.push_back(table);
        b.wb.sheet_mut(0)->set_value(49, 3, Value::number(1));  // used range A1:D50
    });
    s.edit_wb().active_sheet = 0;
    const auto source = [&](json params) {
        auto got = pc::source_param(s.session, params);
        return got ? *got : got.error().message();
    };
    // A plain range loses its "=" and gets the active sheet and absolute marks. A text that
    // already names a sheet or a table is only trimmed.
    EXPECT_EQ(source({{"source", "=A1:D10"}}), "Sheet1!$A$1:$D$10");
    EXPECT_EQ(source({{"range", " Data!A1:D10 "}}), "Data!A1:D10");
    EXPECT_EQ(source({{"source", "Sales"}, {"range", "A1"}}), "Sales");

    s.select("I2");
    EXPECT_EQ(source(json::object()), "Sales");
    // The selection is larger than the data and is cut to the used range, which ends at D50. The
    // blank `source` passed below counts as not given.
    s.session.docs[0].sel.ranges = {PivotBook::range("A1:Z1000")};
    s.session.docs[0].sel.active = PivotBook::cell("A1");
    EXPECT_EQ(source({{"source", "  "}}), "Sheet1!$A$1:$D$50");
    // This selection lies wholly outside the used range, so there is nothing to cut it to and it
    // is kept as it is.
    s.session.docs[0].sel.ranges = {PivotBook::range("F60:G70")};
    EXPECT_EQ(source(json::object()), "Sheet1!$F$60:$G$70");
    // The value in D50 doesn't touch the block around B3, so the range found is just A1:C5.
    s.select("B3");
    EXPECT_EQ(source(json::object()), "Sheet1!$A$1:$C$5");
    // No data lies around M20, and the message asks for a source instead of returning an empty
    // range.
    s.select("M20");
    EXPECT_EQ(source(json::object()),
              "The reference isn't valid. Select a cell in a range with labeled columns, or pass `source`.");
}
TEST(PivotCommands, RefreshFollowsTheSourceInOneUndoStep) {
    PivotSession s;
    // `replace` is a text here and not a boolean; the command still runs.
    auto first = s.run("pivot.refresh", {{"replace", "yes"}});
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(json_text(*first), R"({"range":"A3:B6","records":4})");

    // East goes from 15 to 105, as this record goes from 10 to 100 and the other 5 stay.
    s.edit_wb().sheet_mut(0)->set_value(1, 2, Value::number(100));  // East, Boston
    // A handle on the workbook as it is before the refresh, to compare the undo step with.
    const auto before = s.session.docs[0].wb;
    ASSERT_TRUE(s.run("pivot.refresh", {{"pivot", "PivotTable1"}}));
    EXPECT_EQ(s.text(1, "B4"), "105");
    ASSERT_FALSE(s.session.docs[0].undo.empty());
    const auto& step = s.session.docs[0].undo.back();
    EXPECT_EQ(step.label, "Refresh");
    // The undo step holds the state before the refresh, so B4 still shows the old total of 15
    // there although the source cell has already changed.
    EXPECT_EQ(step.wb->sheet(1)->value(3, 1).display(), "15");
    EXPECT_EQ(step.wb->sheet(1)->pivots, before->sheet(1)->pivots);
}

TEST(PivotCommands, AFailingRefreshLeavesTheDocument) {
    PivotSession s;
    // Done after the fixture has been set up, so a written report exists that the failing refresh
    // could damage.
    s.edit_wb().sheet_mut(1)->pivots[0].source = "Gone!A1:C5";
    const auto before = s.session.docs[0].wb;
    auto result = s.run("pivot.refresh");
    ASSERT_FALSE(result);
    // The expected message is taken from reading the source directly, so this test holds whatever
    // its wording is.
    auto direct = pv::read_source(*before, "Gone!A1:C5", 1);
    ASSERT_FALSE(direct);
    EXPECT_EQ(result.error().message(), direct.error());
    // The same object and not just an equal one: the failing command didn't put a changed copy in
    // its place.
    EXPECT_TRUE(s.session.docs[0].wb.ptr_eq(before));
    EXPECT_TRUE(s.session.docs[0].undo.empty());
}

// The broken table stands between two good ones, so the refresh of Cities shows that the loop went
// on after the error. The command as a whole succeeds and names the failed table in `errors`, with
// a count of 2 for the rest.
TEST(PivotCommands, RefreshAllKeepsGoingPastAFailingTable) {
    PivotSession s([](PivotBook& b) {
        b.report_sheet().pivots.push_back(named("Broken", 2, "J3", "Gone!A1:B2"));
        b.report_sheet().pivots.push_back(named("Cities", 3, "F3"));
    });
    auto& data = *s.edit_wb().sheet_mut(0);
    data.set_value(1, 2, Value::number(100));
    data.set_value(1, 1, Value::from("Austin"));
    auto result = s.run("data.refreshAll");
    ASSERT_TRUE(result) << result.error().message();
    ASSERT_EQ((*result)["refreshed"], 2);
    ASSERT_EQ((*result)["errors"].size(), 1u);
    EXPECT_EQ((*result)["errors"][0]["pivot"], "Broken");
    EXPECT_FALSE((*result)["errors"][0]["error"].get<std::string>().empty());
    EXPECT_EQ(s.text(1, "B4"), "105");
    EXPECT_EQ(s.text(1, "F5"), "Austin");
}

TEST(PivotCommands, RefreshAllWithoutPivotTables) {
    // Built by hand, with a new workbook that holds no pivot table. This isn't an error: the reply
    // has a zero count and an empty error list.
    Session session;
    session.docs.push_back(DocState::make(orlith_model::workbook::Workbook::make(), std::nullopt, "Book1"));
    const auto table = pc::specs();
    auto result = cmd::execute_with(table, session, "data.refreshAll", json::object());
    ASSERT_TRUE(result);
    EXPECT_EQ(json_text(*result), R"({"errors":[],"refreshed":0})");
}

// Both charts must still be there afterwards. The one bound to the deleted table only loses its
// link, and the one bound to Cities keeps it.
TEST(PivotCommands, DeleteUnbindsChartsEmptiesTheReportAndMovesLaterTablesUp) {
    PivotSession s([](PivotBook& b) {
        b.report_sheet().pivots.push_back(named("Cities", 3, "F3"));
        orlith_model::features::Chart bound;
        bound.pivot = "Sheet2!PivotTable1";
        orlith_model::features::Chart other;
        other.pivot = "Sheet2!Cities";
        b.wb.sheet_mut(0)->charts = {bound, other};
    });
    // Makes sure that the report was written, as otherwise the empty cells checked below would
    // prove nothing.
    ASSERT_EQ(s.text(1, "A4"), "East");
    auto result = s.run("pivot.delete", {{"pivot", "pivottable1"}});
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(json_text(*result), "{}");
    const auto& charts = s.wb().sheet(0)->charts;
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0].pivot, std::nullopt);
    EXPECT_EQ(charts[1].pivot, "Sheet2!Cities");
    EXPECT_EQ(s.text(1, "A4"), "");
    EXPECT_EQ(s.text(1, "B6"), "");
    // Cities was at index 1 and is now at 0, so an index found before a delete must not be used
    // after it.
    ASSERT_EQ(s.wb().sheet(1)->pivots.size(), 1u);
    EXPECT_EQ(s.wb().sheet(1)->pivots[0].name, "Cities");
    EXPECT_EQ(s.session.docs[0].undo.back().label, "Delete PivotTable");
}

// The callback changes the definition and returns an answer, which `update` then completes with
// the range of the rewritten report. The first two arguments are the sheet and the index of the
// table on it.
TEST(PivotCommands, UpdateShapesTheChangeResult) {
    PivotSession s;
    const auto run = [&](json answer) {
        auto result = pc::update(s.session, 1, 0, false, [&](PivotTable& def, const pv::Source&) -> pc::Reply {
            def.grand_totals_cols = false;
            return answer;
        });
        return result ? json_text(*result) : result.error().message();
    };
    // An answer that is neither null nor an object is passed on untouched, without a range.
    EXPECT_EQ(run(json::array({1})), "[1]");
    // The change is stored before the report is written: no grand total row.
    EXPECT_EQ(run(nullptr), R"({"range":"A3:B5"})");
    // The range in the answer is replaced by the real one, and the other keys are kept.
    EXPECT_EQ(run({{"range", "Z1"}, {"x", 1}}), R"({"range":"A3:B5","x":1})");
    EXPECT_FALSE(s.wb().sheet(1)->pivots[0].grand_totals_cols);
    // Index 5 is past the sheet's only table and gives an error before anything is changed.
    EXPECT_EQ(pc::update(s.session, 1, 5, false, [](PivotTable&, const pv::Source&) -> pc::Reply { return json(); })
                  .error()
                  .message(),
              "There's no such PivotTable.");
    const auto before = s.session.docs[0].wb;
    auto refused = pc::update(s.session, 1, 0, false, [](PivotTable& def, const pv::Source&) -> pc::Reply {
        // The name is changed before the refusal, to show that the callback works on something
        // that is thrown away when it returns an error.
        def.name = "Changed";
        return pc::other("no");
    });
    EXPECT_EQ(refused.error().message(), "no");
    EXPECT_TRUE(s.session.docs[0].wb.ptr_eq(before));
}
// One table with as many special cases as possible: a calculated field in use and one not in use,
// a filter on a row field and a filter of its own, and a value that names its field in another
// case.
TEST(PivotQueries, FieldsDescribeTheTableAndItsSourceColumns) {
    PivotSession s([](PivotBook& b) {
        auto& def = b.def();
        def.id = 12;
        def.subtotals_top = false;
        def.calculated_fields = {{"Bonus", "=Sales*0.1"}, {"Spare", "=1"}};
        orlith_model::features::PivotValue bonus;
        // Written in lower case on purpose: the value is reported with this spelling, while the
        // field list still counts it as a use of "Bonus".
        bonus.source_col = "bonus";
        bonus.name = "Sum of Bonus";
        bonus.number_format = "0.0";
        def.values.push_back(bonus);
        def.filters.push_back({"Region", std::vector<std::string>{"East"}});
        def.filters.push_back({"Sales", std::nullopt});
        def.values_position = 1;
    });
    auto result = s.run("pivot.fields");
    ASSERT_TRUE(result) << result.error().message();
    const json& out = *result;
    EXPECT_EQ(out["id"], 12);
    EXPECT_TRUE(out["id"].is_number_integer());
    EXPECT_EQ(out["anchor"], "A3");
    // Sales is the only report filter and takes row 1. Below the anchor come the header in row 3,
    // East in row 4 and the total in row 5, and the second value widens the report to column C.
    EXPECT_EQ(out["range"], "A1:C5");  // the report filters above the anchor, West filtered out
    EXPECT_EQ(out["sheet"], "Sheet2");
    EXPECT_EQ(out["subtotals"], "bottom");
    EXPECT_EQ(out["valuesPosition"], 1);
    EXPECT_EQ(out["records"], 4);
    EXPECT_FALSE(out.contains("error"));
    // Region is also a row field, so its filter isn't a report filter. A null `selected` means
    // that no items were picked, which is different from an empty list.
    EXPECT_EQ(json_text(out["filters"]),
              R"([{"field":"Region","report":false,"selected":["East"]},)"
              R"({"field":"Sales","report":true,"selected":null}])");
    EXPECT_EQ(json_text(out["values"][1]),
              R"({"field":"bonus","func":"sum","name":"Sum of Bonus","numberFormat":"0.0","showAs":"normal"})");
    EXPECT_EQ(out["values"][0]["numberFormat"], nullptr);
    EXPECT_EQ(json_text(out["rows"]), R"([{"collapsed":[],"field":"Region","group":"none","sort":"asc"}])");

    const json& fields = out["fields"];
    // Three source columns and then the two calculated fields, in that order.
    ASSERT_EQ(fields.size(), 5u);
    // West is still among the samples although the filter hides it, since they come from the
    // source and not from the report.
    EXPECT_EQ(json_text(fields[0]),
              R"({"areas":["rows"],"date":false,"name":"Region","numeric":false,"samples":["East","West"]})");
    EXPECT_EQ(json_text(fields[2]["areas"]), R"(["values","filters"])");
    EXPECT_EQ(fields[2]["numeric"], true);
    // A calculated field has no source items, so its samples are empty, and it is reported as
    // numeric.
    EXPECT_EQ(json_text(fields[3]), R"({"areas":["values"],"calculated":true,"date":false,)"
                                    R"("formula":"=Sales*0.1","name":"Bonus","numeric":true,"samples":[]})");
    EXPECT_EQ(json_text(fields[4]["areas"]), "[]");

    // Both ids must give the same text. Neither may leave a journal entry or an undo step, which
    // is checked after the two have run.
    auto twin = s.run("pivot.fieldList");
    ASSERT_TRUE(twin);
    EXPECT_EQ(json_text(*twin), json_text(out));
    EXPECT_TRUE(s.session.journal.empty());
    EXPECT_TRUE(s.session.docs[0].undo.empty());
}

TEST(PivotQueries, SettingsReadBackAsTheyAreStored) {
    struct Case {
        bool subtotals;
        bool top;
        const char* expected;
    };
    // With subtotals off the position doesn't matter and the answer is "none" both times, even
    // though the stored position differs.
    const Case cases[] = {{false, true, "none"}, {false, false, "none"}, {true, true, "top"}, {true, false, "bottom"}};
    std::vector<orlith_model::workbook::SheetHandle> sheets;
    sheets.emplace_back(orlith_model::sheet::Sheet::make("Data"));
    for (const auto& c : cases) {
        PivotTable def;
        def.subtotals = c.subtotals;
        def.subtotals_top = c.top;
        EXPECT_EQ(pc::pivot_json(sheets, 0, def)["subtotals"], c.expected);
    }
    PivotTable def;
    def.anchor = PivotBook::cell("AB12");
    def.layout = orlith_model::features::PivotLayout::Tabular;
    // Sheet index 3 doesn't exist in a list of one, which gives an empty sheet name. The table was
    // never written, so its range is null.
    const json out = pc::pivot_json(sheets, 3, def);
    EXPECT_EQ(out["anchor"], "AB12");
    EXPECT_EQ(out["layout"], "tabular");
    EXPECT_EQ(out["range"], nullptr);
    EXPECT_EQ(out["sheet"], "");
    EXPECT_EQ(out["valuesPosition"], nullptr);
}

// A client can still show the table when its source is gone: the reply has `error` in place of
// `records`, and the fields are down to the calculated ones, which need no source column.
TEST(PivotQueries, AnUnreadableSourceIsReportedNotFailed) {
    PivotSession s([](PivotBook& b) { b.def().calculated_fields = {{"Bonus", "=1"}}; });
    s.edit_wb().sheet_mut(1)->pivots[0].source = "Gone!A1:C5";
    auto result = s.run("pivot.fields", {{"pivot", "PivotTable1"}});
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_FALSE(result->contains("records"));
    EXPECT_EQ((*result)["error"], pv::read_source(s.wb(), "Gone!A1:C5", 1).error());
    ASSERT_EQ((*result)["fields"].size(), 1u);
    EXPECT_EQ((*result)["fields"][0]["name"], "Bonus");
}

TEST(PivotQueries, SamplesAreTheFirstFiveItemsInItemOrder) {
    PivotSession s([](PivotBook& b) {
        auto& data = *b.wb.sheet_mut(0);
        data.set_value(0, 3, Value::from("Code"));
        for (std::uint32_t r = 1; r <= 20; ++r) {
            // Odd rows count down from 20 to 2 and even rows hold texts, so the order in the sheet
            // differs from the item order. Numbers sort before texts, which gives 2, 4, 6, 8 and
            // 10 as the first five.
            data.set_value(r, 3, r % 2 ? Value::number(21 - r) : Value::from("t" + std::to_string(r)));
        }
        b.def().source = "Sheet1!$A$1:$D$21";
    });
    auto result = s.run("pivot.fields");
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(json_text((*result)["fields"][3]["samples"]), R"(["2","4","6","8","10"])");
}

TEST(PivotQueries, ListGivesEveryTableInSheetOrder) {
    PivotSession none([](PivotBook& b) { b.report_sheet().pivots.clear(); });
    EXPECT_EQ(json_text(*none.run("pivot.list")), "[]");

    PivotSession s([](PivotBook& b) {
        b.wb.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet3"));
        // Added before the table on Sheet1, so the expected result shows that the list goes by
        // sheet and not by when a table was added.
        b.wb.sheet_mut(2)->pivots.push_back(named("Third", 5, "B2"));
        b.wb.sheet_mut(0)->pivots.push_back(named("First", 6, "H2"));
        b.report_sheet().pivots.clear();
    });
    auto result = s.run("pivot.list");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 2u);
    EXPECT_EQ((*result)[0]["name"], "First");
    EXPECT_EQ((*result)[0]["sheet"], "Sheet1");
    EXPECT_EQ((*result)[1]["name"], "Third");
    EXPECT_EQ((*result)[1]["sheet"], "Sheet3");
    // An entry of the list is exactly what `pivot_json` gives for that table, so a change to that
    // function shows up in this query as well.
    EXPECT_EQ(json_text((*result)[1]), json_text(pc::pivot_json(s.wb().sheets, 2, s.wb().sheet(2)->pivots[0])));
}

}  // namespace
