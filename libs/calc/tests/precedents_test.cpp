/*
 * Checks which areas a formula's tree reads and whether it counts as volatile, by comparing
 * printed area lists with expected text. A table of formulas is parsed and walked as if entered on
 * sheet 0. Each tree is then taken through both overloads of precedents_into, which must agree at
 * several shifts. Two further tests cover a formula on another sheet and a hand-built tree 50,000
 * ranges deep.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_calc/eval/precedents.h"
#include "orlith_formula/parser.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"

using orlith_calc::eval::PrecedentArea;
using orlith_calc::eval::precedents;
using orlith_formula::ast::BinOp;
using orlith_formula::ast::Expr;
using orlith_formula::ast::RefShift;
using orlith_model::workbook::Workbook;

namespace {

// The new workbook already holds Sheet1 at index 0, so the two added here are indices 1 and 2, the
// numbers the expected strings use.
Workbook three_sheets() {
    Workbook book = Workbook::make();
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet3"));
    return book;
}

// "1!B2:C3, 0!A1": sheet index, then the range.
std::string show(const std::vector<PrecedentArea>& areas) {
    // Order and duplicates are kept, so the expected strings also pin the order of the walk and
    // areas read twice.
    std::string out;
    for (const PrecedentArea& a : areas) {
        if (!out.empty()) out += ", ";
        out += std::to_string(a.sheet) + "!" + a.range.start.a1();
        if (a.range.end != a.range.start) out += ":" + a.range.end.a1();
    }
    return out;
}

struct Case {
    std::string formula;
    std::string areas;
    // True also for names, unknown functions and a SUMIF sum range computed by an expression such
    // as B1+1, not just for calls like NOW.
    bool volatile_;
};

}  // namespace

TEST(Precedents, AreasAndVolatility) {
    const Workbook book = three_sheets();
    // Clipping example: A1:B3 is 3 rows by 2 columns, so from XFC1048575 it would end at
    // XFD1048577, and the last row stops it at XFD1048576. When the corners of a range lie on two
    // sheets, each sheet gets its own box: the chain ending in C20 lists 0!A1:C20 and 1!B1:B9
    // before its left side.
    const std::vector<Case> cases = {
        // references by kind and sheet selector
        {"=A1+Sheet2!B2:C3", "0!A1, 1!B2:C3", false},
        {"=Missing!A1", "", false},
        {"='Sheet1:Sheet3'!A1", "0!A1, 1!A1, 2!A1", false},
        {"='Sheet3:Sheet2'!A1", "1!A1, 2!A1", false},
        {"='Sheet1:Missing'!A1", "", false},
        {"=sheet3!C3:A1", "2!A1:C3", false},
        {"=SUM(A:A)", "0!A1:A1048576", false},
        {"=SUM(2:3)", "0!A2:XFD3", false},
        {"=IF(A1,{1,2},-B1%)", "0!A1, 0!B1", false},
        // volatile calls, names and unknown functions
        {"=NOW()", "", true},
        {"=RAND()+A1", "0!A1", true},
        {"=OFFSET(A1,1,1)", "0!A1", true},
        {"=INDIRECT(\"A1\")", "", true},
        {"=CELL(\"width\",A1)", "0!A1", true},
        {"=INFO(\"osversion\")", "", true},
        {"=SUM(Sales)", "", true},
        {"=SUM(Table1[Amount])", "", true},
        {"=LET(x,A1,x)", "0!A1", true},
        {"=MYFUNC(A1)", "0!A1", true},
        {"=ISOMITTED(A1)", "0!A1", false},
        // the sum range resized to the criteria range's shape, clipped at the sheet's edge
        {"=SUMIF(A1:A10,\">0\",B1)", "0!B1:B10, 0!A1:A10, 0!B1", false},
        {"=AVERAGEIF(A1:B3,1,Sheet2!XFC1048575)", "1!XFC1048575:XFD1048576, 0!A1:B3, 1!XFC1048575", false},
        {"=SUMIF(A1:A10,\">0\",OFFSET(B1,0,0))", "0!A1:A10, 0!B1", true},
        {"=SUMIF(A1:A10,\">0\",B1+1)", "0!A1:A10, 0!B1", true},
        {"=SUMIF(A1:A10,\">0\",5)", "0!A1:A10", false},
        {"=SUMIF(A1:A10,\">0\",)", "0!A1:A10", false},
        {"=SUMIF(A1:A10,\">0\")", "0!A1:A10", false},
        // the range operator over computed corners reads the box, then each side
        {"=SUM(A1:INDEX(B1:B9,3))", "0!A1:B9, 0!A1, 0!B1:B9", false},
        {"=SUM(A1:INDEX(Sheet2!B1:B9,3):C20)",
         "0!A1:C20, 1!B1:B9, 0!A1, 1!B1:B9, 0!A1, 1!B1:B9, 0!C20", false},
        {"=SUM(D4:SUMIF(A1:A2,1,B5))", "0!A1:D6, 0!D4, 0!B5:B6, 0!A1:A2, 0!B5", false},
    };
    for (const Case& c : cases) {
        const auto tree = orlith_formula::parser::parse_syntax(c.formula);
        // A formula that fails to parse ends the whole test here, while wrong areas let the later
        // cases run.
        ASSERT_TRUE(tree) << c.formula;
        const auto got = precedents(*tree, 0, book);
        EXPECT_EQ(show(got.areas), c.areas) << c.formula;
        EXPECT_EQ(got.volatile_, c.volatile_) << c.formula;
        // A filled formula's precedents come from its tree's reads at its shift.
        const auto reads = orlith_calc::eval::tree_reads(*tree);
        // The shifted results have no expected text: the tree walk is the reference and the
        // overload taking reads must match it. Both results start empty for each shift.
        for (const RefShift shift : {RefShift{}, RefShift{2, 0}, RefShift{1, 3}}) {
            orlith_calc::eval::Precedents walked;
            orlith_calc::eval::Precedents read;
            orlith_calc::eval::precedents_into(*tree, 0, book, walked, shift);
            orlith_calc::eval::precedents_into(reads, *tree, 0, book, read, shift);
            EXPECT_EQ(show(read.areas), show(walked.areas)) << c.formula;
            EXPECT_EQ(read.volatile_, walked.volatile_) << c.formula;
        }
    }
}

// The formula sits on sheet 2, since the table's sheet 0 could not tell the formula's own sheet
// from a default index.
TEST(Precedents, UnqualifiedReferencesReadTheFormulasSheet) {
    const auto tree = orlith_formula::parser::parse_syntax("=A1+Sheet1!B1");
    ASSERT_TRUE(tree);
    EXPECT_EQ(show(precedents(*tree, 2, three_sheets()).areas), "2!A1, 0!B1");
}

// A chain of computed ranges tens of thousands deep is walked without recursion.
TEST(Precedents, DeepComputedRangeChain) {
    const auto index_call = [] {
        std::vector<Expr> args;
        args.push_back(orlith_formula::parser::parse_syntax("=B1:B9").value());
        args.push_back(Expr::number(1));
        return Expr::call(orlith_core::SharedStr("INDEX"), std::move(args));
    };
    Expr tree = orlith_formula::parser::parse_syntax("=A1").value();
    constexpr int DEPTH = 50000;
    // The tree so far becomes the left operand, so the depth grows on the left, and building it by
    // hand keeps that depth away from the parser.
    for (int i = 0; i < DEPTH; ++i) tree = Expr::binary(BinOp::Range, std::move(tree), index_call());
    const auto got = precedents(tree, 0, three_sheets());
    EXPECT_FALSE(got.volatile_);
    // Each range gives its box, each INDEX its B1:B9, and A1 once.
    ASSERT_EQ(got.areas.size(), 2u * DEPTH + 1);
    // The outermost range comes first with its box, A1 joined with B1:B9. Its right side is walked
    // last, so the list ends with that INDEX's argument.
    EXPECT_EQ(show({got.areas.front()}), "0!A1:B9");
    EXPECT_EQ(show({got.areas.back()}), "0!B1:B9");
}
