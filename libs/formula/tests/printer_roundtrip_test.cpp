#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "show_tree.h"

using orlith_formula::parser::parse_syntax;
using orlith_formula::printer::print;

namespace {

// Random formula texts in the spellings users and files produce, canonical or not.
class FormulaGen {
public:
    explicit FormulaGen(unsigned seed) : rng_(seed) {}

    std::string formula() { return '=' + expr(3); }

private:
    template <std::size_t N>
    std::string_view pick(const std::array<std::string_view, N>& options) {
        return options[below(N)];
    }
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

    std::string expr(int depth) {
        if (depth == 0) return operand(0);
        switch (below(10)) {
            case 0:
            case 1:
            case 2: return expr(depth - 1) + std::string(pick(binary_ops)) + expr(depth - 1);
            case 3: return std::string(pick(prefix_ops)) + expr(depth - 1);
            case 4: return operand(depth) + "%";
            case 5: return '(' + expr(depth - 1) + (chance(30) ? ',' + expr(depth - 1) : "") + ')';
            case 6: return call(depth);
            case 7: return reference() + std::string(pick(range_ops)) + operand(depth - 1);
            default: return operand(depth);
        }
    }

    std::string call(int depth) {
        std::string out(pick(functions));
        out += '(';
        const std::size_t args = below(4);
        for (std::size_t i = 0; i < args; ++i) {
            if (i > 0) out += ',';
            if (!chance(15)) out += expr(depth - 1);
        }
        out += ')';
        if (out.starts_with("LAMBDA") && chance(50)) out += '(' + expr(0) + ')';
        return out;
    }

    std::string operand(int depth) {
        switch (below(9)) {
            case 0: return std::string(pick(numbers));
            case 1: return std::string(pick(texts));
            case 2: return std::string(pick(literals));
            case 3: return array();
            case 4: return std::string(pick(names));
            case 5: return structured();
            case 6: return depth > 0 ? call(depth) : reference();
            default: return reference();
        }
    }

    std::string array() {
        const std::size_t rows = 1 + below(2);
        const std::size_t cols = 1 + below(3);
        std::string out = "{";
        for (std::size_t r = 0; r < rows; ++r) {
            if (r > 0) out += ';';
            for (std::size_t c = 0; c < cols; ++c) {
                if (c > 0) out += ',';
                out += chance(20) ? "-" : "";
                out += chance(70) ? std::string(pick(numbers)) : std::string(pick(literals));
            }
        }
        return out + "}";
    }

    std::string cell() {
        std::string out = chance(30) ? "$" : "";
        out += pick(columns);
        out += chance(30) ? "$" : "";
        out += pick(rows);
        return out;
    }

    std::string reference() {
        std::string out = chance(35) ? std::string(pick(sheets)) : "";
        switch (below(6)) {
            case 0: return out + cell() + std::string(pick(range_ops)) + cell();
            case 1: return out + std::string(chance(30) ? "$" : "") + std::string(pick(rows)) +
                           std::string(pick(range_ops)) + std::string(pick(rows));
            case 2: return out + std::string(chance(30) ? "$" : "") + std::string(pick(columns)) +
                           std::string(pick(range_ops)) + std::string(pick(columns));
            case 3: return out + cell() + "#";
            default: return out + cell();
        }
    }

    std::string structured() {
        return std::string(pick(tables)) + std::string(pick(struct_bodies));
    }

