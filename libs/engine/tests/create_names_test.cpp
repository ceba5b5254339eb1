#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "names_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::enter;
using orlith_engine::testing::outcome;
using orlith_engine::testing::three_sheets;

std::vector<std::string> workbook_names(const Session& session) {
    std::vector<std::string> out;
    for (const auto& name : session.docs[0].wb->names)
        out.push_back(name.name + (name.scope ? "@" + std::to_string(*name.scope) : "") + "=" + name.formula);
    return out;
}

TEST(CreateFromSelection, TurnsTopLabelsIntoNamesOfTheColumnsBelow) {
    Session session = three_sheets();
    enter(session, "Sheet1", "A1", "Region");
    enter(session, "Sheet1", "B1", "Q1 Sales");
    enter(session, "Sheet1", "C1", "2020");
    outcome(session, "selection.set", {{"range", "A1:C4"}});
    EXPECT_EQ(outcome(session, "formulas.createFromSelection"), R"({"created":3,"skipped":[]})");
    EXPECT_EQ(workbook_names(session), (std::vector<std::string>{"Region=Sheet1!$A$2:$A$4",
                                                                 "Q1_Sales=Sheet1!$B$2:$B$4",
                                                                 "_2020=Sheet1!$C$2:$C$4"}));
    EXPECT_EQ(session.docs[0].undo.back().label, "Create from Selection");
}

TEST(CreateFromSelection, MakesNamesOfAnyLabel) {
    Session session = three_sheets();
    const std::vector<std::string> labels = {"Q1", "A1", "R1C1", "TRUE", "1.5", "  Net Profit? ", "=NA()", " ", "x"};
    std::string last;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        last = orlith_core::addr::col_to_letters(static_cast<std::uint32_t>(i)) + "1";
        enter(session, "Sheet1", last, labels[i]);
    }
    EXPECT_EQ(outcome(session, "formulas.createFromSelection", {{"range", "A1:" + last.substr(0, 1) + "2"}}),
              R"({"created":8,"skipped":[]})");
    std::vector<std::string> names;
    for (const auto& name : session.docs[0].wb->names) names.push_back(name.name);
    EXPECT_EQ(names, (std::vector<std::string>{"_Q1", "_A1", "_R1C1", "TRUE", "_1.5", "Net_Profit_", "_N_A", "x"}));
}

TEST(CreateFromSelection, ReadsEachChosenEdgeBesideItsData) {
    struct Case {
        json params;
        std::string result;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{{"range", "A1:C3"}, {"top", true}, {"left", true}},
         R"({"created":4,"skipped":[]})",
         {"x_B1=Sheet1!$B$2:$B$3", "x_C1=Sheet1!$C$2:$C$3", "x_A2=Sheet1!$B$2:$C$2", "x_A3=Sheet1!$B$3:$C$3"}},
        {{{"range", "A1:C3"}, {"top", false}, {"bottom", true}, {"right", true}},
         R"({"created":4,"skipped":[]})",
         {"x_A3=Sheet1!$A$1:$A$2", "x_B3=Sheet1!$B$1:$B$2", "x_C1=Sheet1!$A$1:$B$1", "x_C2=Sheet1!$A$2:$B$2"}},
        {{{"range", "A1:C1"}}, R"({"created":0,"skipped":[]})", {}},
        {{{"range", "A1:B2"}, {"top", true}, {"left", true}}, R"({"created":2,"skipped":[]})",
         {"x_B1=Sheet1!$B$2:$B$2", "x_A2=Sheet1!$B$2:$B$2"}},
        {{{"range", "top"}}, "error: invalid parameters for `range`: not a range: `top`", {}},
    };
    for (const Case& c : cases) {
        Session session = three_sheets();
        for (const char* at : {"A1", "B1", "C1", "A2", "B2", "C2", "A3", "B3", "C3"}) {
            enter(session, "Sheet1", at, std::string("x_") + at);
        }
        const auto undo = session.docs[0].undo.size();
        EXPECT_EQ(outcome(session, "formulas.createFromSelection", c.params), c.result) << c.params.dump();
        if (c.result.starts_with("{")) {
            EXPECT_EQ(session.docs[0].undo.size(), undo + 1) << c.params.dump();
        }
        EXPECT_EQ(workbook_names(session), c.names) << c.params.dump();
    }
}

TEST(CreateFromSelection, KeepsOrReplacesWorkbookNamesAndTheLaterLabelWins) {
    struct Case {
        std::string existing_scope;  // empty: the workbook
        json params;
        std::string result;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"", {{"range", "A1:C2"}}, R"({"created":2,"skipped":["Region"]})", {"Region=1", "X=Sheet1!$C$2:$C$2"}},
        {"", {{"range", "A1:C2"}, {"replace", true}}, R"({"created":3,"skipped":[]})",
         {"Region=Sheet1!$A$2:$A$2", "X=Sheet1!$C$2:$C$2"}},
        {"Sheet1", {{"range", "A1:C2"}}, R"({"created":3,"skipped":[]})",
         {"Region@0=1", "Region=Sheet1!$A$2:$A$2", "X=Sheet1!$C$2:$C$2"}},
    };
    for (const Case& c : cases) {
        Session session = three_sheets();
        json define = {{"name", "Region"}, {"refersTo", "1"}};
        if (!c.existing_scope.empty()) define["scope"] = c.existing_scope;
        outcome(session, "formulas.defineName", define);
        enter(session, "Sheet1", "A1", "Region");
        enter(session, "Sheet1", "B1", "x");
        enter(session, "Sheet1", "C1", "X");
        EXPECT_EQ(outcome(session, "formulas.createFromSelection", c.params), c.result) << c.params.dump();
        EXPECT_EQ(workbook_names(session), c.names) << c.params.dump();
    }
}

TEST(CreateFromSelection, QuotesTheActiveSheetsName) {
    Session session = three_sheets();
    auto book = *session.docs[0].wb;
    book.sheet_mut(0)->name = "Q1 Data";
    session.docs[0].wb = orlith_engine::WorkbookHandle(std::move(book));
    enter(session, "Q1 Data", "B1", "Total");
    EXPECT_EQ(outcome(session, "formulas.createFromSelection", {{"range", "B1:B2"}}), R"({"created":1,"skipped":[]})");
    EXPECT_EQ(workbook_names(session), std::vector<std::string>{"Total='Q1 Data'!$B$2:$B$2"});
}

}  // namespace
