/*
 * Drives pivot table creation through session commands and checks the JSON reply or error message,
 * then the workbook, selection and undo state left behind. A test builds a workbook, moves it into
 * a CreateSession and runs commands by id. The small sales workbook serves the creation, naming
 * and table tests, while generated column data feeds the recommendation tests. Without a
 * destination a report goes on a new sheet inserted at the active sheet's index and made active,
 * so Sheet1 moves up by one and later steps must name it or use its new index.
 */
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "pivot_write_fixture.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::json_text;
using orlith_engine::selection::Selection;
using orlith_engine::testing::PivotBook;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotTable;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;
namespace pc = orlith_engine::cmd::pivot;

// Region, City, Sales in Sheet1!A1:C5 and, beside it, Date (dates) and Units
// in D1:E5; Sheet1 alone and active, B2 selected.
Workbook sales_book() {
    PivotBook book;
    Workbook wb = std::move(book.wb);
    // Sheet1 has to be the sole sheet: the tests expect the first new one to be called Sheet2 and
    // count sheets exactly.
    wb.sheets.pop_back();
    auto& data = *wb.sheet_mut(0);
    data.set_value(0, 3, Value::from("Date"));
    data.set_value(0, 4, Value::from("Units"));
    for (std::uint32_t r = 1; r <= 4; ++r) {
        // The four dates run from 45040 to 45160, in steps of 40 days.
        data.set_value(r, 3, Value::number(45000 + 40.0 * r));
        data.set_value(r, 4, Value::number(r));
    }
    // The date format goes on D2 alone; D3:D5 stay plain numbers, yet the grouping cases below
    // still expect Date to be accepted as a date field.
    data.set_style(1, 3, wb.styles.derive(0, [](orlith_model::style::Style& style) {
        style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("yyyy-mm-dd"));
    }));
    return wb;
}

// Owns a session with one open document whose active cell is B2. The workbook is moved in, so a
// test must finish shaping it first or go through session.docs afterwards.
struct CreateSession {
    Session session;

    explicit CreateSession(Workbook wb = sales_book()) {
        session.docs.push_back(DocState::make(std::move(wb), std::nullopt, "Book1"));
        // Setting the selection directly, not through a command, keeps the undo list empty, which
        // later tests check.
        session.docs[0].sel = Selection::at(PivotBook::cell("B2"));
    }
    orlith_core::Result<json, orlith_engine::EngineError> run(std::string_view id, json params) {
        return session.execute(id, std::move(params));
    }
    // Folds success and failure into one string, so a single comparison covers both the JSON reply
    // and the error text.
    std::string outcome(std::string_view id, json params) {
        auto result = run(id, std::move(params));
        return result ? json_text(*result) : result.error().message();
    }
    DocState& doc() { return session.docs[0]; }
    const Workbook& wb() { return *doc().wb; }
    // Where the last pivot table stands, as "sheet name!anchor".
    std::string place() {
        // Stops at the first sheet in workbook order that has a pivot table and takes the last one
        // there, so the answer is clear as long as one sheet holds reports.
        for (const auto& sheet : wb().sheets) {
            if (!sheet->pivots.empty()) return sheet->name + "!" + sheet->pivots.back().anchor.a1();
        }
        return "none";
    }
};

json worked_params() { return {{"source", "A1:C5"}, {"rows", json::array({"Region"})}, {"values", {"Sales"}}}; }

