#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json_forms.h"
#include "orlith_model/doc/table.h"
#include "orlith_model/features/table.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_model::testing::read_failure;
using ::testing::StartsWith;

Table table_with_columns(std::vector<std::string> names) {
    Table table;
    for (auto& name : names) {
        TableColumn column;
        column.name = std::move(name);
        table.columns.push_back(std::move(column));
    }
    return table;
}

TEST(TableColumnIndex, MatchesNamesIgnoringAsciiCaseOnly) {
    const Table table = table_with_columns({"Region", "Sales", "é", "", "Sales"});
    struct Case {
        const char* name;
        std::optional<std::size_t> index;
    };
    const Case cases[] = {
        {"Sales", 1},
        {"sales", 1},
        {"SALES", 1},
        {"Sales ", std::nullopt},
        {" Sales", std::nullopt},
        {"Sale", std::nullopt},
        {"é", 2},
        {"É", std::nullopt},
        {"", 3},
        {"Missing", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(table.column_index(c.name), c.index) << '"' << c.name << '"';
}

TEST(TableColumnIndex, NothingInATableWithoutColumns) { EXPECT_EQ(Table{}.column_index(""), std::nullopt); }

TEST(TableColumnJson, OptionalKeysReadAbsentAndWriteBackAsNull) {
    auto column = json::from_text<TableColumn>(R"({"name": "Sales", "totals": {"Sum": null}, "totals_label": null})");
    ASSERT_TRUE(column) << column.error();
    EXPECT_EQ(column->totals, TotalsFn::Sum);
    std::string text;
    ASSERT_TRUE(json::to_text(*column, text));
    EXPECT_EQ(text,
              "{\n  \"name\": \"Sales\",\n  \"totals\": \"Sum\",\n  \"totals_label\": null,\n  \"formula\": null,\n"
              "  \"unique_name\": null,\n  \"xml\": null\n}");
}

TEST(TableColumnJson, RoundTripsAnXmlBinding) {
    TableColumn column;
    column.name = "Qty";
    column.totals = TotalsFn::Custom;
    column.totals_label = "=SUM([Qty])";
    column.formula = "";
    column.unique_name = "Qty1";
    column.xml = XmlColumnPr{3, "/a/b/@qty", "integer", true};
    std::string text;
    ASSERT_TRUE(json::to_text(column, text));
    auto back = json::from_text<TableColumn>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, column);
}

TEST(TableColumnJson, ReadFailures) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"name": "A"})", "missing field `totals`"},
        {R"({"name": "A", "totals": "sum"})",
         "unknown variant `sum`, expected one of `None`, `Average`, `Count`, `CountNums`, `Max`, `Min`, `Sum`, "
         "`StdDev`, `Var`, `Custom`"},
        {R"({"name": "A", "totals": "CountNumbers"})", "unknown variant `CountNumbers`"},
        {R"(["A", "None", null])", "invalid length 3, expected struct TableColumn with 6 elements"},
        {R"({"name": "A", "totals": "None", "xml": {"map_id": 1, "xpath": "/x", "data_type": "string"}})",
         "missing field `denormalized`"},
        {R"({"name": "A", "totals": "None", "xml": [1, "/x", "string"]})",
         "invalid length 3, expected struct XmlColumnPr with 4 elements"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(read_failure<TableColumn>(c.text), StartsWith(c.message)) << c.text;
    }
}

TEST(TableColumnJson, ArrayFormMayLeaveOffTheLastTwo) {
    auto column = json::from_text<TableColumn>(R"(["Region", "None", "Total", null])");
    ASSERT_TRUE(column) << column.error();
    EXPECT_EQ(column->totals_label, "Total");
    EXPECT_EQ(column->xml, std::nullopt);
}

