/*
 * Compares the tokens of short formulas with their debug text, in canonical and localized form.
 * tokens_of runs the lexer and turns either the tokens or the positioned error into one string, so
 * the tables can hold both outcomes. The test of debug texts fixes the notation the other tables
 * rely on. Byte spans and the range-end predicate are checked directly, since that text shows
 * neither.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orlith_formula/lexer.h"

using namespace orlith_formula::lexer;
using orlith_core::value::CellError;
using orlith_formula::ast::TrimMode;

namespace {

// The debug texts of the tokens before Eof, joined by spaces.
std::string tokens_of(std::string_view text, bool locale = false) {
    const auto tokens = tokenize_locale(text, locale);
    if (!tokens) return "error: " + tokens.error().message + " at " + std::to_string(tokens.error().pos);
    std::string out;
    for (const Token& t : *tokens) {
        // Eof is left out, which is why empty input gives an empty string.
        if (t.tok.kind == Tok::Eof) break;
        if (!out.empty()) out += ' ';
        out += t.tok.debug();
    }
    return out;
}

}  // namespace

TEST(Lexer, TokenDebugTexts) {
    // Whole numbers gain .0, and the notation turns to an exponent at 1e16 and for 2.5e-5, while
    // 1e15 and 0.0001 stay plain.
    const std::vector<std::pair<Tok, std::string>> cases = {
        {Tok::make_number(1), "Number(1.0)"},
        {Tok::make_number(0), "Number(0.0)"},
        {Tok::make_number(0.5), "Number(0.5)"},
        {Tok::make_number(1e15), "Number(1000000000000000.0)"},
        {Tok::make_number(1e16), "Number(1e16)"},
        {Tok::make_number(2.5e-5), "Number(2.5e-5)"},
        {Tok::make_number(0.0001), "Number(0.0001)"},
        {Tok::make_number(std::numeric_limits<double>::infinity()), "Number(inf)"},
        {Tok::make_word("A1"), "Word(\"A1\")"},
        {Tok::make_text("a\"b\\c\n\r\t"), "Text(\"a\\\"b\\\\c\\n\\r\\t\")"},
        {Tok::make_op("*"), "Op(\"*\")"},
        {Tok::make_bool(true), "Bool(true)"},
        {Tok::make_error(CellError::Ref), "Error(Ref)"},
        {Tok::make_sheet("S1"), "Sheet(\"S1\", None)"},
        {Tok::make_sheet("S1", "S3"), "Sheet(\"S1\", Some(\"S3\"))"},
        {Tok::make_trim(TrimMode::Leading), "Trim(Leading)"},
        {Tok::make(Tok::RBrace), "RBrace"},
    };
    for (const auto& [tok, text] : cases) EXPECT_EQ(tok.debug(), text);
}

// White space is a token because it can mean intersection to the parser. An exponent without
// digits is given back: 1E+ is the number 1, the word E and an operator. A value too small for a
// double, such as 1e-400, becomes 0.
TEST(Lexer, TokenSequences) {
    // The left side of a row range such as 1:3 stays a word, while the right side is a number; in
    // 1:A the left side is a number too. A dot after a colon is a trim mark in A1:.B5 but a word
    // of its own in A1:. with nothing behind it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"  ", "Space"},
        {"A1#", "Word(\"A1\") Op(\"#\")"},
        {"A1 #REF!", "Word(\"A1\") Space Error(Ref)"},
        {"#n/a", "Error(NA)"},
        {"#GETTING_DATA", "Error(GettingData)"},
        {"#circ!", "Error(Circ)"},
        {"SUM(1,2)", "Func(\"SUM\") Number(1.0) Comma Number(2.0) RParen"},
        {"true", "Bool(true)"},
        {"FALSE", "Bool(false)"},
        {"TRUE(", "Func(\"TRUE\")"},
        {"true[x]", "Word(\"true\") Struct(\"x\")"},
        {"Sheet1!A1", "Sheet(\"Sheet1\", None) Word(\"A1\")"},
        {"Sheet1:Sheet3!A1", "Sheet(\"Sheet1\", Some(\"Sheet3\")) Word(\"A1\")"},
        {"'It''s'!A1", "Sheet(\"It's\", None) Word(\"A1\")"},
        {"'a:b'!A1", "Sheet(\"a\", Some(\"b\")) Word(\"A1\")"},
        {"A1:Sheet1!B2", "Sheet(\"A1\", Some(\"Sheet1\")) Word(\"B2\")"},
        {"A1:.B5", "Word(\"A1\") Trim(Trailing) Word(\"B5\")"},
        {"A1.:B5", "Word(\"A1\") Trim(Leading) Word(\"B5\")"},
        {"A1.:.B5", "Word(\"A1\") Trim(All) Word(\"B5\")"},
        {"A1:.", "Word(\"A1\") Colon Word(\".\")"},
        {"Table1[[#Headers],[Col]]", "Word(\"Table1\") Struct(\"[#Headers],[Col]\")"},
        {"T[a']b]", "Word(\"T\") Struct(\"a']b\")"},
        {"1e5", "Number(100000.0)"},
        {"1E+", "Number(1.0) Word(\"E\") Op(\"+\")"},
        {"1e", "Number(1.0) Word(\"e\")"},
        {".5", "Number(0.5)"},
        {"1.", "Number(1.0)"},
        {"1e-400", "Number(0.0)"},
        {"1:3", "Word(\"1\") Colon Number(3.0)"},
        {"1.:3", "Word(\"1\") Trim(Leading) Number(3.0)"},
        {"$1:$3", "Word(\"$1\") Colon Word(\"$3\")"},
        {"1:A", "Number(1.0) Colon Word(\"A\")"},
        {"a<=b<>c>=d<e>f", "Word(\"a\") Op(\"<=\") Word(\"b\") Op(\"<>\") Word(\"c\") Op(\">=\") Word(\"d\") Op(\"<\") Word(\"e\") Op(\">\") Word(\"f\")"},
        {"{1,2;3}", "LBrace Number(1.0) Comma Number(2.0) Semicolon Number(3.0) RBrace"},
        {"\"a\"\"b\"", "Text(\"a\\\"b\")"},
        {"données", "Word(\"données\")"},
        {"x²", "Word(\"x²\")"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(tokens_of(text), want) << text;
}

TEST(Lexer, LocaleFlagSwapsSeparators) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1,5", "Number(1.5)"},
        {"SUM(1;2)", "Func(\"SUM\") Number(1.0) Comma Number(2.0) RParen"},
        {"{1\\2;3\\4}", "LBrace Number(1.0) Comma Number(2.0) Semicolon Number(3.0) Comma Number(4.0) RBrace"},
        {"{a\\b}", "LBrace Word(\"a\") Comma Word(\"b\") RBrace"},
        {"a\\b", "Word(\"a\\\\b\")"},
        {"1.5", "Number(1.0) Word(\".5\")"},
        {",", "error: unexpected character `,` at 0"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(tokens_of(text, true), want) << text;
}

TEST(Lexer, ErrorsArePositioned) {
    // Unclosed text, sheet names and brackets are reported where they open, a missing ! just past
    // the closing quote. In T[a'] the apostrophe escapes the bracket, so nothing closes it. The
    // long number has 401 digits and is quoted as its first 100 characters.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"#BUSY!", "error: unknown error literal at 0"},
        {"1+#X", "error: unknown error literal at 2"},
        {"\"abc", "error: unterminated text at 0"},
        {"'abc", "error: unterminated sheet name at 0"},
        {"'", "error: unterminated sheet name at 0"},
        {"'a b'A1", "error: expected ! after sheet name at 5"},
        {"'a b'", "error: expected ! after sheet name at 5"},
        {"[x", "error: unbalanced [ at 0"},
        {"T[a']", "error: unbalanced [ at 1"},
        {"1e999", "error: bad number `1e999` at 0"},
        {"2*1" + std::string(400, '0'), "error: bad number `1" + std::string(99, '0') + "…` at 2"},
        {"!", "error: unexpected character `!` at 0"},
        {"1+~", "error: unexpected character `~` at 2"},
        {"a€", "error: unexpected character `€` at 1"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(tokens_of(text), want) << text;
}

TEST(Lexer, TokensCarryByteSpans) {
    const auto tokens = tokenize_locale("é+Sheet1!A1", false);
    ASSERT_TRUE(tokens);
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const Token& t : *tokens) spans.emplace_back(t.start, t.end);
    // é takes two bytes, so the plus sign starts at 2. The sheet token includes its !, covering 3
    // to 10, and Eof is an empty span at the end.
    EXPECT_EQ(spans, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {2, 3}, {3, 10}, {10, 12}, {12, 12}}));
}

TEST(Lexer, RangeEnds) {
    // A range end is one to three letters, digits, or letters then digits, with at most one $
    // before each part.
    for (const char* yes : {"A", "$XFD", "B$5", "$B5", "12", "$12", "ABC99"}) EXPECT_TRUE(is_range_end(yes)) << yes;
    for (const char* no : {"", "$", "ABCD", "A$", "A1B", "$$A", "1A"}) EXPECT_FALSE(is_range_end(no)) << no;
}
