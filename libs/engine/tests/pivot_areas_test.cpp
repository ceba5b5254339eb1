/*
 * Runs the commands that place, move and remove PivotTable fields among rows, columns, values and
 * filters. A test usually builds a PivotSession, whose callback shapes the definition before the
 * first command, then runs commands by name with JSON parameters. It compares the outcome text, a
 * JSON result or a failure message, and the definition left in s.def(). Commands in one session
 * build on each other, so the order of steps and of several case tables matters. The tests of
 * limits and of generated captions skip the session and call the pc functions on definitions built
 * by hand.
 */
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
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotField;
using orlith_model::features::PivotFunc;
using orlith_model::features::PivotSort;
using orlith_model::features::PivotTable;
using orlith_model::features::PivotValue;
namespace pc = orlith_engine::cmd::pivot;
namespace pv = orlith_engine::pivot;

// Keeps just the source columns, so order and membership can be compared without sort, grouping or
// collapse settings.
std::vector<std::string> columns_of(const std::vector<PivotField>& fields) {
    std::vector<std::string> out;
    for (const auto& field : fields) out.push_back(field.source_col);
    return out;
}

// Value fields are told apart by caption, because several of them may show the same source column.
std::vector<std::string> captions(const PivotTable& def) {
    std::vector<std::string> out;
    for (const auto& value : def.values) out.push_back(value.name);
    return out;
}

// Stores the caption exactly as given, with no check for duplicates, so a test can set up the
// collisions it needs.
PivotValue value(const char* column, const char* caption) {
    PivotValue v;
    v.source_col = column;
    v.name = caption;
    return v;
}

// Rows Region and City with "Σ Values" among the rows before City.
void values_between_rows(PivotBook& b) {
    b.def().rows.push_back(PivotBook::field("City"));
    b.def().values_on_rows = true;
    // An index among the row fields: 0 would be before Region, 1 is between Region and City. The
    // place after the last row field is stored as no position, not as 2.
    b.def().values_position = 1;
}

TEST(PivotAreas, AddingAnAxisFieldElsewhereMovesItWithItsSettings) {
    PivotSession s([](PivotBook& b) {
        auto& region = b.def().rows[0];
        region.sort = PivotSort::Desc;
        region.date_group = PivotDateGroup::Years;
        region.collapsed_items = {"East"};
        b.def().rows.push_back(PivotBook::field("City"));
    });
    // A copy, because the command below takes the field out of rows. Comparing whole fields covers
    // sort, date group and collapsed items in one check.
    const PivotField before = s.def().rows[0];
    EXPECT_EQ(s.outcome("pivot.addField", {{"field", "region"}, {"area", "cols"}}),
              R"({"area":"columns","field":"Region","range":"A3:D8"})");
    ASSERT_EQ(s.def().columns.size(), 1u);
    EXPECT_EQ(s.def().columns[0], before);
    EXPECT_EQ(columns_of(s.def().rows), std::vector<std::string>{"City"});

    ASSERT_TRUE(s.run("pivot.addField", {{"field", "Sales"}, {"area", "rows"}}));
    // Sales is already second on rows, after City. Adding it again with position 0 moves that
    // entry to the front instead of making a second one, and the lookup ignores case.
    ASSERT_TRUE(s.run("pivot.addField", {{"field", "sales"}, {"area", "rows"}, {"position", 0}}));
    EXPECT_EQ(columns_of(s.def().rows), (std::vector<std::string>{"Sales", "City"}));
}

