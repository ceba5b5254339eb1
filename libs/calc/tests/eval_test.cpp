// Trees the parser cannot produce (too deep, too many arguments, ragged arrays),
// and the size limits of broadcasting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/eval/operators.h"
#include "test_host.h"

namespace {

using namespace orlith_calc::eval;
using orlith_formula::ast::BinOp;
using orlith_formula::ast::RefAnchor;
using orlith_formula::ast::RefKind;
using orlith_formula::ast::Reference;
using orlith_formula::ast::SheetSel;

// Zero-based, with column A as the default and no sheet named, so the reference is read on the
// evaluator's own sheet.
Expr cell(std::uint32_t row, std::uint32_t col = 0) {
    return Expr::ref(Reference{SheetSel(), RefKind::cell(RefAnchor{row, col})});
}

// With every argument 1, SUM and COUNT equal the number of arguments, while AVERAGE and PRODUCT
// stay at 1.
std::vector<Expr> ones(std::size_t n) {
    std::vector<Expr> args;
    for (std::size_t i = 0; i < n; ++i) args.push_back(Expr::number(1));
    return args;
}

// Each run gets a new evaluator, so nothing it tracks, such as depth, carries over to the next
// tree.
Value run(test::TestHost& host, const Expr& root) {
    Evaluator e(host, 0, {19, 10});
    return e.value(root);
}

// The number inside counts as a level too: 399 parentheses make 400 levels and give 1, while 400
// make 401 and give #CALC!.
TEST(Evaluator, NestsFourHundredLevelsAndRefusesTheNext) {
    test::TestHost host(test::fixture());
    for (const auto& [parens, want] : {std::pair{399, Value::number(1)},
                                       std::pair{400, Value::error(CellError::Calc)}}) {
        Expr tree = Expr::number(1);
        for (int i = 0; i < parens; ++i) tree = Expr::paren(std::move(tree));
        EXPECT_EQ(run(host, tree), want) << parens << " parentheses";
    }
}

TEST(Evaluator, LongOperatorRunsNeitherRecurseNorCountAsDepth) {
    test::TestHost host(test::fixture());
    // The tree leans left, with each addition holding all earlier ones as its first operand. That
    // makes 4,999 nested additions, far past the 400 levels allowed for parentheses, yet the sum
    // must come out as 5000.
    Expr sum = cell(0);
    for (std::uint32_t row = 0; row < 5000; ++row) {
        host.book.sheet_mut(0)->set_value(row, 0, Value::number(1));
        // Row 0 is already the starting tree, so adding it again would make the sum 5001.
        if (row > 0) sum = Expr::binary(BinOp::Add, std::move(sum), cell(row));
    }
    EXPECT_EQ(run(host, sum), Value::number(5000));
}

TEST(Evaluator, OnlySumCountAndAverageTakeMoreThan255Arguments) {
    test::TestHost host(test::fixture());
    const struct {
        const char* fn;
        std::size_t args;
        Value want;
    } cases[] = {
        {"SUM", 256, Value::number(256)},
        {"COUNT", 256, Value::number(256)},
        {"AVERAGE", 256, Value::number(1)},
        {"PRODUCT", 255, Value::number(1)},
        {"PRODUCT", 256, Value::error(CellError::Value)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(host, Expr::call(c.fn, ones(c.args))), c.want) << c.fn << " with " << c.args;
}

TEST(Evaluator, RaggedArrayConstantIsValueError) {
    test::TestHost host(test::fixture());
    std::vector<Expr> elements = ones(3);
    // Three elements in rows of two leave the second row one short.
    EXPECT_EQ(run(host, Expr::array(std::move(elements), 2)), Value::error(CellError::Value));
}

TEST(Evaluator, CallingAValueGivesItsErrorElseValueError) {
    test::TestHost host(test::fixture());
    EXPECT_EQ(run(host, Expr::invoke(Expr::number(5), ones(1))), Value::error(CellError::Value));
    EXPECT_EQ(run(host, Expr::invoke(Expr::error(CellError::NA), ones(1))), Value::error(CellError::NA));
}

TEST(Evaluator, SheetSpanGivesOneAreaPerSheetInOrder) {
    test::TestHost host(test::fixture());
    // Appended after the fixture's sheets, it brings the span to the three areas checked below.
    host.book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet3"));
    Evaluator e(host, 0, {0, 0});
    // The span is given last sheet first and with a different letter case, yet the areas must
    // follow workbook order. `eval` is used instead of `value` because the areas themselves are
    // examined.
    const Ev ev = e.eval(Expr::ref(Reference{SheetSel::span("Sheet3", "sheet1"), RefKind::cell(RefAnchor{0, 0})}));
    ASSERT_TRUE(ev.is_ref());
    ASSERT_EQ(ev.as_areas().size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(ev.as_areas()[i].sheet, i);
}

TEST(Evaluator, SpillOperatorGivesTheAnchorsRange) {
    test::TestHost host(test::fixture());
    host.book.sheet_mut(0)->set_value(0, 0, Value::number(3));  // the anchor keeps its own value
    auto& spills = host.book.sheet_mut(0)->spill_ranges.make_mut();
    // The spill is entered directly, two rows by one column, without any formula or recalculation.
    // The 4 for A2 is put only here, so the SUM of 7 below shows that spilled values are read
    // along with the anchor's own 3.
    ASSERT_TRUE(spills.set({0, 0}, orlith_core::Shared<Array>(*Array::make(2, 1, {Value::number(3), Value::number(4)}))));
    const Expr a1_spill = Expr::unary(orlith_formula::ast::UnOp::Spill, cell(0));
    Evaluator e(host, 0, {0, 5});
    const Ev ev = e.eval(a1_spill);
    ASSERT_TRUE(ev.is_ref());
    // The end of an area is inclusive: (1, 0) is A2, the last spilled cell.
    EXPECT_EQ(ev.as_areas()[0], (Area{{{0, 0}, {1, 0}}, 0}));
    std::vector<Expr> args;
    args.push_back(a1_spill.clone());
    EXPECT_EQ(run(host, Expr::call("SUM", std::move(args))), Value::number(7));
    EXPECT_EQ(run(host, Expr::unary(orlith_formula::ast::UnOp::Spill, Expr::error(CellError::Div0))),
              Value::error(CellError::Div0));
    // A2 lies inside the spill but is not its anchor, so the operator gives #REF! instead of
    // finding the range around it.
    EXPECT_EQ(run(host, Expr::unary(orlith_formula::ast::UnOp::Spill, cell(1))), Value::error(CellError::Ref));
}

// Shapes whose product passes 10,000,000 cells are refused before anything is built.
TEST(Broadcast, ResultsOverTenMillionCellsAreNumError) {
    // 100,000 rows by 101 columns make 10,100,000 cells, just over the limit; 100 columns would
    // meet it exactly.
    const Value tall = Value::from(Array::column(std::vector<Value>(100'000, Value::number(1))));
    const Value wide = Value::from(Array::row(std::vector<Value>(101, Value::number(1))));
    // These callbacks only hand back their first argument, the number 1, so a #NUM! result can
    // come only from the size check.
    const auto first = [](const Value& a, const Value&) { return a; };
    const auto first3 = [](const Value& a, const Value&, const Value&) { return a; };
    const Value num = Value::error(CellError::Num);
    EXPECT_EQ(binary_values(BinOp::Add, tall, wide, DateSystem::D1900), num);
    EXPECT_EQ(zip2(tall, wide, first), num);
    // The single number stretches to any shape, so the size is still set by the tall and the wide
    // operand together.
    EXPECT_EQ(zip3(tall.as_array(), Value::number(1), wide, first3), num);
}

}  // namespace
