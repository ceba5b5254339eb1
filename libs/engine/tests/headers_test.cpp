/*
 * Tests `tables::sync_headers`, which brings a table's column names, its header cells and the
 * formulas that refer to them back into agreement after an edit. Each test builds a workbook,
 * wraps it in a `Ctx`, changes cells and lists them in `ctx.changed`, then calls `sync_headers`
 * once. The results are read from the same `Ctx`: names, header text, formula text and the
 * `recalc_all` flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_engine/cmd/ctx.h"
#include "orlith_engine/tables/headers.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_engine::cmd::Ctx;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::Table;
using orlith_model::features::TableColumn;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;
namespace tables = orlith_engine::tables;

// Table1 over A1:D4 on Sheet1 with columns qty, Price, Col3, Col4 and their
// header texts; Sheet2 holds no table.
Workbook table_book() {
    Workbook wb = Workbook::make();
    wb.sheets.emplace_back(Sheet::make("Sheet2"));
    Sheet& sheet = *wb.sheet_mut(0);
    Table table;
    table.name = "Table1";
    table.range = range("A1:D4");
    table.header_row = true;
    const char* names[] = {"qty", "Price", "Col3", "Col4"};
    for (std::uint32_t col = 0; col < 4; ++col) {
        // The column name and the header cell start out equal, so any difference after an edit
        // comes from that edit.
        table.columns.emplace_back().name = names[col];
        sheet.set_value(0, col, Value::from(names[col]));
    }
    sheet.tables.push_back(std::move(table));
    return wb;
}

Ctx edit_of(Workbook wb) { return Ctx{std::move(wb), {}, {}, {}}; }

// Imitates an edit: besides storing the value it records the cell in `ctx.changed`, which is how
// `sync_headers` learns what was touched. Both steps are needed.
void type(Ctx& ctx, std::string_view a1, Value value) {
    const CellRef at = cell(a1);
    (*ctx.sheet_mut(0))->set_value(at.row, at.col, std::move(value));
    ctx.changed.emplace_back(0, at);
}

std::vector<std::string> column_names(const Ctx& ctx) {
    std::vector<std::string> out;
    for (const TableColumn& c : ctx.wb.sheet(0)->tables[0].columns) out.push_back(c.name);
    return out;
}

std::string header_text(const Ctx& ctx, std::uint32_t col) {
    const Value v = ctx.wb.sheet(0)->value(0, col);
    // The placeholder makes a header left as a number or empty fail the comparison with its name,
    // and keeps `as_text` from being called on a value that is not text.
    return v.is_text() ? std::string(v.as_text().view()) : "(not text)";
}

TEST(SyncHeaders, NamesStayUniqueAndHeadersTurnToText) {
    struct Case {
        const char* name;
        void (*edit)(Ctx&);
        std::vector<std::string> names;
        bool recalc_all;
    };
    // Names are compared without regard to case. With `qty` in A1, typing Qty into B1 and C1 gives
    // Qty2 and then Qty3, so the second must see the first one's new name. A blank header, even
    // one of spaces only, takes the default for its position, Column3; if that is taken, 2 is
    // appended, giving Column32. A change of case alone needs no recalculation.
    const Case cases[] = {
        {"counters grow within one transaction",
         [](Ctx& c) { type(c, "B1", Value::from("Qty")), type(c, "C1", Value::from("Qty")); },
         {"qty", "Qty2", "Qty3", "Col4"}, true},
        {"an empty header", [](Ctx& c) { type(c, "C1", Value{}); }, {"qty", "Price", "Column3", "Col4"}, true},
        {"an empty header whose default name is taken",
         [](Ctx& c) { type(c, "A1", Value::from("Column3")), type(c, "C1", Value::from("  ")); },
         {"Column3", "Price", "Column32", "Col4"}, true},
        {"a change of case renames without rewriting", [](Ctx& c) { type(c, "A1", Value::from("QTY")); },
         {"QTY", "Price", "Col3", "Col4"}, false},
        {"a number becomes text", [](Ctx& c) { type(c, "D1", Value::number(5)); }, {"qty", "Price", "Col3", "5"},
         true},
        {"a cell below the header is no header", [](Ctx& c) { type(c, "B2", Value::from("x")); },
         {"qty", "Price", "Col3", "Col4"}, false},
    };
    for (const Case& c : cases) {
        Ctx ctx = edit_of(table_book());
        c.edit(ctx);
        tables::sync_headers(ctx);
        EXPECT_EQ(column_names(ctx), c.names) << c.name;
        // Whatever name is settled on must also be written back to the header cell as text.
        for (std::uint32_t col = 0; col < 4; ++col) EXPECT_EQ(header_text(ctx, col), c.names[col]) << c.name;
        EXPECT_EQ(ctx.recalc_all, c.recalc_all) << c.name;
    }
}

TEST(SyncHeaders, AFormulaHeaderBecomesItsTextEvenWhenTheNameStays) {
    Workbook wb = table_book();
    // The formula's value equals the column name, so there is nothing to rename; the formula
    // itself still has to be replaced by plain text.
    wb.sheet_mut(0)->set_cell(0, 1, Cell{Value::from("Price"), FormulaRef(Formula::make("\"Price\"")), 0});
    Ctx ctx = edit_of(std::move(wb));
    // The cell was set on the workbook before the `Ctx` existed, so it is recorded as changed by
    // hand.
    ctx.changed.emplace_back(0, cell("B1"));
    tables::sync_headers(ctx);
    const Cell* header = ctx.wb.sheet(0)->cells.get(0, 1);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->formula);
    EXPECT_EQ(header_text(ctx, 1), "Price");
    // Dropping the formula leaves the value as it was, so no full recalculation is asked for.
    EXPECT_FALSE(ctx.recalc_all);
}

TEST(SyncHeaders, RenamingAColumnRewritesItsStructuredReferences) {
    Workbook wb = table_book();
    // Row 1, column 3 is D2, inside the table, where `[@Price]` needs no table name. A6, set next,
    // lies below A1:D4.
    wb.sheet_mut(0)->set_cell(1, 3, Cell{{}, FormulaRef(Formula::make("[@Price]*2")), 0});
    wb.sheet_mut(0)->set_cell(5, 0, Cell{{}, FormulaRef(Formula::make("SUM([Price])")), 0});
    Sheet& other = *wb.sheet_mut(1);
    // The reference is found although its case differs, and only the column part is rewritten:
    // `table1` keeps its spelling.
    other.set_cell(0, 0, Cell{{}, FormulaRef(Formula::make("SUM(table1[price])")), 0});
    other.set_cell(1, 0, Cell{{}, FormulaRef(Formula::make("SUM(Table1[[qty]:[Price]])")), 0});
    // A column of the same name in another table must be left alone.
    other.set_cell(2, 0, Cell{{}, FormulaRef(Formula::make("SUM(Table2[Price])")), 0});
    wb.sheets.emplace_back(Sheet::make("Sheet3"));
    wb.sheet_mut(2)->set_cell(0, 0, Cell{{}, FormulaRef(Formula::make("SUM(Table1[qty])")), 0});
    Ctx ctx = edit_of(std::move(wb));
    // Taken before the edit. The copy shares its sheets with `ctx.wb`, so the pointer comparison
    // at the end can tell whether a sheet was copied for writing.
    const Workbook before = ctx.wb;
    type(ctx, "B1", Value::from("Cost"));
    tables::sync_headers(ctx);

    // Dereferences the found cell directly, so it may only be asked about addresses that hold one.
    const auto text = [&](std::size_t s, std::string_view a1) {
        const CellRef at = cell(a1);
        return ctx.wb.sheet(s)->cells.get(at.row, at.col)->formula.text();
    };
    EXPECT_EQ(text(0, "D2"), "[@Cost]*2");
    EXPECT_EQ(text(0, "A6"), "SUM([Price])") << "outside the table a bare column names no table";
    EXPECT_EQ(text(1, "A1"), "SUM(table1[Cost])");
    EXPECT_EQ(text(1, "A2"), "SUM(Table1[[qty]:[Cost]])");
    EXPECT_EQ(text(1, "A3"), "SUM(Table2[Price])");
    EXPECT_TRUE(ctx.recalc_all);
    EXPECT_TRUE(ctx.wb.sheets[2].ptr_eq(before.sheets[2])) << "a sheet without a rewrite stays shared";
}

}  // namespace