TEST(PivotCreate, ANewSheetBeforeTheActiveOneHoldsTheReport) {
    CreateSession s;
    EXPECT_EQ(s.outcome("insert.pivotTable", worked_params()),
              R"({"anchor":"A3","fields":["Region","City","Sales"],"id":1,"name":"PivotTable1",)"
              R"("range":"A3:B6","sheet":"Sheet2","source":"Sheet1!$A$1:$C$5"})");
    ASSERT_EQ(s.wb().sheets.size(), 2u);
    EXPECT_EQ(s.wb().sheets[0]->name, "Sheet2");
    EXPECT_EQ(s.wb().active_sheet, 0u);
    EXPECT_EQ(s.doc().sel.active, PivotBook::cell("A3"));
    // Cells count from zero, so (5, 1) is B6, the bottom right corner of the range A3:B6 in the
    // reply.
    EXPECT_EQ(s.wb().sheet(0)->value(5, 1).display(), "42");
    // The saved selections go by sheet position: Sheet1 now stands at index 1, so its B2 has to be
    // found there.
    ASSERT_GE(s.doc().sels.size(), 2u);
    EXPECT_EQ(s.doc().sels[1].active, PivotBook::cell("B2"));  // Sheet1 keeps its selection
    EXPECT_EQ(s.doc().undo.back().label, "PivotTable");

    // Undo has to take away the sheet and bring B2 back; redo has to restore both sheets'
    // selections, which the two activations below read in turn.
    ASSERT_TRUE(s.run("edit.undo", json::object()));
    ASSERT_EQ(s.wb().sheets.size(), 1u);
    EXPECT_EQ(s.doc().sel.active, PivotBook::cell("B2"));
    ASSERT_TRUE(s.run("edit.redo", json::object()));
    ASSERT_TRUE(s.run("sheet.activate", {{"sheet", 1}}));
    EXPECT_EQ(s.doc().sel.active, PivotBook::cell("B2"));
    ASSERT_TRUE(s.run("sheet.activate", {{"sheet", 0}}));
    EXPECT_EQ(s.doc().sel.active, PivotBook::cell("A3"));
}

TEST(PivotCreate, DestinationsNameANewSheetOrACell) {
    struct Case {
        json params;
        std::string outcome;  // where the report stands, or the failure
    };
    // Case and outer spaces do not matter for the new-sheet word, and a value that is not text
    // counts as no destination. A range gives its top left cell, so H3:J9 means H3, and a bare H3
    // lands on the active sheet. The key `location` works like `destination`, and `sheet1` finds
    // Sheet1. ZZZ fails because it has no row number.
    const Case cases[] = {
        {{{"destination", "NEW"}}, "Sheet2!A3"},
        {{{"destination", " new "}}, "Sheet2!A3"},
        {{{"destination", ""}}, "Sheet2!A3"},
        {{{"destination", 5}}, "Sheet2!A3"},
        {{{"destination", "Sheet1!H3:J9"}}, "Sheet1!H3"},
        {{{"destination", "H3"}}, "Sheet1!H3"},
        {{{"destination", "'My Data'!B2"}}, "My Data!B2"},
        {{{"location", "sheet1!H3"}}, "Sheet1!H3"},
        {{{"destination", "Nowhere!A1"}}, "invalid parameters for `insert.pivotTable`: no sheet named `Nowhere`"},
        {{{"destination", "Sheet1!ZZZ"}}, "invalid parameters for `insert.pivotTable`: not a cell: `Sheet1!ZZZ`"},
    };
    for (const auto& c : cases) {
        Workbook wb = sales_book();
        // Gives the quoted name a sheet to match; the new sheet is still expected to be Sheet2
        // although it is the third one in the workbook.
        wb.sheets.emplace_back(Sheet::make("My Data"));
        CreateSession s(std::move(wb));
        json params = c.params;
        // update() overwrites keys that exist, but the cases use destination or location alone, so
        // the source and fields are added and nothing is lost.
        params.update(worked_params());
        auto result = s.run("insert.pivotTable", params);
        EXPECT_EQ(result ? s.place() : result.error().message(), c.outcome) << c.params.dump();
    }
}

