/*
 * Checks what happens to everything that mentions a table when table.rename gives it a new name or
 * table.convertToRange dissolves it. referring_book adds a defined name, a conditional format rule
 * and a validation that read the table, and put_formula adds cell formulas. expect_formulas covers
 * the plain case of formula text before and after one command, while the longer tests look at the
 * other holders, the computed values and the undo history.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/tables/table_style.h"
#include "table_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::range;
using orlith_engine::testing::sales_book;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_engine::testing::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::CfRule;
using orlith_model::features::CondFormat;
using orlith_model::features::Validation;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

// A cell by its sheet's index, counted from 0, and its address on that sheet.
struct Place {
    std::size_t sheet;
    const char* a1;
};

void put_formula(Workbook& book, Place at, std::string_view text) {
    const auto pos = cell(at.a1);
    // Writes straight into the model instead of going through cell.set, so the cell starts with an
    // empty value next to its formula.
    book.sheet_mut(at.sheet)->set_cell(pos.row, pos.col, Cell{{}, FormulaRef(Formula::make(text)), 0});
}

std::string formula_at(const Session& session, Place at) {
    const auto pos = cell(at.a1);
    const Cell* c = sheet_at(session, at.sheet).cells.get(pos.row, pos.col);
    // A missing cell and a cell without a formula both give "(none)", which keeps a failed
    // comparison readable.
    return c && c->formula ? c->formula.text() : "(none)";
}

// Sales plus a third sheet where a defined name Sales is seen, and a name,
// a rule and a validation that read the table.
Workbook referring_book() {
    Workbook book = sales_book();
    book.sheets.emplace_back(Sheet::make("Sheet3"));
    // Scope 2 is the index of Sheet3, so only there does a bare Sales mean this name and not the
    // table.
    book.names.push_back({.name = "Sales", .scope = 2, .formula = "1", .comment = {}, .hidden = false});
    book.names.push_back({.name = "Tot", .scope = {}, .formula = "SUM(Sales[Amount])", .comment = {}, .hidden = false});
    CondFormat format;
    format.ranges = {range("A2:C10")};
    format.rule = CfRule::Expression{.formula = "SUM(Sales[Amount])>0", .style = {}};
    book.sheet_mut(0)->cond_formats.push_back(std::move(format));
    Validation validation;
    validation.ranges = {range("E1")};
    // The validation keeps its formula with a leading "=", unlike the name and the rule, and a
    // rewrite has to preserve it.
    validation.f1 = "=Sales[Item]";
    book.sheet_mut(1)->validations.push_back(validation);
    return book;
}

struct FormulaCase {
    Place at;
    const char* before;
    const char* after;
};

// Puts all the formulas into one book and runs the command once, so the cases need different
// cells. A result of "null" is how these commands report success.
void expect_formulas(const std::vector<FormulaCase>& cases, const char* id, const json& params) {
    Workbook book = referring_book();
    for (const auto& c : cases) put_formula(book, c.at, c.before);
    Session session = session_with(std::move(book));
    ASSERT_EQ(exec(session, id, params), "null");
    for (const auto& c : cases) EXPECT_EQ(formula_at(session, c.at), c.after) << c.before << " at " << c.at.a1;
}

// [@Amount] names no table and stays as it is. On Sheet3 the bare Sales is the defined name and
// stays too, but Sales[Amount] can only be a table reference and is renamed. SALES shows that
// references are matched without regard to case.
TEST(TableRename, ReferencesFollowTheName) {
    expect_formulas(
        {
            {{1, "A1"}, "SUM(Sales[Amount])", "SUM(Revenue[Amount])"},
            {{1, "A2"}, "ROWS(Sales)", "ROWS(Revenue)"},
            {{1, "A3"}, "SALES[[#Headers],[Region]:[Item]]", "Revenue[[#Headers],[Region]:[Item]]"},
            {{0, "E2"}, "[@Amount]*2", "[@Amount]*2"},
            {{2, "A1"}, "ROWS(Sales)", "ROWS(Sales)"},
            {{2, "A2"}, "SUM(Sales[Amount])", "SUM(Revenue[Amount])"},
        },
        "table.rename", {{"table", "Sales"}, {"name", "Revenue"}});
}

TEST(TableRename, NamesRulesValidationsAndArraysFollow) {
    Workbook book = referring_book();
    Formula array = Formula::make("Sales[Amount]");
    // The area of an array formula is kept apart from its text, and the check on B1:B9 below makes
    // sure that rewriting the text does not lose it.
    array.array = range("B1:B9");
    book.sheet_mut(1)->set_cell(0, 1, Cell{{}, FormulaRef(std::move(array)), 0});
    Session session = session_with(std::move(book));
    ASSERT_EQ(exec(session, "table.rename", {{"name", "Revenue"}, {"table", "sales"}}), "null");
    const Workbook& wb = *session.active_doc()->wb;
    EXPECT_EQ(wb.names[0].formula, "1");
    EXPECT_EQ(wb.names[1].formula, "SUM(Revenue[Amount])");
    EXPECT_EQ(std::get<CfRule::Expression>(wb.sheet(0)->cond_formats[0].rule).formula, "SUM(Revenue[Amount])>0");
    EXPECT_EQ(wb.sheet(1)->validations[0].f1, "=Revenue[Item]");
    const Cell* c = wb.sheet(1)->cells.get(0, 1);
    ASSERT_TRUE(c && c->formula);
    EXPECT_EQ(c->formula.text(), "Revenue[Amount]");
    EXPECT_EQ(c->formula.array(), range("B1:B9"));
    EXPECT_EQ(wb.sheet(0)->tables[0].name, "Revenue");
    EXPECT_EQ(session.docs[0].undo.back().label, "Table Name");
}

// The check for names already in use must not count the table itself, or both of these would be
// refused. A change of case alone still reaches the formulas.
TEST(TableRename, CaseOnlyAndSameNameAreAccepted) {
    expect_formulas({{{1, "A1"}, "SUM(Sales[Amount])", "SUM(sales[Amount])"}}, "table.rename",
                    {{"table", "Sales"}, {"name", "sales"}});
    expect_formulas({{{1, "A1"}, "SUM(Sales[Amount])", "SUM(Sales[Amount])"}}, "table.rename",
                    {{"table", "Sales"}, {"name", "Sales"}});
}

TEST(TableRename, Refusals) {
    // A name that is not text counts as missing. "OTHER" clashes with the table Other added on
    // Sheet2, and "tot" with the defined name Tot, so names are compared without regard to case
    // and across tables and defined names.
    const struct {
        json params;
        const char* error;
    } cases[] = {
        {{{"table", "Sales"}, {"name", 7}}, "invalid parameters for `table.rename`: missing `name`"},
        {{{"table", "Sales"}, {"name", "1a"}}, "The name that you entered is not valid."},
        {{{"table", "Sales"}, {"name", "OTHER"}}, "The name entered already exists. Enter a unique name."},
        {{{"table", "Sales"}, {"name", "tot"}}, "The name entered already exists. Enter a unique name."},
        {{{"table", "Nope"}, {"name", "X"}}, "invalid parameters for `table`: no table named `Nope`"},
    };
    for (const auto& c : cases) {
        Workbook book = referring_book();
        auto other = orlith_engine::testing::sales_table("A1:B3");
        other.name = "Other";
        book.sheet_mut(1)->tables.push_back(other);
        Session session = session_with(std::move(book));
        const auto before = session.active_doc()->wb;
        EXPECT_EQ(exec(session, "table.rename", c.params), std::string("error: ") + c.error) << c.params.dump();
        // Compares the workbook pointer, not the contents: a refused command must leave the very
        // same object in place.
        EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before));
    }
}

// A whole column becomes an absolute area, with the sheet's name only when read from another
// sheet. An [@...] reference fixes the column and leaves the row relative, so in B5 it becomes
// $C5. The table has no total row, no column Nope and no row 12, so those references become #REF!.
TEST(TableConvert, ReferencesBecomeTheAreasTheyRead) {
    expect_formulas(
        {
            {{0, "F1"}, "SUM(Sales[Amount])", "SUM($C$2:$C$10)"},
            {{0, "B5"}, "[@Amount]*2", "$C5*2"},
            {{0, "E6"}, "Sales[@Region]", "$A6"},
            {{0, "G1"}, "Sales[#Totals]", "#REF!"},
            {{0, "G2"}, "Sales[Nope]", "#REF!"},
            {{0, "G12"}, "Sales[@Amount]", "#REF!"},
            {{1, "A1"}, "SUM(Sales[Amount])", "SUM(Sheet1!$C$2:$C$10)"},
            {{1, "A2"}, "ROWS(Sales)", "ROWS(Sheet1!$A$2:$C$10)"},
            {{1, "A3"}, "Sales[[#Headers],[Region]:[Item]]", "Sheet1!$A$1:$B$1"},
            {{1, "A4"}, "ROWS(Sales[#All])", "ROWS(Sheet1!$A$1:$C$10)"},
            {{2, "A1"}, "ROWS(Sales)", "ROWS(Sales)"},
        },
        "table.convertToRange", {{"table", "Sales"}});
}

TEST(TableConvert, ValuesLookAndNameStay) {
    Workbook book = referring_book();
    // With this name gone, the document must hold no other Sales once the table is converted, and
    // names[0] is now Tot.
    book.names.erase(book.names.begin());  // the defined name Sales
    put_formula(book, {0, "F1"}, "SUM(Sales[Amount])");
    put_formula(book, {0, "B5"}, "[@Amount]*2");
    Session session = session_with(std::move(book));
    ASSERT_EQ(exec(session, "table.totalRow", {{"on", true}}), "null");
    const Workbook& shown = *session.active_doc()->wb;
    // The look of B3 as the table draws it. After the conversion the cell's own style must equal
    // it, since no table is left to supply the banding.
    const auto banded = orlith_engine::tables::table_cell_style(shown, 0, shown.sheet(0)->tables[0], 2, 1);
    // Taken after the total row is added, so the undo loop at the end stops at this state and not
    // at the original book.
    const auto before = session.active_doc()->wb;
    const auto undo_depth = session.docs[0].undo.size();

    ASSERT_EQ(exec(session, "table.convertToRange", {}), "null");
    const Workbook& wb = *session.active_doc()->wb;
    EXPECT_TRUE(wb.sheet(0)->tables.empty());
    // The closing quote limits the search to a JSON string that ends in Sales.
    EXPECT_EQ(exec(session, "document.inspect", {}).find("Sales\""), std::string::npos);
    EXPECT_EQ(wb.styles.get(wb.sheet(0)->style_id(2, 1)), banded);
    EXPECT_EQ(formula_at(session, {0, "C11"}), "SUBTOTAL(109,$C$2:$C$10)");
    // F1 and C11 are 2 + 3 + ... + 10 = 54, and B5 is twice the 5 in C5.
    EXPECT_EQ(wb.sheet(0)->value(0, 5), Value::number(54));
    EXPECT_EQ(wb.sheet(0)->value(4, 1), Value::number(10));
    EXPECT_EQ(wb.sheet(0)->value(10, 2), Value::number(54));
    EXPECT_EQ(wb.names[0].formula, "SUM(Sheet1!$C$2:$C$10)");
    EXPECT_EQ(std::get<CfRule::Expression>(wb.sheet(0)->cond_formats[0].rule).formula, "SUM($C$2:$C$10)>0");
    EXPECT_EQ(wb.sheet(1)->validations[0].f1, "=Sheet1!$B$2:$B$10");
    EXPECT_EQ(session.docs[0].undo.back().label, "Convert to Range");

    // The old name is free again, so a new table may take it.
    EXPECT_EQ(exec(session, "insert.table", {{"range", "H1:I3"}, {"name", "Sales"}}),
              R"({"range":"H1:I4","table":"Sales"})");
    while (session.docs[0].undo.size() > undo_depth) ASSERT_NE(exec(session, "edit.undo", {}).substr(0, 5), "error");
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before));
}

}  // namespace