TEST(PivotAreas, ValueFieldsGetUniqueCaptionsAndTheirDefaultFunction) {
    PivotSession s([](PivotBook& b) { b.def().calculated_fields = {{"Bonus", "=Sales*0.1"}}; });
    struct Case {
        json params;
        std::string outcome;  // the new caption, or the failure
    };
    // The cases share one session and their captions pile up, so they can't be reordered. The
    // report starts with "Sum of Sales", hence the suffix 2 in the first case, 3 in the second and
    // 4 in the seventh. Text in City defaults to Count. A function that isn't text (3) and a blank
    // name fall back to the defaults, while an empty function string is looked up and refused.
    // Captions collide without regard to case: "total" after "Total" becomes "total2", and "sales"
    // is refused because it is a source field's name.
    const Case cases[] = {
        {{{"field", "Sales"}}, "Sum of Sales2"},
        {{{"field", "SALES"}}, "Sum of Sales3"},
        {{{"field", "City"}}, "Count of City"},
        {{{"field", " bonus "}}, "Sum of Bonus"},
        {{{"field", "Sales"}, {"func", "AVG"}}, "Average of Sales"},
        {{{"field", "Sales"}, {"func", "countNums"}}, "Count Numbers of Sales"},
        {{{"field", "Sales"}, {"func", 3}}, "Sum of Sales4"},
        {{{"field", "Sales"}, {"name", "Total"}}, "Total"},
        {{{"field", "Sales"}, {"name", "total"}}, "total2"},
        {{{"field", "Sales"}, {"name", "  "}}, "Sum of Sales5"},
        {{{"field", "Sales"}, {"name", "sales"}}, "PivotTable field name already exists."},
        {{{"field", "Sales"}, {"func", "stdev"}}, "invalid parameters for `pivot.addField`: unknown function `stdev`"},
        {{{"field", "Sales"}, {"func", ""}}, "invalid parameters for `pivot.addField`: unknown function ``"},
        {{{"field", "Cost"}}, "invalid parameters for `pivot.addField`: no field `Cost` in the source data"},
        {{{"area", "values"}}, "invalid parameters for `pivot.addField`: missing `field`"},
    };
    for (const auto& c : cases) {
        json params = c.params;
        // "data" is accepted as another word for the values area. The last case brings its own
        // area and leaves out the field.
        if (!params.contains("area")) params["area"] = "data";
        auto result = s.run("pivot.addField", params);
        // Without a position a new value field goes to the end, so back() is the one just added.
        const std::string got = result ? s.def().values.back().name : result.error().message();
        EXPECT_EQ(got, c.outcome) << params.dump();
    }
    // The report's own field has index 0, so the fourth case lands at index 4. This has to be read
    // before the insert at position 0 below shifts the indexes.
    EXPECT_EQ(s.def().values[4].func, PivotFunc::Sum);  // the calculated field
    // Ten cases succeeded. With the report's own field and this one that makes 12 value columns, B
    // to M, beside the labels in A.
    EXPECT_EQ(s.outcome("pivot.addField", {{"field", "Sales"}, {"area", "values"}, {"position", 0}}),
              R"({"area":"values","field":"Sales","range":"A3:M6"})");
    // "Sum of Sales" and its suffixes 2 to 5 are taken by now. The number depends on captions in
    // use, not on where the field is inserted.
    EXPECT_EQ(s.def().values.front().name, "Sum of Sales6");
    EXPECT_EQ(s.outcome("pivot.addField", {{"field", "Bonus"}, {"area", "rows"}}),
              "A calculated field can only be placed in the Values area.");
}

TEST(PivotAreas, PositionIsAWholeNumberClampedToTheList) {
    struct Case {
        json position;
        std::vector<std::string> rows;
    };
    // Rows hold Region and City, so 1 puts Sales between them and 99 is cut back to the end. A
    // negative number, a fraction and a number given as text count as no position, which also
    // means the end; -1 does not become 0.
    const Case cases[] = {
        {99, {"Region", "City", "Sales"}},   {1, {"Region", "Sales", "City"}}, {-1, {"Region", "City", "Sales"}},
        {1.5, {"Region", "City", "Sales"}}, {"1", {"Region", "City", "Sales"}},
    };
    for (const auto& c : cases) {
        // A fresh session per case, since Sales would otherwise already be on rows and be moved
        // rather than added.
        PivotSession s([](PivotBook& b) { b.def().rows.push_back(PivotBook::field("City")); });
        ASSERT_TRUE(s.run("pivot.addField", {{"field", "Sales"}, {"area", "rows"}, {"position", c.position}}));
        EXPECT_EQ(columns_of(s.def().rows), c.rows) << c.position.dump();
    }
}

