/*
 * Sends conditional formatting commands to a session by name and checks the rules they leave on
 * the sheet, the text they answer and the requests they queue. To test adding, a rule's JSON goes
 * through a new session and the stored rule comes back, or the reply text if the command did not
 * report one rule. To test clearing and reordering, a rule list is written straight into the
 * sheet, one command runs, and the list is flattened to a short string for comparison. Further
 * checks cover undo, listing and the colour a cell ends up with.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cf/cf_cache.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::selection::Selection;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::range;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_engine::testing::Value;
using orlith_model::features::CfOperator;
using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::features::CondFormat;
using orlith_model::features::RuleStyle;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;

// The selection sits on B2, so a command given no range works on that cell.
Session sample() {
    Session session = session_with(book_of({"Sheet1", "Sheet2"}));
    session.active_doc()->sel = Selection::at(cell("B2"));
    return session;
}

// A colour that is not given leaves its part of the style at the default. This matters because the
// tests compare whole styles: a stray fill pattern or font colour would make two looks differ.
RuleStyle look(std::optional<std::uint32_t> fill, std::optional<std::uint32_t> font) {
    Style style;
    if (fill) {
        style.fill.pattern = PatternType::Solid;
        style.fill.fg = Color::Rgb(*fill);
    }
    if (font) style.font.color = Color::Rgb(*font);
    return {orlith_core::Shared<Style>(style)};
}

// The look expected when a rule names no preset, and also when it names an unknown one such as
// "blue".
const RuleStyle LIGHT_RED = look(0xFFC7CE, 0x9C0006);

// The operand is written as the rule stores it: formula text without its leading "=", and literal
// text inside double quotes. The missing second operand is nullopt, which is not the same as the
// empty text "\"\"".
CfRule greater(std::string a) { return CfRule::CellIs{CfOperator::Greater, std::move(a), std::nullopt, LIGHT_RED}; }

// The rule "home.conditionalFormat" made first on Sheet1, or the command's failure.
std::variant<CfRule, std::string> made(const json& rule) {
    // A new session for each rule keeps the count in the reply at 1 and the new rule at index 0.
    Session session = sample();
    const std::string result = exec(session, "home.conditionalFormat", {{"rule", rule}});
    // Any other reply, error text included, is returned as the string alternative, so a failed
    // command shows its message in the test output instead of failing on an empty list.
    if (result != R"({"rules":1})") return result;
    return sheet_at(session).cond_formats.at(0).rule;
}

// Leading "=" signs mark a formula and are all dropped, so "==$B$1*2" is stored as $B$1*2, while "
// =1" starts with a space and stays text. Text that reads as a number is stored as that number:
// "12:30" is 12.5/24 = 0.5208333333333334, and "1/2/2024" is read month first as the date serial
// 45293. An operator or type that is not a string counts as absent.
TEST(AddRule, CellIsOperandsAndOperators) {
    const struct {
        json rule;
        // A missing "value2" stays nullopt even for "between", but an explicit null becomes empty
        // text. A second operand is kept even when the operator compares with one value, as the
        // "lessThanOrEqual" case shows.
        CfRule want;
    } cases[] = {
        {json::object(), greater("\"\"")},
        {{{"operator", "greaterThan"}, {"value", 5}}, greater("5")},
        {{{"value", 100}}, greater("100")},
        {{{"value", "=B1"}}, greater("B1")},
        {{{"value", "==$B$1*2"}}, greater("$B$1*2")},
        {{{"value", "abc"}}, greater("\"abc\"")},
        {{{"value", "say \"hi\""}}, greater("\"say \"\"hi\"\"\"")},
        {{{"value", true}}, greater("\"TRUE\"")},
        {{{"value", " =1"}}, greater("\" =1\"")},
        // Number-like text is its plain value, never a formula that reads otherwise.
        {{{"value", "1/2/2024"}}, greater("45293")},
        {{{"value", "12:30"}}, greater("0.5208333333333334")},
        {{{"value", "(5)"}}, greater("-5")},
        {{{"value", "$5"}}, greater("5")},
        {{{"value", " 1,000 "}}, greater("1000")},
        {{{"value", "50%"}}, greater("0.5")},
        {{{"value", 0.1}}, greater("0.1")},
        {{{"operator", "between"}, {"value", 1}}, CfRule::CellIs{CfOperator::Between, "1", std::nullopt, LIGHT_RED}},
        {{{"operator", "notBetween"}, {"value", 1}, {"value2", nullptr}},
         CfRule::CellIs{CfOperator::NotBetween, "1", "\"\"", LIGHT_RED}},
        {{{"operator", "lessThanOrEqual"}, {"value", "x"}, {"value2", "=A1"}},
         CfRule::CellIs{CfOperator::LessOrEqual, "\"x\"", "A1", LIGHT_RED}},
        {{{"operator", 7}, {"type", 7}}, greater("\"\"")},
    };
    // The expected rule is wrapped in the same variant that made() returns, so an error string
    // compares as unequal, and the dumped JSON tells which case failed.
    for (const auto& c : cases) EXPECT_EQ(made(c.rule), (std::variant<CfRule, std::string>(c.want))) << c.rule.dump();
}

// Parameters of the wrong type fall back to their defaults instead of being refused: "percent" as
// "yes" gives false, and a rank of 5.5, -1 or "5" gives 10. A whole rank too big for 32 bits
// wraps, so 4294967301, which is 2^32 + 5, gives 5.
TEST(AddRule, KindsAndTheirDefaults) {
    // Expected for the "errors" case, which gives both a preset and a style. The style replaces
    // the preset entirely, so the red font colour of "redText" must not appear here.
    const RuleStyle bold = [] {
        Style style;
        style.font.bold = true;
        style.fill.pattern = PatternType::Solid;
        style.fill.fg = Color::Rgb(0x00FF00);
        return RuleStyle{orlith_core::Shared<Style>(style)};
    }();
    // The border preset sets the four edges and nothing else, so neither fill nor font colour is
    // expected.
    const RuleStyle red_border = [] {
        Style style;
        const BorderLine line{BorderStyle::Thin, Color::Rgb(0xC00000)};
        style.borders.left = style.borders.right = style.borders.top = style.borders.bottom = line;
        return RuleStyle{orlith_core::Shared<Style>(style)};
    }();
    // An empty "colors" list gives three automatic colours, while leaving the key out gives the
    // red, yellow and green defaults.
    const CfRule::ColorScale three_auto{{{CfValueKind::Min{}, Color::Auto()},
                                         {CfValueKind::Percentile{50}, Color::Auto()},
                                         {CfValueKind::Max{}, Color::Auto()}}};
    // Colour scale entries that can't be read are skipped before the stops are placed: with "nope"
    // dropped, two colours remain and become minimum and maximum with no midpoint. A fourth colour
    // is ignored. A tint is held in thousandths, so -0.25 becomes -250. A data bar limit with a
    // value but no type is a plain number, one that is not an object falls back to the default,
    // and a formula limit keeps its "=", unlike a cell comparison operand.
    const struct {
        json rule;
        CfRule want;
    } cases[] = {
        {{{"type", "expression"}, {"formula", "==A1>2"}}, CfRule::Expression{"A1>2", LIGHT_RED}},
        {{{"type", "containsText"}, {"text", " a "}, {"preset", "redText"}},
         CfRule::ContainsText{" a ", look(std::nullopt, 0x9C0006)}},
        {{{"type", "notContainsText"}, {"preset", "lightRedFill"}},
         CfRule::NotContainsText{"", look(0xFFC7CE, std::nullopt)}},
        {{{"type", "beginsWith"}, {"text", "x"}, {"preset", "yellowFill"}},
         CfRule::BeginsWith{"x", look(0xFFEB9C, 0x9C5700)}},
        {{{"type", "endsWith"}, {"preset", "greenFillDarkGreenText"}}, CfRule::EndsWith{"", look(0xC6EFCE, 0x006100)}},
        {{{"type", "blanks"}, {"preset", "blue"}}, CfRule::Blanks{LIGHT_RED}},
        {{{"type", "noBlanks"}, {"preset", "redBorder"}}, CfRule::NoBlanks{red_border}},
        {{{"type", "errors"},
          {"preset", "redText"},
          {"style", {{"font", {{"bold", true}}}, {"fill", {{"pattern", "Solid"}, {"fg", {{"Rgb", 0x00FF00}}}}}}}},
         CfRule::Errors{bold}},
        {{{"type", "noErrors"}}, CfRule::NoErrors{LIGHT_RED}},
        {{{"type", "duplicate"}}, CfRule::Duplicate{LIGHT_RED}},
        {{{"type", "unique"}}, CfRule::Unique{LIGHT_RED}},
        {{{"type", "top10"}}, CfRule::Top10{false, false, 10, LIGHT_RED}},
        {{{"type", "top10"}, {"rank", 3}, {"bottom", true}, {"percent", "yes"}},
         CfRule::Top10{true, false, 3, LIGHT_RED}},
        {{{"type", "top10"}, {"rank", 5.5}}, CfRule::Top10{false, false, 10, LIGHT_RED}},
        {{{"type", "top10"}, {"rank", -1}}, CfRule::Top10{false, false, 10, LIGHT_RED}},
        {{{"type", "top10"}, {"rank", "5"}}, CfRule::Top10{false, false, 10, LIGHT_RED}},
        {{{"type", "top10"}, {"rank", 4294967301u}}, CfRule::Top10{false, false, 5, LIGHT_RED}},
        {{{"type", "aboveAverage"}, {"below", true}}, CfRule::AboveAverage{true, false, 0, LIGHT_RED}},
        {{{"type", "timePeriod"}}, CfRule::TimePeriod{"today", LIGHT_RED}},
        {{{"type", "timePeriod"}, {"period", "whenever"}}, CfRule::TimePeriod{"whenever", LIGHT_RED}},
        {{{"type", "colorScale"}},
         CfRule::ColorScale{{{CfValueKind::Min{}, Color::Rgb(0xF8696B)},
                             {CfValueKind::Percentile{50}, Color::Rgb(0xFFEB84)},
                             {CfValueKind::Max{}, Color::Rgb(0x63BE7B)}}}},
        {{{"type", "colorScale"}, {"colors", json::array()}}, three_auto},
        {{{"type", "colorScale"}, {"colors", {"#FF0000", "nope", {{"theme", 4}, {"tint", -0.25}}}}},
         CfRule::ColorScale{{{CfValueKind::Min{}, Color::Rgb(0xFF0000)}, {CfValueKind::Max{}, Color::Theme(4, -250)}}}},
        {{{"type", "colorScale"}, {"colors", {"auto", "00FF00", "0000FF", "FFFFFF"}}},
         CfRule::ColorScale{{{CfValueKind::Min{}, Color::Auto()},
                             {CfValueKind::Percentile{50}, Color::Rgb(0x00FF00)},
                             {CfValueKind::Max{}, Color::Rgb(0x0000FF)}}}},
        {{{"type", "dataBar"}},
         CfRule::DataBar{CfValueKind::Min{}, CfValueKind::Max{}, Color::Rgb(0x638EC6), true, true}},
        {{{"type", "dataBar"},
          {"min", {{"type", "percent"}, {"value", 10}}},
          {"max", {{"type", "formula"}, {"value", "=A1"}}},
          {"color", "bad"},
          {"gradient", false}},
         CfRule::DataBar{CfValueKind::Percent{10}, CfValueKind::Formula{"=A1"}, Color::Rgb(0x638EC6), false, true}},
        {{{"type", "dataBar"}, {"min", 3}, {"max", {{"type", "percentile"}, {"value", 90}}}, {"color", "#112233"}},
         CfRule::DataBar{CfValueKind::Min{}, CfValueKind::Percentile{90}, Color::Rgb(0x112233), true, true}},
        {{{"type", "dataBar"}, {"min", {{"value", 2.5}}}, {"max", {{"type", "max"}}}},
         CfRule::DataBar{CfValueKind::Number{2.5}, CfValueKind::Max{}, Color::Rgb(0x638EC6), true, true}},
        {{{"type", "iconSet"}}, CfRule::IconSet{"3TrafficLights1", {}, false, true}},
        {{{"type", "iconSet"}, {"set", "5Arrows"}, {"reverse", true}}, CfRule::IconSet{"5Arrows", {}, true, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(made(c.rule), (std::variant<CfRule, std::string>(c.want))) << c.rule.dump();
}

// The third case has both an unknown type and a malformed style, and the style error is the one
// reported, so the style is read before the type is looked up.
TEST(AddRule, RefusalsComeBeforeAnyChange) {
    const std::string bad = "error: invalid parameters for `home.conditionalFormat`: ";
    const struct {
        json rule;
        std::string error;
    } cases[] = {
        {{{"type", "CellIs"}}, bad + "unknown rule type `CellIs`"},
        {{{"operator", ">"}}, bad + "unknown operator `>`"},
        {{{"type", "x"}, {"style", {{"font", {{"bold", "yes"}}}}}},
         bad + "invalid type: string \"yes\", expected a boolean"},
    };
    for (const auto& c : cases) EXPECT_EQ(made(c.rule), (std::variant<CfRule, std::string>(c.error))) << c.rule.dump();
}

// A missing "rule" key and a null one differ: the first asks the interface for a dialog, the
// second adds the default rule.
TEST(AddRule, NewestFirstWithPriorityOneAndUndoable) {
    Session session = sample();
    for (const json& params : {json::object(), json{{"range", "A1"}}}) {
        EXPECT_EQ(exec(session, "home.conditionalFormat", params), "null");
        ASSERT_EQ(session.requests.size(), 1u);
        EXPECT_EQ(std::get<orlith_engine::UiRequest::OpenDialog>(session.requests[0]).kind, "newFormattingRule");
        // Requests pile up in the session, so they are cleared to let the next round expect
        // exactly one again.
        session.requests.clear();
    }
    EXPECT_EQ(exec(session, "home.conditionalFormat", {{"rule", nullptr}}), R"({"rules":1})");
    // Both areas go into a single rule, so the count rises by one, from 1 to 2.
    EXPECT_EQ(exec(session, "home.conditionalFormat", {{"range", "Sheet1!A1:A3,C1"}, {"rule", {{"value", 5}}}}),
              R"({"rules":2})");
    const auto& rules = sheet_at(session).cond_formats;
    ASSERT_EQ(rules.size(), 2u);
    // The newest rule goes to the front with priority 1, and the older one on B2 moves from
    // priority 1 to 2.
    EXPECT_EQ(rules[0], (CondFormat{{range("A1:A3"), range("C1")}, greater("5"), 1, false}));
    EXPECT_EQ(rules[1], (CondFormat{{range("B2")}, greater("\"\""), 2, false}));
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Conditional Formatting"})");
    // The list is fetched again after the undo rather than read through the earlier reference. The
    // undo must also bring the older rule's priority back from 2 to 1.
    ASSERT_EQ(sheet_at(session).cond_formats.size(), 1u);
    EXPECT_EQ(sheet_at(session).cond_formats[0].priority, 1u);
}

TEST(AddRule, TheNewRuleColoursOnlyTheMatchingCells) {
    Session session = sample();
    auto& sheet = *session.active_doc()->wb.make_mut().sheet_mut(0);
    // A1, A2 and A3 get 4, 5 and 6. With the rule "greater than 5", the 5 in A2 is the boundary
    // that must stay uncoloured, and A3 alone matches.
    for (std::uint32_t row = 0; row < 3; ++row) sheet.set_value(row, 0, Value::number(4 + row));
    ASSERT_EQ(exec(session, "home.conditionalFormat", {{"range", "A1:A3"}, {"rule", {{"value", 5}}}}),
              R"({"rules":1})");
    for (std::uint32_t row = 0; row < 3; ++row) {
        // A new cache for each row means no answer can come from what an earlier lookup stored.
        orlith_engine::cf::CfCache cache;
        const auto got = cache.look(*session.active_doc()->wb, 0, row, 0);
        if (row < 2) {
            EXPECT_FALSE(got && got->style) << row;
        } else {
            // This has to be an assertion that stops the test, because the next line dereferences
            // both the result and its style.
            ASSERT_TRUE(got && got->style);
            EXPECT_EQ(got->style->fill.fg, Color::Rgb(0xFFC7CE));
        }
    }
}

// Sheet1 with rules over the given ranges, listed in this order, priorities as given.
Session with_rules(const std::vector<std::pair<const char*, std::uint32_t>>& rules) {
    Session session = sample();
    // The rules are written directly into the sheet, without a command, so priorities with gaps or
    // out of order can be set up.
    auto& list = session.active_doc()->wb.make_mut().sheet_mut(0)->cond_formats;
    for (const auto& [ranges, priority] : rules) {
        CondFormat format;
        std::string_view rest = ranges;
        // Splits the text at commas. "A1:A10,C1:C10" gives A1:A10 first and leaves C1:C10; then no
        // comma is found, substr takes the whole remainder, and the empty rest ends the loop.
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            format.ranges.push_back(range(rest.substr(0, comma)));
            rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
        }
        // The starting priority doubles as the operand, which gives the rule an identity that
        // survives moving and renumbering.
        format.rule = greater(std::to_string(priority));
        format.priority = priority;
        list.push_back(std::move(format));
    }
    return session;
}

// Each rule as "ranges=priority" (its operand was its first priority).
std::string rules_of(const Session& session) {
    std::string out;
    for (const CondFormat& format : sheet_at(session).cond_formats) {
        out += out.empty() ? "" : " ";
        for (std::size_t i = 0; i < format.ranges.size(); ++i) out += (i ? "," : "") + format.ranges[i].a1();
        // "A3=3/1" reads as the rule on A3 that began with priority 3 and now has 1. std::get
        // throws for another kind of rule, so this suits lists built by with_rules.
        out += "=" + std::get<CfRule::CellIs>(format.rule).a + "/" + std::to_string(format.priority);
    }
    return out;
}

// Clearing removes a range as a whole when it touches the target, drops a rule once it has no
// ranges left, and keeps the remaining priorities: 1 and 3 stay 1 and 3. Managing renumbers from 1
// even when no rule moves, so 1 and 3 become 1 and 2. Delete runs before the moves, so "moveUp" 1
// after "delete" 0 lifts A3, which is by then the second rule.
TEST(ManageRules, ClearAndReorder) {
    const struct {
        const char* what;
        // In the clearing cases, "sheet" set to true wins over a range, while a sheet name leaves
        // the target to the range or the selection.
        std::vector<std::pair<const char*, std::uint32_t>> rules;
        const char* id;
        json params;
        const char* after;
    } cases[] = {
        {"clearing drops whole ranges that meet the target",
         {{"A1:A10,C1:C10", 1}, {"A1:A10", 2}, {"B1:B3", 3}},
         "home.clearRules",
         {{"range", "A1:A5"}},
         "C1:C10=1/1 B1:B3=3/3"},
        {"one cell clears the whole range holding it", {{"A1:D9", 1}}, "home.clearRules", {{"range", "C4"}}, ""},
        {"clearing by the selection", {{"B1:B3", 1}, {"C1", 2}}, "home.clearRules", json::object(), "C1=2/2"},
        {"the whole sheet", {{"A1", 1}, {"Z9", 2}}, "home.clearRules", {{"sheet", true}, {"range", "Q1"}}, ""},
        {"a sheet by name clears by range", {{"A1", 1}, {"B2", 2}}, "home.clearRules", {{"sheet", "Sheet1"}},
         "A1=1/1"},
        {"another sheet is left alone", {{"A1", 1}}, "home.clearRules", {{"range", "Sheet2!A1"}}, "A1=1/1"},
        {"delete renumbers", {{"A1", 1}, {"A2", 2}, {"A3", 3}}, "home.manageRules", {{"delete", 0}},
         "A2=2/1 A3=3/2"},
        {"delete, then move up", {{"A1", 1}, {"A2", 2}, {"A3", 3}}, "home.manageRules", {{"delete", 0}, {"moveUp", 1}},
         "A3=3/1 A2=2/2"},
        {"move down", {{"A1", 1}, {"A2", 2}, {"A3", 3}}, "home.manageRules", {{"moveDown", 0}},
         "A2=2/1 A1=1/2 A3=3/3"},
        {"out of range or wrong types change nothing but the numbering",
         {{"A1", 1}, {"A2", 3}},
         "home.manageRules",
         {{"moveUp", 0}, {"moveDown", 1}, {"delete", "0"}},
         "A1=1/1 A2=3/2"},
        {"negative and fractional indexes", {{"A1", 1}, {"A2", 2}}, "home.manageRules",
         {{"delete", -1}, {"moveUp", 1.0}, {"moveDown", 4294967296u}}, "A1=1/1 A2=2/2"},
    };
    for (const auto& c : cases) {
        Session session = with_rules(c.rules);
        // Clearing without a range uses this selection: B2 meets B1:B3 and misses C1.
        session.active_doc()->sel = Selection::at(cell("B2"));
        ASSERT_EQ(exec(session, c.id, c.params), "null") << c.what;
        EXPECT_EQ(rules_of(session), c.after) << c.what;
    }
}

TEST(ManageRules, ListsWithoutATransaction) {
    // The rule listed first has the larger priority number, which shows that the listing follows
    // the stored order and does not sort.
    Session session = with_rules({{"A1:A10,C1", 2}, {"B2", 1}});
    const std::size_t undo = session.active_doc()->undo.size();
    const json listed = *session.run("home.manageRules", {{"sheet", 0}});
    ASSERT_EQ(listed["rules"].size(), 2u);
    EXPECT_EQ(listed["rules"][0]["ranges"], json({"A1:A10", "C1"}));
    EXPECT_EQ(listed["rules"][0]["rule"]["CellIs"]["a"], "2");
    EXPECT_EQ(listed["rules"][0]["rule"]["CellIs"]["op"], "Greater");
    EXPECT_EQ(listed["rules"][1]["ranges"], json({"B2"}));
    // The priority is left out of the listing, so a caller learns the order from the position in
    // the array.
    EXPECT_FALSE(listed["rules"][0].contains("priority"));
    // Listing must not add an undo step, or merely looking at the rules would give the user
    // something to undo.
    EXPECT_EQ(session.active_doc()->undo.size(), undo);
    EXPECT_EQ(exec(session, "home.manageRules", {{"sheet", 1}}), R"({"rules":[]})");
    // The workbook has two sheets, so index 5 is refused, whereas a valid sheet without rules
    // gives an empty list.
    EXPECT_EQ(exec(session, "home.manageRules", {{"sheet", 5}}),
              "error: invalid parameters for `sheet`: no such sheet");
}

}  // namespace
