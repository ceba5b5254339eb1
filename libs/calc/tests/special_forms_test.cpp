// What the case files cannot show: the list of forms, trees the parser never
// builds, and that GROUPBY and PIVOTBY leave the shared tree as it was.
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

// GROUPBY and PIVOTBY get a bare function name as its text; the shared tree is
// never rewritten for it.
TEST(SpecialForms, GroupbyAndPivotbyGetABareFunctionNameAsText) {
    test::TestHost host(test::fixture());
    const struct {
        const char* formula;
        Value want;
    } cases[] = {
        {"=INDEX(GROUPBY({\"a\";\"b\";\"a\"},{1;2;3},SUM),1,2)", Value::number(4)},
        {"=INDEX(GROUPBY({\"a\";\"b\";\"a\"},{1;2;3},average),1,2)", Value::number(2)},
        {"=INDEX(PIVOTBY({\"a\";\"b\";\"a\"},{\"x\";\"x\";\"y\"},{1;2;3},COUNT),4,4)", Value::number(3)},
        {"=GROUPBY({\"a\";\"b\";\"a\"},{1;2;3},Rate)", Value::error(CellError::Value)},  // a name is no function
        {"=GROUPBY({\"a\";\"b\";\"a\"},{1;2;3},NOSUCH)", Value::error(CellError::Name)},
    };
    for (const auto& c : cases) {
        const Expr tree = parse(c.formula);
        Evaluator e(host, 0, {0, 0});
        EXPECT_EQ(e.value(tree), c.want) << c.formula;
        EXPECT_EQ(tree, parse(c.formula)) << c.formula << ": the shared tree changed";
    }
}

}  // namespace