TEST(PivotAreas, LimitsStopNewFieldsButNotMoves) {
    pv::Source source;
    // Makes 33 names, F0 to F32, one more than the axes can hold, so F32 is still unplaced when
    // they are full.
    for (int i = 0; i <= 32; ++i) {
        source.names.push_back("F" + std::to_string(i));
        source.numeric.push_back(true);
    }
    PivotTable axes;
    // The first 20 go to rows and the other 12 to columns, which shows that the limit counts both
    // axes together.
    for (int i = 0; i < 32; ++i) {
        (i < 20 ? axes.rows : axes.columns).push_back(PivotBook::field(source.names[i].c_str()));
    }
    // Calls the placing function directly on a bare definition, with its last three arguments
    // unset, and turns the result into "ok" or the failure message.
    const auto add = [&](PivotTable& def, const char* field, const char* area) {
        auto done =
            pc::add_to_area("pivot.addField", def, source, field, area, std::nullopt, std::nullopt, std::nullopt);
        return done ? std::string("ok") : done.error().message();
    };
    EXPECT_EQ(add(axes, "F32", "rows"), "A PivotTable can have at most 32 row and column fields.");
    // F0 is already on rows, so moving it to columns leaves the total at 32 and passes where the
    // new F32 was refused.
    EXPECT_EQ(add(axes, "F0", "columns"), "ok");
    EXPECT_EQ(axes.columns.back().source_col, "F0");
    // Value fields have a limit of their own, so full axes don't stop this one.
    EXPECT_EQ(add(axes, "F32", "values"), "ok");

    PivotTable values;
    // The 256 fields share one source column and differ by caption, V0 to V255; the limit counts
    // value fields, not distinct columns.
    for (int i = 0; i < 256; ++i) values.values.push_back(value("F1", ("V" + std::to_string(i)).c_str()));
    EXPECT_EQ(add(values, "F2", "values"), "A PivotTable can have at most 256 value fields.");
    EXPECT_EQ(add(values, "F2", "rows"), "ok");
}

TEST(PivotAreas, FilterEntriesFollowTheirField) {
    PivotSession s([](PivotBook& b) {
        b.def().rows.push_back(PivotBook::field("City"));
        // The filters list serves two purposes. City is on rows, so its entry is the item
        // selection of that row field; Sales is on neither axis, so its entry is a report filter,
        // here with nothing selected.
        b.def().filters = {{"City", std::vector<std::string>{"Boston", "Denver"}}, {"Sales", std::nullopt}};
    });
    // City's item selection becomes its report filter; Sales' plain entry is dropped on rows.
    ASSERT_TRUE(s.run("pivot.addField", {{"field", "City"}, {"area", "filters"}, {"position", 0}}));
    ASSERT_TRUE(s.run("pivot.addField", {{"field", "Sales"}, {"area", "rows"}}));
    // City alone is left. Its old entry was reused rather than doubled, and the entry of Sales had
    // no selection worth keeping on rows.
    ASSERT_EQ(s.def().filters.size(), 1u);
    EXPECT_EQ(s.def().filters[0].selected, (std::vector<std::string>{"Boston", "Denver"}));
    EXPECT_EQ(columns_of(s.def().rows), (std::vector<std::string>{"Region", "Sales"}));

    // Back on rows, the selection stays as the item selection.
    ASSERT_TRUE(s.run("pivot.addField", {{"field", "city"}, {"area", "rows"}}));
    ASSERT_EQ(s.def().filters.size(), 1u);
    EXPECT_EQ(s.def().filters[0].source_col, "City");
    // The entry is still in the list, but while City is on rows it is an item selection and
    // doesn't count as the filters area, so the removal is refused.
    EXPECT_EQ(s.outcome("pivot.removeField", {{"field", "City"}, {"area", "filters"}}),
              "invalid parameters for `pivot.removeField`: `City` isn't in the filters area");
}