const char* const table_example =
    R"({"id": 3, "name": "Table1", "range": {"start": {"row": 0, "col": 0}, "end": {"row": 5, "col": 1}}, "header_row": true, "totals_row": true, "columns": [{"name": "Region", "totals": "None", "totals_label": "Total", "formula": null, "unique_name": null, "xml": null}, {"name": "Sales", "totals": "Sum", "totals_label": null, "formula": null, "unique_name": null, "xml": null}], "style": "TableStyleMedium2", "banded_rows": true, "banded_cols": false, "first_col": false, "last_col": false, "filter_button": true, "filter": [], "table_type": null, "connection_id": null})";

TEST(TableJson, WritesTheDocumentLayout) {
    auto table = json::from_text<Table>(table_example);
    ASSERT_TRUE(table) << table.error();
    std::string text;
    ASSERT_TRUE(json::to_text(*table, text));
    EXPECT_EQ(text, R"({
  "id": 3,
  "name": "Table1",
  "range": {
    "start": {
      "row": 0,
      "col": 0
    },
    "end": {
      "row": 5,
      "col": 1
    }
  },
  "header_row": true,
  "totals_row": true,
  "columns": [
    {
      "name": "Region",
      "totals": "None",
      "totals_label": "Total",
      "formula": null,
      "unique_name": null,
      "xml": null
    },
    {
      "name": "Sales",
      "totals": "Sum",
      "totals_label": null,
      "formula": null,
      "unique_name": null,
      "xml": null
    }
  ],
  "style": "TableStyleMedium2",
  "banded_rows": true,
  "banded_cols": false,
  "first_col": false,
  "last_col": false,
  "filter_button": true,
  "filter": [],
  "table_type": null,
  "connection_id": null
})");
}

TEST(TableJson, TheLastThreeKeysMayBeMissing) {
    auto table = json::from_text<Table>(
        R"({"id": 1, "name": "T", "range": [[0, 0], [3, 0]], "header_row": false, "totals_row": false, "columns": [],
            "style": "", "banded_rows": false, "banded_cols": false, "first_col": false, "last_col": false,
            "filter_button": false})");
    ASSERT_TRUE(table) << table.error();
    EXPECT_TRUE(table->filter.empty());
    std::string text;
    ASSERT_TRUE(json::to_text(*table, text));
    EXPECT_THAT(text, ::testing::EndsWith("\"filter\": [],\n  \"table_type\": null,\n  \"connection_id\": null\n}"));

    auto array =
        json::from_text<Table>(R"([1, "T", [[0, 0], [3, 0]], true, false, [], "", false, false, false, false, true])");
    ASSERT_TRUE(array) << array.error();
    EXPECT_EQ(array->table_type, std::nullopt);
}

TEST(TableJson, RoundTripsFilterAndXmlTable) {
    Table table;
    table.id = 4294967295u;
    table.name = "Orders";
    table.range = {{2, 1}, {40, 3}};
    table.columns.resize(2);  // shorter than the range: kept as it is
    table.columns[0].name = "Id";
    table.filter = {{1, FilterCriterion(FilterCriterion::Values{{"x"}, false})}};
    table.table_type = "xml";
    table.connection_id = 7;
    std::string text;
    ASSERT_TRUE(json::to_text(table, text));
    auto back = json::from_text<Table>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, table);
}

TEST(TableJson, ReadFailures) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"([1, "T", [[0, 0], [3, 0]], true, false, [], "", false, false, false, false])",
         "invalid length 11, expected struct Table with 15 elements"},
        {R"({"id": 1, "name": "T", "range": [[0, 0], [3, 0]], "header_row": false, "totals_row": false,
             "columns": [], "banded_rows": false, "banded_cols": false, "first_col": false, "last_col": false,
             "filter_button": false})",
         "missing field `style`"},
        {R"({"id": 1.0})", "invalid type: floating point `1.0`, expected u32"},
        {R"([1, "T", [[0, 0], [3, 0]], true, false, [{"name": "A", "totals": "sum"}]])", "unknown variant `sum`"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(read_failure<Table>(c.text), StartsWith(c.message)) << c.text;
    }
}

}  // namespace
