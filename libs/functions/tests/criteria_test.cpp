/*
 * Checks how a criterion is parsed and which values it matches, then the wildcard matcher and the
 * equality used by lookups. The criterion tests run one criterion over a fixed list of candidates
 * and compare the names of the matches, joined by spaces, so an unwanted match fails as surely as
 * a missing one. A criterion that does not parse yields its error literal in the same string. The
 * wildcard tests turn offsets and booleans into text so that one table can hold them together.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_functions/criterion.h"
#include "orlith_functions/wildcard.h"
#include "values.h"

using namespace orlith_functions::criteria;
using namespace test;

namespace {

// Every value a criterion is tested against, by name.
struct Named {
    // The spelling used in expected lists. Text candidates carry their quotes, which keeps the
    // number 10 apart from the text "10".
    const char* name;
    Value value;
};

// Built on the first call and shared afterwards. The order here is the order of names in the
// expected strings, so a candidate added or moved changes those lists, above all the long ones for
// "<>".
const std::vector<Named>& candidates() {
    static const std::vector<Named> all = {
        {"0", number(0)},
        {"1", number(1)},
        {"0.5", number(0.5)},
        {"0.1+0.2", number(0.1 + 0.2)},
        {"10", number(10)},
        {"11", number(11)},
        {"\"10\"", txt("10")},
        {"\"12\"", txt("12")},
        {"\"abc\"", txt("abc")},
        {"\"ABC\"", txt("ABC")},
        {"\"ac\"", txt("ac")},
        {"\"a-long-c\"", txt("a-long-c")},
        {"\"apple\"", txt("apple")},
        {"\"A\"", txt("A")},
        {"\"b\"", txt("b")},
        {"\"*\"", txt("*")},
        {"\"ab~\"", txt("ab~")},
        {"\"TRUE\"", txt("TRUE")},
        {"\"\"", txt("")},
        {"\"\u00c4pfel\"", txt("\u00c4pfel")},
        {"TRUE", logical(true)},
        {"FALSE", logical(false)},
        {"#NULL!", err(CellError::Null)},
        {"#NUM!", err(CellError::Num)},
        {"#N/A", err(CellError::NA)},
        {"#CALC!", err(CellError::Calc)},
        {"_", blank()},
        {"{10,1}", arr(1, 2, {number(10), number(1)})},
        {"{}", arr(0, 0, {})},
    };
    return all;
}

// The names of the candidates the criterion matches.
std::string matched(const Criterion& c) {
    std::string out;
    for (const Named& n : candidates())
        if (c.matches(n.value)) out += (out.empty() ? "" : " ") + std::string(n.name);
    return out;
}

// Parses as a single argument would be, with the length limit applied. The error text takes the
// place of the list, so a case can expect "#VALUE!" directly.
std::string matched(const Value& criterion) {
    const auto c = Criterion::parse_arg(criterion);
    return c ? matched(c.value()) : std::string(c.error().literal());
}

}  // namespace

// Ordering operators compare within one kind: "<b" finds text and no numbers, and "<#N/A" finds
// errors. Equality is looser, as 10 also finds the text "10", and "<>10" matches exactly what
// "=10" leaves out, blanks and errors included. "=" finds blanks but not empty text, while ""
// finds both. An array candidate is judged by its first element, so {10,1} behaves as 10 and {} as
// a blank. "=0.3" must accept 0.1+0.2, which differs from 0.3 in its last bits.
TEST(Criteria, MatchesByKindAndOperator) {
    struct Case {
        Value criterion;
        std::string matches;
    };
    const Case cases[] = {
        {txt(">=10"), "10 11 {10,1}"},
        {txt("=10"), "10 \"10\" {10,1}"},
        {txt("<>10"),
         "0 1 0.5 0.1+0.2 11 \"12\" \"abc\" \"ABC\" \"ac\" \"a-long-c\" \"apple\" \"A\" \"b\" \"*\" \"ab~\" \"TRUE\" \"\" "
         "\"\u00c4pfel\" TRUE FALSE #NULL! #NUM! #N/A #CALC! _ {}"},
        {txt("=0.3"), "0.1+0.2"},
        {txt("50%"), "0.5"},
        {txt("a*c"), "\"abc\" \"ABC\" \"ac\" \"a-long-c\""},
        {txt("a?c"), "\"abc\" \"ABC\""},
        {txt("~*"), "\"*\""},
        {txt("*~"), "\"ab~\""},
        {txt("<b"), "\"10\" \"12\" \"abc\" \"ABC\" \"ac\" \"a-long-c\" \"apple\" \"A\" \"*\" \"ab~\" \"\""},
        {txt(">\u00e4"), "\"\u00c4pfel\""},  // lower-cased fully, Ä reads as ä
        {txt("TRUE"), "TRUE"},
        {txt("<>false"),
         "0 1 0.5 0.1+0.2 10 11 \"10\" \"12\" \"abc\" \"ABC\" \"ac\" \"a-long-c\" \"apple\" \"A\" \"b\" \"*\" \"ab~\" \"TRUE\" "
         "\"\" \"\u00c4pfel\" TRUE #NULL! #NUM! #N/A #CALC! _ {10,1} {}"},
        {txt("=#N/A"), "#N/A"},
        {txt("<#N/A"), "#NULL! #NUM!"},
        {txt("<>"),
         "0 1 0.5 0.1+0.2 10 11 \"10\" \"12\" \"abc\" \"ABC\" \"ac\" \"a-long-c\" \"apple\" \"A\" \"b\" \"*\" \"ab~\" "
         "\"TRUE\" \"\" \"\u00c4pfel\" TRUE FALSE #NULL! #NUM! #N/A #CALC! {10,1}"},
        {txt("="), "_ {}"},
        {txt(""), "\"\" _ {}"},
        {txt(">"),
         "\"10\" \"12\" \"abc\" \"ABC\" \"ac\" \"a-long-c\" \"apple\" \"A\" \"b\" \"*\" \"ab~\" \"TRUE\" \"\u00c4pfel\""},
        {txt("<"), ""},
        {blank(), "0"},  // a blank criterion cell matches zeros, not blanks
        {number(10), "10 \"10\" {10,1}"},
        {logical(false), "FALSE"},
        {err(CellError::Calc), "#CALC!"},
        {arr(1, 1, {arr(1, 1, {txt(">10")})}), "11"},
    };
    for (const Case& c : cases) EXPECT_EQ(matched(c.criterion), c.matches) << show(c.criterion);
}

// Two ways in: parse_arg refuses a text over 255 units, and parse_arg_truncated cuts it there and
// goes on.
TEST(Criteria, LongCriterionTexts) {
    const std::string a255(255, 'a');
    EXPECT_EQ(matched(txt(a255 + "b")), "#VALUE!");
    EXPECT_TRUE(Criterion::parse_arg(txt(a255)));
    EXPECT_EQ(Criterion::parse_arg_truncated(txt(a255 + "b")), Criterion::parse_text(a255));
    // The operator counts towards the limit. "<>" takes two units, so 253 of the letters remain.
    EXPECT_EQ(Criterion::parse_arg_truncated(txt("<>" + a255)), Criterion::parse_text("<>" + a255.substr(2)));

    // A two-unit character straddling the limit leaves a 254-unit prefix.
    const std::string emoji = "\U0001F600";
    // "<" and 253 letters fill 254 units, and the emoji would need units 255 and 256. Half a
    // character cannot be kept, so it is dropped whole.
    const Criterion below = Criterion::parse_arg_truncated(txt("<" + std::string(253, 'b') + emoji));
    EXPECT_EQ(below.kind(), Criterion::Kind::LongText);
    EXPECT_EQ(below.op(), Criterion::Op::Lt);
    // "b" is in this list although "<b" leaves it out: it is a proper prefix of the 253 letters
    // and so sorts before them.
    EXPECT_EQ(matched(below), "\"10\" \"12\" \"abc\" \"ABC\" \"ac\" \"a-long-c\" \"apple\" \"A\" \"b\" \"*\" \"ab~\" \"\"");
    const Criterion equal = Criterion::parse_arg_truncated(txt(std::string(254, 'b') + emoji));
    EXPECT_EQ(equal.op(), Criterion::Op::Eq);
    EXPECT_EQ(matched(equal), "");

    // Lengths count UTF-16 units, neither bytes nor characters.
    std::string emojis;
    // 127 emojis are 254 units, so one more letter reaches 255 and passes while two make 256 and
    // fail, though that is just 129 characters. The 255 accented letters below take 510 bytes and
    // still pass.
    for (int i = 0; i < 127; ++i) emojis += emoji;
    EXPECT_TRUE(Criterion::parse_arg(txt(emojis + "b")));
    EXPECT_EQ(matched(txt(emojis + "bb")), "#VALUE!");
    std::string accents;
    for (int i = 0; i < 255; ++i) accents += "\u00e9";
    EXPECT_TRUE(Criterion::parse_arg(txt(accents)));
}

TEST(Criteria, Wildcards) {
    struct Case {
        std::string got;
        std::string want;
    };
    // Gives the zero-based position of the first match at or after start. An empty pattern matches
    // at the very end (3 in "abc") but not beyond it.
    const auto find = [](std::string_view p, std::string_view t, std::size_t start) {
        const auto at = wildcard_find(p, t, start);
        return at ? std::to_string(*at) : "none";
    };
    // Gives where a match anchored at the first character ends. Without whole the shortest end
    // wins: "a*b" on axbyb stops at 3. With whole the star has to stretch until the match ends at
    // 5.
    const auto prefix = [](std::string_view p, std::u32string_view chars, bool whole) {
        const auto end = match_from(tokenize(p), std::span(chars.data(), chars.size()), whole);
        return end ? std::to_string(*end) : "none";
    };
    const auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
    // A tilde makes the next "*", "?" or "~" literal and stands for itself elsewhere, yet
    // has_wildcards reports it even in "a~b". The last argument of lookup_equal switches patterns
    // on. Lookup equality is stricter than a criterion: a blank equals a blank but not 0, TRUE is
    // not 1, and two equal arrays do not match.
    const Case cases[] = {
        {find("b*d", "abcde", 0), "1"},
        {find("", "abc", 3), "3"},
        {find("", "abc", 4), "none"},
        {find("x", "abc", 0), "none"},
        {find("c", "abc", 3), "none"},
        {find("A", "a\u00e9a", 1), "2"},  // positions count characters
        {find("?", "\u00c9", 0), "0"},
        {prefix("a*b", U"axbyb", false), "3"},
        {prefix("a*b", U"axbyb", true), "5"},
        {prefix("??", U"abc", false), "2"},
        {prefix("*?", U"", false), "none"},
        {prefix("*?", U"", true), "none"},
        {prefix("*", U"", true), "0"},
        {yes(wildcard_match("~~", "~")), "yes"},
        {yes(wildcard_match("a~", "a~")), "yes"},
        {yes(wildcard_match("~?", "a")), "no"},
        {yes(wildcard_match("*a*b*c*", "xxAxxBxxCxx")), "yes"},
        {yes(wildcard_match("\u00e9t\u00c9", "\u00c9T\u00e9")), "yes"},
        {yes(wildcard_match("stra\u00dfe", "STRASSE")), "no"},  // one character for one
        {yes(has_wildcards("a~b")), "yes"},
        {yes(has_wildcards("a?")), "yes"},
        {yes(has_wildcards("abc")), "no"},
        {yes(lookup_equal(number(0.1 + 0.2), number(0.3), false)), "yes"},
        {yes(lookup_equal(txt("ABC"), txt("abc"), false)), "yes"},
        {yes(lookup_equal(txt("\u00c4"), txt("\u00e4"), false)), "yes"},
        {yes(lookup_equal(txt("a*"), txt("abc"), true)), "yes"},
        {yes(lookup_equal(txt("a*"), txt("abc"), false)), "no"},
        {yes(lookup_equal(logical(true), number(1), false)), "no"},
        {yes(lookup_equal(err(CellError::NA), err(CellError::NA), false)), "yes"},
        {yes(lookup_equal(blank(), blank(), false)), "yes"},
        {yes(lookup_equal(blank(), number(0), false)), "no"},
        {yes(lookup_equal(arr(1, 1, {number(1)}), arr(1, 1, {number(1)}), false)), "no"},
    };
    // The index in the message is what identifies a failing row, since many rows share the same
    // got and want texts.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// The mapping gives one character for one, which keeps positions in a text stable. U+0130
// therefore becomes a plain i, without the combining dot of full lower-casing, and U+03A3 becomes
// U+03C3 whatever its place in a word.
TEST(Criteria, OneCharacterLowerCase) {
    const std::pair<char32_t, char32_t> cases[] = {
        {U'A', U'a'}, {U'~', U'~'}, {0xB5, 0xB5}, {0xC0, 0xE0}, {0x130, U'i'}, {0x3A3, 0x3C3}, {0x1F600, 0x1F600},
    };
    // The cast is needed because C++20 deletes stream output of char32_t on narrow streams.
    for (const auto& [c, lower] : cases) EXPECT_EQ(lower_char(c), lower) << std::hex << static_cast<unsigned>(c);
}