// Structure protection blocks adding a sheet, whether by default or by asking for one, but not
// writing a report into cells of a sheet that exists.
TEST(PivotCreate, AProtectedStructureAllowsOnlyExistingSheets) {
    Workbook wb = sales_book();
    wb.protected_structure = true;
    CreateSession s(std::move(wb));
    json params = worked_params();
    EXPECT_EQ(s.outcome("insert.pivotTable", params), "The workbook is protected and cannot be changed.");
    params["destination"] = "New";
    EXPECT_EQ(s.outcome("insert.pivotTable", params), "The workbook is protected and cannot be changed.");
    params["destination"] = "Sheet1!H3";
    ASSERT_TRUE(s.run("insert.pivotTable", params));
    EXPECT_EQ(s.place(), "Sheet1!H3");
}

TEST(PivotCreate, NamesAreTrimmedUniqueOrTheFirstFree) {
    CreateSession s;
    const auto create = [&](json name) {
        json params = worked_params();
        // The source names its sheet because a successful run makes the new sheet active, and a
        // bare A1:C5 would then point there.
        params["source"] = "Sheet1!A1:C5";
        // A null argument leaves the key out altogether, which is a different input from the blank
        // name tried below.
        if (!name.is_null()) params["name"] = std::move(name);
        auto result = s.run("insert.pivotTable", params);
        return result ? (*result)["name"].get<std::string>() : result.error().message();
    };
    EXPECT_EQ(create(" Sales "), "Sales");
    // Names clash regardless of case, so SALES is refused after Sales. The blank name that follows
    // is trimmed to nothing and gets a generated one.
    EXPECT_EQ(create("SALES"), "A PivotTable with that name already exists.");
    EXPECT_EQ(create("   "), "PivotTable1");
    EXPECT_EQ(create(nullptr), "PivotTable2");

    std::vector<orlith_model::workbook::SheetHandle> sheets;
    sheets.emplace_back(Sheet::make("A"));
    EXPECT_EQ(pc::next_pivot_name(sheets), "PivotTable1");
    auto& pivots = sheets[0].make_mut().pivots;
    // With PivotTable2 and pivottable3 taken, 1 is the lowest free number. Once the second becomes
    // pivottable1, 1 and 2 are taken and the answer is 3, so gaps are filled and case is ignored.
    pivots.resize(2);
    pivots[0].name = "PivotTable2";
    pivots[1].name = "pivottable3";
    EXPECT_EQ(pc::next_pivot_name(sheets), "PivotTable1");
    pivots[1].name = "pivottable1";
    EXPECT_EQ(pc::next_pivot_name(sheets), "PivotTable3");
}

