/*
 * Runs the pivot commands that group, collapse, lay out and re-source a report on a small
 * workbook, and compares the stored definition, the report's cells and the returned JSON or
 * failure text. Sheet 0 holds the source rows, sheet 1 the report and its definition. A shaping
 * function edits the definition while the book is built; PivotSession then takes commands through
 * run or outcome, and the tests read back through def, text and wb. Table-driven tests open a new
 * session for each case, so no case sees what an earlier one left behind.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "pivot_session_fixture.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::testing::PivotBook;
using orlith_engine::testing::PivotSession;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotField;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotValue;
using orlith_model::features::PivotLayout;
using orlith_model::features::PivotTable;

PivotFilter filter(const char* column) {
    PivotFilter f;
    f.source_col = column;
    return f;
}

PivotValue value(const char* column, const char* caption) {
    PivotValue v;
    v.source_col = column;
    v.name = caption;
    return v;
}

// Appends City behind Region, which the book already has in its rows. Tests that use this index
// the definition on that basis: rows[0] is Region and rows[1] is City.
void with_city_rows(PivotBook& b) { b.def().rows.push_back(PivotBook::field("City")); }

// Adds Date (dates in 2023, 2023, 2024 and 2025) and Blank (no values) to the
// source; the rows are Region and Date by days, Sales also stands in the columns.
void dated(PivotBook& b) {
    // Indices are zero-based here: row 0 holds the headers, and columns 3, 4 and 5 are D, E and F,
    // so the source range has to reach $F$5 to take them in.
    auto& data = *b.wb.sheet_mut(0);
    const double serials[] = {45000, 45100, 45400, 45800};
    data.set_value(0, 3, Value::from("Date"));
    data.set_value(0, 4, Value::from("Blank"));
    // Data row r takes serials[r - 1], as row 0 is the header. Row 1 gets 45000, which is
    // 3/15/2023 in the 1900 date system, the label stored as collapsed below.
    for (std::uint32_t r = 1; r <= 4; ++r) data.set_value(r, 3, Value::number(serials[r - 1]));
    data.set_value(0, 5, Value::from("Units"));
    // Units holds the plain numbers 1 to 4 and stands on neither axis, so grouping it by years
    // gets past the check of the values and fails on the axes.
    for (std::uint32_t r = 1; r <= 4; ++r) data.set_value(r, 5, Value::number(r));
    auto& def = b.def();
    def.source = "Sheet1!$A$1:$F$5";
    // The group test depends on these starting labels, on Region here and on Date below: it
    // expects a successful grouping to empty them.
    def.rows[0].collapsed_items = {"East"};
    PivotField date = PivotBook::field("Date");
    date.date_group = PivotDateGroup::Days;
    date.collapsed_items = {"3/15/2023"};
    def.rows.push_back(date);
    def.columns.push_back(PivotBook::field("Sales"));
}

// Looks through the rows before the columns, so a field on both axes is found in the rows. Names
// match without regard to ASCII case, as the commands match them. The pointer leads into def and
// is good only while its fields stay unchanged; null means neither axis has the field.
const PivotField* axis(const PivotTable& def, const std::string& name) {
    for (const auto* area : {&def.rows, &def.columns}) {
        for (const auto& f : *area) {
            if (orlith_core::utf8::eq_ignore_ascii_case(f.source_col, name)) return &f;
        }
    }
    return nullptr;
}

// Reads rows from to to, both included and numbered as in A1 references, off the report sheet and
// joins each row's cells with "|". Only the first character of each column name counts, so columns
// must lie within A to Z. Empty cells keep their place: a Boston row without a repeated region
// reads "|Boston|10".
std::vector<std::string> texts(const PivotSession& s, const char* first_col, const char* last_col, int from,
                               int to) {
    std::vector<std::string> out;
    for (int r = from; r <= to; ++r) {
        std::string line;
        for (char c = first_col[0]; c <= last_col[0]; ++c) {
            const std::string a1 = std::string(1, c) + std::to_string(r);
            line += (c == first_col[0] ? "" : "|") + s.text(1, a1.c_str());
        }
        out.push_back(line);
    }
    return out;
}

TEST(PivotGroupLayout, WorkedExampleCollapsesTabulatesAndDropsGrandTotals) {
    PivotSession s(with_city_rows);
    // The expected text has its keys in alphabetical order because nlohmann::json sorts object
    // keys. With East closed, the header in row 3 and four lines end the report at B7.
    EXPECT_EQ(s.outcome("pivot.collapse", {{"field", "Region"}, {"items", {"East"}}}),
              R"({"collapsed":["East"],"range":"A3:B7"})");
    // East keeps its sum of 5 + 10 = 15 although its cities are gone, and the total stays 15 + 27
    // = 42.
    EXPECT_EQ(texts(s, "A", "B", 4, 7),
              (std::vector<std::string>{"East|15", "West|27", "Denver|27", "Grand Total|42"}));
    const auto at = PivotBook::cell("A4");
    // A collapsed item has no lines under it but must still look like a group, so its label stays
    // bold.
    EXPECT_TRUE(s.wb().styles.get(s.wb().sheet(1)->style_id(at.row, at.col)).font.bold);
    // Expanding without items clears the whole list. Albany and Boston come back, which moves the
    // end from row 7 to row 9.
    EXPECT_EQ(s.outcome("pivot.collapse", {{"field", "Region"}, {"collapse", false}}),
              R"({"collapsed":[],"range":"A3:B9"})");

    // Tabular gives City a column of its own, hence C, and moves the subtotals below their groups.
    // Region's label stands only on the first line of its group.
    EXPECT_EQ(s.outcome("pivot.layout", {{"layout", "tabular"}}), R"({"layout":"tabular","range":"A3:C9"})");
    EXPECT_EQ(texts(s, "A", "C", 3, 9),
              (std::vector<std::string>{"Region|City|Sum of Sales", "East|Albany|5", "|Boston|10", "East Total||15",
                                        "West|Denver|27", "West Total||27", "Grand Total||42"}));
    EXPECT_EQ(s.outcome("pivot.grandTotals", {{"mode", "off"}}), R"({"layout":"tabular","range":"A3:C8"})");
    // The report is now a row shorter, so this checks that the old grand total was erased and not
    // just left outside the range.
    EXPECT_EQ(s.text(1, "A9"), "");
    // A layout that is not a string is ignored, not refused: the command succeeds and keeps the
    // tabular layout.
    EXPECT_EQ(s.outcome("pivot.layout", {{"layout", 5}}), R"({"layout":"tabular","range":"A3:C8"})");
}

TEST(PivotGroupLayout, GroupChecksItsParametersThenTheSourceThenTheAxes) {
    struct Case {
        json params;
        std::string failure;  // empty: succeeds
        PivotDateGroup after = PivotDateGroup::None;
    };
    const std::string bad = "invalid parameters for `pivot.group`: ";
    // The failures fix the order of the checks. Weeks is refused before the unknown pivot Nothing
    // is noticed. City holds text and stands on neither axis, yet the complaint is about its
    // values, so the source is checked before the axes. Ungrouping skips the source check: Nope by
    // none fails on the axes, Nope by years on the source. A missing or non-string by means
    // months, while an empty string is an unknown grouping.
    const Case cases[] = {
        {{{"field", "Date"}}, "", PivotDateGroup::Months},
        {{{"field", "date"}, {"by", 5}}, "", PivotDateGroup::Months},
        {{{"field", "DATE"}, {"by", "UNGROUP"}}, "", PivotDateGroup::None},
        {{{"field", "Date"}, {"by", "Quarter"}}, "", PivotDateGroup::Quarters},
        {{{"field", "Sales"}, {"by", "years"}}, "", PivotDateGroup::Years},
        {{{"field", "Region"}, {"by", "none"}}, "", PivotDateGroup::None},
        {{{"field", "Date"}, {"by", "Weeks"}, {"pivot", "Nothing"}},
         bad + "unknown grouping `Weeks` (years|quarters|months|days|none)"},
        {{{"field", "Date"}, {"by", ""}}, bad + "unknown grouping `` (years|quarters|months|days|none)"},
        {{{"by", "years"}}, bad + "missing `field`"},
        {{{"field", "Region"}, {"by", "years"}}, "Cannot group that selection."},
        {{{"field", "Blank"}, {"by", "years"}}, "Cannot group that selection."},
        {{{"field", "City"}, {"by", "years"}}, "Cannot group that selection."},
        {{{"field", "Units"}, {"by", "years"}}, bad + "`Units` isn't in the rows or columns area"},
        {{{"field", "Nope"}, {"by", "years"}}, bad + "no field `Nope` in the source data"},
        {{{"field", "Nope"}, {"by", "none"}}, bad + "`Nope` isn't in the rows or columns area"},
    };
    for (const auto& c : cases) {
        PivotSession s(dated);
        auto result = s.run("pivot.group", c.params);
        if (!c.failure.empty()) {
            ASSERT_FALSE(result) << c.params;
            EXPECT_EQ(result.error().message(), c.failure);
            // In dated's definition rows[1] is Date, grouped by days; a refused command must leave
            // that as it was, whichever field it named.
            EXPECT_EQ(s.def().rows[1].date_group, PivotDateGroup::Days) << c.params;
            continue;
        }
        ASSERT_TRUE(result) << c.params << " " << result.error().message();
        EXPECT_EQ(result->size(), 1u) << *result;
        // Operator [] on a const json needs the key to be there, so a case that succeeds must give
        // field.
        const auto* field = axis(s.def(), c.params["field"].get<std::string>());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->date_group, c.after) << c.params;
        // Grouping changes the labels, so old ones such as 3/15/2023 would match no month. The
        // list is emptied even for Region by none, where the grouping itself does not change.
        EXPECT_TRUE(field->collapsed_items.empty()) << c.params;
    }
}

TEST(PivotGroupLayout, CollapseStoresEachLabelOnceAndExpandsByLabel) {
    struct Case {
        std::vector<std::string> stored;  // Region's collapsed labels before
        json params;
        std::string expected;  // the "collapsed" list, or the failure
    };
    const std::string bad = "invalid parameters for `pivot.collapse`: ";
    // Items that are not strings are skipped, and "east" counts as the "East" already taken. An
    // empty array adds nothing, but a missing items or one that is no array stands for each label
    // of the field. New labels go behind the stored ones, so West stays ahead of East. Expanding
    // EAST removes only East and keeps North, though no source row has that region.
    const Case cases[] = {
        {{}, {{"field", "Region"}, {"items", {"East", 5, "east"}}}, R"(["East"])"},
        {{"West"}, {{"field", "Region"}, {"items", json::array()}}, R"(["West"])"},
        {{"West"}, {{"field", "region"}}, R"(["West","East"])"},
        {{}, {{"field", "Region"}, {"items", "East"}}, R"(["East","West"])"},
        {{}, {{"field", "Region"}, {"collapse", "no"}}, R"(["East","West"])"},
        {{"East", "West"}, {{"field", "Region"}, {"collapse", false}}, "[]"},
        {{"West", "East", "North"}, {{"field", "Region"}, {"collapse", false}, {"items", {"EAST"}}},
         R"(["West","North"])"},
        {{}, {{"field", "Sales"}}, bad + "`Sales` isn't in the rows or columns area"},
        {{}, {{"items", {"East"}}}, bad + "missing `field`"},
    };
    for (const auto& c : cases) {
        PivotSession s(with_city_rows);
        // Writes the labels straight into the definition, without a command, so the list starts
        // exactly as the case gives it.
        s.edit_wb().sheet_mut(1)->pivots[0].rows[0].collapsed_items = c.stored;
        auto result = s.run("pivot.collapse", c.params);
        const std::string got = result ? (*result)["collapsed"].dump() : result.error().message();
        EXPECT_EQ(got, c.expected) << c.params;
        if (result) {
            // The reply must be the stored list itself. Reading rows[0] is right because the cases
            // that succeed all name Region.
            EXPECT_EQ((*result)["collapsed"], json(s.def().rows[0].collapsed_items));
        }
    }
}

TEST(PivotGroupLayout, CollapsingAGroupedFieldTakesItsGroupLabels) {
    PivotSession s(dated);
    ASSERT_TRUE(s.run("pivot.group", {{"field", "Date"}, {"by", "years"}}));
    // Without items the labels come from the grouped field: four dates, two of them in 2023, give
    // three years. Had the days still applied, the list would hold dates.
    const auto result = s.run("pivot.collapse", {{"field", "Date"}});
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)["collapsed"].dump(), R"(["2023","2024","2025"])");
}

TEST(PivotGroupLayout, AFieldOnBothAxesChangesInTheRows) {
    PivotSession s([](PivotBook& b) {
        with_city_rows(b);
        b.def().columns.push_back(PivotBook::field("City"));
    });
    ASSERT_TRUE(s.run("pivot.collapse", {{"field", "City"}, {"items", {"Boston"}}}));
    ASSERT_TRUE(s.run("pivot.group", {{"field", "city"}, {"by", "none"}}));  // empties the rows' labels only
    ASSERT_TRUE(s.run("pivot.collapse", {{"field", "City"}, {"items", {"Denver"}}}));
    // Only Denver may remain: Boston went into the rows first and the ungrouping removed it. Had
    // that command worked on the columns, Boston would still be here.
    EXPECT_EQ(s.def().rows[1].collapsed_items, std::vector<std::string>{"Denver"});
    EXPECT_TRUE(s.def().columns[0].collapsed_items.empty());
}

// Puts the layout options on one line for comparison. The names are indexed by the enum's numeric
// value, so their order must follow PivotLayout's; the flags of the last three options print as 1
// or 0.
std::string described(const PivotTable& d) {
    const char* layouts[] = {"compact", "outline", "tabular"};
    return std::string(layouts[static_cast<int>(d.layout)]) + (d.subtotals ? " on" : " off") +
           (d.subtotals_top ? " top" : " bottom") + " rows:" + std::to_string(d.grand_totals_rows) +
           " cols:" + std::to_string(d.grand_totals_cols) + " headers:" + std::to_string(d.show_headers) +
           " style:" + d.style;
}

TEST(PivotGroupLayout, LayoutCommandsSetTheirOptions) {
    struct Case {
        const char* id;
        json before;  // "pivot.layout" parameters run first, or null
        json params;
        std::string expected;  // described definition, or the failure
    };
    const std::string bad = "invalid parameters for `pivot.layout`: ";
    const std::string style64(64, 's'), style65(65, 's');
    const std::string initial = "compact on top rows:1 cols:1 headers:1 style:PivotStyleLight16";
    // Tabular alone moves subtotals to the bottom, unless the same call places them. Names are
    // lower-cased but not trimmed, so " outline" fails. Turning subtotals off keeps their position
    // for when they return. For pivot.subtotals, a missing or non-string mode means on and top. In
    // pivot.grandTotals a mode outranks rows and cols: columns with rows true still gives rows:0.
    // Shared options fail under the name pivot.layout, whichever command was called.
    const Case cases[] = {
        {"pivot.layout", nullptr, {{"layout", "Tabular"}}, "tabular on bottom rows:1 cols:1 headers:1 style:PivotStyleLight16"},
        {"pivot.layout", nullptr, {{"layout", "tabular"}, {"subtotals", "TOP"}},
         "tabular on top rows:1 cols:1 headers:1 style:PivotStyleLight16"},
        {"pivot.layout", nullptr, {{"layout", "Fancy"}}, bad + "unknown layout `fancy` (compact|outline|tabular)"},
        {"pivot.layout", nullptr, {{"layout", " outline"}}, bad + "unknown layout ` outline` (compact|outline|tabular)"},
        {"pivot.layout", nullptr, {{"layout", 5}, {"subtotals", 1}}, initial},
        {"pivot.layout", {{"subtotals", "bottom"}}, {{"subtotals", false}},
         "compact off bottom rows:1 cols:1 headers:1 style:PivotStyleLight16"},
        {"pivot.layout", {{"subtotals", "none"}}, {{"subtotals", true}}, initial},
        {"pivot.layout", nullptr, {{"subtotals", "Off"}}, "compact off top rows:1 cols:1 headers:1 style:PivotStyleLight16"},
        {"pivot.layout", nullptr, {{"layout", "outline"}, {"subtotals", "sideways"}},
         bad + "unknown subtotals `sideways` (top|bottom|none)"},
        {"pivot.layout", nullptr, {{"style", style64}}, "compact on top rows:1 cols:1 headers:1 style:" + style64},
        {"pivot.layout", nullptr, {{"style", style65}}, bad + "style name too long"},
        {"pivot.layout", nullptr, {{"style", ""}}, "compact on top rows:1 cols:1 headers:1 style:"},
        {"pivot.layout", nullptr, {{"showHeaders", false}, {"grandTotalsCols", false}},
         "compact on top rows:1 cols:0 headers:0 style:PivotStyleLight16"},
        {"pivot.subtotals", {{"subtotals", "off"}}, json::object(), initial},
        {"pivot.subtotals", {{"subtotals", "bottom"}}, {{"mode", 7}}, initial},
        {"pivot.subtotals", nullptr, {{"mode", "none"}}, "compact off top rows:1 cols:1 headers:1 style:PivotStyleLight16"},
        {"pivot.subtotals", nullptr, {{"mode", "sideways"}}, bad + "unknown subtotals `sideways` (top|bottom|none)"},
        {"pivot.grandTotals", nullptr, {{"mode", "ROWS"}}, "compact on top rows:1 cols:0 headers:1 style:PivotStyleLight16"},
        {"pivot.grandTotals", nullptr, {{"mode", "columns"}, {"rows", true}},
         "compact on top rows:0 cols:1 headers:1 style:PivotStyleLight16"},
        {"pivot.grandTotals", nullptr, {{"mode", "both"}},
         "invalid parameters for `pivot.grandTotals`: unknown mode `both` (off|on|rows|columns)"},
        {"pivot.grandTotals", {{"grandTotalsRows", false}, {"grandTotalsCols", false}},
         {{"mode", "on"}, {"rows", false}}, initial},
        {"pivot.grandTotals", nullptr, json::object(), initial},
        {"pivot.grandTotals", nullptr, {{"cols", false}, {"grandTotalsRows", false}},
         "compact on top rows:0 cols:0 headers:1 style:PivotStyleLight16"},
        {"pivot.grandTotals", nullptr, {{"mode", "off"}, {"style", style65}}, bad + "style name too long"},
        {"pivot.style", nullptr, {{"style", style65}}, bad + "style name too long"},
        {"pivot.style", nullptr, {{"style", "PivotStyleMedium9"}, {"layout", "outline"}},
         "outline on top rows:1 cols:1 headers:1 style:PivotStyleMedium9"},
        {"pivot.reportLayout", nullptr, {{"layout", "OUTLINE"}}, "outline on top rows:1 cols:1 headers:1 style:PivotStyleLight16"},
    };
    for (const auto& c : cases) {
        PivotSession s(with_city_rows);
        if (!c.before.is_null()) {
            // A setup command that fails ends the whole test, as ASSERT returns from it, so the
            // case is never judged from the wrong starting state.
            ASSERT_TRUE(s.run("pivot.layout", c.before)) << c.before;
        }
        auto result = s.run(c.id, c.params);
        EXPECT_EQ(result ? described(s.def()) : result.error().message(), c.expected) << c.id << " " << c.params;
    }
}

// Writes a source with these headers and two rows below Sheet1!A20.
void write_source(PivotSession& s, const std::vector<std::string>& headers) {
    // Index 19 is row 20, well below the first source, which stays untouched. Headers are compared
    // exactly: one not listed here gets the date serials 45000 and 45400, so a new text column
    // must be added to the list.
    auto& data = *s.edit_wb().sheet_mut(0);
    for (std::uint32_t c = 0; c < headers.size(); ++c) {
        data.set_value(19, c, Value::from(headers[c].c_str()));
        const bool text = headers[c] == "Region" || headers[c] == "City" || headers[c] == "REGION";
        data.set_value(20, c, text ? Value::from("North") : Value::number(45000));
        data.set_value(21, c, text ? Value::from("South") : Value::number(45400));
    }
}

TEST(PivotGroupLayout, ChangeSourceDropsTheFieldsTheNewSourceLacks) {
    struct Case {
        std::vector<std::string> headers;
        void (*shape)(PivotTable&);
        std::string dropped;
        std::optional<std::uint64_t> position;
    };
    // Fields match the new headers without regard to case, and one is reported for each place it
    // is dropped from, so City in rows and filters appears twice. The Values position follows its
    // neighbours: at 2 in Region, City, Date it becomes 1 when City goes, but is unset when Date
    // goes, as it would then stand at the end. Dropping the Bonus value leaves its calculated
    // field defined.
    const Case cases[] = {
        {{"REGION", "city", "sales"}, [](PivotTable&) {}, "[]", std::nullopt},
        {{"Region", "Sales"},
         [](PivotTable& d) { d.filters.push_back(filter("City")); },
         R"(["City","City"])", std::nullopt},
        {{"Region", "City", "Sales"},
         [](PivotTable& d) {
             d.rows.push_back(PivotBook::field("Date"));
             d.values_on_rows = true;
             d.values_position = 2;
         },
         R"(["Date"])", std::nullopt},
        {{"Region", "Sales", "Date"},
         [](PivotTable& d) {
             d.rows.push_back(PivotBook::field("Date"));
             d.values_on_rows = true;
             d.values_position = 2;
         },
         R"(["City"])", 1},
        {{"Region", "Sales", "Date"},
         [](PivotTable& d) {
             d.rows.pop_back();
             d.columns.push_back(PivotBook::field("City"));
             d.columns.push_back(PivotBook::field("Date"));
             d.values_position = 1;
         },
         R"(["City"])", 0},
        {{"Region", "City", "Sales"},
         [](PivotTable& d) {
             d.calculated_fields.push_back({.name = "Bonus", .formula = "Sales*2"});
             d.values.push_back(value("Bonus", "Sum of Bonus"));
         },
         R"(["Bonus"])", std::nullopt},
    };
    for (const auto& c : cases) {
        // Starts from dated so that the old source has a Date column, then cuts the definition
        // back to Region and City in the rows, with no columns and nothing collapsed, for shape to
        // build on.
        PivotSession s([](PivotBook& b) {
            dated(b);
            b.def().rows.resize(1);
            b.def().rows[0].collapsed_items.clear();
            b.def().rows.push_back(PivotBook::field("City"));
            b.def().columns.clear();
        });
        write_source(s, c.headers);
        c.shape(s.edit_wb().sheet_mut(1)->pivots[0]);
        // Counted after shape has run, so the Bonus case expects one calculated field to remain,
        // not none.
        const std::size_t calculated = s.def().calculated_fields.size();
        // The last column is a single letter: three headers give 'A' + 2, so "Sheet1!A20:C22".
        const std::string range = "Sheet1!A20:" + std::string(1, static_cast<char>('A' + c.headers.size() - 1)) + "22";
        auto result = s.run("pivot.changeSource", {{"range", range}});
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ((*result)["dropped"].dump(), c.dropped);
        EXPECT_EQ((*result)["source"], range);
        EXPECT_EQ(s.def().source, range);
        EXPECT_EQ(s.def().values_position, c.position) << c.dropped;
        EXPECT_EQ(s.def().calculated_fields.size(), calculated);
    }
}

TEST(PivotGroupLayout, ChangeSourceFailuresChangeNothing) {
    PivotSession s(with_city_rows);
    EXPECT_EQ(s.outcome("pivot.changeSource", {{"source", 5}}),
              "invalid parameters for `pivot.changeSource`: missing `source`");
    // The sheet does not exist, so reading the source fails. Only the presence of a message is
    // checked, not its wording; the stored source and the report's cells must both be as before.
    const auto read = s.run("pivot.changeSource", {{"source", "Nowhere!A1:B2"}});
    ASSERT_FALSE(read);
    EXPECT_FALSE(read.error().message().empty());
    EXPECT_EQ(s.def().source, "Sheet1!$A$1:$C$5");
    EXPECT_EQ(texts(s, "A", "B", 4, 9).back(), "Grand Total|42");
}

TEST(PivotGroupLayout, AReportWhoseSourceIsGoneTakesANewOne) {
    PivotSession s([](PivotBook& b) {
        with_city_rows(b);
        b.def().source = "Gone!$A$1:$C$5";
        b.def().filters.push_back(filter("Date"));
    });
    const auto refreshed = s.run("pivot.refresh");
    ASSERT_FALSE(refreshed);
    // Changing the layout needs the source as well, so it fails with the same message as a
    // refresh.
    const auto stale = s.run("pivot.layout", {{"layout", "outline"}});
    ASSERT_FALSE(stale);
    EXPECT_EQ(stale.error().message(), refreshed.error().message());
    // The leading "=" is accepted and not stored. The range ends in column B, which shows that the
    // failed command did not leave outline behind: outline would put City in a column of its own
    // and reach C. The Date filter goes because A to C has no such header.
    EXPECT_EQ(s.outcome("pivot.changeSource", {{"source", "=Sheet1!$A$1:$C$5"}}),
              R"({"dropped":["Date"],"range":"A3:B9","source":"Sheet1!$A$1:$C$5"})");
    EXPECT_EQ(texts(s, "A", "B", 9, 9).back(), "Grand Total|42");
}

}  // namespace
