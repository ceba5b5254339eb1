/*
 * Checks that ScratchTree gives the same tree as parse_syntax, and a null tree where parse_syntax
 * fails. The helpers make formulas of chosen size, and the tests go from single spellings to
 * scratch trees alive at the same time and trees that outgrow the arena's chunks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_formula/parser.h"
#include "orlith_formula/scratch_tree.h"

using orlith_formula::parser::parse_syntax;
using orlith_formula::parser::ScratchTree;

namespace {

// A left-deep sum of `terms` products of A1 and a whole number.
std::string sum_of_terms(int terms) {
    // Three terms give =A1*0+A1*1+A1*2. Addition groups to the left, so the tree's depth grows
    // with the number of terms.
    std::string text = "=A1*0";
    for (int term = 1; term < terms; ++term) text += "+A1*" + std::to_string(term);
    return text;
}

// One flat row: array_of(3) is ={1,2,3}. It tests width where the sum tests depth.
std::string array_of(int count) {
    std::string text = "={1";
    for (int i = 2; i <= count; ++i) text += "," + std::to_string(i);
    return text + "}";
}

// The scratch tree is the tree parse_syntax gives, or both fail.
void expect_same_parse(const std::string& text) {
    // The label is cut to 80 characters because the largest formulas run to hundreds of thousands.
    SCOPED_TRACE(text.substr(0, 80));
    const auto heap = parse_syntax(text);
    const ScratchTree scratch(text);
    // Stops here on a mismatch, so neither tree is read unless both exist.
    ASSERT_EQ(heap.ok(), scratch.tree() != nullptr);
    if (heap.ok()) {
        EXPECT_EQ(*scratch.tree(), *heap);
    }
}

TEST(ScratchTree, ParsesAsTheHeapParser) {
    // The last entry fails only at its final "+", after a tree of 700 terms has been built.
    const std::vector<std::string> formulas = {
        "=1+2-3*4/5^6&\"a\"",
        "=A1=B1", "=A1<>B1", "=A1<B1", "=A1>B1", "=A1<=B1", "=A1>=B1",
        "=-A1", "=+A1", "=A1%", "=@A1:A3", "=A1#", "=A1:.B3", "=A1.:B3", "=A1.:.B3",
        "=(A1:B2 B1:C3)", "=SUM((A1,B1))", "=A:A", "=1:3", "=$A$1:B$2",
        "=SUM(A1,,B1)", "=IF(A1>1,\"yes\",\"no\")", "=LAMBDA(x,x+1)(2)", "=_xlfn.SINGLE(A1:A3)",
        "=\"say \"\"hi\"\"\"", "=TRUE+FALSE", "=#N/A", "=Sheet2!#REF!", "=#DIV/0!+1",
        "={1,2;3,4}", "={-1,\"a\";TRUE,#N/A}", "=Sales[[#This Row],[Amount]]", "=[@Amount]",
        "='My Sheet'!A1+Sheet1:Sheet3!B2", "=Sheet2!Rate*Price", "=_xleta.x",
        "=1.5e3+123456789012345678+.25",
        // Failures leave nothing behind.
        "=1+", "=SUM(", "=(1", "={1,2;3}", "=#FOO", "=SUM(1)2", "=\"open", "=Sheet1:Sheet2!Name",
        sum_of_terms(700), sum_of_terms(700) + "+",
    };
    for (const std::string& text : formulas) expect_same_parse(text);
}

TEST(ScratchTree, NestsAndOutlivesTheOnesMadeInsideIt) {
    // substr(1) drops the sum's own "=", which may stand only at the start of the formula.
    const std::string outer_text = "=SUM(\"a\",Name1,'S 2'!A1:B2)+" + sum_of_terms(300).substr(1);
    const ScratchTree outer(outer_text);
    ASSERT_NE(outer.tree(), nullptr);
    // Each round makes and destroys two scratch trees, one of them a failed parse, while outer is
    // alive.
    for (int round = 0; round < 3; ++round) {
        const ScratchTree inner(sum_of_terms(500 + round));
        ASSERT_NE(inner.tree(), nullptr);
        EXPECT_EQ(*inner.tree(), *parse_syntax(sum_of_terms(500 + round)));
        const ScratchTree failed("=1+(");
        EXPECT_EQ(failed.tree(), nullptr);
    }
    // Comparing outer last shows that the inner trees did not overwrite its nodes or texts.
    EXPECT_EQ(*outer.tree(), *parse_syntax(outer_text));
}

// Trees larger than the arena's chunks, one block larger than a chunk, and the
// small trees after them that reuse what is kept.
TEST(ScratchTree, GrowsPastItsChunksAndStartsOverAfter) {
    for (const std::string& text : {sum_of_terms(40'000), array_of(20'000), sum_of_terms(3), array_of(3)})
        expect_same_parse(text);
    // Both large trees are alive together, and big is compared only after bigger has been built.
    const ScratchTree big(array_of(20'000));
    const ScratchTree bigger(sum_of_terms(40'000));
    EXPECT_EQ(*big.tree(), *parse_syntax(array_of(20'000)));
    EXPECT_EQ(*bigger.tree(), *parse_syntax(sum_of_terms(40'000)));
}

}  // namespace
