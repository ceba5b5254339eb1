/*
 * Parses formula text and compares the tree, rendered by show, or the positioned error with an
 * expected string. The tables go through check and parsed; other tests inspect trees directly
 * where equality, counts or depth matter. Positions count from after the leading =, so in =A1,B1
 * the comma is at 2. The last tests call the word helpers and combine without a full parse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_formula/parser.h"
#include "show_tree.h"

using namespace orlith_formula::parser;
using orlith_formula::ast::Expr;

namespace {

// The tree's text, or "error: message at pos".
std::string parsed(std::string_view text, bool locale = false) {
    const auto tree = parse_syntax(text, locale);
    if (!tree) return "error: " + tree.error().message + " at " + std::to_string(tree.error().pos);
    return show(*tree);
}

std::string repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

struct Case {
    std::string text;
    std::string want;
};

void check(const std::vector<Case>& cases, bool locale = false) {
    // Streaming the formula identifies the failing row, since every row fails at the same source
    // line.
    for (const auto& [text, want] : cases) EXPECT_EQ(parsed(text, locale), want) << text;
}

}  // namespace

// Unary minus binds tighter than ^, so =-2^2 squares -2, and % binds tighter still: =-A1% negates
// the percentage. Powers group to the left, making =2^3^2 the square of 8.
TEST(Parser, OperatorPrecedenceAndAssociativity) {
    // A space between two references is an intersection; around operators and inside call
    // parentheses it is dropped. It also breaks a call apart: =SUM (A1) intersects the name SUM
    // with a group. Two plain cells joined by a colon fold into one reference, but =A1:B2:C3 keeps
    // an outer Range node because its left side is already a range.
    check({
        {"=1+2*3", "Add(1, Mul(2, 3))"},
        {"=(1+2)*3", "Mul(Paren(Add(1, 2)), 3)"},
        {"=2^3^2", "Pow(Pow(2, 3), 2)"},
        {"=1-2-3", "Sub(Sub(1, 2), 3)"},
        {"=-2^2", "Pow(Neg(2), 2)"},
        {"=-A1%", "Neg(Percent(A1))"},
        {"=2^-1", "Pow(2, Neg(1))"},
        {"=50%", "Percent(50)"},
        {"=1&2=12", "Eq(Concat(1, 2), 12)"},
        {"=1<>2", "Ne(1, 2)"},
        {"=a<=b", "Le(Name(a), Name(b))"},
        {"=+\"x\"", "Plus(\"x\")"},
        {"=@A1:B2", "Single(A1:B2)"},
        {"=(A1,B1)", "Paren(Union(A1, B1))"},
        {"=A1 B1", "Intersect(A1, B1)"},
        {"=A1 + B1", "Add(A1, B1)"},
        {"=A1 :B2", "A1:B2"},
        {"=A1:B2 B1:C3", "Intersect(A1:B2, B1:C3)"},
        {"=SUM (A1)", "Intersect(Name(SUM), Paren(A1))"},
        {"=SUM( A1 )", "SUM(A1)"},
        {"=A1:B2:C3", "Range(A1:B2, C3)"},
        {"=A1:INDEX(B1)", "Range(A1, INDEX(B1))"},
        {"=1:.A1", "TrimTrailing(Range(1, A1))"},
        {"=#N/A", "#N/A"},
        {"=TRUE", "TRUE"},
    });
}

// Commas separate arguments inside a call, so a union needs its own parentheses there. An omitted
// argument still counts: =SUM(,) has two and =SUM() none. In =f(1)(2) the first pair makes a call
// and the second an Invoke on its result.
TEST(Parser, CallsAndSpecialForms) {
    // The _xlfn. and _xlws. prefixes are dropped, while _xludf. stays and only the rest is
    // uppercased. SINGLE and ANCHORARRAY become operator nodes when their arguments fit:
    // =SINGLE(A1,B1) and =ANCHORARRAY(A1:B2) remain calls.
    check({
        {"=sum(a1)", "SUM(A1)"},
        {"=SUM()", "SUM()"},
        {"=SUM(1,,2)", "SUM(1, _, 2)"},
        {"=SUM(,)", "SUM(_, _)"},
        {"=SUM((A1,B1))", "SUM(Paren(Union(A1, B1)))"},
        {"=LAMBDA(x,x+1)(2)", "Invoke(LAMBDA(Name(x), Add(Name(x), 1)); 2)"},
        {"=f(1)(2)", "Invoke(F(1); 2)"},
        {"=(g)(1)", "Invoke(Paren(Name(g)); 1)"},
        {"=_xlfn._xlws.SORT(A1)", "SORT(A1)"},
        {"=_xlws.FILTER(A1)", "FILTER(A1)"},
        {"=_xlfn.CONCAT(A1)", "CONCAT(A1)"},
        {"=_xludf.myfn(1)", "_xludf.MYFN(1)"},
        {"=SINGLE(A1)", "Single(A1)"},
        {"=_xlfn.SINGLE(A1)", "Single(A1)"},
        {"=SINGLE(A1,B1)", "SINGLE(A1, B1)"},
        {"=ANCHORARRAY(A1)", "Spill(A1)"},
        {"=ANCHORARRAY(S!A1)", "Spill(S!A1)"},
        {"=ANCHORARRAY(A1:B2)", "ANCHORARRAY(A1:B2)"},
        {"=_xlfn._TRO_ALL(A1:B5)", "TrimAll(A1:B5)"},
        {"=_TRO_LEADING(A1:B5)", "TrimLeading(A1:B5)"},
        {"=_TRO_TRAILING(A1:B5)", "TrimTrailing(A1:B5)"},
    });
}

TEST(Parser, ArrayConstants) {
    // A sign before a number is folded into the constant, leaving -1 and 2 rather than unary
    // nodes. Rows of unequal length are reported where the bad row ends: for ={1,2;3} position 7
    // lies just past the closing brace.
    check({
        {"={1,2;3,4}", "{1, 2; 3, 4}"},
        {"={-1,+2,TRUE,#N/A,\"t\"}", "{-1, 2, TRUE, #N/A, \"t\"}"},
        {"={1,2;3}", "error: array rows must have the same length at 7"},
        {"={1;2,3}", "error: array rows must have the same length at 7"},
        {"={A1}", "error: array constants may only contain constants, found Word(\"A1\") at 3"},
        {"={-A1}", "error: expected a number in array, found Word(\"A1\") at 4"},
        {"={}", "error: array constants may only contain constants, found RBrace at 2"},
        {"={1,}", "error: array constants may only contain constants, found RBrace at 4"},
        {"={1;}", "error: array constants may only contain constants, found RBrace at 4"},
        {"={1 2}", "error: expected `,`, `;` or `}`, found Number(2.0) at 4"},
        {"={{1}}", "error: array constants may only contain constants, found LBrace at 2"},
    });
    // With the flag set, verdadero and falso read as booleans inside an array, but SUMA stays as
    // it is: this parse does not translate function names.
    check({
        {"={1\\verdadero;2\\falso}", "{1, TRUE; 2, FALSE}"},
        {"={1,5\\2}", "{1.5, 2}"},
        {"=SUMA(1;2)", "SUMA(1, 2)"},
    }, true);
    EXPECT_EQ(parsed("={verdadero}"), "error: array constants may only contain constants, found Word(\"verdadero\") at 10");
}

TEST(Parser, ErrorsArePositioned) {
    // A token refused where an operand was due is reported at its end, a leftover token at its
    // start. In =*1 the star ends at 1; in =1 2 the second number starts at 2. After a sheet
    // prefix #REF! is accepted and loses the sheet, while #N/A is refused.
    check({
        {"=", "error: unexpected end of formula at 0"},
        {"", "error: unexpected end of formula at 0"},
        {"=1+", "error: unexpected end of formula at 0"},
        {"==1", "error: unexpected Op(\"=\") at 1"},
        {"=SUM(1", "error: expected `,` or `)`, found end of formula at 0"},
        {"=(1", "error: expected `)`, found end of formula at 2"},
        {"=1)", "error: unexpected `)` at 1"},
        {"=A1,B1", "error: unexpected `,` at 2"},
        {"=1 2", "error: unexpected Number(2.0) at 2"},
        {"=*1", "error: unexpected Op(\"*\") at 1"},
        {"=Sheet1!#REF!", "#REF!"},
        {"=Sheet1!#N/A", "error: expected a reference after the sheet name, found Error(NA) at 11"},
        {"=Sheet1!SUM(A1)", "error: expected a reference after the sheet name, found Func(\"SUM\") at 11"},
        {"=1e999", "error: bad number `1e999` at 0"},
        {"=\"abc", "error: unterminated text at 0"},
    });
}

// A message quotes at most 100 characters of the formula, cut between characters.
TEST(Parser, MessagesCutLongQuotedInput) {
    // é takes two bytes in UTF-8, so these cases show that the limit counts characters, not bytes.
    // Exactly 100 are quoted whole; 101 gain the ellipsis.
    const std::string e100 = repeat("é", 100) + "…";
    const std::string nines = repeat("9", 100) + "…";
    check({
        {"=1 " + repeat("é", 101), "error: unexpected Word(\"" + e100 + "\") at 2"},
        {"=1 " + repeat("é", 100), "error: unexpected Word(\"" + repeat("é", 100) + "\") at 2"},
        {"=1 \"" + repeat("é", 5000) + "\"", "error: unexpected Text(\"" + e100 + "\") at 2"},
        {"=" + repeat("9", 200000) + "e999", "error: bad number `" + nines + "` at 0"},
        {"=" + repeat("9", 200000) + ":1", "error: unexpected `" + nines + "` at 200000"},
        {"=T[[" + repeat("[", 100000) + repeat("]", 100000) + "]]",
         "error: unexpected `" + repeat("[", 100) + "…` in structured reference at 1"},
    });
}

TEST(Parser, LimitsOnArgumentsAndNesting) {
    // 254 repeats plus the last 1 make 255 arguments, the most a call may have.
    const std::string args255 = "=SUM(" + repeat("1,", 254) + "1)";
    const std::string args256 = "=SUM(" + repeat("1,", 255) + "1)";
    ASSERT_TRUE(parse_syntax(args255));
    EXPECT_EQ(parse_syntax(args255)->args().size(), 255u);
    EXPECT_EQ(parse_syntax(args256).error().message, "too many arguments");

    // 255 nested parentheses parse and 256 do not. Prefix operators count as nesting as well, so
    // 300 minus signs fail.
    EXPECT_TRUE(parse_syntax('=' + repeat("(", 255) + "1" + repeat(")", 255)));
    const auto deep = parse_syntax('=' + repeat("(", 256) + "1" + repeat(")", 256));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().message, "formula is nested too deeply");
    EXPECT_EQ(parse_syntax('=' + repeat("-", 300) + "1").error().message, "formula is nested too deeply");
}

TEST(Parser, VeryLongFormulasBuildDeepTreesSafely) {
    constexpr int TERMS = 100000;
    // 100000 ones and 99999 additions give 199999 nodes, in a tree almost as deep as the formula
    // has terms.
    const auto chain = parse_syntax("=1" + repeat("+1", TERMS - 1));
    ASSERT_TRUE(chain);
    std::size_t nodes = 0;
    chain->walk([&](const Expr&) { ++nodes; });
    EXPECT_EQ(nodes, 2u * TERMS - 1);
    EXPECT_EQ(chain->clone(), *chain);

    // Unlike parentheses and prefix signs, these postfix operators and repeated calls meet no
    // nesting limit in parse_syntax.
    const auto percents = parse_syntax("=1" + repeat("%", TERMS));
    ASSERT_TRUE(percents);
    const auto invokes = parse_syntax("=f(1)" + repeat("(2)", TERMS));
    ASSERT_TRUE(invokes);
    // map consumes its tree and the parsed one is const, so it runs on a clone; the identity
    // callback must give back an equal tree.
    Expr mapped = invokes->clone().map([](Expr e) { return e; });
    EXPECT_EQ(mapped, *invokes);
}

// A word is a cell only within XFD1048576: =XFE1 and =A1048577 fall back to names, while =LOG10 is
// a cell since its column exists. Columns out of range become names as well, but a row out of
// range, as in =0:1, is an error.
TEST(Parser, ReferencesAndNames) {
    // Quoting matters after a colon: =A1:Sheet1!B2 names a span of sheets from A1 to Sheet1,
    // whereas =A1:'Sheet1'!B2 is a range between two references. The spill mark # is accepted
    // after a single cell, not after a range or a name.
    check({
        {"=A1", "A1"},
        {"=a1", "A1"},
        {"=$A$1", "$A$1"},
        {"=A$1", "A$1"},
        {"=LOG10", "LOG10"},
        {"=XFD1048576", "XFD1048576"},
        {"=A1B", "Name(A1B)"},
        {"=R1C1", "Name(R1C1)"},
        {"=A0", "Name(A0)"},
        {"=A1048577", "Name(A1048577)"},
        {"=ZZZ1", "Name(ZZZ1)"},
        {"=XFE1", "Name(XFE1)"},
        {"=B2:A1", "B2:A1"},
        {"=Sheet1!A1:B2", "Sheet1!A1:B2"},
        {"=A1:'Sheet1'!B2", "Range(A1, Sheet1!B2)"},
        {"=A1:Sheet1!B2", "A1:Sheet1!B2"},
        {"=A1.:B5", "TrimLeading(A1:B5)"},
        {"=A1:.B5", "TrimTrailing(A1:B5)"},
        {"=A1.:.B5", "TrimAll(A1:B5)"},
        {"=A1#", "Spill(A1)"},
        {"=Sheet1!A1#", "Spill(Sheet1!A1)"},
        {"=A1:B2#", "error: unexpected Op(\"#\") at 5"},
        {"=Name1#", "error: unexpected Op(\"#\") at 5"},
        {"=A:C", "A:C"},
        {"=$A:$C", "$A:$C"},
        {"=$$A:C", "$A:C"},
        {"=XFD:XFD", "XFD:XFD"},
        {"=A:.C", "TrimTrailing(A:C)"},
        {"=A:XFE", "Range(Name(A), Name(XFE))"},
        {"=A:3", "Range(Name(A), 3)"},
        {"=1:3", "1:3"},
        {"=$1:$3", "$1:$3"},
        {"=1:1048576", "1:1048576"},
        {"=1.:3", "TrimLeading(1:3)"},
        {"=0:1", "error: unexpected `0` at 1"},
        {"=1:1048577", "error: unexpected `1` at 1"},
        {"=Sheet1!0:1", "error: unexpected `0` at 8"},
        {"=1:.a!0:1", "error: unexpected `0` at 6"},
        {"=Sheet1:Sheet3!A1", "Sheet1:Sheet3!A1"},
        {"=Sheet1:Sheet3!Total", "error: invalid 3-D reference at 19"},
        {"='My Sheet'!Total", "Name(My Sheet!Total)"},
        {"='It''s'!A1", "It's!A1"},
        {"=_xleta.sum", "Name(SUM)"},
        {"=_XLETA.Sum", "Name(SUM)"},
        {"=MyName", "Name(MyName)"},
    });
    // A localized ".5" is a word, but canonical text reads it as a number, so it
    // names nothing where no prefix can keep it apart.
    check({
        {"=.5", "Name(.5)"},
        {"=C!.5", "error: unexpected `.5` at 4"},
        {"=.4[#Data]", "error: unexpected Struct(\"#Data\") at 2"},
    }, true);
}

TEST(Parser, StructuredReferences) {
    const auto this_row_amount = parse_syntax("=Sales[@Amount]");
    ASSERT_TRUE(this_row_amount);
    EXPECT_EQ(*parse_syntax("=Sales[[#This Row],Amount]"), *this_row_amount);
    EXPECT_EQ(*parse_syntax("=Sales[[#This Row],[Amount]]"), *this_row_amount);
    // The rendered form lists table, items and columns, divided by semicolons. Item words ignore
    // case, but an unknown one such as #ThisRow is taken as a column name. An apostrophe escapes
    // the next character, so Q']1 is the column Q]1. Spaces are kept in [ Amount ] yet trimmed
    // after @ and around #Headers. T1 is refused as a table because it reads as a cell address.
    check({
        {"=Sales[Amount]", "Struct(Sales;; [Amount])"},
        {"=[Amount]", "Struct(;; [Amount])"},
        {"=[@Amount]*2", "Mul(Struct(; #This Row; [Amount]), 2)"},
        {"=Sales [Amount]", "Struct(Sales;; [Amount])"},
        {"=Sales[#headers]", "Struct(Sales; #Headers;)"},
        {"=Sales[ #Headers ]", "Struct(Sales; #Headers;)"},
        {"=Sales[#ThisRow]", "Struct(Sales;; [#ThisRow])"},
        {"=Sales[ Amount ]", "Struct(Sales;; [ Amount ])"},
        {"=Sales[[#Headers],[Jan]:[Mar]]", "Struct(Sales; #Headers; [Jan] [Mar])"},
        {"=Sales[[Jan],[Mar]]", "Struct(Sales;; [Jan] [Mar])"},
        {"=Sales[[#Headers],[#Data]]", "Struct(Sales; #Headers #Data;)"},
        {"=Sales[It''s]", "Struct(Sales;; [It's])"},
        {"=Sales[Q']1]", "Struct(Sales;; [Q]1])"},
        {"=Sales[@[Unit Price]]", "Struct(Sales; #This Row; [Unit Price])"},
        {"=Sales[@ Price ]", "Struct(Sales; #This Row; [Price])"},
        {"=Sales[@]", "Struct(Sales; #This Row;)"},
        {"=Sales[]", "Struct(Sales;;)"},
        {"=true[x]", "Struct(true;; [x])"},
        {"=Sales[[A],[B],[C]]", "error: a structured reference names at most two columns at 5"},
        {"=Sales[[A]x[B]]", "error: unexpected `x` in structured reference at 5"},
        {"=Sales[[[A]]]", "error: unexpected `[A]` in structured reference at 5"},
        {"=Sales[[A]]]", "error: unexpected character `]` at 10"},
        {"=Sales[[A]", "error: unbalanced [ at 5"},
        {"=Sales[[#This Row],#x]", "error: unexpected `,#x` in structured reference at 5"},
        {"=Sales[[A]']]", "error: unexpected `]` in structured reference at 5"},
        {"=[[A]x]+1", "error: unexpected `x` in structured reference at 6"},
        {"=T1[Amount]", "error: unexpected Struct(\"Amount\") at 2"},
        {"=Sheet1!Sales[Amount]", "error: unexpected Struct(\"Amount\") at 12"},
    });
}

TEST(Parser, ReferencesAndFunctionsOfParsedTrees) {
    const auto sum = parse_syntax("=SUM(A1,Sheet2!B2:C3,A1)");
    ASSERT_TRUE(sum);
    const auto refs = sum->references();
    // The repeated A1 is listed twice: references are not merged.
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0]->range(), *orlith_core::addr::RangeRef::parse("A1"));
    EXPECT_EQ(refs[1]->sheet.first(), "Sheet2");
    EXPECT_EQ(refs[1]->range(), *orlith_core::addr::RangeRef::parse("B2:C3"));
    EXPECT_EQ(*refs[2], *refs[0]);

    const auto nested = parse_syntax("=IF(SUM(A1)>0,MAX(B1),MIN(C1))");
    ASSERT_TRUE(nested);
    // A function comes before those in its arguments, which follow from left to right.
    EXPECT_EQ(nested->functions(), (std::vector<std::string_view>{"IF", "SUM", "MAX", "MIN"}));

    // Case is lost in cell addresses but kept in names.
    EXPECT_EQ(*parse_syntax("=a1"), *parse_syntax("=A1"));
    EXPECT_NE(*parse_syntax("=total"), *parse_syntax("=Total"));
}

TEST(Parser, WordHelpers) {
    EXPECT_EQ(normalize_function_name("sum"), "SUM");
    EXPECT_EQ(normalize_function_name("_xlfn._xlws.sort"), "SORT");
    EXPECT_EQ(normalize_function_name("_xludf.myfn"), "_xludf.MYFN");
    // Only ASCII letters are uppercased; ö and ß pass unchanged.
    EXPECT_EQ(normalize_function_name("größe"), "GRößE");
    // Row words are one-based and the result zero-based, so 3 becomes 2. A repeated $ and a
    // leading plus are tolerated.
    const auto row = word_is_row("$$3");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->row, 2u);
    EXPECT_TRUE(row->absolute);
    EXPECT_EQ(word_is_row("+1048576")->row, 1048575u);
    EXPECT_FALSE(word_is_row("0"));
    // Too large for 32 bits, and refused rather than wrapped into a valid row.
    EXPECT_FALSE(word_is_row("99999999999"));
}

TEST(Parser, CombineFoldsOnlyCellToCellOnTheCurrentSheet) {
    using namespace orlith_formula::ast;
    const auto cell = [](std::uint32_t col, SheetSel sheet) {
        return Expr::ref(Reference{std::move(sheet), RefKind::cell({0, col, false, false})});
    };
    // A sheet on the left covers the whole folded range; on the right it keeps the two cells
    // apart.
    EXPECT_EQ(show(combine(BinOp::Range, cell(0, SheetSel::one("S")), cell(1, {}))), "S!A1:B1");
    EXPECT_EQ(show(combine(BinOp::Range, cell(0, {}), cell(1, SheetSel::one("S")))), "Range(A1, S!B1)");
    // Folding belongs to the range operator; the same two cells under Union stay separate
    // operands.
    EXPECT_EQ(show(combine(BinOp::Union, cell(0, {}), cell(1, {}))), "Union(A1, B1)");
    EXPECT_EQ(bin_op_text(BinOp::Intersect), " ");
    EXPECT_EQ(bin_op_text(BinOp::Ne), "<>");
}
