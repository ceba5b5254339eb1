/*
 * Runs the value settings, filter and sort commands of a PivotTable through a session, and checks
 * the reply or error text together with the definition stored afterwards. The case tables build a
 * new session for each case, so no case sees the edits of another. Several cases pair a bad
 * parameter with a pivot name that doesn't exist: the one message that comes back shows which of
 * the two is checked first. Where a refusal is tested, the stored definition is mostly checked
 * too, to show that it stayed as it was.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/pivot/plumbing.h"
#include "pivot_session_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::testing::PivotBook;
using orlith_engine::testing::PivotSession;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotFunc;
using orlith_model::features::PivotShowAs;
using orlith_model::features::PivotSort;
using orlith_model::features::PivotValue;
namespace pc = orlith_engine::cmd::pivot;

PivotValue value(const char* column, const char* caption, PivotFunc func = PivotFunc::Sum) {
    PivotValue v;
    v.source_col = column;
    v.name = caption;
    v.func = func;
    return v;
}

// Replaces the definition only and refreshes nothing, so the sheet keeps its old cells until a
// command writes the report again.
void with_values(PivotSession& s, std::vector<PivotValue> values) {
    s.edit_wb().sheet_mut(1)->pivots[0].values = std::move(values);
}

// Passed to the fixture as its `shape`, so City is already nested under Region when the report is
// first written.
void with_city_rows(PivotBook& b) { b.def().rows.push_back(PivotBook::field("City")); }

// The chosen field's caption after the command, or the failure.
std::string settled(PivotSession& s, const json& params) {
    // Needs a reply with a string `name`, which the value settings command gives on success.
    auto result = s.run("pivot.valueSettings", params);
    return result ? (*result)["name"].get<std::string>() : result.error().message();
}

// Starts at row 4 because the report's range begins with its heading in row 3. `last` is included,
// so 7 gives four entries, each the label and the value joined by a space.
std::vector<std::string> rows_shown(const PivotSession& s, int last) {
    std::vector<std::string> out;
    for (int r = 4; r <= last; ++r) {
        const std::string a = "A" + std::to_string(r), b = "B" + std::to_string(r);
        out.push_back(s.text(1, a.c_str()) + " " + s.text(1, b.c_str()));
    }
    return out;
}

// The commands build on each other in one session, so their order matters: the sort relies on the
// filter having been cleared, and the averages are still listed in the descending city order.
TEST(PivotSettings, WorkedExampleFiltersSortsAndAverages) {
    PivotSession s(with_city_rows);
    // Field and item are given in lower case and still match; the reply uses the header's own
    // spelling. With East alone the report has its heading in row 3 and four rows below it, hence
    // A3:B7.
    EXPECT_EQ(s.outcome("pivot.filter", {{"field", "region"}, {"selected", {"east"}}}),
              R"({"field":"Region","range":"A3:B7"})");
    EXPECT_EQ(rows_shown(s, 7), (std::vector<std::string>{"East 15", "Albany 5", "Boston 10", "Grand Total 15"}));
    EXPECT_EQ(s.outcome("pivot.filter", {{"field", "Region"}, {"selected", nullptr}}),
              R"({"field":"Region","range":"A3:B9"})");
    EXPECT_TRUE(s.def().filters.empty());

    // Sorting City reorders the cities inside their region: Boston now precedes Albany, while East
    // stays ahead of West.
    EXPECT_EQ(s.outcome("pivot.sort", {{"field", "City"}, {"order", "desc"}}), R"({"range":"A3:B9"})");
    EXPECT_EQ(rows_shown(s, 9), (std::vector<std::string>{"East 15", "Boston 10", "Albany 5", "West 27",
                                                           "Denver 27", "Grand Total 42"}));

    // The averages are taken over source records, not over the subtotals shown. East is (5 + 10) /
    // 2 = 7.5, Denver's 27 comes from two records and gives 13.5, and the grand total is 42 / 4 =
    // 10.5 rather than the mean of 7.5 and 13.5.
    EXPECT_EQ(s.outcome("pivot.valueSettings", {{"func", "average"}}),
              R"({"name":"Average of Sales","range":"A3:B9"})");
    EXPECT_EQ(rows_shown(s, 9), (std::vector<std::string>{"East 7.5", "Boston 10", "Albany 5", "West 13.5",
                                                           "Denver 13.5", "Grand Total 10.5"}));
}

// `index` wins over `field`, and an index past the end is an error even when `field` would have
// matched. With neither given, the command goes on only if there is exactly one value field to
// choose.
TEST(PivotSettings, ChoosesTheValueFieldByIndexThenFieldThenTheOnlyOne) {
    // Both fields summarize the same source column, so only the caption or the index can tell them
    // apart.
    const std::vector<PivotValue> two = {value("Sales", "Sum of Sales"), value("Sales", "Count of Sales",
                                                                               PivotFunc::Count)};
    struct Case {
        std::vector<PivotValue> values;
        json params;
        std::string outcome;
    };
    // An index must be a JSON integer that isn't negative: 1.0, -1 and "1" count as not given,
    // while the integer 5000000000 is taken as an index and found out of range. A field is looked
    // for among the captions first and the source columns second, so "sales" picks the third
    // value, captioned "Sales", over the second, which reads the Sales column. Case is ignored but
    // blanks are not trimmed.
    const Case cases[] = {
        {{value("Sales", "Sum of Sales")}, json::object(), "Sum of Sales"},
        {two, json::object(), "invalid parameters for `pivot.valueSettings`: pass `field` or `index`"},
        {{}, json::object(), "invalid parameters for `pivot.valueSettings`: pass `field` or `index`"},
        {two, {{"index", 1}}, "Count of Sales"},
        {two, {{"index", 1}, {"field", "Sum of Sales"}}, "Count of Sales"},
        {two, {{"index", 5}, {"field", "Sum of Sales"}},
         "invalid parameters for `pivot.valueSettings`: no value field at that index"},
        {two, {{"index", 5000000000.0}}, "invalid parameters for `pivot.valueSettings`: pass `field` or `index`"},
        {two, {{"index", 5000000000}}, "invalid parameters for `pivot.valueSettings`: no value field at that index"},
        {two, {{"index", 1.0}}, "invalid parameters for `pivot.valueSettings`: pass `field` or `index`"},
        {two, {{"index", -1}}, "invalid parameters for `pivot.valueSettings`: pass `field` or `index`"},
        {two, {{"index", "1"}}, "invalid parameters for `pivot.valueSettings`: pass `field` or `index`"},
        {{value("Region", "Count of Region", PivotFunc::Count), value("Sales", "SALES2"), value("Region", "Sales")},
         {{"field", "sales"}},
         "Sales"},
        {two, {{"field", "count OF sales"}}, "Count of Sales"},
        {two, {{"field", " Sales"}}, "invalid parameters for `pivot.valueSettings`: ` Sales` isn't in the values area"},
        {{}, {{"field", "Sales"}}, "invalid parameters for `pivot.valueSettings`: `Sales` isn't in the values area"},
    };
    for (const auto& c : cases) {
        PivotSession s;
        with_values(s, c.values);
        EXPECT_EQ(settled(s, c.params), c.outcome) << c.params.dump();
    }
}

// A caption that still looks generated is rebuilt when the function is set, and one that was typed
// by hand is kept. A `name` in the same command takes precedence over both.
TEST(PivotSettings, AutomaticCaptionsFollowTheFunction) {
    struct Case {
        std::vector<PivotValue> values;  // the first is changed
        json params;
        std::string caption;
    };
    // The plain form "Sum of Sales" is recognized in any case, but with a number at its end only
    // in the exact spelling, so "sum of sales2" and "Sum of Sales 2" are kept. The number isn't
    // carried over: "Sum of Sales3" set to sum again becomes "Sum of Sales". A new number is added
    // only on a clash, as with "count of sales" in the second value, which leads to "Count of
    // Sales2".
    const Case cases[] = {
        {{value("Sales", "sum of sales")}, {{"func", "count"}}, "Count of Sales"},
        {{value("Sales", "sum of sales2")}, {{"func", "count"}}, "sum of sales2"},
        {{value("Sales", "Sum of Sales2")}, {{"func", "count"}}, "Count of Sales"},
        {{value("Sales", "Sum of Sales 2")}, {{"func", "count"}}, "Sum of Sales 2"},
        {{value("Sales", "Sum of Sales2"), value("Sales", "count of sales", PivotFunc::Count)},
         {{"index", 0}, {"func", "count"}},
         "Count of Sales2"},
        {{value("Sales", "Sum of Sales3")}, {{"func", "sum"}}, "Sum of Sales"},
        {{value("Sales", "Average of Sales", PivotFunc::Average)}, {{"func", "countNumbers"}},
         "Count Numbers of Sales"},
        {{value("Sales", "Revenue")}, {{"func", "max"}}, "Revenue"},
        {{value("Sales", "Sum of Sales")}, {{"func", "max"}, {"name", "Peak"}}, "Peak"},
    };
    for (const auto& c : cases) {
        PivotSession s;
        with_values(s, c.values);
        EXPECT_EQ(settled(s, c.params), c.caption) << c.values[0].name << " " << c.params.dump();
        EXPECT_EQ(s.def().values[0].name, c.caption);
    }
    // The function word is checked before the pivot is looked up, so the unknown pivot goes
    // unmentioned.
    PivotSession s;
    EXPECT_EQ(settled(s, {{"func", "median"}, {"pivot", "Nowhere"}}),
              "invalid parameters for `pivot.valueSettings`: unknown function `median`");
    // Changing the function must not touch the column it reads.
    ASSERT_TRUE(s.run("pivot.valueSettings", {{"func", "min"}}));
    EXPECT_EQ(s.def().values[0].func, PivotFunc::Min);
    EXPECT_EQ(s.def().values[0].source_col, "Sales");
}

// A new caption may equal neither a source header nor another value field's caption, ignoring
// case. The field's own caption doesn't count as a clash, so changing only its case works.
TEST(PivotSettings, NamesAreTrimmedAndMustNotClash) {
    struct Case {
        json name;
        std::string outcome;
    };
    // Trimming covers the no-break space and the em space as well as plain blanks, and a name of
    // blanks alone is refused. A name that isn't a string, such as 5, is ignored, and the caption
    // stays.
    const Case cases[] = {
        {" Net ", "Net"},
        {"\u00a0Net\u2003", "Net"},
        {"   ", "The name isn't valid."},
        {"SALES", "PivotTable field name already exists."},
        {"region", "PivotTable field name already exists."},
        {"COUNT OF SALES", "PivotTable field name already exists."},
        {"sum of SALES", "sum of SALES"},
        {5, "Sum of Sales"},
    };
    for (const auto& c : cases) {
        PivotSession s;
        with_values(s, {value("Sales", "Sum of Sales"), value("Sales", "Count of Sales", PivotFunc::Count)});
        const std::string before = s.def().values[0].name;
        EXPECT_EQ(settled(s, {{"index", 0}, {"name", c.name}}), c.outcome) << c.name.dump();
        // The refusals here end in a full stop and the captions don't, so the last character tells
        // the two kinds of case apart.
        if (c.outcome.ends_with('.')) {
            EXPECT_EQ(s.def().values[0].name, before);
        }
    }
}

// "none" and "normal" are two words for the same setting. A trailing blank makes a word unknown,
// and the message quotes it as it was given.
TEST(PivotSettings, ShowAsWordsIgnoreAsciiCaseButNotBlanks) {
    struct Case {
        const char* text;
        std::optional<PivotShowAs> stored;  // none: refused
    };
    const Case cases[] = {
        {"NONE", PivotShowAs::Normal},
        {"Normal", PivotShowAs::Normal},
        {"percentofgrandtotal", PivotShowAs::PercentOfGrandTotal},
        {"PercentOfColumnTotal", PivotShowAs::PercentOfColumnTotal},
        {"percentofrowtotal", PivotShowAs::PercentOfRowTotal},
        {"runningTotal", PivotShowAs::RunningTotal},
        {"RANK", PivotShowAs::Rank},
        {"percentOfRowTotal ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        PivotSession s;
        // Starts from a setting other than Normal, so that storing Normal shows up as a change.
        s.edit_wb().sheet_mut(1)->pivots[0].values[0].show_as = PivotShowAs::RunningTotal;
        json params = {{"showAs", c.text}};
        // The refused words also get a pivot that doesn't exist, which shows that the word is
        // checked before the pivot is looked up.
        if (!c.stored) params["pivot"] = "Nowhere";
        auto result = s.run("pivot.valueSettings", params);
        if (c.stored) {
            EXPECT_TRUE(result) << c.text;
            EXPECT_EQ(s.def().values[0].show_as, *c.stored) << c.text;
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().message(),
                      std::string("invalid parameters for `pivot.valueSettings`: unknown showAs `") + c.text + "`");
        }
    }
}

// A code is stored as text without checking that it is a usable format, so "not a format" is
// accepted. What limits it is the type and the length: 255 characters pass and 256 are refused.
TEST(PivotSettings, NumberFormatIsStoredUnparsedOrRemoved) {
    const std::string longest(255, '0');
    const std::string refused = "invalid parameters for `pivot.valueSettings`: `numberFormat` is a format code or null";
    struct Case {
        json code;
        std::optional<std::string> stored;  // after a code "0.00" was set
        bool ok = true;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {nullptr, std::nullopt},
        {"#,##0", "#,##0"},
        {"not a format", "not a format"},
        {longest, longest},
        {longest + "0", "0.00", false},
        {5, "0.00", false},
        {true, "0.00", false},
        {json::array(), "0.00", false},
    };
    // Each case begins with "0.00" already stored, so a removal and a refusal can be told apart:
    // the first leaves no format and the second leaves "0.00".
    for (const auto& c : cases) {
        PivotSession s;
        s.edit_wb().sheet_mut(1)->pivots[0].values[0].number_format = "0.00";
        EXPECT_EQ(settled(s, {{"numberFormat", c.code}}), c.ok ? "Sum of Sales" : refused) << c.code.dump();
        EXPECT_EQ(s.def().values[0].number_format, c.stored) << c.code.dump();
    }
    PivotSession s;
    ASSERT_TRUE(s.run("pivot.valueSettings", {{"showAs", "rank"}}));
    EXPECT_FALSE(s.def().values[0].number_format);  // absent leaves it alone
}

// Sales isn't on an axis of this report, so its entry is a report filter; City is a row field, so
// its entry is an item filter. That difference decides what null does further down.
TEST(PivotFilter, ListsAddReplaceAndRemoveEntries) {
    PivotSession s(with_city_rows);
    // Reads the session afresh at each call, because the commands change the list between calls.
    // `at` throws if the entry is missing instead of reading past the end.
    const auto selected = [&](std::size_t i) { return s.def().filters.at(i).selected; };
    ASSERT_TRUE(s.run("pivot.filter", {{"field", "Sales"}, {"selected", {"5"}}}));
    // A single string counts as a list of one label, and the entry is stored under the header's
    // spelling, City.
    ASSERT_TRUE(s.run("pivot.filter", {{"field", "city"}, {"selected", "Boston"}}));
    ASSERT_EQ(s.def().filters.size(), 2u);
    EXPECT_EQ(s.def().filters[1].source_col, "City");
    EXPECT_EQ(selected(1), std::vector<std::string>{"Boston"});

    // A second list keeps the entry's place.
    ASSERT_TRUE(s.run("pivot.filter", {{"field", "SALES"}, {"selected", {"10", "Nowhere"}}}));
    // "Nowhere" isn't a label in the data but is stored all the same; the list replaces the old
    // one instead of adding to it.
    EXPECT_EQ(s.def().filters[0].source_col, "Sales");
    EXPECT_EQ(selected(0), (std::vector<std::string>{"10", "Nowhere"}));

    // null drops an item filter but keeps a report filter showing everything.
    ASSERT_TRUE(s.run("pivot.filter", {{"field", "City"}, {"selected", nullptr}}));
    // Leaving `selected` out means the same as passing null.
    ASSERT_TRUE(s.run("pivot.filter", {{"field", "Sales"}}));
    ASSERT_EQ(s.def().filters.size(), 1u);
    // The entry itself survives with no list, and this is what keeps Sales a report filter.
    EXPECT_EQ(s.def().filters[0], (PivotFilter{"Sales", std::nullopt}));
    const auto fields = *s.run("pivot.fields");
    // The library writes the keys of an object in alphabetical order, so the text can be searched
    // for as one piece.
    EXPECT_NE(fields.dump().find(R"({"field":"Sales","report":true,"selected":null})"), std::string::npos)
        << fields.dump();

    // The report filter's line above the report moves its top up.
    EXPECT_EQ(s.outcome("pivot.filter", {{"field", "region"}, {"selected", nullptr}}),
              R"({"field":"Region","range":"A1:B9"})");
    // Region had no entry, and null on a row field doesn't create one; only the Sales entry is
    // left.
    EXPECT_EQ(s.def().filters.size(), 1u);
}

// Labels are strings, so other JSON values are turned into text: null becomes "(blank)", 2024
// becomes "2024", 2024.0 keeps its ".0", and nested lists or objects become compact JSON.
// Duplicates are kept. Outside a list, only a string or null is accepted.
TEST(PivotFilter, SelectedConvertsToLabelsBeforeThePivotIsFound) {
    const std::string prefix = "invalid parameters for `pivot.filter`: ";
    // `many` sits exactly on the limit of 100,000 items and is accepted at the end of the test;
    // `too_many` has one more and is refused.
    json many = json::array();
    for (int i = 0; i < 100'000; ++i) many.push_back(i);
    json too_many = many;
    too_many.push_back("one more");
    struct Case {
        json selected;
        std::vector<std::string> labels;  // empty: `error` is expected
        std::string error;
    };
    const Case cases[] = {
        {"East", {"East"}, ""},
        {"", {""}, ""},
        {{nullptr}, {"(blank)"}, ""},
        {{nullptr, 2024, true}, {"(blank)", "2024", "true"}, ""},
        {{2024.0, 2.5, "x", "x"}, {"2024.0", "2.5", "x", "x"}, ""},
        {{json::array({1, 2}), json{{"a", 1}}}, {"[1,2]", R"({"a":1})"}, ""},
        {json::array(), {}, "You must select at least one item."},
        {5, {}, prefix + "`selected` is a list of item labels or null"},
        {false, {}, prefix + "`selected` is a list of item labels or null"},
        {json::object(), {}, prefix + "`selected` is a list of item labels or null"},
        {too_many, {}, prefix + "too many items"},
    };
    for (const auto& c : cases) {
        PivotSession s;
        auto found = s.run("pivot.filter", {{"field", "Region"}, {"selected", c.selected}});
        // The same selection with a pivot that doesn't exist. If the message is about the pivot,
        // the conversion has passed; if it is about the selection, the conversion came first and
        // failed.
        auto lost = s.run("pivot.filter", {{"field", "Region"}, {"selected", c.selected}, {"pivot", "Nowhere"}});
        ASSERT_FALSE(lost);
        if (c.labels.empty()) {
            // The dump is cut to 40 characters because one case holds 100,001 items.
            EXPECT_EQ(lost.error().message(), c.error) << c.selected.dump().substr(0, 40);
            // Covers both runs: neither the one with a valid pivot nor the one with an unknown
            // pivot may leave an entry behind.
            EXPECT_TRUE(s.def().filters.empty());
        } else {
            EXPECT_EQ(lost.error().message(), "invalid parameters for `pivot`: no PivotTable `Nowhere`");
            ASSERT_TRUE(found) << c.selected.dump();
            EXPECT_EQ(s.def().filters.at(0).selected, c.labels);
        }
    }
    PivotSession s;
    ASSERT_TRUE(s.run("pivot.filter", {{"field", "Region"}, {"selected", many}}));
    EXPECT_EQ(s.def().filters[0].selected->size(), 100'000u);
    EXPECT_EQ(s.def().filters[0].selected->back(), "99999");
}

// Case doesn't matter, as other tests show with "region", but blanks do: "Region " is no match for
// Region. A field that isn't a string is reported as missing.
TEST(PivotFilter, FieldMustNameASourceHeaderExactly) {
    PivotSession s;
    EXPECT_EQ(s.outcome("pivot.filter", {{"field", "Region "}, {"selected", "East"}}),
              "invalid parameters for `pivot.filter`: no field `Region ` in the source data");
    // The missing field is reported ahead of the unknown pivot.
    EXPECT_EQ(s.outcome("pivot.filter", {{"selected", "East"}, {"pivot", "Nowhere"}}),
              "invalid parameters for `pivot.filter`: missing `field`");
    EXPECT_EQ(s.outcome("pivot.filter", {{"field", 3}}), "invalid parameters for `pivot.filter`: missing `field`");
    EXPECT_TRUE(s.def().filters.empty());
}

// The field must be on the rows or columns axis; being a value field or a report filter, as Sales
// is here, isn't enough.
TEST(PivotSort, OrderWordsAndAxisFields) {
    struct Case {
        json params;
        std::optional<PivotSort> stored;  // of City
        std::string error;
    };
    const std::string prefix = "invalid parameters for `pivot.sort`: ";
    // Several words share one order: "Descending" and "Z-A" both mean Desc, "manual" and "SOURCE"
    // both mean None. An order that is absent or isn't a string falls back to Asc. Words are
    // lowered before they are matched, so "UP" comes back as `up` in the message, but they aren't
    // trimmed, so " desc" is unknown.
    const Case cases[] = {
        {{{"field", "City"}, {"order", "Descending"}}, PivotSort::Desc, ""},
        {{{"field", "city"}, {"order", "Z-A"}}, PivotSort::Desc, ""},
        {{{"field", "City"}, {"order", "manual"}}, PivotSort::None, ""},
        {{{"field", "City"}, {"order", "SOURCE"}}, PivotSort::None, ""},
        {{{"field", "City"}, {"order", "a-z"}}, PivotSort::Asc, ""},
        {{{"field", "City"}}, PivotSort::Asc, ""},
        {{{"field", "City"}, {"order", 1}}, PivotSort::Asc, ""},
        {{{"field", "City"}, {"order", "UP"}, {"pivot", "Nowhere"}}, std::nullopt,
         prefix + "unknown order `up` (asc|desc|none)"},
        {{{"field", "City"}, {"order", ""}}, std::nullopt, prefix + "unknown order `` (asc|desc|none)"},
        {{{"field", "City"}, {"order", " desc"}}, std::nullopt, prefix + "unknown order ` desc` (asc|desc|none)"},
        {{{"field", "Sales"}}, std::nullopt, prefix + "`Sales` isn't in the rows or columns area"},
        {{{"field", "Region "}}, std::nullopt, prefix + "`Region ` isn't in the rows or columns area"},
        {{{"order", "desc"}, {"pivot", "Nowhere"}}, std::nullopt, prefix + "missing `field`"},
    };
    for (const auto& c : cases) {
        // The fixture takes a plain function pointer, so this lambda can't capture anything. City
        // starts out as Desc, which makes a change to Asc or None visible and lets the refusals
        // show that nothing was stored.
        PivotSession s([](PivotBook& b) {
            b.def().columns.push_back(PivotBook::field("City"));
            b.def().columns[0].sort = PivotSort::Desc;
            b.def().filters.push_back({"Sales", std::nullopt});
        });
        auto result = s.run("pivot.sort", c.params);
        if (c.stored) {
            EXPECT_TRUE(result) << c.params.dump();
            EXPECT_EQ(s.def().columns[0].sort, *c.stored) << c.params.dump();
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().message(), c.error) << c.params.dump();
            EXPECT_EQ(s.def().columns[0].sort, PivotSort::Desc);
        }
    }
}

}  // namespace
