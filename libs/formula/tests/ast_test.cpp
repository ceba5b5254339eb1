/*
 * Builds expression trees by hand through the Expr factories and checks packing, traversal,
 * rewriting, equality and cloning without involving the parser. The helpers cell, list and
 * long_chain supply the trees, and the tests share no state. Trees are handed over by move, so a
 * tree needed after a rewrite is cloned first. Row and column numbers in the fixtures are
 * zero-based: {4, 1} is B5.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orlith_formula/ast.h"

using namespace orlith_formula::ast;
using orlith_core::addr::RangeRef;

namespace {

Expr cell(std::uint32_t row, std::uint32_t col, SheetSel sheet = {}) {
    return Expr::ref(Reference{std::move(sheet), RefKind::cell({row, col, false, false})});
}

// Filled with push_back because the elements of a braced initializer list are const and could only
// be copied, not moved.
std::vector<Expr> list(Expr a) {
    std::vector<Expr> v;
    v.push_back(std::move(a));
    return v;
}

std::vector<Expr> list(Expr a, Expr b) {
    std::vector<Expr> v = list(std::move(a));
    v.push_back(std::move(b));
    return v;
}

// 1+1+...+1, left-deep like the parser builds it.
Expr long_chain(int terms) {
    // Wraps the tree so far as the left operand at each step: 3 terms give (1+1)+1, with 2*3-1 = 5
    // nodes.
    Expr e = Expr::number(1);
    for (int i = 1; i < terms; ++i) e = Expr::binary(BinOp::Add, std::move(e), Expr::number(1));
    return e;
}

}  // namespace

TEST(Ast, NodeIsCompactAndReferenceInline) {
    EXPECT_LE(sizeof(Expr), 32u);
    EXPECT_EQ(sizeof(SheetSel), 8u);
}

TEST(Ast, ReferenceRangeIsTopLeftFirst) {
    const RefAnchor b5{4, 1, false, false};
    const RefAnchor a1{0, 0, true, true};
    // The corners are given as B5 then A1, yet range() sorts them. The extra parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((Reference{{}, RefKind::range(b5, a1)}.range()), *RangeRef::parse("A1:B5"));
    EXPECT_EQ((Reference{{}, RefKind::rows({4, 2, false, true})}.range()), *RangeRef::parse("3:5"));
    EXPECT_EQ((Reference{{}, RefKind::cols({3, 1, false, false})}.range()), *RangeRef::parse("B:D"));
    // The kind itself keeps the corners in written order, together with their flags.
    const RefKind kept = RefKind::range(b5, a1);
    EXPECT_EQ(kept.first(), b5);
    EXPECT_EQ(kept.second(), a1);
    EXPECT_EQ(RefKind::rows({4, 2, false, true}).lines(), (LineSpan{4, 2, false, true}));
    // The sheet's last row and column survive the packing.
    EXPECT_EQ(RefKind::cols({16383, 0, true, false}).lines(), (LineSpan{16383, 0, true, false}));
    const RefAnchor corner{1048575, 16383, true, false};
    EXPECT_EQ(RefKind::cell(corner).first(), corner);
}

TEST(Ast, ReferencesAndFunctionsInWalkOrder) {
    // LAMBDA(x, x*A1)(SUM(B1)): callee before arguments.
    Expr lambda = Expr::call("LAMBDA", list(Expr::name("x"), Expr::binary(BinOp::Mul, Expr::name("x"), cell(0, 0))));
    Expr e = Expr::invoke(std::move(lambda), list(Expr::call("SUM", list(cell(0, 1, SheetSel::one("S2"))))));
    const auto refs = e.references();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0]->kind.first().col, 0u);
    EXPECT_EQ(refs[1]->sheet.first(), "S2");
    // Names such as x are not functions, so only the two calls appear.
    EXPECT_EQ(e.functions(), (std::vector<std::string_view>{"LAMBDA", "SUM"}));
}

TEST(Ast, MapRewritesBottomUpOnce) {
    // A1+SUM(B1:B3) with every reference replaced by #REF!.
    Expr range = Expr::ref(Reference{{}, RefKind::range({0, 1, false, false}, {2, 1, false, false})});
    Expr e = Expr::binary(BinOp::Add, cell(0, 0), Expr::call("SUM", list(std::move(range))));
    std::vector<Expr::Kind> seen;
    Expr out = std::move(e).map([&](Expr node) {
        seen.push_back(node.kind());
        // An error put in place of a reference is not offered to the callback again: seen holds
        // four kinds, children before parents.
        return node.is(Expr::Kind::Ref) ? Expr::error(orlith_core::value::CellError::Ref) : std::move(node);
    });
    Expr want = Expr::binary(BinOp::Add, Expr::error(orlith_core::value::CellError::Ref),
                             Expr::call("SUM", list(Expr::error(orlith_core::value::CellError::Ref))));
    EXPECT_EQ(out, want);
    EXPECT_EQ(seen, (std::vector<Expr::Kind>{Expr::Kind::Ref, Expr::Kind::Ref, Expr::Kind::Call, Expr::Kind::Binary}));
}

TEST(Ast, EqualityIsStructural) {
    EXPECT_EQ(cell(0, 0), cell(0, 0));
    EXPECT_NE(Expr::name("total"), Expr::name("Total"));
    // Numbers compare as doubles do: NaN differs from itself and the two zeros are equal.
    EXPECT_NE(Expr::number(NAN), Expr::number(NAN));
    EXPECT_EQ(Expr::number(0.0), Expr::number(-0.0));
    EXPECT_NE(cell(0, 0), cell(0, 0, SheetSel::one("S")));
    EXPECT_NE(cell(0, 0, SheetSel::span("A", "B")), cell(0, 0, SheetSel::one("A")));
    EXPECT_NE(Expr::unary(UnOp::trim(TrimMode::All), cell(0, 0)), Expr::unary(UnOp::trim(TrimMode::Leading), cell(0, 0)));
    EXPECT_NE(Expr::array(list(Expr::number(1), Expr::number(2)), 2), Expr::array(list(Expr::number(1), Expr::number(2)), 1));
    // One omitted argument is still an argument, so this call differs from F().
    EXPECT_NE(Expr::call("F", list(Expr::missing())), Expr::call("F", {}));
}

TEST(Ast, CloneSharesTextAndIsIndependent) {
    Expr e = Expr::paren(Expr::binary(BinOp::Concat, Expr::text("abc"), Expr::structured(StructRef{"T", {StructItem::ThisRow}, "c", {}})));
    Expr copy = e.clone();
    EXPECT_EQ(copy, e);
    // The text payload is shared between the copies, while the structured reference gets its own
    // object.
    EXPECT_TRUE(copy.operand().left().text_payload().ptr_eq(e.operand().left().text_payload()));
    EXPECT_NE(&copy.operand().right().as_struct(), &e.operand().right().as_struct());
}

TEST(Ast, DeepTreesNeverRecurse) {
    // Recursing down these trees would take about 100000 nested stack frames, so each operation
    // has to manage its own pending work.
    constexpr int TERMS = 100000;
    Expr chain = long_chain(TERMS);
    Expr copy = chain.clone();
    EXPECT_EQ(copy, chain);
    std::size_t visited = 0;
    chain.walk([&](const Expr&) { ++visited; });
    EXPECT_EQ(visited, 2u * TERMS - 1);
    Expr doubled = std::move(copy).map([](Expr node) {
        return node.is(Expr::Kind::Number) ? Expr::number(2) : std::move(node);
    });
    EXPECT_NE(doubled, chain);
    EXPECT_TRUE(chain.references().empty());

    // No check follows for percents: building it and destroying it at scope end is the exercise.
    Expr percents = Expr::number(1);
    for (int i = 0; i < TERMS; ++i) percents = Expr::unary(UnOp::Percent, std::move(percents));
    Expr calls = Expr::name("f");
    for (int i = 0; i < TERMS; ++i) calls = Expr::invoke(std::move(calls), list(Expr::number(i)));
    EXPECT_EQ(calls.clone(), calls);
}
