#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_model/features/table.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/array_formula/needs_array.h"

namespace {

using orlith_formula::ast::Expr;
using orlith_model::cell::Formula;
using orlith_model::features::Table;
using orlith_model::features::TableColumn;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;
namespace array_formula = orlith_xlsx::array_formula;

Table table(std::string name, std::string_view range, std::vector<std::string> columns) {
    Table t;
    t.name = std::move(name);
    t.range = *orlith_core::addr::RangeRef::parse(range);
    t.header_row = true;
    for (auto& c : columns) {
        TableColumn column;
        column.name = std::move(c);
        t.columns.push_back(std::move(column));
    }
    return t;
}

// Two sheets; Sales (three columns) and One (one column, holding the formula's
// cell E3) on the first; workbook names of a range, a cell and a text that does
// not parse; a name local to the second sheet.
Workbook fixture() {
    Workbook book = Workbook::make();
    book.sheets.push_back(orlith_core::Shared<orlith_model::sheet::Sheet>::make(
        orlith_model::sheet::Sheet::make("Sheet2")));
    auto* first = book.sheet_mut(0);
    first->tables.push_back(table("Sales", "A1:C10", {"Amount", "Qty", "Price"}));
    first->tables.push_back(table("One", "E1:E5", {"Val"}));
    book.names.push_back(DefinedName{"Rng", std::nullopt, "Sheet1!$A$1:$A$3", "", false});
    book.names.push_back(DefinedName{"Cell", std::nullopt, "=Sheet1!$B$1", "", false});
    book.names.push_back(DefinedName{"Bad", std::nullopt, "1+", "", false});
    book.names.push_back(DefinedName{"Local", 1, "$A$1:$B$2", "", false});
    return book;
}

std::string nested(std::size_t depth) { return std::string(depth, '(') + "A1" + std::string(depth, ')'); }

std::string sum_of(std::size_t count, std::string_view arg) {
    std::string out = "SUM(";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ',';
        out += arg;
    }
    return out + ")";
}

TEST(NeedsArray, AnswersForFormulasOverTheFixture) {
    struct Row {
        Formula formula;
        bool expected;
        Row(std::string_view text, bool answer) : formula(Formula::make(text)), expected(answer) {}
        Row(Formula f, bool answer) : formula(std::move(f)), expected(answer) {}
    };
    const std::string sum_of_sums = sum_of(30, sum_of(200, "1"));
    const Row rows[] = {
        {"A1", false},
        {"1", false},
        {"SUM(A1:A3)", false},
        {"A1:A3", true},
        {"A:A", true},
        {"Sheet1:Sheet2!A1", true},
        {"{1,2}", true},
        {"{1}", false},
        {"SUM(A1:A3*B1:B3)", true},
        {"SUMPRODUCT(A1:A3*B1:B3)", false},
        {"SUM(-A1:A3)", true},
        {"SUMPRODUCT(-A1:A3)", false},
        {"INDEX(A1:A9,2)", false},
        {"INDEX(A1:B9,2)", true},
        {"INDEX(A1:B9,2,0)", true},
        {"INDEX(A1:B9,2,1)", false},
        {"VLOOKUP(A1,B1:C9,2,FALSE)", false},
        {"VLOOKUP(A1:A3,B1:C9,2,FALSE)", true},
        {"ROW(A1)", false},
        {"ROW(A1:A3)", true},
        {"ROWS(A1:A3)", false},
        {"IF(A1:A3>0,1,2)", true},
        {"@A1", true},
        {"1+SUM(@A1:A3)", true},
        {"A1#", true},
        {"Sales[@Amount]", false},
        {"Sales[Amount]", true},
        {"Sales[[#Headers],[Amount]:[amount]]", false},
        {"Sales[[#Headers],[Amount]:[Qty]]", true},
        {"Sales[#Headers]", true},
        {"One[#Headers]", false},
        {"[@]", false},
        {"Rng", true},
        {"Cell", false},
        {"Sales", true},
        {"Nowhere", false},
        {"Bad", true},
        {"Local", false},
        {"Sheet2!Local", true},
        {"'Sheet2'!Local", true},
        {"LET(x,A1:A3,SUM(x))", false},
        {"LET(x,A1:A3,x)", true},
        {"LET(x,A1,y,A1:A2,x)", false},
        {"LET(x,A1,y,-A1:A2,x)", true},
        {"MYSTERY(A1:A3)", false},
        {"MYSTERY(A1)", false},
        {"Rng(1)", true},
        {nested(63), false},
        {nested(70), false},
        {"OFFSET(A1:B2,1,1,1,1)", false},
        {"OFFSET(A1:B2,1,1,1)", true},
        {"OFFSET(A1,1,1,1)", false},
        {"OFFSET(A1,1,1,2)", true},
        {"XLOOKUP(A1,B1:B9,C1:C9)", false},
        {"XLOOKUP(A1,B1:B9,C1:E9)", true},
        {"XLOOKUP(A1,B1:J1,B2:J2)", false},
        {"XLOOKUP(A1,B1:J1,B2:J3)", true},
        {"INDIRECT(\"A1\")", false},
        {"INDIRECT(\"A1:B2\")", true},
        {"INDIRECT(\"A1\",FALSE)", true},
        {"INDIRECT(\"1+\")", true},
        {"1+", false},
        {sum_of(255, "1"), false},
        {sum_of_sums, false},
        {sum_of(10, sum_of(200, "1")), false},
        {"FILTER(A1:A9,B1:B9>0)", true},
        {"SUMIFS(A1:A9,B1:B9,\">0\")", false},
        {"SUMIFS(A1:A9,B1:B9,C1:C2)", true},
        // The parser refuses more than 255 arguments; a tree built in code has them.
        {Formula::from_expr(Expr::call("SUM", std::vector<Expr>(256))), true},
    };
    const Workbook book = fixture();
    for (const Row& r : rows) {
        EXPECT_EQ(array_formula::needs_array(book, 0, 2, 4, r.formula), r.expected) << r.formula.text.substr(0, 80);
    }
}

TEST(NeedsArray, ParsesEachNameOnceForEveryReference) {
    const Workbook book = fixture();
    array_formula::NameTrees names;
    EXPECT_TRUE(array_formula::needs_array(book, 0, 0, 0, Formula::make(sum_of(200, "Rng+1")), names));
    EXPECT_FALSE(array_formula::needs_array(book, 0, 0, 0, Formula::make("Cell+Cell"), names));
    EXPECT_EQ(names.parsed(), 2u);
}

}  // namespace
