// Defined names with scopes and relative references, and a table with a totals
// row: fixtures the case files' shared workbook does not hold.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_formula/parser.h"
#include "test_host.h"

namespace {

using namespace orlith_calc::eval;
using orlith_core::addr::MAX_ROW;

// The result is unwrapped without a check, so this helper is only for text that parses; text that
// must fail to parse goes in through a defined name instead, as Broken does.
Expr parse(std::string_view text) { return std::move(orlith_formula::parser::parse_syntax(text)).value(); }

// The fixture plus names: Rate = 0.2 on Sheet2 beside the workbook's 0.1.
test::TestHost named_host() {
    test::TestHost host(test::fixture());
    // The last argument is the index of the sheet the name belongs to, so index 1 is Sheet2. A
    // name defined without it belongs to the workbook, and the sheet's own definition wins where
    // both exist.
    test::define_name(host.book, "Rate", "0.2", 1);
    // Nothing defines x here, so the name has a value only where the caller has bound x:
    // LET(x,5,Twice) gives 10, while Twice alone is a #NAME? error.
    test::define_name(host.book, "Twice", "x*2");
    test::define_name(host.book, "FOO", "LAMBDA(x,x*2)");
    // Relative references in a name are written as seen from A1, so A1 means the using cell itself
    // and A2 the cell below it. Used in B1, Below reads B2, which holds 9.
    test::define_name(host.book, "Here", "A1");
    test::define_name(host.book, "Below", "A2");
    test::define_name(host.book, "Fixed", "$A$1");
    // Refers to itself with no way out, so evaluation has to stop it with an error. Down, next,
    // does end for small arguments, which separates real recursion from endless recursion.
    test::define_name(host.book, "Loop", "Loop+1");
    test::define_name(host.book, "Down", "LAMBDA(n,IF(n=0,0,1+Down(n-1)))");
    test::define_name(host.book, "Broken", "1+");
    test::define_name(host.book, "Head", "$A$1", 1);  // read on Sheet2, wherever it is used
    auto& sheet = *host.book.sheet_mut(0);
    // Three different values, so a wrong result shows which cell was read by mistake.
    sheet.set_value(0, 0, Value::number(7));  // A1
    sheet.set_value(0, 1, Value::number(8));  // B1
    sheet.set_value(1, 1, Value::number(9));  // B2
    return host;
}

// Each call makes a fresh evaluator, so no binding or depth carries over between cases; cell is
// the place from which relative names are resolved.
Value run(test::TestHost& host, std::uint32_t sheet, CellRef cell, std::string_view formula) {
    Evaluator e(host, sheet, cell);
    return e.value(parse(formula));
}

TEST(Names, ScopesRelativeReferencesAndLambdas) {
    test::TestHost host = named_host();
    // Row and column count from zero, so this is K20, away from the cells filled above.
    const CellRef k20{19, 10};
    const CellRef b2{1, 1};
    const CellRef last_row_b{MAX_ROW, 1};
    const struct {
        std::uint32_t sheet;
        CellRef cell;
        const char* formula;
        Value want;
    } cases[] = {
        {0, k20, "=Rate", Value::number(0.1)},
        {1, k20, "=Rate", Value::number(0.2)},
        {0, k20, "=Sheet2!Rate", Value::number(0.2)},
        {1, k20, "=Sheet1!Rate", Value::number(0.1)},
        {0, k20, "=LET(x,5,Twice)", Value::number(10)},
        {0, k20, "=Twice", Value::error(CellError::Name)},
        {0, k20, "=FOO(1)", Value::number(2)},
        {0, k20, "=foo(3)", Value::number(6)},
        {0, k20, "=MAP({1,2},FOO)", Value::from(Array::row({Value::number(2), Value::number(4)}))},
        {0, b2, "=Here", Value::number(9)},
        {0, {0, 1}, "=Below", Value::number(9)},  // B1 reads B2
        {0, last_row_b, "=Below", Value::number(8)},  // wraps to B1
        {0, b2, "=Fixed", Value::number(7)},
        {0, k20, "=Loop", Value::error(CellError::Calc)},
        {0, k20, "=Down(20)", Value::number(20)},
        {0, k20, "=Down(100000)", Value::error(CellError::Calc)},  // recursion ends at the depth limit
        {0, k20, "=Broken", Value::error(CellError::Name)},
        {0, k20, "=Sheet2!Head", Value::from("Region")},
        {1, k20, "=Head", Value::from("Region")},
        {0, k20, "=Head", Value::error(CellError::Name)},
    };
    // The run in the message is evaluated only when the comparison fails.
    for (const auto& c : cases)
        EXPECT_EQ(run(host, c.sheet, c.cell, c.formula), c.want)
            << c.formula << " on sheet " << c.sheet << " at row " << c.cell.row + 1 << " gave "
            << run(host, c.sheet, c.cell, c.formula).display();
}

// Sales on Sheet1: header A1:C1, data A2:C10, totals row 11; Empty: a header row only.
test::TestHost tables_host() {
    test::TestHost host(test::fixture());
    auto& sheet2 = *host.book.sheet_mut(1);
    // The fixture already has a table called Sales on Sheet2; it is removed so that the name can
    // only mean the table built below.
    sheet2.tables.clear();
    auto& sheet1 = *host.book.sheet_mut(0);
    orlith_model::features::Table sales;
    sales.name = "Sales";
    // Both corners are included: rows 0 to 10 are A1:C11, and taking off the header and the totals
    // row leaves A2:C10 as data.
    sales.range = {{0, 0}, {10, 2}};
    sales.header_row = true;
    sales.totals_row = true;
    for (const char* name : {"Region", "Amount", "Units"}) {
        orlith_model::features::TableColumn column;
        column.name = name;
        sales.columns.push_back(std::move(column));
    }
    sheet1.tables.push_back(std::move(sales));
    orlith_model::features::Table empty;
    empty.name = "Empty";
    // The range is the single cell E1, taken up by the header, so no data row is left to refer to.
    empty.range = {{0, 4}, {0, 4}};
    empty.header_row = true;
    empty.columns.resize(1);
    empty.columns[0].name = "Only";
    sheet1.tables.push_back(std::move(empty));
    return host;
}

TEST(Names, StructuredReferencesPickRowsAndColumns) {
    test::TestHost host = tables_host();
    const auto area = [](const char* range) {
        return std::optional<Area>(Area{*orlith_core::addr::RangeRef::parse(range), 0});
    };
    // The cell matters only for the @ forms, which take its row: C5 gives B5, and C11 gives A11 in
    // the totals row. C12 lies just below the table and K20 is in no table, so both fail.
    const struct {
        CellRef cell;
        const char* formula;
        std::optional<Area> want;  // none: an error
    } cases[] = {
        {{19, 10}, "=Sales", area("A2:C10")},
        {{19, 10}, "=Sales[#All]", area("A1:C11")},
        {{19, 10}, "=Sales[[#Data],[#Totals]]", area("A2:C11")},
        {{19, 10}, "=Sales[[#Headers],[#Totals]]", area("A1:C11")},
        {{19, 10}, "=Sales[#Totals]", area("A11:C11")},
        {{19, 10}, "=Sales[[#Headers],[Amount]]", area("B1")},
        {{19, 10}, "=Sales[[#Totals],[Amount]:[Units]]", area("B11:C11")},
        {{4, 2}, "=[@Amount]", area("B5")},
        {{10, 2}, "=Sales[@Region]", area("A11")},
        {{11, 2}, "=Sales[@Amount]", std::nullopt},
        {{19, 10}, "=[@Amount]", std::nullopt},
        {{19, 10}, "=Empty", std::nullopt},
        {{19, 10}, "=Empty[#Data]", std::nullopt},
        {{19, 10}, "=Empty[#Headers]", area("E1")},
    };
    for (const auto& c : cases) {
        Evaluator e(host, 0, c.cell);
        // Evaluating with eval keeps the reference, so the area itself can be compared; value
        // would give the contents of its cells.
        const Ev got = e.eval(parse(c.formula));
        if (c.want) {
            ASSERT_TRUE(got.single_area()) << c.formula;
            EXPECT_EQ(*got.single_area(), *c.want) << c.formula;
        } else {
            EXPECT_TRUE(got.is_error()) << c.formula;
        }
    }
    Evaluator e(host, 0, {11, 2});
    EXPECT_EQ(e.value(parse("=Sales[@Amount]")), Value::error(CellError::Value));
    EXPECT_EQ(e.value(parse("=Empty")), Value::error(CellError::Name));
    EXPECT_EQ(e.value(parse("=Empty[#Data]")), Value::error(CellError::Ref));
}

TEST(Names, BindingsAreRestoredAfterEveryLetAndLambda) {
    test::TestHost host(test::fixture());
    // One evaluator serves all the formulas, so anything the first leaves behind would still be
    // there for the next.
    Evaluator e(host, 0, {0, 0});
    // The formulas end in an error at different places: in a bound value, in a LET body, in a
    // called lambda, in a LET nested inside MAP, and in a LET whose first argument is no name.
    for (const char* formula : {"=LET(x,1,y,1/0,x+y)", "=LET(x,1,1/0)", "=LAMBDA(a,b,a/b)(1,0)",
                                "=MAP({1,2},LAMBDA(a,LET(b,a,1/0)))", "=LET(1,2,3)"}) {
        (void)e.value(parse(formula));
        EXPECT_TRUE(e.bindings.empty()) << formula;
        EXPECT_EQ(e.scope_start, 0u) << formula;
        EXPECT_EQ(e.depth, 0u) << formula;
    }
}

}  // namespace
