/*
 * Table-driven checks of cell text search and replacement. matches decides whether a text fits a
 * pattern under the case and whole-cell options, wildcard compares whole texts exactly as passed,
 * and replace_ci and replace_exact take the searched text literally. replace_match joins the two
 * sides: it may match through a wildcard and still replace nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "orlith_core/text_match.h"

using namespace orlith_core;

namespace {

struct MatchCase {
    std::string_view text;
    std::string_view pattern;
    bool match_case;
    bool whole_cell;
    bool expected;
};

}  // namespace

TEST(TextMatches, DecidesByCaseWholeCellAndWildcards) {
    // Without whole_cell the pattern may fit any part: "a?" finds "ab" inside "abc", but as a
    // whole cell it fails because "c" is left over. A "~" counts as an escape only when the
    // pattern holds a wildcard, so "a~b" is found as it stands in "xa~by".
    const MatchCase cases[] = {
        {"abc", "B", false, false, true},
        {"ABC", "abc", true, true, false},
        {"ABC", "abc", false, true, true},
        {"a*b", "a~*b", false, true, true},
        {"axb", "a~*b", false, true, false},
        {"ab", "ab~", false, true, false},        // no wildcard: the "~" is an ordinary character
        {"ab", "a?~", false, true, true},         // wildcard: a closing "~" is dropped
        {"xa~by", "a~b", false, false, true},
        {"xab", "a~b", false, false, false},
        {"abc", "a?", false, true, false},
        {"abc", "a?", false, false, true},
        {"", "*", false, true, true},
        {"anything", "", false, false, true},     // the empty pattern occurs everywhere
        {"anything", "", false, true, false},
        {"", "", false, true, true},
        {"héllo", "h?llo", false, true, true},    // "?" takes the two bytes of é
        {"HÉLLO", "héllo", false, true, true},    // beyond ASCII too
        {"HÉLLO", "héllo", true, true, false},
        {"xabcx", "a*c", false, false, true},
        {"xabcx", "a*c", false, true, false},
        {"ac", "a*c", false, true, true},
        {"100~%", "100~%", false, true, true},
        {"SUM(A1)", "sum", true, false, false},
        {"\u212a", "k", false, true, true},       // KELVIN SIGN lower-cases to k
        {"\u0130", "i\u0307", false, true, true}, // capital I with dot maps to two characters
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(text::matches(c.text, c.pattern, c.match_case, c.whole_cell), c.expected)
            << c.text << " / " << c.pattern << " case " << c.match_case << " whole " << c.whole_cell;
    }
}

TEST(TextWildcard, MatchesTheWholeTextAndBacktracksToTheLastStar) {
    struct Case {
        std::string_view text;
        std::string_view pattern;
        bool expected;
    };
    const Case cases[] = {
        {"abc", "a*", true},
        {"abc", "b*", false},
        {"abc", "*c", true},
        {"abcbc", "*bc", true},
        {"abcbd", "a*b?", true},
        {"abcbd", "a*bc", false},
        {"aXbYc", "a*b*c", true},
        {"abc", "abc**", true},
        {"ab", "abc", false},
        {"abc", "ab", false},
        {"a?c", "a~?c", true},
        {"abc", "a~?c", false},
        {"a~c", "a~~c", true},
        {"*", "~*", true},
        {"", "", true},
        {"", "?", false},
        {"日本語", "?本?", true},
        {"日本語", "??", false},
        {"AB", "ab", false},     // exact as passed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::wildcard(c.text, c.pattern), c.expected) << c.text << " / " << c.pattern;
    }
}

TEST(TextReplace, ReplacesEveryOccurrenceLeftToRightWithoutOverlap) {
    struct Case {
        std::string_view text;
        std::string_view what;
        std::string_view with;
        std::string_view ci;
        std::string_view exact;
    };
    // The search resumes behind each replaced part: "aaa" gives "b" for its first two letters, and
    // the single "a" left is no match. In the last case lower-casing turns 2 + 3 bytes into 3 + 2,
    // so comparing total lengths would not show that offsets in the folded text no longer fit the
    // original.
    const Case cases[] = {
        {"AbcAB", "ab", "x", "xcx", "AbcAB"},
        {"Cat food", "cat", "dog", "dog food", "Cat food"},
        {"aaa", "aa", "b", "ba", "ba"},
        {"abc", "a?c", "x", "abc", "abc"},                  // taken literally
        {"ÉtÉ", "é", "e", "ete", "ÉtÉ"},
        {"abc", "", "-", "-a-b-c-", "-a-b-c-"},            // the empty text occurs at every boundary
        {"日本", "", "-", "-日-本-", "-日-本-"},
        {"", "", "x", "x", "x"},
        // KELVIN SIGN shrinks to one byte when folded: the exact replacement decides.
        {"\u212aA", "ka", "x", "\u212aA", "\u212aA"},
        // Shrinking and growing characters give an equal total length but shifted positions.
        {"\u0130\u2126", "\u03c9", "x", "\u0130\u2126", "\u0130\u2126"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::replace_ci(c.text, c.what, c.with), c.ci) << c.text << " / " << c.what;
        EXPECT_EQ(text::replace_exact(c.text, c.what, c.with), c.exact) << c.text << " / " << c.what;
    }
}

TEST(TextReplaceMatch, GivesTheNewTextOfAMatchAndWhetherItChanged) {
    struct Case {
        std::string_view text;
        std::string_view what;
        std::string_view with;
        bool match_case;
        bool whole_cell;
        std::optional<std::string_view> result;  // none: no match
        // True only if the new text differs from the old: replacing "x" by "x" in "box" is a match
        // without a change.
        bool changed;
    };
    // Outside whole-cell mode a wildcard decides the match but the replacement looks for the
    // literal text: "*" matches "00123", yet no asterisk stands in it, so the text comes back as
    // it was.
    const Case cases[] = {
        {"AbcAB", "ab", "x", false, false, "xcx", true},
        {"AbcAB", "ab", "x", true, false, std::nullopt, false},
        {"Cat food", "cat", "dog", false, false, "dog food", true},
        {"abc", "a?c", "x", false, false, "abc", false},   // matched through the wildcard only
        {"abc", "a?c", "x", false, true, "x", true},       // whole cell: the replacement whole
        {"00123", "*", "x", false, false, "00123", false},
        {"a", "a", "", false, true, "", true},
        {"box", "x", "x", false, false, "box", false},
    };
    for (const Case& c : cases) {
        const auto got = text::replace_match(c.text, c.what, c.with, c.match_case, c.whole_cell);
        // Past this check both sides have a value or neither has, so reading c.result below is
        // sound. It must stop the test on a mismatch, and `changed` is not looked at when there is
        // no match.
        ASSERT_EQ(got.has_value(), c.result.has_value()) << c.text << " / " << c.what;
        if (!got) continue;
        EXPECT_EQ(got->text, *c.result) << c.text << " / " << c.what;
        EXPECT_EQ(got->changed, c.changed) << c.text << " / " << c.what;
    }
}