TEST(PivotCreate, FieldListEntries) {
    struct Case {
        json params;
        std::string outcome;  // rows|columns (with their grouping)|captions, or the failure
    };
    json many = json::array();
    // 512 names are followed by 88 numbers, and a number alone is an error, as the second case
    // shows. The expected success therefore means reading stops before the first number, and the
    // repeated Region gives one row field.
    for (int i = 0; i < 512; ++i) many.push_back("Region");
    for (int i = 0; i < 88; ++i) many.push_back(5);
    // The digit after the slash is the date grouping: 0 for none, 1 for years, 2 for quarters.
    // Grouping City, or asking for the unknown `weekly`, gives 0 and no error. Filters are not
    // printed, so that case shows just two bars. A `func` that is not text falls back to the
    // default, which is Sum for Sales and Count for the text column City.
    const Case cases[] = {
        {{{"rows", "Region"}}, "Region/0||"},
        {{{"rows", json::array({5})}},
         "invalid parameters for `insert.pivotTable`: fields are names or {field, func?, name?}"},
        {{{"values", json::array({{{"func", "sum"}}})}},
         "invalid parameters for `insert.pivotTable`: a field object needs `field`"},
        {{{"rows", json::array({{{"field", "date"}, {"group", "quarters"}}})}}, "Date/2||"},
        {{{"columns", json::array({{{"field", "Date"}, {"group", "Years"}}})}}, "|Date/1|"},
        {{{"rows", json::array({{{"field", "City"}, {"group", "years"}}})}}, "City/0||"},
        {{{"filters", json::array({{{"field", "Date"}, {"group", "quarters"}}})}}, "||"},
        {{{"rows", json::array({{{"field", "Date"}, {"group", "weekly"}}})}}, "Date/0||"},
        {{{"values", json::array({{{"field", "Sales"}, {"func", "avg"}}, {{"field", "Sales"}, {"func", 1}}})}},
         "||Average of Sales, Sum of Sales"},
        {{{"values", json::array({{{"field", "Units"}, {"name", "Pieces"}}, "City"})}}, "||Pieces, Count of City"},
        {{{"rows", many}}, "Region/0||"},
        {{{"rows", json::array({"Nope"})}},
         "invalid parameters for `insert.pivotTable`: no field `Nope` in the source data"},
    };
    for (const auto& c : cases) {
        CreateSession s;
        json params = c.params;
        params["source"] = "A1:E5";
        auto result = s.run("insert.pivotTable", params);
        std::string got;
        if (result) {
            // The new sheet took index 0 from Sheet1, so the report is there.
            const PivotTable& def = s.wb().sheet(0)->pivots[0];
            for (const auto* list : {&def.rows, &def.columns}) {
                for (const auto& f : *list) got += f.source_col + "/" + std::to_string(int(f.date_group));
                // The bar follows both lists even when they are empty, so a success has exactly
                // two: Region on rows alone reads `Region/0||`.
                got += "|";
            }
            for (std::size_t v = 0; v < def.values.size(); ++v) got += (v ? ", " : "") + def.values[v].name;
        } else {
            got = result.error().message();
        }
        EXPECT_EQ(got, c.outcome) << c.params.dump();
    }
}

// Objects and pivot tables share one run of ids, and a new report takes the highest one in use
// plus one, or 1 in a workbook that has none.
TEST(PivotCreate, IdsStandAboveObjectsAndPivotTables) {
    struct Case {
        void (*shape)(Workbook&);
        std::uint32_t id;
    };
    const Case cases[] = {
        {[](Workbook& wb) {
             // Chart 7 and pivot table 9 together give 10; looking at charts alone would give 8
             // and at pivot tables alone would hide a clash in the shape case.
             wb.sheet_mut(0)->charts.emplace_back().id = 7;
             wb.sheet_mut(0)->pivots.emplace_back().id = 9;
             wb.sheet_mut(0)->pivots.back().name = "Old";
         },
         10},
        {[](Workbook& wb) { wb.sheet_mut(0)->shapes.emplace_back().id = 12; }, 13},
        {[](Workbook&) {}, 1},
    };
    for (const auto& c : cases) {
        Workbook wb = sales_book();
        c.shape(wb);
        CreateSession s(std::move(wb));
        auto result = s.run("insert.pivotTable", worked_params());
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ((*result)["id"], c.id);
    }
}

// A name's scope is a sheet index, so inserting a sheet must shift the scopes at or after it.
// Other is active at index 1; the new sheet takes 1 and Other becomes 2, so There goes from 1 to
// 2. Here stays at 0, and Book, which belongs to the whole workbook, stays without a scope.
TEST(PivotCreate, NameScopesMoveWithTheirSheets) {
    Workbook wb = sales_book();
    wb.sheets.emplace_back(Sheet::make("Other"));
    wb.names.push_back({"Here", 0, "Sheet1!$A$1", "", false});
    wb.names.push_back({"There", 1, "Other!$A$1", "", false});
    wb.names.push_back({"Book", std::nullopt, "Sheet1!$B$1", "", false});
    wb.active_sheet = 1;
    CreateSession s(std::move(wb));
    s.doc().sel = Selection::at(PivotBook::cell("A1"));
    json params = worked_params();
    // Other is the active sheet here, so the source must name Sheet1.
    params["source"] = "Sheet1!A1:C5";
    ASSERT_TRUE(s.run("insert.pivotTable", params));
    EXPECT_EQ(s.wb().sheets[1]->name, "Sheet2");
    EXPECT_EQ(s.wb().names[0].scope, 0u);
    EXPECT_EQ(s.wb().names[1].scope, 2u);
    EXPECT_EQ(s.wb().names[2].scope, std::nullopt);
}

