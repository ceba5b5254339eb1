/*
 * Feeds small worksheet fragments through the sheet reader and checks the filters, validations,
 * conditional formats and sparklines that come out. Each fragment is wrapped into a one-sheet
 * package, read with two differential formats in place, and returned as a sheet plus its warnings.
 * The overloaded text helpers flatten the resulting variants into short strings, so a table of
 * cases can compare a whole structure, defaults included, with one expected text. Many fragments
 * are malformed on purpose: the expected strings pin down what is dropped in silence, what falls
 * back to a default, what is clamped and what leaves a warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/sheet_read/read_sheet.h"
#include "zip_fixtures.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::features::FilterCriterion;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;

namespace {

// What one read produced. The sheet has an initializer because read_body returns an empty brace
// list after a failure, and the callers still go on to inspect a sheet.
struct SheetRead {
    Sheet sheet = Sheet::make("S");
    std::vector<std::string> warnings;
};

// Two differential formats: a red font and a blue fill.
SheetRead read_body(std::string_view body) {
    // The part name must be the one passed to read_sheet below, since that is how the reader finds
    // the sheet in the package.
    const auto bytes = package_of({{"s.xml", worksheet(body)}});
    auto package = package::Package::open(bytes);
    // ADD_FAILURE records the error without stopping the test, so a usable value has to be
    // returned here. The test then fails with the package's own message, followed by whatever
    // comparisons no longer hold.
    if (!package) {
        ADD_FAILURE() << package.error().display();
        return {};
    }
    read::Ctx ctx(std::move(*package));
    // The size matters as much as the contents: with two entries, index 2 is the first one past
    // the end, and several tests use dxfId 2 to check how a dangling index is handled. The formats
    // are set before the read because rules and colour filters look them up while the sheet is
    // being read.
    ctx.dxf_styles.resize(2);
    ctx.dxf_styles[0].font.color = Color::Rgb(0xFF0000);
    ctx.dxf_styles[1].fill.fg = Color::Rgb(0x0000FF);
    auto sheet = sheet_read::read_sheet(ctx, "s.xml", "S");
    if (!sheet) {
        ADD_FAILURE() << sheet.error().display();
        return {};
    }
    // The warnings are taken from the context after the read, as that is where the reader gathers
    // them.
    return {std::move(*sheet), ctx.report.warnings()};
}

// Shortens the six decimals that std::to_string prints: 2.5 gives "2.500000", then "2.5"; 50 gives
// "50.000000", then "50.", then "50". The point stops the trimming of zeros, so the zeros of 50 or
// 100 itself survive. Digits past the sixth decimal are not shown.
std::string num(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// The number is printed in decimal, not hex: blue 0x0000FF shows as "#255" and red 0xFF0000 as
// "#16711680". Kinds other than Rgb share the word "auto".
std::string show(const Color& color) {
    return color.kind() == Color::Kind::Rgb ? "#" + std::to_string(color.rgb()) : "auto";
}

std::string show(const CfValueKind& value) {
    // Inside the generic lambda, if constexpr drops the branches that do not match T, so v.value
    // and v.text are compiled just for the alternatives that have them. An alternative added to
    // the variant needs its own branch, because nothing follows the last one.
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, CfValueKind::Min>) return "min";
            if constexpr (std::is_same_v<T, CfValueKind::Max>) return "max";
            if constexpr (std::is_same_v<T, CfValueKind::Number>) return "num " + num(v.value);
            if constexpr (std::is_same_v<T, CfValueKind::Percent>) return "percent " + num(v.value);
            if constexpr (std::is_same_v<T, CfValueKind::Percentile>) return "percentile " + num(v.value);
            if constexpr (std::is_same_v<T, CfValueKind::Formula>) return "formula " + v.text;
        },
        value);
}

std::string show(const FilterCriterion& criterion) {
    return std::visit(
        [](const auto& c) -> std::string {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, FilterCriterion::Values>) {
                std::string out = "values";
                for (const auto& v : c.values) out += " " + v;
                // The blanks flag is kept apart from the values, so it gets its own suffix and
                // cannot be mistaken for a value in the list.
                return out + (c.blanks ? " +blanks" : "");
            }
            if constexpr (std::is_same_v<T, FilterCriterion::Custom>) {
                std::string out = "custom " + c.a.first + c.a.second;
                // The second condition is optional, and the joining word appears just when it
                // exists. A single condition prints as "custom =*x", a pair as "custom >1 and
                // <=9".
                if (c.b) out += (c.and_ ? " and " : " or ") + c.b->first + c.b->second;
                return out;
            }
            if constexpr (std::is_same_v<T, FilterCriterion::Top10>) {
                return std::string(c.bottom ? "bottom " : "top ") + std::to_string(c.count) + (c.percent ? "%" : "");
            }
            if constexpr (std::is_same_v<T, FilterCriterion::AboveAverage>) return c.above ? "above" : "below";
            if constexpr (std::is_same_v<T, FilterCriterion::FillColor>) return "fill " + show(c.color);
            if constexpr (std::is_same_v<T, FilterCriterion::FontColor>) return "font " + show(c.color);
            if constexpr (std::is_same_v<T, FilterCriterion::Icon>) {
                // The icon id is optional: without it the text ends after the set name, which
                // tells "no id" from id 0.
                return "icon " + c.set + (c.id ? " " + std::to_string(*c.id) : "");
            }
        },
        criterion);
}

// Yields "none" for a sheet without a filter, and the bare range for a filter without criteria, so
// the two outcomes stay distinct. Criteria are listed in stored order, and a column that occurs
// twice is shown twice.
std::string show_filter(const Sheet& sheet) {
    if (!sheet.autofilter) return "none";
    std::string out = sheet.autofilter->range.a1();
    for (const auto& [column, criterion] : sheet.autofilter->criteria) {
        out += "; " + std::to_string(column) + ": " + show(criterion);
    }
    return out;
}

}  // namespace

TEST(SheetFeatures, AutoFilterCriteria) {
    // The criteria cases cover these rules. When a column holds both top10 and filters, the value
    // list wins, and a filter without val is left out. A third custom condition is ignored, and an
    // empty customFilters gives no criterion. A top10 count defaults to 10 and is clamped: 2.5e12
    // becomes 1000000000 and -4 becomes 0. Colour filters take the fill of their differential
    // format unless cellColor is "0", which selects the font; dxfId 2 is past the end and drops
    // the criterion. An icon filter needs a set but not a readable id, and column -1 is dropped.
    const struct {
        std::string_view columns;
        std::string expected;
    } cases[] = {
        {"", "A1:D9"},
        {R"(<filterColumn colId="0"><top10 val="3"/><filters blank="1"><filter val="a"/><filter/><filter val="b"/></filters></filterColumn>)",
         "A1:D9; 0: values a b +blanks"},
        {R"(<filterColumn colId="1"><customFilters><customFilter operator="equal" val="*x"/></customFilters></filterColumn>)",
         "A1:D9; 1: custom =*x"},
        {R"(<filterColumn colId="1"><customFilters and="1"><customFilter operator="greaterThan" val="1"/>)"
         R"(<customFilter operator="lessThanOrEqual" val="9"/><customFilter operator="notEqual" val="5"/></customFilters></filterColumn>)",
         "A1:D9; 1: custom >1 and <=9"},
        {R"(<filterColumn colId="1"><customFilters/></filterColumn>)", "A1:D9"},
        {R"(<filterColumn colId="2"><top10/></filterColumn><filterColumn colId="2"><top10 top="0" percent="1" val="2.5e12"/></filterColumn>)"
         R"(<filterColumn colId="3"><top10 val="-4"/></filterColumn>)",
         "A1:D9; 2: top 10; 2: bottom 1000000000%; 3: top 0"},
        {R"(<filterColumn colId="0"><dynamicFilter type="aboveAverage"/></filterColumn><filterColumn colId="1"><dynamicFilter type="belowAverage"/></filterColumn>)",
         "A1:D9; 0: above; 1: below"},
        {R"(<filterColumn colId="0"><colorFilter dxfId="1"/></filterColumn><filterColumn colId="1"><colorFilter dxfId="0" cellColor="0"/></filterColumn>)"
         R"(<filterColumn colId="2"><colorFilter dxfId="2"/></filterColumn>)",
         "A1:D9; 0: fill #255; 1: font #16711680"},
        {R"(<filterColumn colId="0"><iconFilter iconSet="3Arrows" iconId="x"/></filterColumn><filterColumn colId="1"><iconFilter iconId="1"/></filterColumn>)"
         R"(<filterColumn colId="3"><iconFilter iconSet="3Flags" iconId="2"/></filterColumn><filterColumn colId="-1"><filters/></filterColumn>)",
         "A1:D9; 0: icon 3Arrows; 3: icon 3Flags 2"},
    };
    for (const auto& c : cases) {
        const auto read = read_body(R"(<autoFilter ref="A1:D9">)" + std::string(c.columns) + "</autoFilter>");
        EXPECT_EQ(show_filter(read.sheet), c.expected) << c.columns;
        // The dropped and clamped inputs above must also stay silent; a warning for one of them
        // would fail here.
        EXPECT_TRUE(read.warnings.empty()) << c.columns;
    }
    // The later element decides: an autoFilter without a ref, coming after a good one, leaves the
    // sheet with no filter.
    EXPECT_EQ(show_filter(read_body(R"(<autoFilter ref="A1:D9"/><autoFilter/>)").sheet), "none");
    EXPECT_EQ(show_filter(read_body(R"(<autoFilter ref="x"/>)").sheet), "none");
}

TEST(SheetFeatures, DateFiltersWarnOnce) {
    const auto read = read_body(
        R"(<autoFilter ref="A1:B9"><filterColumn colId="0"><dynamicFilter type="today"/></filterColumn>)"
        R"(<filterColumn colId="1"><dynamicFilter/></filterColumn></autoFilter>)");
    // Neither criterion is kept, but the filter's range still is. A dynamicFilter with no type
    // counts as a date filter too.
    EXPECT_EQ(show_filter(read.sheet), "A1:B9");
    // Two columns trigger the same message, and the exact one-element list proves that it is
    // reported once per read rather than once per column.
    EXPECT_EQ(read.warnings, std::vector<std::string>{"date filters in AutoFilters are not supported"});
}

TEST(SheetFeatures, Validations) {
    using orlith_model::features::ErrorStyle;
    using orlith_model::features::ValidationKind;
    // Six validations are written and five survive, because the decimal one has no readable range.
    // The declared count of 9 has no effect. The last one sits in the extension list, where the
    // formula is wrapped in an f element and sqref is a child element instead of an attribute; it
    // is appended after the ordinary ones.
    const auto read = read_body(
        R"(<dataValidations count="9">)"
        R"(<dataValidation type="list" sqref="zz A1" showDropDown="1"><formula1>"a,b,c"</formula1></dataValidation>)"
        R"(<dataValidation type="list" sqref="B1"><formula1> $D$1:$D$3 </formula1></dataValidation>)"
        R"(<dataValidation type="whole" operator="greaterThan" sqref="C1 C3" allowBlank="1" showErrorMessage="1")"
        R"( errorStyle="warning" errorTitle="T" error="E" prompt="P"><formula1>5</formula1><formula2>  </formula2></dataValidation>)"
        R"(<dataValidation type="decimal" sqref="zz"><formula1>1</formula1></dataValidation>)"
        R"(<dataValidation type="odd" operator="GreaterThan" sqref="E1"><formula2>9</formula2></dataValidation>)"
        R"(</dataValidations><extLst><ext><dataValidations><dataValidation type="list" errorStyle="information">)"
        R"(<formula1><f>Sheet2!$A$1:$A$2</f></formula1><sqref>F1:F4</sqref></dataValidation></dataValidations></ext></extLst>)");
    const auto& v = read.sheet.validations;
    // An ASSERT, unlike an EXPECT, leaves the test at once, which keeps the indexing below within
    // bounds.
    ASSERT_EQ(v.size(), 5u);
    // The unreadable "zz" is skipped on its own; the A1 beside it keeps the validation alive.
    EXPECT_EQ(v[0].ranges.size(), 1u);
    EXPECT_EQ(v[0].f1, "a,b,c");
    // The attribute has the reverse sense of its name: showDropDown="1" hides the arrow in the
    // cell, so the model's flag is false, and it is true when the attribute is absent.
    EXPECT_FALSE(v[0].in_cell_dropdown);
    // A list source that is not a quoted text is trimmed and given a leading "=", which separates
    // a reference from typed items. The number in the "whole" validation below gets no such sign.
    EXPECT_EQ(v[1].f1, "=$D$1:$D$3");
    EXPECT_TRUE(v[1].in_cell_dropdown);
    EXPECT_EQ(v[2].kind, ValidationKind::Whole);
    EXPECT_EQ(v[2].op, orlith_model::features::CfOperator::Greater);
    EXPECT_EQ(v[2].ranges.size(), 2u);
    EXPECT_EQ(v[2].f1, "5");
    // A formula made up of spaces counts as absent, not as an empty text.
    EXPECT_FALSE(v[2].f2);
    EXPECT_TRUE(v[2].allow_blank && v[2].show_error && !v[2].show_input);
    EXPECT_EQ(v[2].error_style, ErrorStyle::Warning);
    // Joining the four texts checks them in one go: title "T", message "E", prompt "P", and an
    // input title that was not given and adds nothing.
    EXPECT_EQ(v[2].error_title + v[2].error_message + v[2].input_message + v[2].input_title, "TEP");
    // An unknown type does not drop the validation but turns it into Any. Its operator
    // "GreaterThan" falls back to Between because names are matched with their case; the correct
    // spelling is "greaterThan", as used above.
    EXPECT_EQ(v[3].kind, ValidationKind::Any);
    EXPECT_EQ(v[3].op, orlith_model::features::CfOperator::Between);
    EXPECT_EQ(v[3].f2, "9");
    EXPECT_EQ(v[4].f1, "=Sheet2!$A$1:$A$2");
    EXPECT_EQ(v[4].ranges.at(0).a1(), "F1:F4");
    EXPECT_EQ(v[4].error_style, ErrorStyle::Information);
}

// A quoted list reads as the items a user would type; a text that would then
// name cells, or that is not one quoted text, stays as written.
TEST(SheetFeatures, QuotedListsReadAsTheirItems) {
    struct Case {
        std::string_view type;
        std::string_view formula1;
        std::string_view f1;
    };
    // "East,West" loses its quotes, and a doubled quote inside becomes a single one. A lone "East"
    // has no comma and keeps its quotes, as bare text could be taken for a name. The texts a"b and
    // a" each hold an unpaired quote, so they are not one quoted text, and an empty text has no
    // items to show. The custom row shows that the unquoting is limited to lists.
    const Case cases[] = {
        {"list", R"("East,West")", "East,West"},
        {"list", R"("say ""hi"",b")", R"(say "hi",b)"},
        {"list", R"("East")", R"("East")"},
        {"list", R"("A1:A3")", R"("A1:A3")"},
        {"list", R"("a"b")", R"("a"b")"},
        {"list", R"("a"")", R"("a"")"},
        {"list", R"("")", R"("")"},
        {"custom", R"("a,b")", R"("a,b")"},
    };
    for (const Case& c : cases) {
        const auto read = read_body("<dataValidations><dataValidation type=\"" + std::string(c.type) +
                                    "\" sqref=\"A1\"><formula1>" + std::string(c.formula1) +
                                    "</formula1></dataValidation></dataValidations>");
        ASSERT_EQ(read.sheet.validations.size(), 1u) << c.formula1;
        EXPECT_EQ(read.sheet.validations[0].f1, c.f1) << c.formula1;
    }
}

namespace {

// This overload leans on the earlier ones for values and colours. The four text rules print alike,
// as "text" and their operand, and the operator of a cellIs rule prints as its enum number, where
// 0 is Between.
std::string show(const CfRule& rule) {
    return std::visit(
        [](const auto& r) -> std::string {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, CfRule::CellIs>) {
                return "cellIs " + std::to_string(int(r.op)) + " " + r.a + (r.b ? " " + *r.b : "");
            } else if constexpr (std::is_same_v<T, CfRule::Expression>) {
                return "expression " + r.formula;
            } else if constexpr (std::is_same_v<T, CfRule::ContainsText> || std::is_same_v<T, CfRule::NotContainsText> ||
                                 std::is_same_v<T, CfRule::BeginsWith> || std::is_same_v<T, CfRule::EndsWith>) {
                return "text " + r.text;
            } else if constexpr (std::is_same_v<T, CfRule::Top10>) {
                return std::string(r.bottom ? "bottom " : "top ") + std::to_string(r.rank) + (r.percent ? "%" : "");
            } else if constexpr (std::is_same_v<T, CfRule::AboveAverage>) {
                // The "=" is attached to the word and the deviation count follows, so "above= 0"
                // means above or equal to the average with no deviations.
                return std::string(r.below ? "below" : "above") + (r.equal ? "=" : "") + " " + std::to_string(r.std_dev);
            } else if constexpr (std::is_same_v<T, CfRule::TimePeriod>) {
                return "period " + r.period;
            } else if constexpr (std::is_same_v<T, CfRule::ColorScale>) {
                std::string out = "scale";
                for (const auto& [value, color] : r.stops) out += " " + show(value) + " " + show(color);
                return out;
            } else if constexpr (std::is_same_v<T, CfRule::DataBar>) {
                return "bar " + show(r.min) + ", " + show(r.max) + " " + show(r.color) + (r.gradient ? " gradient" : "") +
                       (r.show_value ? "" : " novalue");
            } else if constexpr (std::is_same_v<T, CfRule::IconSet>) {
                std::string out = "icons " + r.set;
                for (const auto& value : r.thresholds) out += ", " + show(value);
                return out + (r.reverse ? " reverse" : "") + (r.show_value ? "" : " novalue");
            } else {
                // Rules without a branch of their own are told apart by their position in the
                // variant. Wrapping r in a CfRule again recovers that index, so the expected "kind
                // 6" and "kind 11" change if the alternatives are reordered.
                return "kind " + std::to_string(CfRule(r).index());
            }
        },
        rule);
}

// Ranges come first, each followed by a space, then the rule, "p" with the priority, and "stop" if
// set. A sheet without rules gives an empty string, which is how the tests recognise dropped
// rules.
std::string show_cfs(const Sheet& sheet) {
    std::string out;
    for (const auto& cf : sheet.cond_formats) {
        if (!out.empty()) out += "; ";
        for (const auto& range : cf.ranges) out += range.a1() + " ";
        out += show(cf.rule) + " p" + std::to_string(cf.priority) + (cf.stop_if_true ? " stop" : "");
    }
    return out;
}

}  // namespace

TEST(SheetFeatures, ConditionalFormatRules) {
    // Missing details get defaults: priority 0, rank 10, period today, set 3TrafficLights1, an
    // upper bar end of max, a gradient and an automatic colour. A stdDev of 5 is capped at 3.
    // Colour stops are paired by position, so three values with two colours make two stops, and a
    // third value in a data bar is ignored. An expression without a formula stays with empty text,
    // whereas a scale, bar or icon rule lacking its inner element vanishes without a warning. An
    // unknown type vanishes with one.
    const struct {
        std::string_view rules;
        std::string expected;
        std::string warning;
    } cases[] = {
        {R"(<cfRule type="cellIs" operator="between" priority="2" stopIfTrue="1"><formula>1</formula><formula>$B$1</formula></cfRule>)"
         R"(<cfRule type="cellIs" operator="GreaterThan"><formula>1</formula></cfRule>)",
         "A1:A10 C1:C10 cellIs 0 1 $B$1 p2 stop; A1:A10 C1:C10 cellIs 0 1 p0", ""},
        {R"(<cfRule type="expression"><formula> MOD(ROW(),2)=0 </formula></cfRule><cfRule type="expression"/>)",
         "A1:A10 C1:C10 expression MOD(ROW(),2)=0 p0; A1:A10 C1:C10 expression  p0", ""},
        {R"(<cfRule type="beginsWith" text="ab"/><cfRule type="containsBlanks"/><cfRule type="uniqueValues"/>)",
         "A1:A10 C1:C10 text ab p0; A1:A10 C1:C10 kind 6 p0; A1:A10 C1:C10 kind 11 p0", ""},
        {R"(<cfRule type="top10"/><cfRule type="top10" bottom="1" percent="true" rank="5"/>)",
         "A1:A10 C1:C10 top 10 p0; A1:A10 C1:C10 bottom 5% p0", ""},
        {R"(<cfRule type="aboveAverage" aboveAverage="0" stdDev="5"/><cfRule type="aboveAverage" equalAverage="1"/>)",
         "A1:A10 C1:C10 below 3 p0; A1:A10 C1:C10 above= 0 p0", ""},
        {R"(<cfRule type="timePeriod"/><cfRule type="timePeriod" timePeriod="lastWeek"/>)",
         "A1:A10 C1:C10 period today p0; A1:A10 C1:C10 period lastWeek p0", ""},
        {R"(<cfRule type="colorScale"><colorScale><cfvo type="min" val="3"/><cfvo type="percent" val="50"/>)"
         R"(<cfvo type="num" val="$A$1"/><color rgb="FF000001"/><color rgb="FF000002"/></colorScale></cfRule>)",
         "A1:A10 C1:C10 scale min #1 percent 50 #2 p0", ""},
        {R"(<cfRule type="dataBar"><dataBar showValue="0"><cfvo type="percentile" val="10"/></dataBar></cfRule>)"
         R"(<cfRule type="dataBar"><dataBar><cfvo type="formula" val="A1"/><cfvo type="max"/><cfvo type="min"/><color rgb="FF000003"/></dataBar></cfRule>)",
         "A1:A10 C1:C10 bar percentile 10, max auto gradient novalue p0; A1:A10 C1:C10 bar formula A1, max #3 gradient p0", ""},
        {R"(<cfRule type="iconSet"><iconSet reverse="1"><cfvo type="percent" val="0"/><cfvo type="num" val="x"/></iconSet></cfRule>)"
         R"(<cfRule type="iconSet"><iconSet iconSet="5Arrows" showValue="false"/></cfRule>)",
         "A1:A10 C1:C10 icons 3TrafficLights1, percent 0, formula x reverse p0; A1:A10 C1:C10 icons 5Arrows novalue p0", ""},
        {R"(<cfRule type="colorScale"/><cfRule type="dataBar"/><cfRule type="iconSet"/>)", "", ""},
        {R"(<cfRule type="foo"/>)", "", "conditional format type \"foo\" is not supported"},
        {R"(<cfRule/>)", "", "conditional format type \"\" is not supported"},
    };
    for (const auto& c : cases) {
        const auto read =
            read_body(R"(<conditionalFormatting sqref="A1:A10 zz C1:C10">)" + std::string(c.rules) + "</conditionalFormatting>");
        EXPECT_EQ(show_cfs(read.sheet), c.expected) << c.rules;
        EXPECT_EQ(read.warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector{c.warning}) << c.rules;
    }
    // With no readable range left there is nothing to apply a rule to, so even a valid top10 rule
    // is not stored.
    EXPECT_EQ(show_cfs(read_body(R"(<conditionalFormatting sqref="zz"><cfRule type="top10"/></conditionalFormatting>)").sheet), "");
}

TEST(SheetFeatures, RuleValues) {
    // A value that does not parse as a finite number is kept as formula text: "$A$1", "x", and
    // 1e400, which exceeds the range of a double. A missing or unknown type is treated as a
    // number, min and max ignore their val, and autoMax reads as max. An f child can stand in for
    // the val attribute. The AVERAGE row needs the x delimiter because its text contains a closing
    // bracket followed by a quote, which would end a plain raw string.
    const struct {
        std::string_view cfvo;
        std::string expected;
    } cases[] = {
        {R"(<cfvo type="num" val="$A$1"/>)", "formula $A$1"},
        {R"(<cfvo val=" 2.5 "/>)", "num 2.5"},
        {R"(<cfvo type="percent" val="50"/>)", "percent 50"},
        {R"(<cfvo type="percentile" val="x"/>)", "formula x"},
        {R"(<cfvo type="min" val="7"/>)", "min"},
        {R"(<cfvo type="autoMax"/>)", "max"},
        {R"x(<cfvo type="formula" val="AVERAGE(A:A)"/>)x", "formula AVERAGE(A:A)"},
        {R"(<cfvo type="odd" val="1e400"/>)", "formula 1e400"},
        {R"(<cfvo type="percent"><f>25</f></cfvo>)", "percent 25"},
        {R"(<cfvo type="num"><f>B2</f></cfvo>)", "formula B2"},
    };
    for (const auto& c : cases) {
        // An icon set serves as the carrier because it prints its thresholds one by one and
        // accepts a single one, so each case isolates one value.
        const auto read = read_body(R"(<conditionalFormatting sqref="A1"><cfRule type="iconSet"><iconSet>)" +
                                    std::string(c.cfvo) + "</iconSet></cfRule></conditionalFormatting>");
        ASSERT_EQ(read.sheet.cond_formats.size(), 1u) << c.cfvo;
        EXPECT_EQ(show(read.sheet.cond_formats[0].rule), "icons 3TrafficLights1, " + c.expected) << c.cfvo;
    }
}

TEST(SheetFeatures, RuleStylesComeFromDifferentialFormats) {
    const auto read = read_body(
        R"(<conditionalFormatting sqref="A1"><cfRule type="containsErrors" dxfId="0"/><cfRule type="containsErrors" dxfId="2"/>)"
        R"(</conditionalFormatting>)");
    ASSERT_EQ(read.sheet.cond_formats.size(), 2u);
    // std::get throws if the rule is of another kind, which GoogleTest reports as a failure of
    // this test.
    const auto& first = std::get<CfRule::Errors>(read.sheet.cond_formats[0].rule);
    const auto& second = std::get<CfRule::Errors>(read.sheet.cond_formats[1].rule);
    EXPECT_EQ(first.style.value->font.color, Color::Rgb(0xFF0000));
    // The dangling dxfId 2 keeps the rule and gives it a default style; neither the rule nor the
    // read is lost.
    EXPECT_EQ(*second.style.value, orlith_model::style::Style{});
}

TEST(SheetFeatures, DataBarExtensions) {
    // Builds two rules that carry extension ids: the data bar with the id passed in, and a top10
    // rule with the fixed id {T}, which lets a case aim an extension at a rule that is not a data
    // bar.
    const auto base = [](std::string_view id) {
        return R"(<conditionalFormatting sqref="A1:A5"><cfRule type="dataBar"><dataBar><cfvo type="min"/><cfvo type="max"/></dataBar>)"
               R"(<extLst><ext uri="u"><id>)" + std::string(id) + R"(</id></ext></extLst></cfRule>)"
               R"(<cfRule type="top10"><extLst><ext><id>{T}</id></ext></extLst></cfRule></conditionalFormatting>)";
    };
    const auto extension = [](std::string_view rules) {
        return R"(<extLst><ext><conditionalFormattings><conditionalFormatting>)" + std::string(rules) +
               R"(</conditionalFormatting></conditionalFormattings></ext></extLst>)";
    };
    const std::string skipped = "some Excel 2010 conditional format extensions were skipped";
    // An extension is tied to its data bar by id, with surrounding spaces ignored. Its gradient
    // setting is applied even when some other part, such as minLength or an f element, is not
    // understood, and the warning then reports the rest. With an unknown id {B}, the id {T} of the
    // top10 rule, or no dataBar inside, the gradient stays true and the warning appears.
    const struct {
        std::string body;
        bool gradient;
        std::string warning;
    } cases[] = {
        {base("{A}"), true, ""},
        {base(" {A} ") + extension(R"(<cfRule id="{A}"><dataBar gradient="0"><cfvo type="autoMin"/><f>1</f></dataBar></cfRule>)"),
         false, skipped},
        {base("{A}") + extension(R"(<cfRule id="{A}"><dataBar gradient="0"><cfvo type="autoMin"/></dataBar></cfRule>)"), false, ""},
        {base("{A}") + extension(R"(<cfRule id="{A}"><dataBar gradient="0" minLength="5"/></cfRule>)"), false, skipped},
        {base("{A}") + extension(R"(<cfRule id="{B}"><dataBar gradient="0"/></cfRule>)"), true, skipped},
        {base("{A}") + extension(R"(<cfRule id="{T}"><dataBar gradient="0"/></cfRule>)"), true, skipped},
        {base("{A}") + extension(R"(<cfRule id="{A}"/>)"), true, skipped},
    };
    for (const auto& c : cases) {
        const auto read = read_body(c.body);
        // The count stays at two in each case: an extension adjusts an existing rule and does not
        // add one.
        ASSERT_EQ(read.sheet.cond_formats.size(), 2u) << c.body;
        EXPECT_EQ(std::get<CfRule::DataBar>(read.sheet.cond_formats[0].rule).gradient, c.gradient) << c.body;
        EXPECT_EQ(read.warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector{c.warning}) << c.body;
    }
}

TEST(SheetFeatures, SparklineGroups) {
    using orlith_model::features::SparklineKind;
    const auto read = read_body(
        R"(<extLst><ext><sparklineGroups>)"
        R"(<sparklineGroup type="stacked" markers="1"><colorSeries rgb="FF000004"/><sparklines>)"
        R"(<sparkline><f> Sheet1!A1:A5 </f><sqref> B1 </sqref></sparkline>)"
        R"(<sparkline><f>Sheet1!A1:A5</f><sqref>A1:A2</sqref></sparkline><sparkline><f>x</f></sparkline></sparklines></sparklineGroup>)"
        R"(<sparklineGroup type="column"><sparklines><sparkline><sqref>C2</sqref></sparkline></sparklines></sparklineGroup>)"
        R"(<sparklineGroup type="win"><sparklines><sparkline><sqref>$D$3</sqref></sparkline></sparklines></sparklineGroup>)"
        R"(</sparklineGroups></ext></extLst>)");
    const auto& lines = read.sheet.sparklines;
    // Five sparklines are written and three remain: A1:A2 is not a single cell, and the one
    // holding just a formula has no place to be drawn.
    ASSERT_EQ(lines.size(), 3u);
    // Cells are zero-based with the row first, so B1 is {0, 1} and, further down, $D$3 is {2, 3}.
    EXPECT_EQ(lines[0].cell, (orlith_core::addr::CellRef{0, 1}));
    EXPECT_EQ(lines[0].source, "Sheet1!A1:A5");
    // The type called "stacked" in the file is the win/loss kind. The unknown "win" in the third
    // group falls back to Line.
    EXPECT_EQ(lines[0].kind, SparklineKind::WinLoss);
    // The leading FF of the file's eight digits is the alpha part, which the model's colour does
    // not hold.
    EXPECT_EQ(lines[0].color, Color::Rgb(0x000004));
    EXPECT_TRUE(lines[0].markers);
    EXPECT_EQ(lines[1].kind, SparklineKind::Column);
    // A missing source formula does not drop a sparkline as a missing cell does; the source is
    // just empty.
    EXPECT_EQ(lines[1].source, "");
    EXPECT_EQ(lines[1].color, Color::Auto());
    EXPECT_FALSE(lines[1].markers);
    EXPECT_EQ(lines[2].kind, SparklineKind::Line);
    EXPECT_EQ(lines[2].cell, (orlith_core::addr::CellRef{2, 3}));
}
