/*
 * Checks how cell references are found in formula text and how their $ anchors are cycled.
 * formula_refs gives a span for a reference with its offsets, colour number, sheet and zero-based
 * bounds, and spans_of flattens the spans into one string so a table of formulas is easy to
 * compare. cycle_anchors takes the text and a caret, and returns the rewritten text with a new
 * caret, or nothing when no reference is there.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_ui/editor/formula_refs.h"

namespace {

using orlith_ui::editor::cycle_anchors;
using orlith_ui::editor::formula_refs;
using orlith_ui::editor::REF_COLORS;
using orlith_ui::editor::RefSpan;

// "text@color" for each span, e.g. "A1@0 Sheet2!A1:B3@1".
std::string spans_of(std::string_view text) {
    std::string out;
    for (const RefSpan& s : formula_refs(text)) {
        if (!out.empty()) out += ' ';
        // The end offset is exclusive, so the length is end minus start.
        out += std::string(text.substr(s.start, s.end - s.start)) + "@" + std::to_string(s.color);
    }
    return out;
}

TEST(FormulaRefs, SpansAndColours) {
    const struct {
        std::string text, want;
    } cases[] = {
        {"=A1+B2*A1", "A1@0 B2@1 A1@0"},
        {"=$A$1+a1", "$A$1@0 a1@0"},
        {"+b$2", "b$2@0"},
        {"=SUM(Sheet2!A1:B3)", "Sheet2!A1:B3@0"},
        {"=Sheet2!A1+A1", "Sheet2!A1@0 A1@1"},
        {"=SUM(A:A)", ""},
        {"=SUM(1:3)", ""},
        {"=Rate*2", ""},
        {"=Table1[Amount]", ""},
        {"=\"unclosed", ""},
        {"=A1+B1+C1+D1+E1+F1+G1+H1+I1", "A1@0 B1@1 C1@2 D1@3 E1@4 F1@5 G1@6 H1@7 I1@0"},
        {"A1", "A1@0"},  // callers ask only about formulas
    };
    // Equal references share a colour whatever their anchors or letter case, so $A$1 and a1 both
    // get 0. Numbers follow first appearance and wrap after eight: I1, the ninth reference, gets 0
    // again.
    for (const auto& c : cases) EXPECT_EQ(spans_of(c.text), c.want) << c.text;
    EXPECT_EQ(REF_COLORS[0], orlith_ui::gui::Rgba::opaque(0x2E6FD8));
    EXPECT_EQ(REF_COLORS[1], orlith_ui::gui::Rgba::opaque(0xD03C3C));
}

TEST(FormulaRefs, RangeIsNormalisedAndKeepsItsSheet) {
    const auto spans = formula_refs("=SUM(Sheet2!B3:A1)");
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].sheet, "Sheet2");
    EXPECT_EQ(spans[0].start, 5u);
    EXPECT_EQ(spans[0].end, 17u);
    // Rows and columns count from 0 and the corners are sorted, so B3:A1 gives rows 0 to 2 and
    // columns 0 to 1.
    EXPECT_EQ(spans[0].first_row, 0u);
    EXPECT_EQ(spans[0].last_row, 2u);
    EXPECT_EQ(spans[0].first_col, 0u);
    EXPECT_EQ(spans[0].last_col, 1u);
}

TEST(FormulaRefs, F4CyclesTheAnchorsOfTheReferenceAtTheCaret) {
    const struct {
        std::string text;
        std::uint32_t caret;
        std::optional<std::string> want;
        std::uint32_t want_caret = 0;
    } cases[] = {
        {"=A1+B1", 2, "=$A$1+B1", 5},
        {"=$A$1+B1", 1, "=A$1+B1", 4},
        {"=A$1+B1", 4, "=$A1+B1", 4},
        {"=$A1+B1", 3, "=A1+B1", 3},
        {"=A1+B1", 6, "=A1+$B$1", 8},
        {"=Sheet2!B3", 10, "=Sheet2!$B$3", 12},
        {"=A1:C4", 3, "=$A$1:$C$4", 10},
        {"=\"é\"&A1", 6, "=\"é\"&$A$1", 9},  // the caret counts characters
        {"=SUM(1,2)", 5, std::nullopt},
        {"=A1+B1", 0, std::nullopt},
        {"=\"open", 3, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = cycle_anchors(c.text, c.caret);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (!got) continue;
        EXPECT_EQ(got->first, *c.want) << c.text;
        // The caret lands at the end of the rewritten reference: from 2 in =A1+B1 it moves to 5,
        // just after $A$1.
        EXPECT_EQ(got->second, c.want_caret) << c.text;
    }
}

}  // namespace