TEST(PivotCreate, ARefusedReportLeavesNothingBehind) {
    Workbook wb = sales_book();
    wb.sheet_mut(0)->set_value(4, 7, Value::from("kept"));  // H5
    CreateSession s(std::move(wb));
    // Starting from exactly one saved selection lets the size check below notice an entry added by
    // the refused run.
    s.doc().sels = {Selection::at(PivotBook::cell("B2"))};
    // Keeps a handle to the workbook, so that ptr_eq can show the refused run left the very same
    // object in place, not merely an equal copy.
    const auto before = s.doc().wb;
    json params = worked_params();
    params["destination"] = "Sheet1!G1";
    // City is needed to reach the kept cell. Region alone makes a report of four rows and two
    // columns, which from G1 covers G1:H4 and misses H5.
    params["rows"] = json::array({"Region", "City"});
    EXPECT_EQ(s.outcome("insert.pivotTable", params),
              "There's already data in Sheet1!H5. Do you want to replace it? (Run again with replace: true to "
              "overwrite.)");
    EXPECT_TRUE(s.doc().wb.ptr_eq(before));
    EXPECT_EQ(s.doc().sels.size(), 1u);
    EXPECT_EQ(s.doc().sel.active, PivotBook::cell("B2"));
    EXPECT_TRUE(s.doc().undo.empty());

    params["replace"] = true;
    ASSERT_TRUE(s.run("insert.pivotTable", params));
    EXPECT_EQ(s.place(), "Sheet1!G1");
}

TEST(PivotCreate, SummarizeATableByNameOrAtTheActiveCell) {
    Workbook wb = sales_book();
    orlith_model::features::Table table;
    table.name = "Sales";
    table.range = PivotBook::range("A1:C5");
    table.header_row = true;
    wb.sheet_mut(0)->tables.push_back(table);
    CreateSession s(std::move(wb));
    // The table name is matched without regard to case and wins over the source given beside it,
    // so the reply names Sales and not D1:E5.
    auto named = s.run("table.summarizePivot", {{"table", "sales"}, {"source", "Sheet1!D1:E5"}, {"rows", "Region"}});
    ASSERT_TRUE(named) << named.error().message();
    EXPECT_EQ((*named)["source"], "Sales");
    EXPECT_EQ(s.doc().undo.back().label, "Summarize with PivotTable");

    // The first report's sheet is now at index 0 and active, so Sheet1 has to be activated at
    // index 1 before C3, a cell inside the table, is selected.
    ASSERT_TRUE(s.run("sheet.activate", {{"sheet", 1}}));
    ASSERT_TRUE(s.run("selection.set", {{"range", "C3"}}));
    auto at_cell = s.run("table.summarizePivot", {{"destination", "Sheet1!H1"}});
    ASSERT_TRUE(at_cell) << at_cell.error().message();
    EXPECT_EQ((*at_cell)["source"], "Sales");

    const std::string unavailable =
        "command `table.summarizePivot` is not available right now: select a cell in a table";
    // E3 lies outside A1:C5, so no table is found there. A table name that does not exist gets the
    // same refusal.
    ASSERT_TRUE(s.run("selection.set", {{"range", "E3"}}));
    EXPECT_EQ(s.outcome("table.summarizePivot", json::object()), unavailable);
    EXPECT_EQ(s.outcome("table.summarizePivot", {{"table", "Nope"}}), unavailable);
}

