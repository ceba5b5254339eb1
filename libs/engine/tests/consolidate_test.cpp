#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "whatif_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using namespace whatif_fixture;

constexpr std::string_view ID = "data.consolidate";

// Two sources of Sheet1 and Sheet2 with row and column labels.
const Cells LABELLED = {
    {"B1", "Q1"},         {"C1", "Q2"},
    {"A2", "North"},      {"B2", "1"},         {"C2", "2"},
    {"A3", "South"},      {"B3", "3"},         {"C3", "4"},
    {"Sheet2!B1", " q2 "},
    {"Sheet2!A2", "north"}, {"Sheet2!B2", "10"},
    {"Sheet2!A3", " "},     {"Sheet2!B3", "99"},
    {"Sheet2!A4", "West"},  {"Sheet2!B4", "5"},
};

TEST(Consolidate, CombinesByPositionOrByLabelsWithEachFunction) {
    const struct {
        Cells cells;
        json params;
        std::string result;
        std::initializer_list<std::string_view> read;
        std::string values;
    } cases[] = {
        {{{"A1", "1"}, {"B1", "2"}, {"A2", "3"}, {"B2", "4"}, {"Sheet2!A1", "10"}, {"Sheet2!B1", "20"},
          {"Sheet2!A2", "30"}, {"Sheet2!B2", "40"}},
         {{"sources", {"A1:B2", "Sheet2!A1:B2", 7}}, {"destination", "D1:Z9"}},
         R"({"columns":2,"range":"D1:E2","rows":2})", {"D1", "E1", "D2", "E2"}, "11.0 22.0 33.0 44.0"},
        {{{"A1", "1"}, {"B2", "4"}, {"Sheet2!A1", "10"}, {"E1", "old"}},
         {{"sources", "A1:B2;Sheet2!A1:B2"}, {"destination", "D1"}, {"function", 3}},
         R"({"columns":2,"range":"D1:E2","rows":2})", {"D1", "E1", "D2", "E2"}, "11.0 null null 4.0"},
        // North and north meet, shown as first seen; a blank label leaves its row out.
        {LABELLED,
         {{"sources", {"A1:C3", "Sheet2!A1:B4"}}, {"destination", "E1"}, {"topRow", true}, {"leftColumn", true}},
         R"({"columns":2,"range":"E1:G4","rows":3})",
         {"E1", "F1", "G1", "E2", "E3", "E4", "F2", "G2", "F3", "G3", "F4", "G4"},
         R"(null "Q1" "Q2" "North" "South" "West" 1.0 12.0 3.0 4.0 null 5.0)"},
        {LABELLED, {{"sources", {"A1:C3", "Sheet2!A1:B4"}}, {"destination", "E1"}, {"topRow", true}},
         R"({"columns":2,"range":"E1:F4","rows":3})", {"E1", "F1", "E2", "F2", "E3", "F3", "E4"},
         R"("Q1" "Q2" 1.0 12.0 3.0 103.0 null)"},
        {LABELLED, {{"sources", {"Sheet2!A2:B4", "A2:C3"}}, {"destination", "E1"}, {"leftColumn", true}},
         R"({"columns":2,"range":"E1:G3","rows":3})", {"E1", "F1", "G1", "E2", "G2", "F3"},
         R"("north" 11.0 2.0 "West" null 3.0)"},
        // Texts only, errors among numbers.
        {{{"A1", "x"}, {"B1", "y"}}, {{"sources", {"A1", "B1"}}, {"destination", "D1"}},
         R"({"columns":1,"range":"D1","rows":1})", {"D1"}, "0.0"},
        {{{"A1", "x"}, {"B1", "y"}}, {{"sources", {"A1", "B1"}}, {"destination", "D1"}, {"function", "count"}},
         R"({"columns":1,"range":"D1","rows":1})", {"D1"}, "2.0"},
        {{{"A1", "x"}, {"B1", "y"}}, {{"sources", {"A1", "B1"}}, {"destination", "D1"}, {"function", "average"}},
         R"({"columns":1,"range":"D1","rows":1})", {"D1"}, R"({"error":"#DIV/0!"})"},
        {{{"A1", "x"}, {"B1", "y"}}, {{"sources", {"A1", "B1"}}, {"destination", "D1"}, {"function", "product"}},
         R"({"columns":1,"range":"D1","rows":1})", {"D1"}, "0.0"},
        {{{"A1", "1"}, {"B1", "=1/0"}, {"C1", "2"}}, {{"sources", {"A1", "B1", "C1"}}, {"destination", "D1"}},
         R"({"columns":1,"range":"D1","rows":1})", {"D1"}, "3.0"},
        {{{"A1", "1"}, {"B1", "=1/0"}, {"C1", "2"}},
         {{"sources", {"A1", "B1", "C1"}}, {"destination", "D1"}, {"function", "count"}},
         R"({"columns":1,"range":"D1","rows":1})", {"D1"}, "3.0"},
        // The other functions over 2, -3 and 4.
        {{{"A1", "2"}, {"B1", "-3"}, {"C1", "4"}, {"A2", "x"}},
         {{"sources", {"A1:A2", "B1:B2", "C1:C2"}}, {"destination", "D1"}, {"function", "max"}},
         R"({"columns":1,"range":"D1:D2","rows":2})", {"D1", "D2"}, "4.0 0.0"},
        {{{"A1", "2"}, {"B1", "-3"}, {"C1", "4"}},
         {{"sources", {"A1", "B1", "C1"}}, {"destination", "D1"}, {"function", "min"}},
         R"({"columns":1,"range":"D1","rows":1})", {"D1"}, "-3.0"},
        {{{"A1", "2"}, {"B1", "-3"}, {"C1", "4"}},
         {{"sources", {"A1", "B1", "C1"}}, {"destination", "D1"}, {"function", "product"}},
         R"({"columns":1,"range":"D1","rows":1})", {"D1"}, "-24.0"},
        {{{"A1", "2"}, {"B1", "-3"}, {"C1", "4"}, {"C2", "x"}},
         {{"sources", {"A1:A2", "B1:B2", "C1:C2"}}, {"destination", "D1"}, {"function", "countnums"}},
         R"({"columns":1,"range":"D1:D2","rows":2})", {"D1", "D2"}, "3.0 0.0"},
        {{{"A1", "2"}, {"B1", "-3"}, {"C1", "4"}},
         {{"sources", {"A1", "B1", "C1"}}, {"destination", "D1"}, {"function", "countNums"}},
         R"({"columns":1,"range":"D1","rows":1})", {"D1"}, "3.0"},
        // Results that are not finite, and negative zero.
        {{{"A1", "1e300"}, {"B1", "1e300"}},
         {{"sources", {"A1", "B1"}}, {"destination", "D1"}, {"function", "product"}},
         R"({"columns":1,"range":"D1","rows":1})", {"D1"}, R"({"error":"#NUM!"})"},
        {{{"A1", "0"}, {"B1", "-1"}}, {{"sources", {"A1", "B1"}}, {"destination", "D1"}, {"function", "product"}},
         R"({"columns":1,"range":"D1","rows":1})", {"D1"}, "0.0"},
        // No data row: nothing is written, the range is the destination cell.
        {{{"A1", "label"}, {"D1", "kept"}}, {{"sources", {"A1:B1"}}, {"destination", "D1"}, {"topRow", true}},
         R"({"columns":0,"range":"D1","rows":0})", {"D1"}, R"("kept")"},
    };
    for (const auto& c : cases) {
        Session session = book(c.cells);
        EXPECT_EQ(outcome(session, ID, c.params), c.result) << c.params.dump();
        EXPECT_EQ(shown(session, c.read), c.values) << c.params.dump();
    }
}

TEST(Consolidate, EmptyResultsClearTheirPositionsKeepingStylesAndUndoAsOneStep) {
    Session session = book(LABELLED);
    for (const char* at : {"F4", "G3"}) enter(session, at, "old");
    ASSERT_TRUE(session.execute("home.bold", {{"range", "F4"}}));
    // By labels, (West, Q1) receives nothing; F4 was West's Q1 position.
    const json params = {{"sources", {"A1:C3", "Sheet2!A1:B4"}}, {"destination", "E1"}, {"topRow", true},
                         {"leftColumn", true}};
    EXPECT_EQ(outcome(session, ID, params), R"({"columns":2,"range":"E1:G4","rows":3})");
    const auto* sheet = session.docs[0].wb->sheet(0);
    EXPECT_EQ(shown(session, {"F4", "G3"}), "null 4.0");
    EXPECT_NE(sheet->style_id(3, 5), 0u);
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    EXPECT_EQ(shown(session, {"F4", "G3", "E2"}), R"("old" "old" null)");
}

TEST(Consolidate, RefusesBadRequestsLeavingTheDocumentAsItWas) {
    const std::string prefix = "invalid parameters for `data.consolidate`: ";
    json many = json::array();
    for (int i = 0; i < 256; ++i) many.push_back("A1");
    const struct {
        json params;
        std::string message;
    } cases[] = {
        {{{"sources", {"A1"}}, {"function", "Sum"}}, prefix + "unknown function `Sum`"},
        {json::object(), prefix + "give at least one source range in `sources`"},
        {{{"sources", json::array()}}, prefix + "give at least one source range in `sources`"},
        {{{"sources", {1, true}}}, prefix + "give at least one source range in `sources`"},
        {{{"sources", many}}, prefix + "too many sources (255 max)"},
        {{{"sources", "A1:B2;"}}, prefix + "not a range: ``"},
        {{{"sources", {"A1"}}, {"destination", "nowhere"}}, prefix + "not a range: `nowhere`"},
        {{{"sources", {"Sheet9!A1"}}}, prefix + "no sheet named `Sheet9`"},
        {{{"sources", {"A1:B2", "B1:F1000000"}}}, prefix + "the sources are too large"},
        {{{"sources", {"A1:A2"}}, {"destination", "C1048576"}},
         "The consolidated data doesn't fit below and right of the destination."},
        {{{"sources", {"A1:B1"}}, {"destination", "XFD1"}, {"leftColumn", true}},
         "The consolidated data doesn't fit below and right of the destination."},
    };
    Session session = book({{"A1", "1"}, {"A2", "2"}, {"B1", "3"}});
    for (const auto& c : cases) EXPECT_EQ(refusal(session, ID, c.params), c.message) << c.params.dump();
    many.erase(many.begin());
    EXPECT_EQ(outcome(session, ID, {{"sources", many}, {"destination", "D1"}}),
              R"({"columns":1,"range":"D1","rows":1})");
    EXPECT_EQ(shown(session, "D1"), "255.0");
}

}  // namespace
