/*
 * Tests the text and search helpers behind the lists that dialogs show: macros, functions and
 * conditional formatting rules. The helpers work on JSON entries and strings alone, so no app or
 * window is set up. Much of the tables is odd input, since an entry with a missing or mistyped
 * member must still give a row that can be shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_ui/dialogs/lists.h"

namespace {

using nlohmann::json;
using orlith_formula::input::FormulaLocale;
namespace lists = orlith_ui::dialogs::lists;

TEST(MacroRow, NameAndNote) {
    struct Case {
        json entry;
        std::string name, note;
    };
    // Steps that aren't a whole number of zero or more read as 0, and a name that isn't a string
    // reads as "(unnamed)". The kind "vba" replaces the step count with its own note, while an
    // unknown kind such as "script" is counted as usual.
    const std::vector<Case> cases = {
        {{{"name", "Tidy"}, {"steps", 1}}, "Tidy", "\u2014 1 step"},
        {{{"name", "Tidy"}, {"steps", 3}}, "Tidy", "\u2014 3 steps"},
        {{{"name", "Tidy"}, {"steps", 0}}, "Tidy", "\u2014 0 steps"},
        {{{"name", "Tidy"}, {"steps", "x"}}, "Tidy", "\u2014 0 steps"},
        {{{"name", "Tidy"}, {"steps", 1.5}}, "Tidy", "\u2014 0 steps"},
        {{{"name", "Tidy"}, {"steps", -1}}, "Tidy", "\u2014 0 steps"},
        {{{"name", "Tidy"}}, "Tidy", "\u2014 0 steps"},
        {{{"steps", 2}}, "(unnamed)", "\u2014 2 steps"},
        {{{"name", 7}, {"steps", 2}}, "(unnamed)", "\u2014 2 steps"},
        {{{"name", "VBAProject"}, {"kind", "vba"}, {"steps", 4}}, "VBAProject",
         "\u2014 VBA project (preserved, not run)"},
        {{{"name", "Other"}, {"kind", "script"}, {"steps", 1}}, "Other", "\u2014 1 step"},
        {json("not an entry"), "(unnamed)", "\u2014 0 steps"},
    };
    for (const Case& c : cases) {
        const lists::MacroRow row = lists::macro_row(c.entry);
        EXPECT_EQ(row.name, c.name) << c.entry;
        EXPECT_EQ(row.note, c.note) << c.entry;
    }
}

// The last entry has no name: it must still be found through its description and must not break
// the search. `names_of` shows it as "?".
std::vector<json> catalogue() {
    return {
        {{"name", "SUM"}, {"category", "Math"}, {"description", "Adds its arguments."}},
        {{"name", "SUMIF"}, {"category", "Math"}, {"description", "Adds the cells a criterion picks."}},
        {{"name", "VLOOKUP"}, {"category", "Lookup"}, {"description", "Looks up a value in a column."}},
        {{"name", "AVERAGE"}, {"category", "Statistical"}, {"description", "The arithmetic mean."}},
        {{"category", "Broken"}, {"description", "An entry without a name."}},
    };
}

std::vector<std::string> names_of(const std::vector<const json*>& matches) {
    std::vector<std::string> names;
    for (const json* entry : matches) names.push_back(entry->value("name", "?"));
    return names;
}

TEST(FunctionMatches, NameOrDescriptionInTheShownSpelling) {
    struct Case {
        std::string query;
        FormulaLocale locale;
        std::vector<std::string> names;
    };
    // Case is ignored, matches keep the catalogue's order and an empty query matches every entry.
    // "suma" finds two functions in Spanish because SUMA and SUMAR.SI both contain it. "vlookup"
    // finds none there, as neither the Spanish name nor the description contains it.
    const std::vector<Case> cases = {
        {"", FormulaLocale::Canonical, {"SUM", "SUMIF", "VLOOKUP", "AVERAGE", "?"}},
        {"sum", FormulaLocale::Canonical, {"SUM", "SUMIF"}},
        {"LoOk", FormulaLocale::Canonical, {"VLOOKUP"}},
        {"mean", FormulaLocale::Canonical, {"AVERAGE"}},
        {"without", FormulaLocale::Canonical, {"?"}},
        {"zzz", FormulaLocale::Canonical, {}},
        // The Spanish spellings are searched, not the canonical ones.
        {"suma", FormulaLocale::Spanish, {"SUM", "SUMIF"}},
        {"suma", FormulaLocale::Canonical, {}},
        {"buscarv", FormulaLocale::Spanish, {"VLOOKUP"}},
        {"vlookup", FormulaLocale::Spanish, {}},
    };
    const std::vector<json> list = catalogue();
    for (const Case& c : cases)
        EXPECT_EQ(names_of(lists::function_matches(list, c.query, c.locale)), c.names) << c.query;
}

TEST(FunctionMatches, NoMoreThanThreeHundred) {
    // The empty query matches all 450 entries, so the limit does the cutting: the first 300 stay,
    // index 0 to 299.
    std::vector<json> list(450, json{{"name", "F"}, {"category", "C"}, {"description", "d"}});
    list[0]["name"] = "FIRST";
    const auto matches = lists::function_matches(list, "", FormulaLocale::Canonical);
    ASSERT_EQ(matches.size(), lists::MAX_MATCHES);
    // Comparing addresses shows that the matches point into the caller's list, which must
    // therefore outlive them and not reallocate.
    EXPECT_EQ(matches.front(), &list[0]);
    EXPECT_EQ(matches.back(), &list[299]);
}

TEST(MatchCaption, CategoriesShowTheirRibbonLabels) {
    // A category without a label of its own, such as Statistical or the empty string, comes back
    // unchanged.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"MathTrig", "Math & Trig"}, {"DateTime", "Date & Time"}, {"Lookup", "Lookup & Reference"},
        {"AddIn", "Add-in"}, {"Statistical", "Statistical"}, {"", ""},
    };
    for (const auto& [category, label] : cases) EXPECT_EQ(lists::category_label(category), label) << category;
}

TEST(MatchCaption, NamePaddedToEighteenCharacters) {
    struct Case {
        std::string name, category, caption;
    };
    // The name is padded to 18 places and one separating space follows: "IF" gets 16 spaces and
    // then that one. A name of 18 characters gets the separator alone, and a longer one isn't cut.
    const std::vector<Case> cases = {
        {"IF", "Logical", "IF" + std::string(16, ' ') + " Logical"},
        {"ABCDEFGHIJKLMNOPQR", "Text", "ABCDEFGHIJKLMNOPQR Text"},
        {"ABCDEFGHIJKLMNOPQRST", "Text", "ABCDEFGHIJKLMNOPQRST Text"},
        // Characters, not bytes: "Ñ" takes two bytes and one place.
        {"AÑO", "Fecha", "AÑO" + std::string(15, ' ') + " Fecha"},
        {"", "", std::string(18, ' ') + " "},
    };
    for (const Case& c : cases) EXPECT_EQ(lists::match_caption(c.name, c.category), c.caption) << c.name;
}

TEST(FormulaText, JoinsAFormulaOrStartsOne) {
    struct Case {
        std::optional<std::string_view> editor;
        std::string text;
    };
    // An editor text is extended when its very first character is "=". A closed editor, a plain
    // value or " =A1" with its leading space gives a new formula, and the old text isn't kept.
    const std::vector<Case> cases = {
        {std::nullopt, "=SUM("},
        {"=A1+", "=A1+SUM("},
        {"=", "=SUM("},
        {"12", "=SUM("},
        {"", "=SUM("},
        {" =A1", "=SUM("},
    };
    for (const Case& c : cases) EXPECT_EQ(lists::formula_text(c.editor, "SUM"), c.text) << c.editor.value_or("(closed)");
}

TEST(RuleLabel, KindAndRanges) {
    struct Case {
        std::size_t index;
        json element;
        std::string label;
    };
    // The index counts from zero and is shown from one. The kind is the key inside the rule
    // object, so a rule that is a string or an empty object leaves it blank, with both spaces
    // still there. Ranges that aren't strings are skipped: "A1", 3, "1:3" gives "A1,1:3".
    const std::vector<Case> cases = {
        {0, {{"rule", {{"CellIs", {{"operator", "greaterThan"}}}}}, {"ranges", {"A1:A10", "C1:C10"}}},
         "1. CellIs  applies to A1:A10,C1:C10"},
        {4, {{"rule", {{"Expression", "A1>2"}}}, {"ranges", {"B:B"}}}, "5. Expression  applies to B:B"},
        {0, {{"rule", "CellIs"}, {"ranges", {"A1"}}}, "1.   applies to A1"},
        {0, {{"rule", json::object()}, {"ranges", {"A1"}}}, "1.   applies to A1"},
        {1, {{"rule", {{"Blanks", nullptr}}}, {"ranges", {"A1", 3, "1:3"}}}, "2. Blanks  applies to A1,1:3"},
        {2, {{"rule", {{"Errors", nullptr}}}}, "3. Errors  applies to "},
        {0, json::array(), "1.   applies to "},
    };
    for (const Case& c : cases) EXPECT_EQ(lists::rule_label(c.index, c.element), c.label) << c.element;
}

}  // namespace