    static constexpr std::array<std::string_view, 15> binary_ops{
        "+", "-", "*", "/", "^", "&", "=", "<>", "<", ">", "<=", ">=", " ", ":", " + "};
    static constexpr std::array<std::string_view, 4> prefix_ops{"-", "+", "@", "--"};
    static constexpr std::array<std::string_view, 5> range_ops{":", ":", ".:", ":.", ".:."};
    static constexpr std::array<std::string_view, 14> functions{
        "SUM", "sum", "IF", "_xlfn.CONCAT", "INDEX", "NOW", "LAMBDA", "_xludf.myfn",
        "SINGLE", "ANCHORARRAY", "_xlfn._TRO_ALL", "_xlfn._TRO_LEADING", "_TRO_TRAILING", "TRIMRANGE"};
    static constexpr std::array<std::string_view, 12> numbers{
        "0", "1", "2.5", ".5", "1e5", "1E+20", "1e-12", "123456789012345678", "0.1", "3.14159265358979", "1e308", "7"};
    static constexpr std::array<std::string_view, 5> texts{"\"\"", "\"a\"", "\"say \"\"hi\"\"\"", "\"é\"", "\"a,b\""};
    static constexpr std::array<std::string_view, 8> literals{
        "TRUE", "false", "#N/A", "#ref!", "#DIV/0!", "#NAME?", "#SPILL!", "#GETTING_DATA"};
    static constexpr std::array<std::string_view, 13> names{
        "Total", "x", "_xleta.rate", "'My Sheet'!Total", "Sheet1!Rate", "'a!b'!Total", "ABC", "Data.2024", "tax_rate", ".x", "_xleta.a1",
        "_xleta.TRUE", "_xleta.sum"};
    static constexpr std::array<std::string_view, 7> columns{"A", "b", "XFD", "AA", "C", "Z", "xe"};
    static constexpr std::array<std::string_view, 6> rows{"1", "5", "10", "1048576", "99", "3"};
    static constexpr std::array<std::string_view, 17> sheets{
        "Sheet1!", "'Sheet2'!", "'My Sheet'!", "'2024'!", "'A1'!", "'TRUE'!", "'It''s'!", "''!", "Jan:Mar!",
        "'Jan:Q 2'!", "'Été'!", "'.5x'!", "R1C1!", "'a$b'!", "'x-y'!", "Sheet1!", "'a:b:c'!"};
    static constexpr std::array<std::string_view, 4> tables{"Sales", "T_2", "", "Sales "};
    static constexpr std::array<std::string_view, 22> struct_bodies{
        "[]", "[@]", "[Amount]", "[@Amount]", "[@[Unit Price]]", "[[#This Row],[Amount]]", "[#Totals]", "[#this row]",
        "[[#Headers],[#Data]]", "[[#Headers],[Jan]:[Mar]]", "[[Jan],[Mar]]", "[a']b]", "[it''s '#1]", "[[ pad]]",
        "[ Amount ]", "[[@home]]", "[[]]", "[[#This Row],[]]", "[@[a,b]]", "[[#This Row],Amount]", "[@ Price ]",
        "[#ThisRow]"};

    std::mt19937 rng_;
};

}  // namespace

// Printing a parsed formula gives text that parses back to a tree printing the same.
TEST(PrinterRoundTrip, GeneratedFormulasPrintStably) {
    FormulaGen gen(20240611);
    int parsed = 0;
    for (int i = 0; i < 40000; ++i) {
        const std::string text = gen.formula();
        const auto tree = parse_syntax(text);
        if (!tree) continue;
        ++parsed;
        const std::string printed = print(*tree);
        const auto again = parse_syntax(printed);
        ASSERT_TRUE(again) << text << " printed " << printed << " fails: " << again.error().message;
        ASSERT_EQ(print(*again), printed) << text;
    }
    // The corpus must be mostly formulas, not mostly parse errors.
    EXPECT_GT(parsed, 20000);
}