// A source in Sheet1 from A1: the headers, then `rows` rows of cell(column, row);
// a column named Date is formatted as dates.
Workbook columns_book(const std::vector<std::string>& names, std::uint32_t rows,
                      const std::function<Value(std::size_t, std::uint32_t)>& cell) {
    Workbook wb = Workbook::make();
    auto& data = *wb.sheet_mut(0);
    // The date style is derived once and its handle reused for the cells of a Date column.
    const auto date = wb.styles.derive(0, [](orlith_model::style::Style& style) {
        style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("d-mmm-yy"));
    });
    for (std::uint32_t c = 0; c < names.size(); ++c) {
        data.set_value(0, c, Value::from(names[c]));
        for (std::uint32_t r = 1; r <= rows; ++r) {
            // Rows passed to `cell` start at 1, since row 0 holds the header.
            data.set_value(r, c, cell(c, r));
            if (names[c] == "Date") data.set_style(r, c, date);
        }
    }
    return wb;
}

// Region (4 labels), Product (12), Sales and Units (numbers) and, when asked,
// Date over 100 rows.
Workbook shop_book(bool dates) {
    std::vector<std::string> names{"Region", "Product", "Sales", "Units", "Date"};
    // Date stands last so that dropping it leaves the other column numbers, which the switch below
    // relies on, unchanged.
    if (!dates) names.pop_back();
    return columns_book(names, 100, [](std::size_t c, std::uint32_t r) {
        switch (c) {
        case 0: return Value::from("R" + std::to_string(r % 4));
        case 1: return Value::from("P" + std::to_string(r % 12));
        case 2: return Value::number(r * 1.5);
        case 3: return Value::number(r % 7);
        default: return Value::number(45000 + r);
        }
    });
}

std::string titles(const json& listed) {
    std::string out;
    for (const auto& s : listed["suggestions"]) out += s["index"].dump() + " " + s["title"].get<std::string>() + "; ";
    return out;
}

// The order of suggestions is part of the contract, because `apply` picks by index. With dates,
// the average by Product would come sixth and is cut; without them the quarters entry drops out,
// the later ones move up and the average becomes number 4.
TEST(PivotRecommend, RulesInOrderUpToFive) {
    struct Case {
        Workbook wb;
        std::string titles;
    };
    Case cases[] = {
        {shop_book(true),
         "0 Sum of Sales by Region; 1 Sum of Sales by Region and Product; 2 Sum of Sales by Date (quarters); "
         "3 Sum of Sales and Units by Region; 4 Count of Region by Region; "},
        {shop_book(false),
         "0 Sum of Sales by Region; 1 Sum of Sales by Region and Product; 2 Sum of Sales and Units by Region; "
         "3 Count of Region by Region; 4 Average of Sales by Product; "},
        {columns_book({"Name", "Amount"}, 50,
                      [](std::size_t c, std::uint32_t r) {
                          // Fifty rows with fifty different names give nothing to group by, so
                          // just the total is offered. The Code case reaches the same result with
                          // repeats: 2002 rows over r % 1001 hold 1001 labels, twice each. Kind
                          // still gets a count with two labels in two rows, while Note, with five
                          // in five and no numbers, gets nothing.
                          return c ? Value::number(r) : Value::from("N" + std::to_string(r));
                      }),
         "0 Sum of Amount; "},
        {columns_book({"Date", "Amount"}, 10,
                      [](std::size_t c, std::uint32_t r) { return Value::number(c ? r : 45000 + r); }),
         "0 Sum of Amount by Date (quarters); "},
        {columns_book({"Kind"}, 2, [](std::size_t, std::uint32_t r) { return Value::from("K" + std::to_string(r)); }),
         "0 Count of Kind by Kind; "},
        {columns_book({"Code", "Amount"}, 2002,
                      [](std::size_t c, std::uint32_t r) {
                          return c ? Value::number(r) : Value::from("C" + std::to_string(r % 1001));
                      }),
         "0 Sum of Amount; "},
        {columns_book({"Note"}, 5, [](std::size_t, std::uint32_t r) { return Value::from("n" + std::to_string(r)); }),
         ""},
    };
    for (auto& c : cases) {
        // The header and used range must be read before the workbook is moved into the session
        // below; that is also why the loop takes the cases by non-const reference.
        const std::string first = c.wb.sheet(0)->value(0, 0).display();
        const std::string used = c.wb.sheet(0)->used_range()->a1();
        CreateSession s(std::move(c.wb));
        auto listed = s.run("insert.recommendedPivotTables", {{"source", used}});
        ASSERT_TRUE(listed) << listed.error().message();
        EXPECT_EQ(titles(*listed), c.titles) << first;
        // Listing suggestions changes nothing, so there must be no undo step.
        EXPECT_TRUE(s.doc().undo.empty());
    }
    CreateSession dated(columns_book({"Date", "Amount"}, 3, [](std::size_t c, std::uint32_t r) {
        return Value::number(c ? r : 45000 + r);
    }));
    auto listed = dated.run("insert.recommendedPivotTables", {{"source", "A1:B4"}});
    ASSERT_TRUE(listed);
    // The middle piece uses ~ in its raw string delimiter because its text contains `)"` after
    // quarters, which would end a plain raw string early.
    EXPECT_EQ(json_text(*listed),
              R"({"source":"Sheet1!$A$1:$B$4","suggestions":[{"columns":[],"index":0,)"
              R"~("rows":[{"field":"Date","group":"quarters"}],"title":"Sum of Amount by Date (quarters)",)~"
              R"("values":[{"field":"Amount","func":"sum"}]}]})");
}

