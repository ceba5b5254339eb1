/*
 * Runs localized formulas through parse_input with a marking rule and compares the printed result,
 * so the text shows which names and calls the walk treated as bound. Shout supplies the marks, and
 * walked joins parsing, rule and printing. The later tests probe the nesting limit and the error
 * messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "orlith_formula/normalize.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"

using namespace orlith_formula::input;
using orlith_core::SharedStr;
using orlith_formula::ast::Expr;

namespace {

// Marks every name and call outside the bound names, so the walk's reach shows in the text.
class Shout final : public Rule {
public:
    bool enters_arrays() const noexcept override { return false; }
    void word(Expr& node, const LocalNames& locals) const override {
        // The new text is built in full before the assignment replaces the node it was read from.
        if (node.is(Expr::Kind::Name) && !locals.contains(node.as_name()))
            node = Expr::name(SharedStr(std::string(node.as_name()) + "_"));
    }
    std::optional<SharedStr> function(std::string_view name, const LocalNames& locals) const override {
        // Returning nothing leaves the name alone. The lookup ignores case: with f bound by LET,
        // the call F(f) keeps its F.
        if (locals.contains(name)) return std::nullopt;
        return SharedStr("F" + std::string(name));
    }
};

std::string walked(const std::string& text) {
    const auto tree = parse_input(text, Shout());
    if (!tree) return "error: " + tree.error().message;
    return orlith_formula::printer::print(*tree);
}

std::string repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// "=A1+A2+…" with `terms` terms.
std::string long_sum(int terms) {
    std::string text = "=A1";
    for (int i = 2; i <= terms; ++i) text += "+A" + std::to_string(i);
    return text;
}

}  // namespace

TEST(Normalize, BindingsReachTheBodyAndLaterValuesOnly) {
    struct Case {
        std::string text;
        std::string want;
    };
    // In =LET(x;x;y;x;x+y) the first value comes before x is bound, so only that x is marked. A
    // LET with an even number of arguments has no body and is marked like an ordinary call.
    const Case cases[] = {
        {"=SUM(x;y)", "FSUM(x_,y_)"},
        {"=LET(x;x;y;x;x+y)", "LET(x,x_,y,x,x+y)"},
        {"=LAMBDA(a;b;a+b+c)", "LAMBDA(a,b,a+b+c_)"},
        {"=LAMBDA(a;a)(a)", "LAMBDA(a,a)(a_)"},
        {"=LET(x;1;y)", "LET(x,1,y_)"},
        {"=LET(x;1;y;2)", "FLET(x_,1,y_,2)"},
        {"=LET(f;1;F(f))", "LET(f,1,F(f))"},
    };
    for (const Case& c : cases) EXPECT_EQ(walked(c.text), c.want) << c.text;
}

TEST(Normalize, ARunOfOperatorsIsOneLevel) {
    EXPECT_EQ(walked(long_sum(5000)), long_sum(5000).substr(1));
    // Real nesting still fails: postfix operators in a row and parentheses.
    EXPECT_EQ(walked("=1" + repeat("%", 300)), "error: formula is nested too deeply");
    EXPECT_EQ(walked(repeat("(", 257) + "1" + repeat(")", 257)), "error: formula is nested too deeply");

    EXPECT_FALSE(nested_too_deeply(*orlith_formula::parser::parse_syntax(long_sum(5000))));
    // parse_syntax accepts these 300 postfix operators, so their depth is a separate check; 256 is
    // still allowed.
    EXPECT_TRUE(nested_too_deeply(*orlith_formula::parser::parse_syntax("=1" + repeat("%", 300))));
    EXPECT_FALSE(nested_too_deeply(*orlith_formula::parser::parse_syntax("=1" + repeat("%", 256))));
}

TEST(Normalize, ParseErrorsPassThrough) {
    // The walk reads ; and the direct parse reads , as separator, but the message is the same.
    EXPECT_EQ(walked("=SUM(1;"), "error: " + orlith_formula::parser::parse_syntax("=SUM(1,").error().message);
}
