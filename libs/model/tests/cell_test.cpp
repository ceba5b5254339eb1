/*
 * Fixes the behaviour of a cell and of the formula handle inside it. Cells are built directly from
 * a value, a formula handle and a style id, then asked for blankness, input text and equality. The
 * later tests turn to sharing: copies of a cell hold one formula object until a handle asks to
 * change it, while equality still compares what the formulas contain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <orlith_model/store/cell.h>

namespace {

using namespace orlith_model;
using namespace orlith_model::cell;

using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::Value;

// Leaves the formula's parsed tree and array range empty and the style at 0, so the tests using it
// differ only in text and cached result.
Cell with_formula(std::string text, Value cached = Value()) {
    return Cell{std::move(cached), FormulaRef(Formula{std::move(text), {}, {}}), 0};
}

TEST(Cell, BlankAndContent) {
    struct Case {
        const char* name;
        Cell cell;
        bool blank;
        bool content;
    };
    // Blank and content are not opposites: a style alone makes a cell neither. Zero and empty text
    // still count as content, and so does a formula whose result is empty.
    Case cases[] = {
        {"nothing", Cell{}, true, false},
        {"style only", Cell{Value(), {}, 1}, false, false},
        {"formula with an empty result", with_formula("A1"), false, true},
        {"number", Cell{Value::number(0), {}, 0}, false, true},
        {"empty text", Cell{Value::from(""), {}, 0}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cell.is_blank(), c.blank) << c.name;
        EXPECT_EQ(c.cell.has_content(), c.content) << c.name;
    }
}

TEST(Cell, InputTextByValue) {
    struct Case {
        Value value;
        std::string text;
    };
    // Negative zero loses its sign, and 1e15 is already written with an exponent. An array stands
    // for its first element, so {2, 3} gives "2", but an array starting with an error gives
    // nothing, although a bare error gives its name.
    Case cases[] = {
        {Value::from("00123"), "00123"},
        {Value::number(0.1), "0.1"},
        {Value::number(-0.0), "0"},
        {Value::number(1e15), "1E+15"},
        {Value::boolean(true), "TRUE"},
        {Value::boolean(false), "FALSE"},
        {Value::error(CellError::Div0), "#DIV/0!"},
        {Value::error(CellError::GettingData), "#GETTING_DATA"},
        {Value(), ""},
        {Value::from(Array::row({Value::number(2), Value::number(3)})), "2"},
        {Value::from(Array::row({Value::error(CellError::NA)})), ""},
    };
    // Style 5 is there to show that formatting has no part in the input text.
    for (const Case& c : cases) EXPECT_EQ((Cell{c.value, {}, 5}.input_text()), c.text) << c.text;
}

TEST(Cell, InputTextOfFormulaIgnoresItsResult) {
    EXPECT_EQ(with_formula("SUM(A1:A3)", Value::number(6)).input_text(), "=SUM(A1:A3)");
    // An unfinished formula comes back as it was typed, so the text cannot depend on parsing it.
    EXPECT_EQ(with_formula("SUM(").input_text(), "=SUM(");
}

TEST(Cell, CopySharesTheFormula) {
    Cell a = with_formula("A1+1");
    Cell b = a;
    EXPECT_TRUE(a.formula.ptr_eq(b.formula));
    EXPECT_EQ(a.formula.use_count(), 2u);
}

// Numbers compare as doubles do: both zeros are equal, and a NaN makes a cell unequal even to one
// built the same way. Text comparison keeps case.
TEST(Cell, EqualityFollowsValueFormulaAndStyle) {
    EXPECT_EQ((Cell{Value::number(0), {}, 0}), (Cell{Value::number(-0.0), {}, 0}));
    EXPECT_NE((Cell{Value::number(NAN), {}, 0}), (Cell{Value::number(NAN), {}, 0}));
    EXPECT_NE((Cell{Value::from("a"), {}, 0}), (Cell{Value::from("A"), {}, 0}));
    EXPECT_NE((Cell{Value::number(1), {}, 1}), (Cell{Value::number(1), {}, 2}));
    // Separate formula objects with equal fields are equal; one side without a formula is not.
    EXPECT_EQ(with_formula("A1"), with_formula("A1"));
    EXPECT_NE(with_formula("A1"), with_formula("A2"));
    EXPECT_NE(with_formula("A1"), Cell{});
}

TEST(Formula, EqualityLooksAtTheCachedTree) {
    using orlith_formula::ast::Expr;
    // A new node for each call, so the equal trees below are equal by content and not by address.
    auto tree = [](double x) { return orlith_core::Shared<Expr>(Expr::number(x)); };
    Formula read{"1", {}, {}};
    Formula built{"1", tree(1), {}};
    // The same text with and without a tree is unequal, so filling in the tree changes how a
    // formula compares.
    EXPECT_NE(read, built);
    EXPECT_EQ(built, (Formula{"1", tree(1), {}}));
    EXPECT_NE(built, (Formula{"1", tree(2), {}}));
    EXPECT_NE(read, (Formula{"1", {}, orlith_core::addr::RangeRef{{0, 0}, {0, 1}}}));
}

TEST(FormulaRef, MakeMutCopiesOnlyWhenShared) {
    FormulaRef a(Formula{"A1", {}, {}});
    FormulaRef b = a;
    b.make_mut().array = orlith_core::addr::RangeRef{{0, 0}, {1, 1}};
    EXPECT_FALSE(a.ptr_eq(b));
    EXPECT_FALSE(a.array().has_value());
    // By now b is the sole owner of its formula, so the next change must happen in place and leave
    // this address the same.
    const Formula* before = b.stored();
    b.make_mut().text = "A2";
    EXPECT_EQ(b.stored(), before);
}

}  // namespace