TEST(PivotRecommend, ApplyCreatesTheChosenSuggestion) {
    CreateSession s(shop_book(false));
    // Index 1 is the Region and Product suggestion in the list without dates, which is why Product
    // is expected on columns below.
    auto made = s.run("insert.recommendedPivotTables", {{"source", "A1:D101"}, {"apply", 1}});
    ASSERT_TRUE(made) << made.error().message();
    EXPECT_EQ((*made)["suggestion"]["index"], 1);
    EXPECT_EQ((*made)["name"], "PivotTable1");
    EXPECT_EQ((*made)["sheet"], "Sheet2");
    const PivotTable& def = s.wb().sheet(0)->pivots[0];
    ASSERT_EQ(def.columns.size(), 1u);
    EXPECT_EQ(def.columns[0].source_col, "Product");
    EXPECT_EQ(s.doc().undo.back().label, "Recommended PivotTables");
    // The journal records the run under the command that was called, not under insert.pivotTable.
    EXPECT_EQ(s.session.journal.back().first, "insert.recommendedPivotTables");

    // The destination is honoured but the given name is not: the report becomes PivotTable2, the
    // next free name, and not X.
    auto placed = s.run("insert.recommendedPivotTables",
                        {{"source", "Sheet1!A1:D101"}, {"apply", 0}, {"destination", "Sheet1!H3"}, {"name", "X"}});
    ASSERT_TRUE(placed) << placed.error().message();
    EXPECT_EQ((*placed)["anchor"], "H3");
    EXPECT_EQ((*placed)["name"], "PivotTable2");

    // Five suggestions are listed for this data, numbered 0 to 4, so 7 is a whole number out of
    // range and an error.
    EXPECT_EQ(s.outcome("insert.recommendedPivotTables", {{"source", "Sheet1!A1:D101"}, {"apply", 7}}),
              "invalid parameters for `insert.recommendedPivotTables`: no suggestion with that index");
    // A negative number, a text or a fraction is not taken as a choice, so the command lists the
    // suggestions as if `apply` had been left out.
    for (const json& apply : {json(-1), json("1"), json(1.5)}) {
        auto listed = s.run("insert.recommendedPivotTables", {{"source", "Sheet1!A1:D101"}, {"apply", apply}});
        ASSERT_TRUE(listed);
        EXPECT_TRUE(listed->contains("suggestions")) << apply.dump();
    }
}

}  // namespace
