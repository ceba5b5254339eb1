/*
 * Checks formulas as cells hold them: the text, the parsed tree kept beside it, and the block
 * shared by the members of a group. Formula::make parses what was typed and takes its text from
 * the printed tree, or keeps the typing when it does not parse. Formula::moved and
 * FormulaRef::moved derive a member from a group's formula and a shift of rows and columns. The
 * expected side there is built by Formula::make from the moved text, so a member has to equal a
 * formula typed directly in its cell.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include <orlith_formula/printer.h>
#include <orlith_model/store/cell.h>

namespace {

using namespace orlith_model;
using namespace orlith_model::cell;

TEST(Formula, ParsableTextGetsATreeWithOrWithoutItsEquals) {
    Formula with = Formula::make("=1+2");
    Formula without = Formula::make("1+2");
    Formula doubled = Formula::make("==1+2");
    EXPECT_EQ(with.text, "1+2");
    EXPECT_EQ(without.text, "1+2");
    EXPECT_EQ(doubled.text, "1+2");
    EXPECT_TRUE(with.cached_expr.has_value());
    EXPECT_TRUE(without.cached_expr.has_value());
    EXPECT_TRUE(doubled.cached_expr.has_value());
    EXPECT_EQ(**with.cached_expr, **doubled.cached_expr);
    EXPECT_FALSE(with.array.has_value());
}

TEST(Formula, UnparsableTextIsKeptWithoutATree) {
    Formula formula = Formula::make("=SUM(");
    EXPECT_EQ(formula.text, "SUM(");
    EXPECT_FALSE(formula.cached_expr.has_value());
    EXPECT_FALSE(formula.expr().has_value());
    EXPECT_FALSE(formula.expr_arc().has_value());
    // The text is held without its equals sign; input_text puts it back, so the cell shows what
    // was typed.
    EXPECT_EQ((Cell{{}, FormulaRef(formula), 0}.input_text()), "=SUM(");
}

// "1+1+…+1" of `terms` ones.
std::string ones(std::size_t terms) {
    // n terms take 2n - 1 characters: three give 1+1+1, five characters long.
    std::string text = "1";
    for (std::size_t i = 1; i < terms; ++i) text += "+1";
    return text;
}

TEST(Formula, TextTooLongForATreeIsHeldAloneAndParsesPerUse) {
    const std::string longest_with_tree = ones(Formula::TREE_TEXT_MAX / 2);
    const std::string too_long = ones(Formula::TREE_TEXT_MAX / 2 + 1);
    // Holds only for an even limit: with 10, five terms give 9 characters and six give 11, one on
    // either side of it.
    ASSERT_EQ(longest_with_tree.size(), Formula::TREE_TEXT_MAX - 1);
    // Over the limit, make, parsed and from_expr drop the tree and hold the text alone; group
    // keeps its tree at the same length.
    const struct {
        const char* what;
        std::optional<Formula> formula;
        std::string text;
        bool tree;
    } cases[] = {
        {"made", Formula::make("=" + too_long), too_long, false},
        {"parsed", Formula::parsed(too_long), too_long, false},
        {"from a tree", Formula::from_expr(*Formula::make(too_long).expr()), too_long, false},
        {"a group's", Formula::group(*Formula::make(too_long).expr()), too_long, true},
        {"short enough", Formula::make(longest_with_tree), longest_with_tree, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.formula.has_value());
        EXPECT_EQ(c.formula->text, c.text);
        EXPECT_EQ(c.formula->cached_expr.has_value(), c.tree);
        EXPECT_EQ(c.formula->held_as_text(), !c.tree);
        // expr() has to give a tree in either case, from the cached one or by parsing the text for
        // this call.
        const auto tree = c.formula->expr();
        ASSERT_TRUE(tree.has_value());
        EXPECT_EQ(orlith_formula::printer::print(*tree), c.text);
        EXPECT_EQ((Cell{{}, FormulaRef(*c.formula), 0}.input_text()), "=" + c.text);
        EXPECT_EQ(FormulaRef(*c.formula).held_as_text(), !c.tree);
    }
    // Long text that does not parse is kept as given; only `parsed` tells it apart.
    EXPECT_EQ(Formula::make(too_long + "+").text, too_long + "+");
    EXPECT_FALSE(Formula::make(too_long + "+").expr().has_value());
    EXPECT_FALSE(Formula::parsed(too_long + "+").has_value());
}

TEST(Formula, ParsedTextIsThePrintedTreeNotTheTyping) {
    // The printed form has upper-case names and no spaces, so differently typed copies of a
    // formula get the same text.
    Formula typed = Formula::make("=sum( a1 , $b$2 )");
    EXPECT_EQ(typed.text, "SUM(A1,$B$2)");
    Formula rebuilt = Formula::from_expr((*typed.cached_expr)->clone());
    EXPECT_EQ(rebuilt.text, typed.text);
    EXPECT_EQ(rebuilt, typed);
    EXPECT_FALSE(rebuilt.array.has_value());
}

TEST(Formula, ExprArcSharesTheCachedTreeOrParsesAfresh) {
    Formula built = Formula::make("A1*2");
    auto a = built.expr_arc();
    auto b = built.expr_arc();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->ptr_eq(*b));
    EXPECT_TRUE(a->ptr_eq(*built.cached_expr));

    // Filled in directly, the formula has text but no tree. expr_arc then parses on each call and
    // doesn't store the result, so c and d are equal trees at different addresses.
    Formula read{"A1*2", {}, {}};
    auto c = read.expr_arc();
    auto d = read.expr_arc();
    ASSERT_TRUE(c && d);
    EXPECT_FALSE(c->ptr_eq(*d));
    EXPECT_EQ(**c, **d);
    EXPECT_EQ(**c, **a);
    EXPECT_FALSE(read.cached_expr.has_value());
}

TEST(Formula, ExprGivesTheTreeWhetherCachedOrNot) {
    Formula built = Formula::make("SUM(A1:B2)");
    auto tree = built.expr();
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(*tree, **built.cached_expr);
    Formula read{"SUM(A1:B2)", {}, {}};
    ASSERT_TRUE(read.expr().has_value());
    EXPECT_EQ(*read.expr(), *tree);
}

TEST(Formula, ReadAndBuiltFormulasDifferEvenWithEqualText) {
    Formula built = Formula::make("A1");
    // Equality also looks at whether a tree is held, not just at the text. The extra parentheses
    // keep the commas in the braces from splitting the macro's arguments.
    EXPECT_NE(built, (Formula{built.text, {}, {}}));
    EXPECT_EQ(built, Formula::make("=A1"));
}

// A shared group's formula holds the group's tree when it reads the same moved, and
// gives the moved text and tree either way.
TEST(Formula, MovedSharesTheGroupsTreeWhereItReadsTheSame) {
    // The shift is rows, then columns: {-1, 3} takes B2:C3 to E1:F2 and $A2 to $A1. A reference
    // pushed off the sheet, or a name or INDIRECT beside a relative reference, gives the moved
    // formula a tree of its own.
    const struct {
        std::string_view group;
        orlith_formula::ast::RefShift shift;
        std::string_view text;
        bool shares;
    } cases[] = {
        {"A1+$B$1", {2, 0}, "A3+$B$1", true},
        {"A1+$B$1", {0, 0}, "A1+$B$1", true},
        {"SUM(B2:C3)*$A2", {-1, 3}, "SUM(E1:F2)*$A1", true},
        {"A1*2", {-1, 0}, "#REF!*2", false},
        {"Rate*A1", {1, 0}, "Rate*A2", false},
        {"INDIRECT(\"A1\")+A1", {1, 0}, "INDIRECT(\"A1\")+A2", false},
    };
    for (const auto& c : cases) {
        const Formula base = Formula::make(c.group);
        const Formula moved = Formula::moved(*base.cached_expr, c.shift);
        EXPECT_EQ(moved.text, c.text) << c.group;
        // A cell keeps its text for its life: no room left over from printing.
        EXPECT_EQ(moved.text.capacity(), std::max(moved.text.size(), std::string().capacity())) << c.group;
        ASSERT_TRUE(moved.cached_expr.has_value()) << c.group;
        // A shared tree is still the group's, unmoved, so cached_expr alone would read the wrong
        // cells; expr and expr_arc give it with the shift applied.
        EXPECT_EQ(moved.cached_expr->ptr_eq(*base.cached_expr), c.shares) << c.group;
        EXPECT_EQ(*moved.expr(), **Formula::make(c.text).cached_expr) << c.group;
        EXPECT_EQ(**moved.expr_arc(), **Formula::make(c.text).cached_expr) << c.group;
        EXPECT_EQ(moved, Formula::make(c.text)) << c.group;
    }
}

TEST(Formula, MovedFormulasOfOneGroupDifferByTheirShift) {
    const Formula base = Formula::make("A1+1");
    // Both sides hold the group's tree, so comparing tree addresses would not be enough: A2+1 must
    // differ from A3+1.
    EXPECT_NE(Formula::moved(*base.cached_expr, {1, 0}), Formula::moved(*base.cached_expr, {2, 0}));
    EXPECT_EQ(Formula::moved(*base.cached_expr, {1, 0}), Formula::moved(*base.cached_expr, {1, 0}));
}

// A member of a group holds the group's block and its own shift: it reads as the
// group's formula moved, at any distance on the sheet; one whose moved formula
// reads other cells than the group's (off the sheet, or through names) has a
// block of its own.
TEST(FormulaRef, MembersShareTheGroupsBlockAndReadAsMoved) {
    // The largest shifts take A1 to XFD1048576, the sheet's last cell, and back; these still share
    // the group's block.
    const struct {
        std::string_view group;
        orlith_formula::ast::RefShift shift;
        std::string_view text;
        bool member;
    } cases[] = {
        {"A1+$B$1", {2, 0}, "A3+$B$1", true},
        {"SUM(B2:C3)*$A2", {-1, 3}, "SUM(E1:F2)*$A1", true},
        {"A1", {1048575, 16383}, "XFD1048576", true},
        {"XFD1048576", {-1048575, -16383}, "A1", true},
        {"A1+1", {0, 0}, "A1+1", true},
        {"A1*2", {-1, 0}, "#REF!*2", false},
        {"Rate*A1", {1, 0}, "Rate*A2", false},
    };
    for (const auto& c : cases) {
        const FormulaRef group(Formula::make(c.group));
        const FormulaRef moved = FormulaRef::moved(group, c.shift);
        const Formula expected = Formula::make(c.text);
        EXPECT_EQ(moved.text(), c.text) << c.group;
        EXPECT_EQ(moved.formula(), expected) << c.group;
        EXPECT_EQ(*moved.expr(), **expected.cached_expr) << c.group;
        EXPECT_EQ(**moved.expr_arc(), **expected.cached_expr) << c.group;
        EXPECT_EQ(moved, FormulaRef(expected)) << c.group;
        EXPECT_FALSE(moved.array()) << c.group;
        // The count covers group and moved when they share one block; expected was made from its
        // own text and doesn't add to it.
        EXPECT_EQ(group.use_count(), c.member ? 2u : 1u) << c.group;
        if (c.member) {
            EXPECT_EQ(moved.shift(), c.shift) << c.group;
        }
        // A copy is the same member; writing to one gives it a block of its own.
        FormulaRef written = moved;
        EXPECT_TRUE(written.ptr_eq(moved)) << c.group;
        // make_mut has to carry the shift into the new block: written still reads as the moved
        // text, while moved and group keep theirs.
        written.make_mut().array = orlith_core::addr::RangeRef{{0, 0}, {0, 0}};
        EXPECT_NE(written.stored(), nullptr) << c.group;
        EXPECT_EQ(written.text(), c.text) << c.group;
        EXPECT_EQ(moved.text(), c.text) << c.group;
        EXPECT_EQ(group.text(), Formula::make(c.group).text) << c.group;
    }
}

TEST(FormulaRef, AMemberMovedAgainAddsTheShifts) {
    const FormulaRef group(Formula::make("A1+$B$1"));
    const FormulaRef once = FormulaRef::moved(group, {1, 2});
    // {1, 2} and {3, -1} add up to {4, 1}, so A1 becomes B5. The count of 3 below shows that twice
    // refers to the group's block itself, not to once.
    const FormulaRef twice = FormulaRef::moved(once, {3, -1});
    EXPECT_EQ(twice.text(), "B5+$B$1");
    EXPECT_EQ(group.use_count(), 3u);
    EXPECT_NE(once, twice);
    EXPECT_EQ(FormulaRef::moved(once, {-1, -2}), group);
    // Members of one group are equal where their moved formulas read alike.
    const struct {
        std::string_view group;
        orlith_formula::ast::RefShift a, b;
        bool equal;
    } pairs[] = {
        {"$A1+B$1", {0, 3}, {0, 5}, false},
        {"$A1+B$1", {2, 0}, {5, 0}, false},
        {"$A1*2", {0, 3}, {0, 5}, true},
        {"$A$1+1", {2, 0}, {0, 4}, true},
    };
    // $A1*2 moved by 3 or 5 columns still reads $A1*2, so those members are equal, while B$1 in
    // $A1+B$1 becomes E$1 or G$1 and they differ. Comparing shifts alone would get the first
    // wrong.
    for (const auto& p : pairs) {
        const FormulaRef of(Formula::make(p.group));
        EXPECT_EQ(FormulaRef::moved(of, p.a) == FormulaRef::moved(of, p.b), p.equal) << p.group;
    }
    // A formula that does not parse, or reads no cell relative to its own, stands
    // for every member as it is.
    const FormulaRef unparsed(Formula{"SUM(", {}, {}});
    EXPECT_TRUE(FormulaRef::moved(unparsed, {4, 0}).ptr_eq(unparsed));
    const FormulaRef absolute(Formula::make("$A$1+INDIRECT(\"B1\")"));
    // The B1 here is a string inside INDIRECT, which a shift leaves alone, and $A$1 is fixed.
    EXPECT_TRUE(FormulaRef::moved(absolute, {4, 2}).ptr_eq(absolute));
}

}  // namespace
