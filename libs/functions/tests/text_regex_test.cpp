/*
 * Tests the regular expression functions in layers: first the rewriting of patterns and
 * replacements into what RE2 accepts, then the size limit on compiled programs, then the three
 * worksheet functions. The rewriting is needed because RE2 reads \d, \w and \s as ASCII, while
 * these functions want Unicode. Later tables rely on the earlier steps, so a failure in
 * translation will probably show in the function tests too. Other rows fix the order in which
 * arguments are read and the limits on nesting and output.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orlith_functions/text/regex.h"
#include "orlith_functions/text/regex_syntax.h"
#include "orlith_functions/text/regex_template.h"
#include "rows.h"

using namespace test;
using namespace test::given;
using namespace orlith_functions::text;

namespace {

// The depth must not be negative, since it is converted to an unsigned string length.
std::string nested(int depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); }

// Groups `depth` deep, each repeated: nesting twice the depth.
std::string repeated(int depth) {
    std::string p = "a";
    // Each pass wraps the whole pattern so far, adding one group and one repetition: repeated(25)
    // nests 50 levels and repeated(60) nests 120.
    for (int i = 0; i < depth; ++i) p = "(" + p + ")*";
    return p;
}

// "$1" n times.
std::string group_refs(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "$1";
    return out;
}

}  // namespace

TEST(TextRegex, PatternTranslation) {
    // The expansion of \w outside a class. Inside one, the same items go in without the brackets,
    // because a nested [ would be read as a literal character.
    const std::string word = "[\\p{L}\\p{M}\\p{Nd}\\p{Pc}]";
    const struct {
        std::string pattern;
        std::optional<std::string> want;
    } cases[] = {
        {"a\\d+", "a\\p{Nd}+"},
        {"\\D\\w\\W", "\\P{Nd}" + word + "[^\\p{L}\\p{M}\\p{Nd}\\p{Pc}]"},
        {"[a\\d\\w]", "[a\\p{Nd}\\p{L}\\p{M}\\p{Nd}\\p{Pc}]"},
        {"\\\\d", "\\\\d"},          // an escaped backslash, then d
        {"\\Q\\d\\E\\d", "\\Q\\d\\E\\p{Nd}"},  // quoted text stays literal
        {"\\x{64}\\p{Lu}", "\\x{64}\\p{Lu}"},
        {"(?<y>\\d)", "(?P<y>\\p{Nd})"},
        {"(?P<y>x)(?<=a)(?<!b)", "(?P<y>x)(?<=a)(?<!b)"},  // look-behind is left for RE2 to refuse
        {"[]a]\\b", "[]a]\\b"},
        {"[[:alpha:]]", "[[:alpha:]]"},
        {"[a[b]]", std::nullopt},  // class set syntax the engine would misread
        {"[a-z&&b]", std::nullopt},
        {"[a-z--b]", std::nullopt},
        {"[a~~b]", std::nullopt},
        {"a&&b--c", "a&&b--c"},
        {nested(50), nested(50)},
        {nested(100), nested(100)},
        {nested(101), std::nullopt},
        {nested(200), std::nullopt},
        {repeated(25), repeated(25)},
        {repeated(60), std::nullopt},  // repetitions nest too
        {std::string(200, '('), std::nullopt},
    };
    // A missing value means the pattern is refused. The nesting limit lies at 100: nested(100)
    // comes back unchanged and nested(101) doesn't. Look-behind opens with the same characters as
    // a named group, so the character after (?< decides whether a P is added.
    for (const auto& c : cases) EXPECT_EQ(translate_pattern(c.pattern), c.want) << c.pattern;
    // Negated classes inside a class become explicit ranges, written once a class.
    const std::optional<std::string> s = translate_pattern("[\\s][\\S][\\W]");
    // Stops here on failure, because the checks below dereference the result. From this block on,
    // s is the translated pattern and not the text argument helper.
    ASSERT_TRUE(s);
    // The ideographic space U+3000 shows that the Unicode space set was written out, beyond the
    // ASCII spaces RE2 knows.
    EXPECT_NE(s->find("\\x{3000}"), std::string::npos);
    // Any \S or \W left in the output would take RE2's ASCII meaning and count accented letters as
    // non-word characters.
    EXPECT_EQ(s->find("\\S"), std::string::npos);
    EXPECT_EQ(s->find("\\W"), std::string::npos);
    EXPECT_EQ(translate_pattern("[\\W\\W\\W]"), translate_pattern("[\\W]"));
    // ... and a pattern of them stops at MAX_REWRITTEN_BYTES instead of growing to megabytes.
    std::string many;
    while (many.size() < 32767 - 4) many += "[\\W]";
    // The loop adds four characters at a time and ends at 8,191 copies, or 32,764 characters. That
    // is within the length of a cell, so it is the growth from rewriting that gets the pattern
    // refused.
    EXPECT_EQ(translate_pattern(many), std::nullopt);
}

TEST(TextRegex, ReplacementExpansion) {
    // Index 0 is the whole match and the groups follow. The name "gone" points to 9, past the end
    // of this list, and must expand to nothing.
    const std::vector<std::string_view> groups = {"John Smith", "John", "Smith", ""};
    const std::map<std::string, int> names = {{"last", 2}, {"none", 3}, {"gone", 9}};
    const struct {
        std::string replacement;
        std::string want;
    } cases[] = {
        {"$2, $1", "Smith, John"},
        {"$1x", "Johnx"},
        {"$10", ""},  // group 10 does not exist
        {"$$1", "${1}"},
        {"$$", "$"},
        {"${last}/$last/$last_", "Smith/Smith/"},
        {"${1}0", "John0"},
        {"$none|$gone|${}|$9", "|||"},
        {"a$", "a$"},
        {"$-${x", "$-${x"},
        {"${99999999999999999999999}", ""},
    };
    // Digits are read as far as they go, so $10 means group 10 and not group 1 followed by 0;
    // ${1}0 is the way to write the latter. A name takes in the underscore, so $last_ is an
    // unknown name and gives nothing. $$1 yields ${1} because the rewrite puts braces round the
    // digits before the expansion reads $$ as one dollar sign. A dollar sign that starts no valid
    // reference stays as text.
    for (const auto& c : cases) {
        std::string out;
        EXPECT_TRUE(expand_replacement(rewrite_replacement(c.replacement), groups, names, out)) << c.replacement;
        EXPECT_EQ(out, c.want) << c.replacement;
    }
    // Leaves room for exactly four bytes. The first "John" fills it to the limit and passes; the
    // second goes over and must report failure.
    std::string out(MAX_JOIN_BYTES - 4, 'a');
    EXPECT_TRUE(expand_replacement("$1", groups, names, out));
    EXPECT_FALSE(expand_replacement("$1", groups, names, out));
}

// The flag is truncated to an option, 0 or 1 for case: 2 is #VALUE!, and 1e300, too large to
// convert, is #NUM!. An error in the text comes before a bad pattern.
TEST(TextRegex, Regextest) {
    // \s[^\S] needs two spaces in a row, so one U+3000 fails and two match. Back-references,
    // look-ahead and a repeat count over 1,000 are not supported by RE2 and give #VALUE!. The
    // (a*)*b row would take exponential time in a backtracking engine, while RE2 stays linear in
    // the text.
    check_calls({
        {"REGEXTEST", {s("abc"), s("B")}, "FALSE"},
        {"REGEXTEST", {s("abc"), s("B"), n(1)}, "TRUE"},
        {"REGEXTEST", {s("abc"), s("(?i)B")}, "TRUE"},
        {"REGEXTEST", {s("abc"), s("B"), n(2)}, "#VALUE!"},
        {"REGEXTEST", {s("abc"), s("B"), n(1e300)}, "#NUM!"},
        {"REGEXTEST", {s("abc"), s("(")}, "#VALUE!"},
        {"REGEXTEST", {s("\u00E9"), s("^\\w$")}, "TRUE"},
        {"REGEXTEST", {s("\u0663"), s("^\\d$")}, "TRUE"},
        {"REGEXTEST", {s("\u00E9"), s("^[\\W]$")}, "FALSE"},
        {"REGEXTEST", {s("\u3000"), s("^\\s[^\\S]$")}, "FALSE"},
        {"REGEXTEST", {s("\u3000\u3000"), s("^\\s[^\\S]$")}, "TRUE"},
        {"REGEXTEST", {s("\u00E9x"), s("\\bx")}, "TRUE"},  // \b stays ASCII
        {"REGEXTEST", {s("a\nb"), s("a.b")}, "FALSE"},
        {"REGEXTEST", {s("a\nb"), s("^b")}, "FALSE"},
        {"REGEXTEST", {s("aa"), s("(a)\\1")}, "#VALUE!"},
        {"REGEXTEST", {s("aa"), s("(?=a)")}, "#VALUE!"},
        {"REGEXTEST", {s("a"), s("a{1001}")}, "#VALUE!"},
        {"REGEXTEST", {s("a"), s(nested(50))}, "TRUE"},
        {"REGEXTEST", {s("a"), s(nested(200))}, "#VALUE!"},
        {"REGEXTEST", {s("a"), s(std::string(32767, 'a'))}, "FALSE"},
        {"REGEXTEST", {s("a"), s(std::string(32768, 'a'))}, "#VALUE!"},
        {"REGEXTEST", {s(std::string(32767, 'a')), s("(a*)*b")}, "FALSE"},
        {"REGEXTEST", {e(CellError::NA), s("(")}, "#N/A"},
        {"REGEXTEST", {written(col({txt("a1"), txt("b")})), s("\\d")}, "{TRUE;FALSE}"},
    });
}

TEST(TextRegex, CompiledProgramLimit) {
    // About 524,000 instructions, then about 526,000: the second passes 4 MiB.
    std::string fits, too_big;
    // Each a{1000} stays at RE2's repeat limit and the text is just 3,668 characters long, so
    // neither of those limits can decide the outcome.
    for (int i = 0; i < 524; ++i) fits += "a{1000}";
    for (int i = 0; i < 526; ++i) too_big += "a{1000}";
    EXPECT_TRUE(build_regex(fits, false).ok());
    EXPECT_FALSE(build_regex(too_big, false).ok());
}

// Mode 0 gives the first match, 1 every match as a column and 2 the groups of the first match as a
// row. No match is #N/A in each of them.
TEST(TextRegex, Regexextract) {
    // Empty matches count: x* on "abc" matches at positions 0 to 3 and gives four. On "baaa", a*
    // matches empty before the b and then "aaa", with no further empty match where that one ended.
    // ^ stays tied to the beginning of the text, so "aXa" has a single match. An optional group
    // that took no part gives empty text, and a pattern without groups falls back to the whole
    // match in mode 2.
    check_calls({
        {"REGEXEXTRACT", {s("a1b22c333"), s("[0-9]+")}, "\"1\""},
        {"REGEXEXTRACT", {s("a1b22c333"), s("[0-9]+"), n(1)}, "{\"1\";\"22\";\"333\"}"},
        {"REGEXEXTRACT", {s("a1b22c333"), s("x")}, "#N/A"},
        {"REGEXEXTRACT", {s("a1b22c333"), s("x"), n(1)}, "#N/A"},
        {"REGEXEXTRACT", {s("a1b22c333"), s("x"), n(2)}, "#N/A"},
        {"REGEXEXTRACT", {s("2024-05-06"), s("(\\d+)-(\\d+)-(\\d+)"), n(2)}, "{\"2024\",\"05\",\"06\"}"},
        {"REGEXEXTRACT", {s("2024-05-06"), s("\\d+"), n(2)}, "\"2024\""},
        {"REGEXEXTRACT", {s("a"), s("(a)(b)?"), n(2)}, "{\"a\",\"\"}"},
        {"REGEXEXTRACT", {s("abc"), s("x*"), n(1)}, "{\"\";\"\";\"\";\"\"}"},
        {"REGEXEXTRACT", {s("baaa"), s("a*"), n(1)}, "{\"\";\"aaa\"}"},
        {"REGEXEXTRACT", {s("\u00E9\u00E9"), s(""), n(1)}, "{\"\";\"\";\"\"}"},  // one empty match per character
        {"REGEXEXTRACT", {s(""), s("x*"), n(1)}, "{\"\"}"},
        {"REGEXEXTRACT", {s("ab"), s("a|ab")}, "\"a\""},
        {"REGEXEXTRACT", {s("aXa"), s("^a"), n(1)}, "{\"a\"}"},
        {"REGEXEXTRACT", {s("abc"), s("b"), n(3)}, "#VALUE!"},
        {"REGEXEXTRACT", {s("abc"), s("x"), n(3)}, "#VALUE!"},  // the mode is checked after compiling
        {"REGEXEXTRACT", {s("abc"), s("("), n(3)}, "#VALUE!"},
        {"REGEXEXTRACT", {s("abc"), e(CellError::Ref), e(CellError::Div0)}, "#DIV/0!"},  // the mode is read first
        {"REGEXEXTRACT", {s("ABC"), s("b"), n(0), n(1)}, "\"B\""},
        {"REGEXEXTRACT", {s("x9"), s("(?<d>\\d)"), n(2)}, "{\"9\"}"},
    });
}

// Occurrence 0 replaces every match, a positive number picks one from the front and a negative one
// from the back. With two matches, -2 is the first, and 3 or -3 finds nothing and returns the text
// unchanged.
TEST(TextRegex, Regexreplace) {
    // Arguments are read before the pattern is compiled or used, so an error in the replacement or
    // occurrence beats one in the pattern. Ten copies of a 20,000-byte group make 200,000 bytes,
    // over the join limit whether all matches or just one are replaced. In the last two rows "a"
    // grows to "bb", adding one character: 32,766 becomes 32,767 and fits, 32,767 becomes 32,768
    // and doesn't.
    check_calls({
        {"REGEXREPLACE", {s("a-b-c"), s("-"), s("+")}, "\"a+b+c\""},
        {"REGEXREPLACE", {s("a-b-c"), s("-"), s("+"), n(2)}, "\"a-b+c\""},
        {"REGEXREPLACE", {s("a-b-c"), s("-"), s("+"), n(-1)}, "\"a-b+c\""},
        {"REGEXREPLACE", {s("a-b-c"), s("-"), s("+"), n(-2)}, "\"a+b-c\""},
        {"REGEXREPLACE", {s("a-b-c"), s("-"), s("+"), n(3)}, "\"a-b-c\""},
        {"REGEXREPLACE", {s("a-b-c"), s("-"), s("+"), n(-3)}, "\"a-b-c\""},
        {"REGEXREPLACE", {s("John Smith"), s("(\\w+) (\\w+)"), s("$2, $1")}, "\"Smith, John\""},
        {"REGEXREPLACE", {s("John Smith"), s("(\\w+) (\\w+)"), s("$1x")}, "\"Johnx\""},
        {"REGEXREPLACE", {s("a1"), s("\\d"), s("$$1")}, "\"a${1}\""},
        {"REGEXREPLACE", {s("a12"), s("(?P<y>\\d+)"), s("<${y}>")}, "\"a<12>\""},
        {"REGEXREPLACE", {s("a12"), s("(?<y>\\d+)"), s("<${y}>")}, "\"a<12>\""},
        {"REGEXREPLACE", {s("abc"), s("x*"), s("-")}, "\"-a-b-c-\""},
        {"REGEXREPLACE", {s("baaa"), s("a*"), s("-")}, "\"-b-\""},
        {"REGEXREPLACE", {s(""), s(""), s("x")}, "\"x\""},
        {"REGEXREPLACE", {s("ABC"), s("b"), s("x"), n(0), n(1)}, "\"AxC\""},
        {"REGEXREPLACE", {s("abc"), s("x"), s("y")}, "\"abc\""},
        {"REGEXREPLACE", {s("abc"), s("("), s("y")}, "#VALUE!"},
        {"REGEXREPLACE", {s("abc"), e(CellError::Ref), e(CellError::NA)}, "#N/A"},  // replacement before pattern
        {"REGEXREPLACE", {s("abc"), s("b"), s("$1"), e(CellError::Div0)}, "#DIV/0!"},
        // The whole-text replacement stops once it passes 131,068 bytes.
        {"REGEXREPLACE", {s(std::string(32767, 'a')), s(""), s(std::string(32767, 'b'))}, "#VALUE!"},
        // So does the expansion of a long group, in both paths.
        {"REGEXREPLACE", {s(std::string(20000, 'a')), s("(a+)"), s(group_refs(10))}, "#VALUE!"},
        {"REGEXREPLACE", {s(std::string(20000, 'a')), s("(a+)"), s(group_refs(10)), n(1)}, "#VALUE!"},
        {"REGEXREPLACE", {s(std::string(32766, 'a')), s("^a"), s("bb")}, "\"bb" + std::string(32765, 'a') + '"'},
        {"REGEXREPLACE", {s(std::string(32767, 'a')), s("^a"), s("bb")}, "#VALUE!"},
    });
}