TEST(PivotAreas, RemoveFieldTakesOneEntryFromEachArea) {
    PivotSession s([](PivotBook& b) {
        b.def().values.push_back(value("Region", "Count of Region"));
        b.def().values.push_back(value("Region", "Regions"));
        b.def().filters = {{"Region", std::vector<std::string>{"East"}}};
    });
    // Without an area, Region leaves rows and filters and loses its first value field; "Regions"
    // stays because one entry per area is taken. With no row field left, the report is a header
    // line over one line of two values.
    EXPECT_EQ(s.outcome("pivot.removeField", {{"field", "REGION"}}), R"({"range":"A3:B4"})");
    EXPECT_TRUE(s.def().rows.empty());
    EXPECT_TRUE(s.def().filters.empty());
    EXPECT_EQ(captions(s.def()), (std::vector<std::string>{"Sum of Sales", "Regions"}));

    // "regions" is no source column, so it is matched against the captions, ignoring case.
    ASSERT_TRUE(s.run("pivot.removeField", {{"field", "regions"}, {"area", "values"}}));
    EXPECT_EQ(captions(s.def()), std::vector<std::string>{"Sum of Sales"});
    // These run after both removals, so Region is gone from values by the last case. A name the
    // source doesn't have (X) gets the same kind of message as a field that isn't placed.
    const struct {
        json params;
        const char* message;
    } failures[] = {
        {{{"field", "X"}}, "invalid parameters for `pivot.removeField`: `X` isn't in the PivotTable"},
        {{{"field", "City"}, {"area", "rows"}},
         "invalid parameters for `pivot.removeField`: `City` isn't in the rows area"},
        {{{"field", "City"}, {"area", "sideways"}},
         "invalid parameters for `pivot.removeField`: unknown area `sideways` (rows|columns|values|filters)"},
        {{{"field", "Region"}, {"area", "values"}},
         "invalid parameters for `pivot.removeField`: `Region` isn't in the values area"},
    };
    for (const auto& f : failures) EXPECT_EQ(s.outcome("pivot.removeField", f.params), f.message) << f.params.dump();
}