// Spellings whose plain printed text read back as another formula or not at all.
TEST(PrinterRoundTrip, PrintedTextReadsBackAsTheSameTree) {
    struct Case {
        std::string_view text;
        std::string_view printed;
    };
    const Case cases[] = {
        // Prefixes whose rest is empty, or would not read as a name or a call.
        {"=_xleta.", "_xleta."},
        {"=_xleta..5", "_xleta..5"},
        {"=_xlws.()", "_xlws.()"},
        {"=_xlws.1s.()", "_xlws.1S.()"},
        // Prefixes that reading the printed name would strip or rewrite again.
        {"=_xlfn._xlfn.A()", "_xlws._XLFN.A()"},
        {"=_xlws._xludf.a()", "_xlws._XLUDF.A()"},
        {"=_xludf.a()+_xlfn._xludf.b()", "_xludf.A()+_xlws._XLUDF.B()"},
        // A name that reads as a row number only next to ":"; a column word after "$"
        // may be typed in any case, which the prefix would change.
        {"=_xleta.$1:$3", "_xleta.$1:_xleta.$3"},
        {"=$orB:1", "$orB:1"},
        // A point ending the word before ":" would read as a trim operator.
        {"=a. :b", "a. :b"},
        {"=. :a", ". :a"},
        {"=A1. :B1", "A1. :B1"},
        {"=S!a. :b", "S!a. :b"},
        {"=_xleta.a.:b", "A. :b"},
        {"=A1:. :B1", "A1:. :B1"},
        {"=Ta.:aRUEa.:a", "Ta.:aRUEa. :a"},
        // A 3-D span whose first sheet is "." unquoted would start with a trim operator.
        {"='.:y'!A1", "'.:y'!A1"},
        // A trim operator that would be read into the word or number before it.
        {"=abcd .:x", "abcd .:x"},
        {"=1 .:x", "1 .:x"},
        {"=TRUE .:x", "TRUE .:x"},
        {"=3 :.5", "3 :.5"},
        {"=ab. :.x", "ab. :.x"},
        {"=x.. .:.y", "x.. .:.y"},
        {"=r:.2 :.3", "r:.2 :.3"},
        // Right operands ".:" may stand before, as "@", a quoted sheet or "..".
        {"=a .:@x", "a.:@x"},
        {"=a .:'S 1'!x", "a.:'S 1'!x"},
        {"=Bal.:..:Ba", "Bal.:.. :Ba"},
        // After ":" only a point and a letter or digit reads as a trim operator.
        {"=A1:..", "A1:.."},
    };
    for (const auto& [text, want] : cases) {
        const auto tree = parse_syntax(text);
        ASSERT_TRUE(tree) << text << ": " << tree.error().message;
        const std::string printed = print(*tree);
        EXPECT_EQ(printed, want) << text;
        const auto back = parse_syntax(printed);
        if (!back) {
            ADD_FAILURE() << text << " printed " << printed << " fails: " << back.error().message;
            continue;
        }
        EXPECT_EQ(show(*back), show(*tree)) << text << " printed " << printed;
    }
}

// A chain of trim operators reads without nesting, so its printed text must not nest
// either (as TRIMRANGE(TRIMRANGE(...)) would, past the parser's depth limit).
TEST(PrinterRoundTrip, TrimChainsPrintWithoutNesting) {
    for (const std::string_view link : {" .:b", " .:@b", " .:'S 1'!b", " :.b."}) {
        std::string text = "=a";
        for (int i = 0; i < 300; ++i) text += link;
        const auto tree = parse_syntax(text);
        ASSERT_TRUE(tree) << link;
        const auto back = parse_syntax(print(*tree));
        ASSERT_TRUE(back) << link << ": " << back.error().message;
        EXPECT_EQ(*back, *tree) << link;
    }
}

// A call the parser takes as "@" after an intersection's blank is printed in
// parentheses, one level more than typed at every step: a formula deep enough that
// its printed form would not read back is refused as too deep, and one that fits
// reads back as printed.
TEST(PrinterRoundTrip, FormulasPrintedDeeperThanTypedStillReadBack) {
    const auto nested = [](int steps) {
        std::string text = "=";
        for (int i = 0; i < steps; ++i) text += "A1 SINGLE(";
        text += "A1";
        for (int i = 0; i < steps; ++i) text += ')';
        return text;
    };
    for (int steps = 1; steps <= 90; ++steps) {
        SCOPED_TRACE(steps);
        const auto tree = parse_syntax(nested(steps));
        if (!tree) {
            EXPECT_EQ(tree.error().message, "formula is nested too deeply");
            EXPECT_GT(steps, 80);
            continue;
        }
        const std::string printed = print(*tree);
        const auto back = parse_syntax(printed);
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_EQ(print(*back), printed);
    }
    EXPECT_FALSE(parse_syntax(nested(90)));
}

// Localized input is printed in the canonical form, which must read back as printed.
TEST(PrinterRoundTrip, LocalizedFormulasPrintTextThatReadsBack) {
    struct Case {
        std::string_view text;
        std::string_view printed;
    };
    const Case cases[] = {
        // A word starting with a point and a digit, a name only in localized text.
        {"=.5", "_xleta..5"},
        {"=.01e461", "_xleta..01E461"},
    };
    for (const auto& [text, want] : cases) {
        const auto tree = parse_syntax(text, true);
        ASSERT_TRUE(tree) << text << ": " << tree.error().message;
        const std::string printed = print(*tree);
        EXPECT_EQ(printed, want) << text;
        const auto back = parse_syntax(printed);
        ASSERT_TRUE(back) << text << " printed " << printed << " fails: " << back.error().message;
        EXPECT_EQ(print(*back), printed) << text;
    }
}
