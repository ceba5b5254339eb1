// What the case files cannot show: the list of forms, trees the parser never
// builds, and GROUPBY and PIVOTBY before they are registered.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/eval/special_forms.h"
#include "orlith_formula/parser.h"
#include "orlith_functions/registry.h"
#include "test_host.h"

namespace {

using namespace orlith_calc::eval;

Expr parse(std::string_view text) { return std::move(orlith_formula::parser::parse_syntax(text)).value(); }

TEST(SpecialForms, EveryListedFormIsTheEvaluatorsOwn) {
    test::TestHost host(test::fixture());
    ASSERT_EQ(special_forms().size(), 33u);
    for (const SpecialForm& form : special_forms()) {
        Evaluator e(host, 0, {0, 0});
        const Value got = e.value(Expr::call(SharedStr(form.name), {}));
        EXPECT_NE(got, Value::error(CellError::Name)) << form.name << " fell through as an unknown function";
    }
}

TEST(SpecialForms, LowerCaseNamesFromHandBuiltTreesAreNotForms) {
    test::TestHost host(test::fixture());
    Evaluator e(host, 0, {0, 0});
    std::vector<Expr> args;
    args.push_back(Expr::boolean(true));
    args.push_back(Expr::number(1));
    // Not the lazy form but the registered IF, which evaluates and lifts both branches.
    args.push_back(Expr::binary(orlith_formula::ast::BinOp::Div, Expr::number(1), Expr::number(0)));
    EXPECT_EQ(e.value(Expr::call("if", std::move(args))), Value::number(1));
    EXPECT_EQ(e.value(Expr::call("row", {})), Value::error(CellError::Name));
}

TEST(SpecialForms, VolatileCallsTellTheHost) {
    test::TestHost host(test::fixture());
    const struct {
        const char* formula;
        std::size_t notes;
    } cases[] = {
        {"=NOW()", 1}, {"=TODAY()+RAND()", 2}, {"=RANDBETWEEN(1,2)", 1}, {"=RANDARRAY()", 1},
        {"=OFFSET(A1,0,0)", 1}, {"=INDIRECT()", 1}, {"=SUM(1)+IF(TRUE,1)", 0},
    };
    for (const auto& c : cases) {
        host.volatile_notes = 0;
        Evaluator e(host, 0, {0, 0});
        (void)e.value(parse(c.formula));
        EXPECT_EQ(host.volatile_notes, c.notes) << c.formula;
    }
}

// Until GROUPBY and PIVOTBY are registered, lambda names of theirs show what the
// interception hands on: a bare function name as its text, other arguments as written.
TEST(SpecialForms, GroupbyAndPivotbyGetABareFunctionNameAsText) {
    if (orlith_functions::lookup("GROUPBY") || orlith_functions::lookup("PIVOTBY"))
        GTEST_SKIP() << "registered: their own cases cover the function argument";
    test::TestHost host(test::fixture());
    test::define_name(host.book, "GROUPBY", "LAMBDA(k,v,f,f)");
    test::define_name(host.book, "PIVOTBY", "LAMBDA(r,c,v,f,f)");
    const struct {
        const char* formula;
        Value want;
    } cases[] = {
        {"=GROUPBY(1,2,SUM)", Value::from("SUM")},
        {"=GROUPBY(1,2,average)", Value::from("AVERAGE")},
        {"=PIVOTBY(1,2,3,COUNT)", Value::from("COUNT")},
        {"=GROUPBY(1,2,Rate)", Value::number(0.1)},  // a defined name is no function name
        {"=LET(sum,5,GROUPBY(1,2,sum))", Value::number(5)},
        {"=GROUPBY(1,2,NOSUCH)", Value::error(CellError::Name)},
    };
    for (const auto& c : cases) {
        const Expr tree = parse(c.formula);
        Evaluator e(host, 0, {0, 0});
        EXPECT_EQ(e.value(tree), c.want) << c.formula;
        EXPECT_EQ(tree, parse(c.formula)) << c.formula << ": the shared tree changed";
    }
}

}  // namespace
