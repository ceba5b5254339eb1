/*
 * Checks the JSON form of pivot tables and of the fields, values, filters and calculated fields
 * inside them. Two templates carry the common steps: one reads a text that must be valid, the
 * other writes a record and compares what is read back. The tests go from defaults through partly
 * filled texts to a full definition, and end with a table of refused texts and their exact
 * messages. Each test makes its own records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_forms.h"
#include "orlith_model/doc/pivot.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::testing::read_failure;
using orlith_model::testing::text_of;

// On failure the test is marked as failed but goes on with a default record, so a later comparison
// may fail as well. T must therefore be default constructible.
template <typename T>
T read(const std::string& text) {
    auto record = json::from_text<T>(text);
    EXPECT_TRUE(record) << text << ": " << record.error();
    return record ? *record : T{};
}

// Returns void because ASSERT_TRUE needs that. A failed read leaves only this helper, and the
// calling test continues with its next line.
template <typename T>
void expect_round_trip(const T& record) {
    const std::string text = text_of(record);
    auto back = json::from_text<T>(text);
    ASSERT_TRUE(back) << text << ": " << back.error();
    EXPECT_EQ(*back, record) << text;
}

// Every key has a default, so both empty forms are valid. The written text spells all nineteen
// out, which fixes their order; the array form relies on the same order.
TEST(PivotTableJson, TheEmptyObjectIsTheDefaultWrittenInFull) {
    EXPECT_EQ(read<PivotTable>("{}"), PivotTable{});
    EXPECT_EQ(read<PivotTable>("[]"), PivotTable{});
    EXPECT_EQ(text_of(PivotTable{}),
              "{\n  \"id\": 0,\n  \"name\": \"PivotTable1\",\n  \"source\": \"\",\n  \"anchor\": {\n"
              "    \"row\": 0,\n    \"col\": 0\n  },\n  \"rows\": [],\n  \"columns\": [],\n  \"values\": [],\n"
              "  \"filters\": [],\n  \"layout\": \"Compact\",\n  \"grand_totals_rows\": true,\n"
              "  \"grand_totals_cols\": true,\n  \"subtotals\": true,\n  \"subtotals_top\": true,\n"
              "  \"style\": \"PivotStyleLight16\",\n  \"show_headers\": true,\n  \"last_range\": null,\n"
              "  \"calculated_fields\": [],\n  \"values_on_rows\": false,\n  \"values_position\": null\n}");
}

TEST(PivotTableJson, MissingKeysKeepTheDefaults) {
    // Two keys are one letter short of real ones, `grand_totals_row` and `calculated_field`. They
    // count as unknown and are skipped, so the row totals stay true despite the false given here.
    const PivotTable table = read<PivotTable>(
        R"({"grand_totals_row": false, "calculated_field": [], "subtotals_top": false, "values_position": 0,
            "layout": {"Tabular": null}})");
    PivotTable expected;
    expected.subtotals_top = false;
    expected.values_position = 0;
    expected.layout = PivotLayout::Tabular;
    EXPECT_EQ(table, expected);
    EXPECT_NE(text_of(table).find("\"layout\": \"Tabular\""), std::string::npos);

    // Elements are taken in key order, here id and name, and the rest of the table keeps its
    // defaults.
    const PivotTable pair = read<PivotTable>(R"([5, "X"])");
    EXPECT_EQ(pair.id, 5u);
    EXPECT_EQ(pair.name, "X");
    EXPECT_EQ(pair.style, "PivotStyleLight16");
}

TEST(PivotTableJson, AFullDefinitionRoundTrips) {
    PivotTable table;
    table.id = 4294967295u;
    table.name = "Sales by region";
    table.source = "'My Sheet'!$A$1:$E$200";
    table.anchor = CellRef{2, 7};
    // The first field lists "East" in one list and "West", "East" in the other, so swapping the
    // two lists or sorting them would show. The empty string is an item of its own and must be
    // kept.
    table.rows = {PivotField{"Region", PivotSort::None, PivotDateGroup::None, {"East", ""}, {"West", "East"}},
                  PivotField{"Date", PivotSort::Desc, PivotDateGroup::Quarters, {}}};
    table.columns = {PivotField{"Product", PivotSort::Asc, PivotDateGroup::Days, {}}};
    table.values = {PivotValue{"Sales", PivotFunc::CountNumbers, "Count Numbers of Sales", PivotShowAs::Rank, ""},
                    PivotValue{"Bonus", PivotFunc::VarP, "Varp of Bonus", PivotShowAs::PercentOfRowTotal, "#,##0"}};
    // The first filter has an empty selection and the second has none at all. The two must not
    // turn into each other.
    table.filters = {PivotFilter{"Year", std::vector<std::string>{}}, PivotFilter{"Rep", std::nullopt, {"Ann", "Bo"}}};
    table.layout = PivotLayout::Outline;
    table.grand_totals_cols = table.show_headers = false;
    table.style = "PivotStyleMedium9";
    table.last_range = RangeRef{CellRef{2, 7}, CellRef{40, 12}};
    table.calculated_fields = {PivotCalcField{"Bonus", "=Sales*0.1"}};
    table.values_on_rows = true;
    // The largest unsigned 64-bit value; passing through a double would round it to 2 to the power
    // of 64.
    table.values_position = 18446744073709551615u;
    expect_round_trip(table);

    // Two tables with the same id stand side by side, so a list that dropped duplicates would not
    // compare equal.
    const std::vector<PivotTable> twins = {table, table, PivotTable{}};
    expect_round_trip(twins);
    expect_round_trip(std::vector<PivotTable>{});
    EXPECT_EQ(text_of(std::vector<PivotTable>{}), "[]");
}

TEST(PivotEntriesJson, EmptyObjectsReadAsTheirDefaults) {
    const PivotField field = read<PivotField>("{}");
    EXPECT_EQ(field, PivotField{});
    // Ascending is the default sort, so an unsorted field has to say "None" explicitly.
    EXPECT_EQ(field.sort, PivotSort::Asc);
    EXPECT_NE(text_of(field).find("\"sort\": \"Asc\""), std::string::npos);
    EXPECT_EQ(read<PivotField>(R"({"sort": "None"})").sort, PivotSort::None);

    // Keys are matched by case: `Func` is unknown and skipped, which leaves the function at its
    // default instead of Max.
    const PivotValue value = read<PivotValue>(R"({"Func": "Max"})");
    EXPECT_EQ(value, PivotValue{});
    EXPECT_NE(text_of(value).find("\"number_format\": null"), std::string::npos);
    // An empty number format differs from an absent one, which is written as null.
    EXPECT_EQ(read<PivotValue>(R"({"number_format": ""})").number_format, "");
    EXPECT_EQ(read<PivotValue>(R"({"func": {"CountNumbers": null}})").func, PivotFunc::CountNumbers);

    // Null means no selection is stored, while an empty list is a selection with nothing in it. It
    // is written back as [] so that the difference survives.
    EXPECT_EQ(read<PivotFilter>(R"({"selected": null})").selected, std::nullopt);
    const PivotFilter none = read<PivotFilter>(R"({"selected": []})");
    ASSERT_TRUE(none.selected.has_value());
    EXPECT_TRUE(none.selected->empty());
    EXPECT_NE(text_of(none).find("\"selected\": []"), std::string::npos);

    // A short array is accepted, and the missing formula becomes an empty string.
    EXPECT_EQ(read<PivotCalcField>(R"(["Bonus"])"), (PivotCalcField{"Bonus", ""}));
}

TEST(PivotJson, ReadFailures) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The first row shows that an unknown key is passed over whatever its value, so the repeated
    // `name` is what gets reported. Errors inside nested records come out with their own message
    // and without the name of the outer key. The long array near the end has one element more than
    // the nineteen keys of a table.
    const Case tables[] = {
        {R"({"func": 1, "name": "A", "name": "B"})", "duplicate field `name`"},
        {R"({"name": null})", "invalid type: null, expected a string"},
        {R"({"source": 5})", "invalid type: integer `5`, expected a string"},
        {R"({"rows": {}})", "invalid type: map, expected a sequence"},
        {R"({"id": -1})", "invalid value: integer `-1`, expected u32"},
        {R"({"id": 4294967296})", "invalid value: integer `4294967296`, expected u32"},
        {R"({"id": 1.5})", "invalid type: floating point `1.5`, expected u32"},
        {R"({"values_position": -1})", "invalid value: integer `-1`, expected u64"},
        {R"({"layout": "compact"})", "unknown variant `compact`, expected one of `Compact`, `Outline`, `Tabular`"},
        {R"({"anchor": {"row": 0}})", "missing field `col`"},
        {R"({"last_range": 1})", "invalid type: integer `1`, expected struct RangeRef"},
        {R"({"values": [{"func": "CountNums"}]})",
         "unknown variant `CountNums`, expected one of `Sum`, `Count`, `Average`, `Max`, `Min`, `Product`, "
         "`CountNumbers`, `StdDev`, `StdDevP`, `Var`, `VarP`"},
        {R"({"values": [{"func": "StdDevp"}]})",
         "unknown variant `StdDevp`, expected one of `Sum`, `Count`, `Average`, `Max`, `Min`, `Product`, "
         "`CountNumbers`, `StdDev`, `StdDevP`, `Var`, `VarP`"},
        {R"({"values": [{"show_as": "percentOfGrandTotal"}]})",
         "unknown variant `percentOfGrandTotal`, expected one of `Normal`, `PercentOfGrandTotal`, "
         "`PercentOfColumnTotal`, `PercentOfRowTotal`, `RunningTotal`, `Rank`"},
        {R"({"rows": [{"sort": null}]})", "expected value"},
        {R"({"rows": [{"collapsed_items": [], "collapsed_items": []}]})", "duplicate field `collapsed_items`"},
        {R"({"rows": [{"collapsed_items": [1]}]})", "invalid type: integer `1`, expected a string"},
        {R"({"rows": [{"date_group": "Weeks"}]})",
         "unknown variant `Weeks`, expected one of `None`, `Years`, `Quarters`, `Months`, `Days`"},
        {R"({"rows": [["a", "Asc", "None", [], [], 1]]})", "trailing characters"},
        {R"({"rows": [["a", "Asc", "None", [], 1]]})", "invalid type: integer `1`, expected a sequence"},
        {R"({"rows": [5]})", "invalid type: integer `5`, expected struct PivotField"},
        {R"({"values": ["Sum"]})", "invalid type: string \"Sum\", expected struct PivotValue"},
        {R"({"filters": [{"selected": [null]}]})", "invalid type: null, expected a string"},
        {R"({"filters": [{"item_order": [1]}]})", "invalid type: integer `1`, expected a string"},
        {R"({"filters": [true]})", "invalid type: boolean `true`, expected struct PivotFilter"},
        {R"({"calculated_fields": [["a", "b", "c"]]})", "trailing characters"},
        {R"({"calculated_fields": [null]})", "invalid type: null, expected struct PivotCalcField"},
        {"[0, \"\", \"\", [0, 0], [], [], [], [], \"Compact\", true, true, true, true, \"\", true, null, [], false, "
         "null, 1]",
         "trailing characters"},
        {R"("PivotTable1")", "invalid type: string \"PivotTable1\", expected struct PivotTable"},
    };
    // Whole messages are compared here, so adding an enum value means extending the list of
    // variants in the rows that quote it.
    for (const Case& c : tables) EXPECT_EQ(read_failure<PivotTable>(c.text), c.message) << c.text;
    EXPECT_EQ(read_failure<std::vector<PivotTable>>("{}"), "invalid type: map, expected a sequence");
}

}  // namespace
