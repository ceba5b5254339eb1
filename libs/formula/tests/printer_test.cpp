/*
 * Checks the text the printer writes for formula trees. Most tests pass a table of typed and
 * wanted spellings to check, which parses each row, prints the tree and compares the text; others
 * build trees by hand to get shapes or options that the tables do not set. Where the printed text
 * must keep its meaning, it is parsed again and the two trees are compared, through show or
 * directly. Giving a base cell turns the same path to R1C1 text, and the last test matches the
 * text of moved formulas against the tree they came from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_formula/adjust.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "show_tree.h"

using namespace orlith_formula::ast;
using namespace orlith_formula::printer;
using orlith_core::addr::CellRef;
using orlith_core::value::CellError;
using orlith_formula::parser::parse_syntax;

namespace {

// The printed tree of a formula, or "error: message".
std::string reprinted(std::string_view text, std::optional<CellRef> base = std::nullopt) {
    const auto tree = parse_syntax(text);
    // A parse failure becomes a string, so the row fails with the parser's message in the
    // comparison and no absent tree is read.
    if (!tree) return "error: " + tree.error().message;
    std::string out;
    // Without a base the tables expect A1 text; with one, R1C1 text relative to that cell.
    write_expr(out, *tree, base);
    return out;
}

struct Case {
    std::string text;
    std::string want;
};

// One base serves the whole table. EXPECT_EQ lets the later rows run after a mismatch, and the
// typed text labels the row that failed.
void check(const std::vector<Case>& cases, std::optional<CellRef> base = std::nullopt) {
    for (const auto& [text, want] : cases) EXPECT_EQ(reprinted(text, base), want) << text;
}

// Row and column count from zero, so cell(0, 0) prints as A1. The two false flags leave both parts
// relative.
Expr cell(std::uint32_t row, std::uint32_t col, SheetSel sheet = {}) {
    return Expr::ref(Reference{std::move(sheet), RefKind::cell({row, col, false, false})});
}

// An anchor's flags are row first, then column: {0, 0, true, false} prints as A$1.
Expr range(RefAnchor a, RefAnchor b, SheetSel sheet = {}) {
    return Expr::ref(Reference{std::move(sheet), RefKind::range(a, b)});
}

// An absent first column and an empty one differ: without a name the reference has no column part,
// while "" is a column whose name is empty, printed as [[]].
Expr structured(std::string table, std::vector<StructItem> items, std::optional<std::string> first = std::nullopt,
                std::optional<std::string> last = std::nullopt) {
    return Expr::structured(StructRef{std::move(table), std::move(items), std::move(first), std::move(last)});
}

}  // namespace

// Each row gives a typed spelling and its canonical one: names and error literals in upper case,
// loose blanks dropped, SINGLE and ANCHORARRAY as the operators @ and #. In the rounding rows
// 999999999999999.5 has 16 digits; cut to 15 it rounds up to 1000000000000000, which is then
// written as 1E+15.
TEST(Printer, CanonicalTextOfTypedFormulas) {
    check({
        {"=sum( a1 , b1 )", "SUM(A1,B1)"},
        {"=1+2*3", "1+2*3"},
        {"=(1+2)*3", "(1+2)*3"},
        {"=-A1", "-A1"},
        {"=+A1", "+A1"},
        {"=@A1:A3", "@A1:A3"},
        {"=50%", "50%"},
        {"=A1#", "A1#"},
        {"=\"a\"\"b\"", "\"a\"\"b\""},
        {"={1,2;3,4}", "{1,2;3,4}"},
        {"={\"a\",true,-1.5,#n/a}", "{\"a\",TRUE,-1.5,#N/A}"},
        {"=IF(A1,,2)", "IF(A1,,2)"},
        {"=now()", "NOW()"},
        {"=LAMBDA(x,x+1)(2)", "LAMBDA(x,x+1)(2)"},
        {"=(A1,B1)", "(A1,B1)"},
        {"=A1:B2 B1:C3", "A1:B2 B1:C3"},
        {"=1e20+0.1", "1E+20+0.1"},
        // Rounded to 15 digits onto the edge of the scientific form, the text of the edge.
        {"=999999999999999.5+0.00000000099999999999999999", "1E+15+0.000000001"},
        {"={-999999999999999.5,-0.00000000099999999999999999}", "{-1E+15,-0.000000001}"},
        {"=#div/0!", "#DIV/0!"},
        {"=$B3+$C:E+5:5+B5:A1", "$B3+$C:E+5:5+B5:A1"},
        {"=_xlfn.single(A1)", "@A1"},
        {"=ANCHORARRAY(Sheet2!B2)", "Sheet2!B2#"},
    });
}

TEST(Printer, ParenthesesComeOnlyFromParenNodes) {
    // The tree multiplies the sum 1+2 by 3, yet the text has no parentheses and would read as
    // 1+(2*3). Code that builds such a tree and needs the grouping in the text must put a Paren
    // node around the sum.
    const Expr tree = Expr::binary(BinOp::Mul, Expr::binary(BinOp::Add, Expr::number(1), Expr::number(2)),
                                   Expr::number(3));
    EXPECT_EQ(print(tree), "1+2*3");
}

// Quotes are dropped when the bare name still reads as a sheet, as in Sales, and kept when it
// would read as a cell (A1), a boolean (TRUE) or a number (2024), or holds a blank or an
// apostrophe. One end of a span that needs quotes puts them around the whole span.
TEST(Printer, SheetNamesQuotedOnlyWhenNeeded) {
    // The _xleta. prefix is dropped where the rest still reads as a name, so rate becomes RATE. It
    // stays before B2, which alone would be a cell, and before TRUE, which alone would be a
    // boolean.
    check({
        {"=Sales!A1", "Sales!A1"},
        {"='Sales'!A1", "Sales!A1"},
        {"='My Sheet'!A1", "'My Sheet'!A1"},
        {"='2024'!A1", "'2024'!A1"},
        {"='A1'!B2", "'A1'!B2"},
        {"='TRUE'!A1", "'TRUE'!A1"},
        {"='It''s'!A1", "'It''s'!A1"},
        {"=''!A1", "''!A1"},
        {"=Jan:Mar!A1", "Jan:Mar!A1"},
        {"='Jan:Q 2'!A1", "'Jan:Q 2'!A1"},
        {"='Été.2024'!A1", "Été.2024!A1"},
        {"='R1C1'!A1+'ABCD1'!A1", "R1C1!A1+ABCD1!A1"},
        {"='.5x'!A1", "'.5x'!A1"},
        {"='My Sheet'!Total", "'My Sheet'!Total"},
        {"='a!b'!Total", "'a!b'!Total"},
        {"=Total", "Total"},
        {"=_xleta.rate", "RATE"},
        {"=_xleta.b2+_xleta.true+_xleta.1x+_xleta._xleta.x", "_xleta.B2+_xleta.TRUE+_xleta.1X+_xleta._XLETA.X"},
    });
    // xfd1048576 is the last cell of the sheet, matched in any case, so the name needs quotes.
    // XFE1 in the next list is one column past the edge, cannot be a cell and goes without.
    for (std::string_view name : {"a$b", "a?b", "x-y", "false", "xfd1048576", "a b"}) EXPECT_TRUE(needs_quotes(name)) << name;
    for (std::string_view name : {"Sheet1", "Data.2024", "_x", "XFE1", "日本"}) EXPECT_FALSE(needs_quotes(name)) << name;
    // quote_sheet doubles the inner apostrophe and adds no "!", which sheet_prefix supplies.
    EXPECT_EQ(quote_sheet("It's"), "'It''s'");
}

// After ":" a sheet name keeps quotes it would lose elsewhere: A1:Sheet2!B2 would read as a cell
// on the sheets from A1 to Sheet2. Inside INDEX the name does not follow the colon directly, so it
// stays bare.
TEST(Printer, RightOperandOfRangeKeepsItsSheetQuoted) {
    check({
        {"=Sheet1!A1:'Sheet2'!B2", "Sheet1!A1:'Sheet2'!B2"},
        {"=A1:'Sheet2'!Total", "A1:'Sheet2'!Total"},
        {"=A1:'Sheet2'!B2#", "A1:'Sheet2'!B2#"},
        {"=A1:'Jan:Mar'!B2", "A1:'Jan:Mar'!B2"},
        {"=Sheet2!A1:B2", "Sheet2!A1:B2"},
        {"=A1:INDEX(Sheet2!A:A,1)", "A1:INDEX(Sheet2!A:A,1)"},
    });
}

// The point's side gives the mode: ".:" is leading (1), ":." trailing (2) and ".:." both (3). A
// function form over a plain range turns into the operator; over an operand with no colon to carry
// the point, such as A1 alone, it becomes TRIMRANGE with the mode given for rows and for columns.
TEST(Printer, TrimOperators) {
    check({
        {"=A1.:.B10", "A1.:.B10"},
        {"=A1:.B10", "A1:.B10"},
        {"=1.:5", "1.:5"},
        {"=$A:.$C", "$A:.$C"},
        {"=Sheet1!A1.:B2", "Sheet1!A1.:B2"},
        {"=A1.:Total", "A1.:Total"},
        {"=INDEX(a,1):.B5", "INDEX(a,1):.B5"},
        {"=_xlfn._TRO_LEADING(A1)", "TRIMRANGE(A1,1,1)"},
        {"=_xlfn._TRO_TRAILING(Data)", "TRIMRANGE(Data,2,2)"},
        {"=_xlfn._TRO_ALL(A1:B5)", "A1.:.B5"},
        // Operator forms that would read back as something else.
        {"=_xlfn._TRO_ALL(A1:'S 2'!B5)", "TRIMRANGE(A1:'S 2'!B5,3,3)"},
        {"=_xlfn._TRO_ALL(A1:Sheet2!B5)", "TRIMRANGE('A1:Sheet2'!B5,3,3)"},
        {"=_xlfn._TRO_ALL(A1:'Sheet2'!B5)", "TRIMRANGE(A1:'Sheet2'!B5,3,3)"},
        {"=_xlfn._TRO_TRAILING(A1:(B5))", "TRIMRANGE(A1:(B5),2,2)"},
        // A blank keeps the operator apart from a word or number before it.
        {"=_xlfn._TRO_TRAILING(Total:B5)", "Total:.B5"},
        {"=_xlfn._TRO_TRAILING(1:A5)", "1 :.A5"},
        {"=_xlfn._TRO_LEADING(Total:B5)", "Total .:B5"},
    });
    // A trim or spill over #REF! prints as the bare error, so the operator does not appear in the
    // text.
    const Expr destroyed = Expr::unary(UnOp::trim(TrimMode::All), Expr::error(CellError::Ref));
    EXPECT_EQ(print(destroyed), "#REF!");
    const Expr spill_of_error = Expr::unary(UnOp::Spill, Expr::error(CellError::Ref));
    EXPECT_EQ(print(spill_of_error), "#REF!");
}

// Trees the parser builds from function forms or dropped blanks, whose plain operator
// text would read back as another formula or not at all.
TEST(Printer, OperandsKeepTheirMeaningWhereOperatorsMeet) {
    // SINGLE becomes @ only where the operand stays the same. @ binds tighter than "+" and looser
    // than ":", so @A1+B1 would take A1 alone and @A1:B2 the whole range; those two rows keep the
    // call.
    const std::vector<Case> same_tree{
        {"=SINGLE(A1+B1)", "SINGLE(A1+B1)"},
        {"=SINGLE(A1)%", "@A1%"},
        {"=@x%", "@x%"},
        {"=SINGLE(A1):B2", "SINGLE(A1):B2"},
        {"=(SINGLE(-A1),B1)", "(SINGLE(-A1),B1)"},
        {"=SINGLE(-A1)*B1", "@-A1*B1"},
        {"=A1:ANCHORARRAY(B1)", "A1:ANCHORARRAY(B1)"},
        {"=ANCHORARRAY(A1):B1", "A1#:B1"},
        {"=_xleta.sum:INDEX(x,1)", "SUM:INDEX(x,1)"},
        {"=x:B2", "x:B2"},
        {"=1:.", "1:."},
    };
    check(same_tree);
    // Equal text is not enough here: the wanted spelling must also parse to the tree of the typed
    // one. It has no leading "=", which parse_syntax accepts. The next table is left out of this
    // loop because its spellings add parentheses or calls and so give other trees.
    for (const auto& [text, want] : same_tree) EXPECT_EQ(show(*parse_syntax(want)), show(*parse_syntax(text)));
    // Where no spelling keeps the tree, a TRIMRANGE call or parentheses keep the meaning.
    check({
        {"=A1:_xlfn._TRO_ALL(B1:Total)", "A1:TRIMRANGE(B1:Total,3,3)"},
        {"=A1:_xlfn._TRO_ALL(B4:T1)", "A1:TRIMRANGE(B4:T1,3,3)"},
        {"=_xlfn._TRO_LEADING(o:+1):t", "TRIMRANGE(o:+1,1,1):t"},
        {"=ANCHORARRAY(A1) B1", "(A1#) B1"},
        {"=A1 SINGLE(B1)", "A1 (@B1)"},
        {"=_xlfn._TRO_ALL(1:3) A1", "(1.:.3) A1"},
        {"=1e5:1e308", "(100000):1E+308"},
        {"=1e5:B1", "100000:B1"},
        {"=A1: .x", "A1:(.x)"},
        {"=_xleta.sum:x", "(SUM):x"},
        {"=a:_xleta.$$um:x", "((a):$$UM):x"},
    });
}

TEST(Printer, R1C1RelativeToBaseCell) {
    // Row 4 and column 1 from zero, which is B5. Relative parts are offsets from it, so A3 is two
    // rows up and one column left, R[-2]C[-1], and an offset of zero drops its brackets. 5:5
    // shrinks to R, but 5.:5 keeps both ends because the trim operator stands between them.
    const CellRef b5{4, 1};
    check({
        {"=B5", "RC"},
        {"=$B$5", "R5C2"},
        {"=A3", "R[-2]C[-1]"},
        {"=5:5", "R"},
        {"=3:6", "R[-2]:R[1]"},
        {"=$1:$3", "R1:R3"},
        {"=C:C", "C[1]"},
        {"=Sheet2!A1:B$7", "Sheet2!R[-4]C[-1]:R7C"},
        {"=5.:5", "R.:R"},
    }, b5);
    // The row is absolute, so 2 prints as R3; the column is relative to base column 4, and 1 - 4
    // gives C[-3].
    EXPECT_EQ(anchor_r1c1({2, 1, true, false}, 4, 4), "R3C[-3]");
}

// The this-row item with a column takes the short @ form, and the inner brackets stay where the
// name needs them, as for a blank or a comma. Two columns separated by a comma are read as a range
// and printed with ":".
TEST(Printer, StructuredReferences) {
    check({
        {"=Sales[]", "Sales[]"},
        {"=[@]", "[@]"},
        {"=Sales[Amount]", "Sales[Amount]"},
        {"=Sales[@[Unit Price]]", "Sales[@[Unit Price]]"},
        {"=Sales[@Amount]", "Sales[@Amount]"},
        {"=Sales[[#This Row],[Amount]]", "Sales[@Amount]"},
        {"=Sales[@[a,b]]", "Sales[@[a,b]]"},
        {"=Sales[[ pad]]", "Sales[[ pad]]"},
        {"=Sales[a']b]", "Sales[a']b]"},
        {"=Sales[it''s '#1]", "Sales[it''s '#1]"},
        {"=Sales[#totals]", "Sales[#Totals]"},
        {"=Sales[[#Headers],[#Data]]", "Sales[[#Headers],[#Data]]"},
        {"=Sales[[#Totals],[Amount]]", "Sales[[#Totals],[Amount]]"},
        {"=Sales[[Jan],[Mar]]", "Sales[[Jan]:[Mar]]"},
    });
    // Passing false turns the short form off, so the row item is written out as [#This Row] even
    // when it stands alone.
    EXPECT_EQ(write_struct_ref(StructRef{"Sales", {StructItem::ThisRow}, "Amount", {}}, false),
              "Sales[[#This Row],[Amount]]");
    EXPECT_EQ(write_struct_ref(StructRef{"Sales", {StructItem::ThisRow}, {}, {}}, false), "Sales[#This Row]");
}

TEST(Printer, ColumnNamesThatShortFormsWouldLose) {
    struct Tree {
        Expr tree;
        std::string want;
    };
    // Trees are built by hand to fix the exact column name. Without the inner brackets, [@home]
    // would mean this row of a column home, and [] would name no column at all.
    std::vector<Tree> cases;
    cases.push_back({structured("Sales", {}, "@home"), "Sales[[@home]]"});
    cases.push_back({structured("Sales", {}, ""), "Sales[[]]"});
    cases.push_back({structured("Sales", {StructItem::ThisRow}, ""), "Sales[[#This Row],[]]"});
    cases.push_back({structured("Sales", {StructItem::ThisRow}, "\tx"), "Sales[@[\tx]]"});
    for (const auto& [tree, want] : cases) {
        EXPECT_EQ(print(tree), want);
        // The wanted text must parse to an equal tree, which shows that the name's first character
        // and an empty name survive.
        const auto back = parse_syntax(want);
        ASSERT_TRUE(back) << want;
        EXPECT_EQ(*back, tree) << want;
    }
}

// Chains of 100000 nodes need printing that does not take a stack frame per level, which could
// exhaust the stack. Each step moves the previous tree into the new node, so nothing is copied
// while building.
TEST(Printer, LongChainsDoNotRecurse) {
    Expr sum = Expr::number(1);
    for (int i = 0; i < 100000; ++i) sum = Expr::binary(BinOp::Add, std::move(sum), cell(0, 0));
    Expr negated = Expr::number(1);
    for (int i = 0; i < 100000; ++i) negated = Expr::unary(UnOp::Neg, std::move(negated));
    Expr percent = Expr::number(1);
    for (int i = 0; i < 100000; ++i) percent = Expr::unary(UnOp::Percent, std::move(percent));
    // One character for the first number, then three for each "+A1".
    EXPECT_EQ(print(sum).size(), 1 + 100000 * 3u);
    EXPECT_EQ(print(negated), std::string(100000, '-') + "1");
    EXPECT_EQ(print(percent), "1" + std::string(100000, '%'));
}

TEST(Printer, ReferencePieces) {
    // The first anchor is A$1, with a fixed row, and the second $B10, with a fixed column, so the
    // two forms below show both flags at work.
    const Reference r{SheetSel::one("My Sheet"), RefKind::range({0, 0, true, false}, {9, 1, false, true})};
    EXPECT_EQ(range_a1(r, ":"), "'My Sheet'!A$1:$B10");
    EXPECT_EQ(range_a1(r, ".:."), "'My Sheet'!A$1.:.$B10");
    EXPECT_EQ(sheet_prefix(r), "'My Sheet'!");
    EXPECT_EQ(sheet_prefix(Reference{}), "");
    EXPECT_EQ(anchor_a1({1048575, 16383, false, false}), "XFD1048576");
    // Measured from row 0 and column 0, the fixed parts give R1 and C2, the relative column gives
    // a bare C and relative row 9 gives R[9].
    EXPECT_EQ(range_r1c1(r, 0, 0, ":"), "'My Sheet'!R1C:R[9]C2");
    EXPECT_EQ(print(range({2, 1, true, true}, {3, 2, false, false}, SheetSel::span("Q1", "Q 4"))),
              "'Q1:Q 4'!$B$3:C4");
}

namespace {

// Form::File writes the row item in full and leaves names untouched, while the default form uses @
// and protects prefixes.
TEST(Printer, FileFormWritesLongStructuredReferencesAndNamesAsHeld) {
    EXPECT_EQ(print(*parse_syntax("Tbl[@X]"), Form::File), "Tbl[[#This Row],[X]]");
    EXPECT_EQ(print(*parse_syntax("Tbl[@[Hi!]]+1"), Form::File), "Tbl[[#This Row],[Hi!]]+1");
    // A file tree's prefixed names, which program text must shield from the reader.
    std::vector<Expr> args;
    args.push_back(cell(0, 0));
    const Expr call = Expr::call(orlith_core::SharedStr("_xlfn.XLOOKUP"), std::move(args));
    // Reading takes one prefix off a function name. The added _xlws. is the one that goes, leaving
    // the held name _xlfn.XLOOKUP.
    EXPECT_EQ(print(call), "_xlws._xlfn.XLOOKUP(A1)");
    EXPECT_EQ(print(call, Form::File), "_xlfn.XLOOKUP(A1)");
}

}  // namespace

namespace {

// A filled formula's text is recognised only when it is exactly the tree moved: what
// the text parses to is then the moved tree, which the check confirms.
TEST(Printer, FilledTextRecognisesExactlyTheMovedFormula) {
    // Each formula holds a relative row, since the check with a shift one row too large relies on
    // the text changing. The quoted "A9" must stay put while the cells beside it move.
    const std::vector<std::string> formulas = {
        "A1*2+1",
        "SUM(A1:B1)",
        "IF(C1>1000,C1-1,C1+1)",
        "$A$1+A$2*$B3-C4",
        "SUM(2:3)+COUNT(B:$D)",
        "'My Sheet'!A1+Jan:Mar!B2+'Q1:Q4'!C3",
        "SUM(A1:.B5,A1.:.C3)+A1#",
        "A1:B5 B2:C3",
        "-A9%+\"A9\"&A9",
        "X9:A1",
    };
    // Rows first, then columns. One row down takes A9 to A10, so the text also grows; one row up
    // pushes row 1 off the sheet.
    const std::vector<RefShift> shifts = {{1, 0}, {0, 1}, {7, 3}, {-1, 0}, {99, 0}};
    for (const std::string& source : formulas) {
        const auto tree = parse_syntax(source);
        ASSERT_TRUE(tree) << source;
        const std::string text = print(*tree);
        // Built once from the unmoved tree and then asked about each shift.
        const FilledText filled(*tree);
        EXPECT_TRUE(filled.matches(text, {})) << text;
        for (const RefShift shift : shifts) {
            // The clone is given up to the shift, so the source tree stays whole for the next
            // round.
            const std::string moved = print(orlith_formula::adjust::shift_relative(tree->clone(), shift.rows, shift.cols));
            if (moved.find("#REF!") != std::string::npos) {
                EXPECT_FALSE(filled.matches(moved, shift)) << text << " off the sheet";
                continue;
            }
            EXPECT_TRUE(filled.matches(moved, shift)) << moved;
            const auto reread = parse_syntax(moved);
            ASSERT_TRUE(reread) << moved;
            EXPECT_EQ(*reread, orlith_formula::adjust::shift_relative(tree->clone(), shift.rows, shift.cols)) << moved;
            // The same text read from elsewhere, or with anything else changed, is another formula.
            EXPECT_FALSE(filled.matches(moved, RefShift{shift.rows + 1, shift.cols})) << moved;
            // The match must cover the text to its end: extra text after it or a lost last
            // character makes it fail.
            EXPECT_FALSE(filled.matches(moved + "+1", shift)) << moved;
            EXPECT_FALSE(filled.matches(moved.substr(0, moved.size() - 1), shift)) << moved;
        }
    }
}

}  // namespace