TEST(PivotAreas, ValuesPositionFollowsItsAxis) {
    struct Case {
        const char* command;
        json params;
        std::optional<std::uint64_t> position;
    };
    // Each case starts from Region, Σ Values, City. Removing Region leaves Σ Values first (0);
    // removing City leaves it last, stored as no position. Sales added in front pushes it to 2,
    // while Sales on columns doesn't touch it. Moving Region to 1 takes it out first, which drops
    // Σ Values to 0, then puts it after City. The pseudo-field answers to "values" too and to a
    // name with blanks around it; at 2, after both fields, or on the empty columns axis, its
    // position is cleared.
    const Case cases[] = {
        {"pivot.removeField", {{"field", "Region"}}, 0},
        {"pivot.removeField", {{"field", "City"}}, std::nullopt},
        {"pivot.addField", {{"field", "Sales"}, {"area", "rows"}, {"position", 0}}, 2},
        {"pivot.addField", {{"field", "Sales"}, {"area", "columns"}, {"position", 0}}, 1},
        {"pivot.moveField", {{"field", "Region"}, {"from", "rows"}, {"to", "rows"}, {"position", 1}}, 0},
        {"pivot.moveField", {{"field", "Σ Values"}, {"from", "rows"}, {"to", "rows"}, {"position", 0}}, 0},
        {"pivot.moveField", {{"field", "values"}, {"from", "rows"}, {"to", "rows"}, {"position", 2}}, std::nullopt},
        {"pivot.moveField", {{"field", " Σ Values "}, {"from", "rows"}, {"to", "columns"}, {"position", 0}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        PivotSession s(values_between_rows);
        auto result = s.run(c.command, c.params);
        // The streamed text is evaluated on failure alone, so error() isn't called on a successful
        // result.
        ASSERT_TRUE(result) << c.params.dump() << ": " << result.error().message();
        EXPECT_EQ(s.def().values_position, c.position) << c.params.dump();
    }
}

TEST(PivotAreas, ValuesPseudoFieldMovesOnlyBetweenRowsAndColumns) {
    // Σ Values starts on columns although the report has a single value field, which is why the
    // moves below name columns as their origin.
    PivotSession s;
    EXPECT_EQ(s.outcome("pivot.moveField", {{"field", "Σ Values"}, {"from", "values"}, {"to", "rows"}}),
              "invalid parameters for `pivot.moveField`: `Σ Values` isn't in the values area");
    EXPECT_EQ(s.outcome("pivot.moveField", {{"field", "Σ Values"}, {"from", "columns"}, {"to", "filters"}}),
              "The field you are moving cannot be placed in that PivotTable area.");
    EXPECT_EQ(s.outcome("pivot.moveField", {{"field", "Σ Values"}, {"from", "columns"}, {"to", "rows"}}),
              R"({"field":"Σ Values","range":"A3:B6","to":"rows"})");
    EXPECT_TRUE(s.def().values_on_rows);

    // With two row fields a position below their count is kept, any other cleared.
    const struct {
        int position;
        std::optional<std::uint64_t> kept;
    } moves[] = {{1, 1}, {5, std::nullopt}};
    for (const auto& m : moves) {
        // A new session per move puts Σ Values back on columns, where both moves take it from.
        PivotSession two([](PivotBook& b) { b.def().rows.push_back(PivotBook::field("City")); });
        ASSERT_TRUE(two.run("pivot.moveField",
                            {{"field", "Σ Values"}, {"from", "columns"}, {"to", "rows"}, {"position", m.position}}));
        EXPECT_EQ(two.def().values_position, m.kept) << m.position;
    }
}

TEST(PivotAreas, MovingBetweenAreasCarriesOnlyWhatTheTargetKeeps) {
    PivotSession s([](PivotBook& b) {
        b.def().rows[0].sort = PivotSort::Desc;
        b.def().rows[0].collapsed_items = {"East"};
        b.def().filters = {{"Region", std::vector<std::string>{"East"}}};
    });
    // Rows to columns: sort, collapsed items and the item selection travel.
    EXPECT_EQ(s.outcome("pivot.moveField", {{"field", "Region"}, {"from", "rows"}, {"to", "columns"}}),
              R"({"field":"Region","range":"A3:C5","to":"columns"})");
    EXPECT_EQ(s.def().columns[0].sort, PivotSort::Desc);
    EXPECT_EQ(s.def().columns[0].collapsed_items, std::vector<std::string>{"East"});
    ASSERT_EQ(s.def().filters.size(), 1u);

    // Through values and back: all of it is lost.
    EXPECT_EQ(s.outcome("pivot.moveField", {{"field", "Region"}, {"from", "columns"}, {"to", "values"}}),
              R"({"field":"Region","range":"A3:B4","to":"values"})");
    // The sort and selection had no place on a value field. The caption is generated, with Count
    // because Region holds text.
    EXPECT_EQ(captions(s.def()), (std::vector<std::string>{"Sum of Sales", "Count of Region"}));
    EXPECT_TRUE(s.def().filters.empty());
    ASSERT_TRUE(s.run("pivot.moveField", {{"field", "Count of Region"}, {"from", "values"}, {"to", "rows"}}));
    ASSERT_EQ(s.def().rows.size(), 1u);
    // Equal to a newly made field, so nothing was remembered from its first time on rows.
    EXPECT_EQ(s.def().rows[0], PivotBook::field("Region"));

    // A value field moves by its caption and arrives as its source column.
    EXPECT_EQ(s.outcome("pivot.moveField", {{"field", "sum of sales"}, {"from", "values"}, {"to", "rows"}}),
              R"({"field":"Sales","range":"A3:A10","to":"rows"})");
    EXPECT_TRUE(s.def().values.empty());
}

TEST(PivotAreas, MovesWithinAnAreaAndFailuresLeaveTheDefinition) {
    PivotSession s([](PivotBook& b) {
        b.def().values.push_back(value("Sales", "Largest"));
        b.def().filters = {{"City", std::nullopt}, {"Sales", std::nullopt}};
    });
    // A move inside one area answers with the range alone, without field and target. Against the
    // plain report's A3:B6, the second value field adds column C and the two report filters add
    // three rows.
    EXPECT_EQ(
        s.outcome("pivot.moveField", {{"field", "largest"}, {"from", "values"}, {"to", "values"}, {"position", 0}}),
        R"({"range":"A3:C9"})");
    EXPECT_EQ(captions(s.def()), (std::vector<std::string>{"Largest", "Sum of Sales"}));
    // "filter" is accepted as another word for "filters", so this counts as a move inside one
    // area.
    ASSERT_TRUE(s.run("pivot.moveField", {{"field", "sales"}, {"from", "filter"}, {"to", "filters"}, {"position", 0}}));
    EXPECT_EQ(s.def().filters[0].source_col, "Sales");

    // Kept for the identity check at the end: a failed command must leave the same workbook object
    // in place, not an equal copy.
    const auto before = s.session.docs[0].wb;
    // A missing target is reported as missing `area`. City is a report filter here and not a row
    // field, so naming the wrong origin fails even for a field that is placed.
    const struct {
        json params;
        const char* message;
    } failures[] = {
        {{{"field", "Region"}, {"from", "rows"}},
         "invalid parameters for `pivot.moveField`: missing `area` (rows|columns|values|filters)"},
        {{{"from", "rows"}, {"to", "rows"}}, "invalid parameters for `pivot.moveField`: missing `field`"},
        {{{"field", "City"}, {"from", "rows"}, {"to", "rows"}},
         "invalid parameters for `pivot.moveField`: `City` isn't in the rows area"},
        {{{"field", "Region"}, {"from", "columns"}, {"to", "values"}},
         "invalid parameters for `pivot.moveField`: `Region` isn't in the columns area"},
        {{{"field", "Region"}, {"from", "filters"}, {"to", "filters"}},
         "invalid parameters for `pivot.moveField`: `Region` isn't in the filters area"},
    };
    for (const auto& f : failures) EXPECT_EQ(s.outcome("pivot.moveField", f.params), f.message) << f.params.dump();
    EXPECT_TRUE(s.session.docs[0].wb.ptr_eq(before));
}

TEST(PivotAreas, NamesOfValueFields) {
    EXPECT_EQ(pc::auto_name(PivotFunc::StdDevP, "Units"), "StdDevp of Units");
    EXPECT_EQ(pc::auto_name(PivotFunc::VarP, "Units"), "Varp of Units");
    PivotTable def;
    // The second caption is in capitals to show that the search for a free suffix ignores case: 2
    // is taken, so 3 comes back.
    def.values = {value("Sales", "Sum of Sales"), value("Sales", "SUM OF SALES2")};
    EXPECT_EQ(pc::unique_value_name(def, "Sum of Sales", std::nullopt), "Sum of Sales3");
    // The index names the field being renamed. Its own caption is left out of the comparison, so
    // it can keep it.
    EXPECT_EQ(pc::unique_value_name(def, "Sum of Sales2", 1), "Sum of Sales2");
    // Fills the suffixes 3 to 9999. After that the search stops and returns the requested caption
    // unchanged, although the first field has it.
    for (int n = 3; n <= 9999; ++n) def.values.push_back(value("Sales", ("Sum of Sales" + std::to_string(n)).c_str()));
    EXPECT_EQ(pc::unique_value_name(def, "Sum of Sales", std::nullopt), "Sum of Sales");
}

}  // namespace
