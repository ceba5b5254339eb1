/*
 * Checks the conversion between the formula text the program works with and the text a package
 * stores. One table of pairs drives text_to_file, to_file and from_file, and serves again to hold
 * from_file_tree to the result of the text route. A pair belongs there only if both directions
 * give it exactly; conversions that lose something one way have tables of their own. The closing
 * tests cover the two helpers that strip the parameter mark and look up prefixed function names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "orlith_formula/ast.h"
#include "orlith_model/store/cell.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/tables/file_function_names.h"

namespace {

using orlith_formula::ast::Expr;
using orlith_formula::ast::UnOp;
using orlith_model::cell::Formula;
namespace fmla = orlith_xlsx::fmla;

// Rows are positional, with the program form first, also in the table that is only read. The views
// point at string literals, so nothing here owns text.
struct Pair {
    std::string_view program;
    std::string_view file;
};

// Each pair is checked both ways: program form written, file form read.
constexpr Pair BOTH_WAYS[] = {
    {"XLOOKUP(A1,B:B,C:C)", "_xlfn.XLOOKUP(A1,B:B,C:C)"},
    {"SUM(A1:A3)", "SUM(A1:A3)"},
    {"FILTER(A1:A9,B1:B9>0)", "_xlfn._xlws.FILTER(A1:A9,B1:B9>0)"},
    {"SORT(A1:A9)", "_xlfn._xlws.SORT(A1:A9)"},
    {"SORTBY(A1:A3,B1:B3)", "_xlfn.SORTBY(A1:A3,B1:B3)"},
    {"_xludf.MYFN(1)", "_xludf.MYFN(1)"},
    {"LET(x,1,x+1)", "_xlfn.LET(_xlpm.x,1,_xlpm.x+1)"},
    // The value x is a defined name: a LET value does not see its own name.
    {"LET(x,x,x)", "_xlfn.LET(_xlpm.x,x,_xlpm.x)"},
    {"LAMBDA(a,b,a+b)(1,2)", "_xlfn.LAMBDA(_xlpm.a,_xlpm.b,_xlpm.a+_xlpm.b)(1,2)"},
    {"LET(f,LAMBDA(n,n*2),F(3))", "_xlfn.LET(_xlpm.f,_xlfn.LAMBDA(_xlpm.n,_xlpm.n*2),_xlpm.F(3))"},
    {"LET(a,1,b,a+1,LET(c,b,a+c))", "_xlfn.LET(_xlpm.a,1,_xlpm.b,_xlpm.a+1,_xlfn.LET(_xlpm.c,_xlpm.b,_xlpm.a+_xlpm.c))"},
    {"x+1", "x+1"},
    {"LET(x,1,x)+x", "_xlfn.LET(_xlpm.x,1,_xlpm.x)+x"},
    {"@A1:A5", "_xlfn.SINGLE(A1:A5)"},
    {"A1#", "_xlfn.ANCHORARRAY(A1)"},
    {"SUM(Sheet2!B3#)", "SUM(_xlfn.ANCHORARRAY(Sheet2!B3))"},
    {"Tbl[@Amount]", "Tbl[[#This Row],[Amount]]"},
    {"SUM(Tbl[Amount])", "SUM(Tbl[Amount])"},
    {"Tbl[[#Headers],[Jan]:[Mar]]", "Tbl[[#Headers],[Jan]:[Mar]]"},
    // A column name with "!" is not a sheet name.
    {"Tbl[Hi!]", "Tbl[Hi!]"},
    {"Tbl[@Hi!]+1", "Tbl[[#This Row],[Hi!]]+1"},
    {"\"A1#\"&Tbl[@X]", "\"A1#\"&Tbl[[#This Row],[X]]"},
    // Bytes no UTF-8 text holds must survive the long-form printing.
    {"\"\xFF\xFE\"&Tbl[@X]", "\"\xFF\xFE\"&Tbl[[#This Row],[X]]"},
    {"1+", "1+"},
    // Spans of sheets named like cells stay bare in packages: LibreOffice reads a quoted
    // one as an unknown name. Names that need quotes for other reasons keep them.
    {"SUM('Q1:Q4'!B2)", "SUM(Q1:Q4!B2)"},
    {"SUM('S1:S3'!A1:A1)", "SUM(S1:S3!A1:A1)"},
    {"SUM('My Q1:Q4'!B2)", "SUM('My Q1:Q4'!B2)"},
    {"SUM('TRUE:Q4'!B2)", "SUM('TRUE:Q4'!B2)"},
    {"SUM('1Q:Q4'!B2)", "SUM('1Q:Q4'!B2)"},
    {"'Q1'!B2*2", "'Q1'!B2*2"},
};

TEST(FileForm, PairsConvertBothWays) {
    for (const Pair& p : BOTH_WAYS) {
        // The raw text and a Formula made from it must give the same file text. Incomplete input
        // such as 1+ is in the table too, so it has to pass through all three calls unchanged.
        EXPECT_EQ(fmla::text_to_file(p.program), p.file) << p.program;
        EXPECT_EQ(fmla::to_file(Formula::make(p.program)), p.file) << p.program;
        EXPECT_EQ(fmla::from_file(p.file), p.program) << p.file;
    }
}

// A leading = goes, a function name becomes upper case, and trimmed ranges become TRIMRANGE calls.
// The dot's side picks the number used for both arguments: 1 before the colon, 2 after it, 3 for
// both.
TEST(FileForm, WritingNormalizesWhatReadingCannotRestore) {
    constexpr Pair WRITES[] = {
        {"=xlookup(A1,B:B,C:C)", "_xlfn.XLOOKUP(A1,B:B,C:C)"},
        {"=1+", "1+"},
        {"A1.:.A9", "_xlfn.TRIMRANGE(A1:A9,3,3)"},
        {"A1.:A9", "_xlfn.TRIMRANGE(A1:A9,1,1)"},
        {"A1:.A9", "_xlfn.TRIMRANGE(A1:A9,2,2)"},
    };
    for (const Pair& p : WRITES) EXPECT_EQ(fmla::text_to_file(p.program), p.file) << p.program;
}

// Marks are matched without regard to case and dropped even outside LET or LAMBDA, while the
// parameter keeps its own case. TRIMRANGE comes back as a call, not as the dotted operator, which
// is why it has no row in the shared table.
TEST(FileForm, ReadingDropsFilePrefixes) {
    constexpr Pair READS[] = {
        {"X", "_xlpm.X"},
        {"x", "_XLPM.x"},
        {"TRIMRANGE(A1:A9,3,3)", "=_xlfn.TRIMRANGE(A1:A9,3,3)"},
        {"1+", "=1+"},
        {"SORT(A1:A3)", "_xlfn._xlws.sort(A1:A3)"},
    };
    for (const Pair& p : READS) EXPECT_EQ(fmla::from_file(p.file), p.program) << p.file;
}

TEST(FileForm, SpillOfAnErrorIsTheErrorAlone) {
    // The tree is built by hand to put the spill operator directly over an error. Other operands
    // are wrapped in _xlfn.ANCHORARRAY.
    const Expr tree = Expr::unary(UnOp::Spill, Expr::error(orlith_core::value::CellError::Ref));
    EXPECT_EQ(fmla::to_file(Formula::from_expr(tree.clone())), "#REF!");
}

TEST(FileForm, ReadTreeMakesTheSameFormulaAsReadText) {
    for (const Pair& p : BOTH_WAYS) {
        const std::optional<Expr> tree = fmla::from_file_tree(p.file);
        const Formula expected = Formula::make(fmla::from_file(p.file));
        // No tree means the text did not parse; the text route must then also hold no parsed
        // expression.
        if (!tree) {
            EXPECT_FALSE(expected.cached_expr) << p.file;
            continue;
        }
        EXPECT_EQ(Formula::from_expr(tree->clone()), expected) << p.file;
    }
}

TEST(FileForm, PrefixStripsOnlyTheParameterMark) {
    EXPECT_EQ(fmla::strip_param_prefix("_XlPm.rate"), "rate");
    // The mark includes its dot, so a bare _xlpm is an ordinary name.
    EXPECT_EQ(fmla::strip_param_prefix("_xlpm"), "_xlpm");
    EXPECT_EQ(fmla::strip_param_prefix("rate"), "rate");
}

// Lookup ignores case and returns the upper-case name. It needs the whole name: one letter too
// many, a name that already has a prefix and an empty name all find nothing.
TEST(FileFunctionNames, PrefixOnlyTheLaterFunctions) {
    struct Row {
        std::string_view name;
        std::optional<std::string_view> file;
    };
    const Row rows[] = {
        {"xlookup", "_xlfn.XLOOKUP"},
        {"FILTER", "_xlfn._xlws.FILTER"},
        {"sort", "_xlfn._xlws.SORT"},
        {"SORTBY", "_xlfn.SORTBY"},
        {"FORECAST.ETS.SEASONALITY", "_xlfn.FORECAST.ETS.SEASONALITY"},
        {"Z.TEST", "_xlfn.Z.TEST"},
        {"ACOT", "_xlfn.ACOT"},
        {"SUM", std::nullopt},
        {"VLOOKUP", std::nullopt},
        {"FORECAST.ETS.SEASONALITYX", std::nullopt},
        {"_xlws.FILTER", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& r : rows) {
        const auto got = orlith_xlsx::tables::file_function_name(r.name);
        // The optional type is spelled out because nullopt and the found name have no common type
        // for the conditional.
        EXPECT_EQ(got ? std::optional<std::string_view>(*got) : std::nullopt, r.file) << r.name;
    }
}

}  // namespace
