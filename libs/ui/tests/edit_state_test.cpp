/*
 * Checks the entry state behind a cell editor as plain data: whether a text is a formula, where
 * pointing may put a reference, which function call holds the caret, and which names are offered
 * and accepted. The cases build their states through one helper, so no test depends on another.
 * The caret counts characters while the reference span counts bytes, and cases with accents and
 * Japanese characters keep the two apart. The last test covers the candidate names a locale and a
 * workbook yield.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_ui/editor/edit_state.h"
#include "orlith_ui/editor/function_candidates.h"

using orlith_formula::input::FormulaLocale;
using orlith_ui::editor::EditState;

namespace {

// An entry with the caret after `caret` characters (the end when absent).
EditState entry(std::string text, std::optional<std::uint32_t> caret = std::nullopt,
                FormulaLocale locale = FormulaLocale::Canonical) {
    EditState edit;
    // Counted before the text is moved below; the other order would count a moved-from string.
    edit.caret = caret.value_or(static_cast<std::uint32_t>(orlith_core::utf8::count_chars(text)));
    edit.text = std::move(text);
    edit.locale = locale;
    return edit;
}

// SUMA.X stands after SYD, out of alphabetical order, so the expected lists show that matches keep
// this order. Fourteen names begin with S, two more than "=s" offers.
const std::vector<std::string> NAMES = {"SUBSTITUTE", "SUBTOTAL", "SUM", "SUMIF", "SUMIFS", "SUMPRODUCT",
                                        "SUMSQ",      "SUMX2MY2", "SUMX2PY2", "SUMXMY2", "SWITCH", "SYD",
                                        "SUMA.X",     "SECOND",   "TRIM"};

}  // namespace

TEST(EditState, FormulaDetection) {
    // A leading = is enough by itself, a leading sign is not: "+1" is a formula and "-5" a number,
    // yet "-A1" and "-.5" are formulas again.
    const std::pair<std::string, bool> cases[] = {
        {"", false},  {"=", true},    {"+", false}, {"+1", true},  {"-5", false}, {"-A1", true},
        {"-.5", true}, {"-", false}, {"'=1", false}, {"1+2", false}, {"+é", true},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(entry(text).is_formula(), want) << text;
}

TEST(EditState, PointingNeedsAnOperandPosition) {
    struct Case {
        std::string text;
        std::optional<std::uint32_t> caret;
        bool want;
    };
    // Only the text before the caret decides: "=A1" refuses at its end but accepts at caret 1,
    // right after the =. Trailing blanks are skipped, the wide space U+3000 among them.
    const Case cases[] = {
        {"=SUM(", {}, true},       {"=A1", {}, false},        {"=1+ ", {}, true},       {"=1+A1)", {}, false},
        {"=", {}, true},           {"=A1", 1, true},           {"=1+\u3000\t", {}, true}, {"= ", {}, true},
        {"=1%", {}, false},        {"=\"a\"", {}, false},     {"=A1:", {}, true},       {"={1,", {}, true},
        {"=日本+", {}, true},      {"=日本", {}, false},      {"A1+", {}, false},       {"=1+", 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(entry(c.text, c.caret).can_point(), c.want) << c.text;

    EditState edit = entry("=A1");
    // Bytes 1 to 3 are "A1". With the span set, the text refused above accepts pointing, as the
    // next reference would replace it.
    edit.ref_span = std::pair{1u, 3u};
    EXPECT_TRUE(edit.can_point());
}

TEST(EditState, PointingReplacesTheLastReferenceUntilTyping) {
    EditState edit = entry("=");
    edit.insert_ref("B2");
    EXPECT_EQ(edit.text, "=B2");
    edit.insert_ref("C3");
    EXPECT_EQ(edit.text, "=C3");
    EXPECT_EQ(edit.caret, 3u);
    EXPECT_TRUE(edit.caret_changed);

    // No span is set here, so the A1 after the caret is typed text and stays; the caret moves from
    // 1 to 3.
    EditState inside = entry("=A1", 1);
    inside.insert_ref("B2");
    EXPECT_EQ(inside.text, "=B2A1");
    EXPECT_EQ(inside.caret, 3u);

    // Spans are bytes, the caret characters.
    EditState wide = entry("=日本+");
    wide.insert_ref("B2");
    EXPECT_EQ(wide.text, "=日本+B2");
    // The = and + take one byte each and the two Japanese characters three each, so B2 starts at
    // byte 8 but at character 4.
    EXPECT_EQ(wide.ref_span, (std::pair{8u, 10u}));
    EXPECT_EQ(wide.caret, 6u);
    wide.insert_ref("Sheet2!C4:D5");
    EXPECT_EQ(wide.text, "=日本+Sheet2!C4:D5");

    // A caret past the end is the end; a span off a character boundary changes nothing.
    EditState past = entry("=1+", 40);
    past.insert_ref("A1");
    EXPECT_EQ(past.text, "=1+A1");
    EditState broken = entry("=日");
    // The character fills bytes 1 to 4, so byte 2 lies inside it.
    broken.ref_span = std::pair{2u, 4u};
    broken.insert_ref("A1");
    EXPECT_EQ(broken.text, "=日");
}

TEST(EditState, ArgumentHint) {
    using Hint = std::optional<std::pair<std::string, std::uint32_t>>;
    struct Case {
        std::string text;
        FormulaLocale locale;
        Hint want;
    };
    const FormulaLocale en = FormulaLocale::Canonical;
    const FormulaLocale es = FormulaLocale::Spanish;
    // The number is the zero-based argument, found by counting separators at the call's own depth:
    // "=SUM(MAX(1,2),3," has two for SUM. Commas inside quotes or brackets don't count. Spanish
    // separates with a semicolon, so there "=SUM(A1," is still in argument 0.
    const Case cases[] = {
        {"=SUM(", en, Hint{{"SUM", 0}}},
        {"=SUM(A1,", en, Hint{{"SUM", 1}}},
        {"=SUM(A1,", es, Hint{{"SUM", 0}}},
        {"=suma(A1;", es, Hint{{"SUMA", 1}}},
        {"=IF(\"a,b\",", en, Hint{{"IF", 1}}},
        {"=SUM((A1", en, std::nullopt},
        {"=SUM(MAX(1,2),3,", en, Hint{{"SUM", 2}}},
        {"=SUM({1,2", en, std::nullopt},
        {"=SUM(T[[a],[b]],", en, Hint{{"SUM", 1}}},
        {"=_xludf.MY.FN(1", en, Hint{{"_XLUDF.MY.FN", 0}}},
        {"=日本(1", en, std::nullopt},
        {"SUM(", en, std::nullopt},
        {"=SUM(1", en, Hint{{"SUM", 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(entry(c.text, {}, c.locale).current_function(), c.want) << c.text;
    // Seven characters are "=SUM(1,", so the IF after the caret plays no part.
    EXPECT_EQ(entry("=SUM(1,IF(2", 7).current_function(), (Hint{{"SUM", 1}}));
}

TEST(EditState, FunctionSuggestions) {
    using List = std::vector<std::string>;
    const std::pair<std::string, List> cases[] = {
        {"=su", {"SUBSTITUTE", "SUBTOTAL", "SUM", "SUMIF", "SUMIFS", "SUMPRODUCT", "SUMSQ", "SUMX2MY2", "SUMX2PY2",
                 "SUMXMY2", "SUMA.X"}},
        {"=s", {"SUBSTITUTE", "SUBTOTAL", "SUM", "SUMIF", "SUMIFS", "SUMPRODUCT", "SUMSQ", "SUMX2MY2", "SUMX2PY2",
                "SUMXMY2", "SWITCH", "SYD"}},
        {"=1+sumi", {"SUMIF", "SUMIFS"}},
        {"=SUMSQ", {}},
        {"=suma.", {"SUMA.X"}},
        {"=A1+2x", {}},
        {"su", {}},
        {"=", {}},
    };
    for (const auto& [text, want] : cases) {
        EditState edit = entry(text);
        // A choice left from a longer list must be pulled back into the new one: "=1+sumi" offers
        // two names, so 5 becomes 1.
        edit.choice = 5;
        edit.update_autocomplete(NAMES);
        EXPECT_EQ(edit.suggestions, want) << text;
        if (!want.empty()) {
            EXPECT_EQ(edit.choice, std::min<std::uint32_t>(5, want.size() - 1)) << text;
        }
    }
}

TEST(EditState, AcceptingASuggestionAddsTheParenthesis) {
    EditState edit = entry("=1+su*2", 5);
    edit.update_autocomplete(NAMES);
    // The third match, after SUBSTITUTE and SUBTOTAL. It replaces "su" only, and the caret goes
    // from 3 past the four characters of "SUM(" to 7.
    edit.choice = 2;
    ASSERT_TRUE(edit.accept_autocomplete());
    EXPECT_EQ(edit.text, "=1+SUM(*2");
    EXPECT_EQ(edit.caret, 7u);
    EXPECT_TRUE(edit.suggestions.empty());
    EXPECT_TRUE(edit.caret_changed);
    EXPECT_FALSE(edit.accept_autocomplete());

    EditState wide = entry("=\"é\"&su(");
    // In characters, this is right after "su". Five stay before the name and "SUBSTITUTE(" adds
    // eleven, hence 16.
    wide.caret = 7;
    wide.update_autocomplete(NAMES);
    ASSERT_TRUE(wide.accept_autocomplete());
    EXPECT_EQ(wide.text, "=\"é\"&SUBSTITUTE((");
    EXPECT_EQ(wide.caret, 16u);
}

TEST(EditState, SpanishCandidatesYieldToWorkbookNames) {
    const std::vector<std::string> names = {"SUM", "IF", "COUNT", "MAX"};
    using orlith_ui::editor::function_candidates;
    const auto spanish = FormulaLocale::Spanish;
    // Without a workbook the names come back untranslated, even in Spanish.
    EXPECT_EQ(function_candidates(names, spanish, nullptr, 0), names);

    orlith_model::workbook::Workbook book = orlith_model::workbook::Workbook::make();
    EXPECT_EQ(function_candidates(names, spanish, &book, 0), (std::vector<std::string>{"SUMA", "SI", "CONTAR", "MAX"}));
    EXPECT_EQ(function_candidates(names, FormulaLocale::Canonical, &book, 0), names);
    // This name has no sheet scope and matches SUMA in any case, so SUM keeps its English form.
    // The next one is scoped to 3, not to the 0 asked for, and leaves SI alone.
    book.names.push_back({"Suma", std::nullopt, "1", "", false});
    book.names.push_back({"SI", 3, "1", "", false});
    EXPECT_EQ(function_candidates(names, spanish, &book, 0), (std::vector<std::string>{"SUM", "SI", "CONTAR", "MAX"}));
}
