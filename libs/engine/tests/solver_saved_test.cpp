/*
 * Checks that a solver model saved as hidden defined names in a workbook reads back as the same
 * JSON parameters. Most tests parse parameters into a model, hand a separate workbook object to
 * save_model and compare the resulting names as one line of text; saved_model then turns names
 * back into parameters. Where those parameters are parsed again, the workbook is first installed
 * in the session with the model's sheet active, because saved references come back without a sheet
 * name. The last tests cover replacing an older model and reading incomplete or malformed names.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"
#include "solver_fixture.h"

namespace {

using namespace solver_fixture;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

// Index of "Plan" in the sheet list of saved_book, and so the scope that its names carry: "@1" in
// the expected texts. Reordering the sheets there would break both.
constexpr std::size_t PLAN = 1;

// With these cells Plan!B5 is 6 and Plan!B10 is 1*2+3 = 5. The last two sheet names are chosen for
// quoting: one holds a space, the other reads like a cell reference.
Session saved_book() {
    return book({"Sheet1", "Plan", "Q1 plan", "A1"},
                {{"Plan!B2", "1"}, {"Plan!B3", "2"}, {"Plan!B4", "3"}, {"Plan!B5", "=SUM(B2:B4)"},
                 {"Plan!B10", "=B2*B3+B4"}, {"Plan!C2", "1"}, {"Plan!C3", "2"}, {"Plan!C4", "3"},
                 {"Q1 plan!B10", "=B2"}, {"A1!B10", "=B2"}});
}

// A parse failure is recorded without ending the test, and a default model is returned, so later
// expectations in that test may fail as a consequence. The first message is the one to read.
solver::Model parsed(const Session& session, const json& params) {
    auto model = solver::parse_model(session, params);
    EXPECT_TRUE(model) << model.error().message();
    return model ? *model : solver::Model{};
}

// "name=formula" for every name, with "@sheet" for a scope and "!" for a visible name.
std::string names_text(const Workbook& wb) {
    std::string out;
    for (const DefinedName& name : wb.names) {
        if (!out.empty()) out += ' ';
        out += name.name + "=" + name.formula;
        // The scope comes before the visibility mark, so a visible name on sheet 1 reads
        // "solverx=2@1!".
        if (name.scope) out += "@" + std::to_string(*name.scope);
        if (!name.hidden) out += "!";
    }
    return out;
}

// The workbook becomes the document's, with `active` its active sheet.
void install(Session& session, Workbook wb, std::size_t active) {
    // The active sheet has to be set before the workbook is moved into the handle.
    wb.active_sheet = active;
    session.docs[0].wb = orlith_engine::WorkbookHandle(std::move(wb));
}

// Comparing the dumped text works because the JSON object keeps its keys sorted, so the order in
// which saved_model adds them does not matter. "none" means that no model was found for the sheet.
std::string saved_text(const Workbook& wb, std::size_t sheet) {
    const auto params = solver::saved_model(wb, sheet);
    return params ? params->dump() : "none";
}

// Covers the relation codes: 1 for <=, 3 for >=, 4 for int and 5 for bin. The last two have no
// right side of their own, so a quoted word is stored there.
TEST(SolverSaved, NamesAreWrittenInOrderAndReadBack) {
    Session session = saved_book();
    Workbook wb = workbook(session);
    solver::Model model = parsed(session, {{"objective", "Plan!B10"},
                                           {"variables", "B2:B4, D1"},
                                           {"constraints", {"B5 <= 10", "B2:B4 >= C2:C4", "B2 int", "B3 bin"}}});
    // Pieces naming another sheet are stored on the model's; pieces that are not references are dropped.
    model.variables_text = "B2:B4, Sheet1!D1, x";
    // The variables are written from variables_text, which was changed after parsing: Sheet1!D1
    // becomes Plan!$D$1 and x disappears.
    solver::save_model(wb, model);
    EXPECT_EQ(names_text(wb),
              "solver_opt=Plan!$B$10@1 solver_typ=1@1 solver_val=0@1 solver_adj=Plan!$B$2:$B$4,Plan!$D$1@1 "
              "solver_lhs1=Plan!$B$5@1 solver_rel1=1@1 solver_rhs1=10@1 "
              "solver_lhs2=Plan!$B$2:$B$4@1 solver_rel2=3@1 solver_rhs2=Plan!$C$2:$C$4@1 "
              "solver_lhs3=Plan!$B$2@1 solver_rel3=4@1 solver_rhs3=\"integer\"@1 "
              "solver_lhs4=Plan!$B$3@1 solver_rel4=5@1 solver_rhs4=\"binary\"@1 "
              "solver_num=4@1 solver_neg=1@1 solver_eng=1@1 solver_ver=3@1");
    // The read-back loses the sheet name and the dollar signs, and it spells out settings the
    // parameters left at their defaults, such as the goal max and the method grg.
    EXPECT_EQ(saved_text(wb, PLAN),
              R"({"constraints":["B5 <= 10","B2:B4 >= C2:C4","B2 int","B3 bin"],"goal":"max","method":"grg",)"
              R"("nonNegative":true,"objective":"B10","value":0.0,"variables":"B2:B4,D1"})");
}

TEST(SolverSaved, GoalsMethodsAndNumbersTakeTheirCodes) {
    struct Case {
        json params;
        const char* names;  // the names after "solver_adj" left out
        const char* read;
    };
    // The codes run 1 max, 2 min, 3 value for solver_typ; 1 grg, 2 simplex, 3 evolutionary for
    // solver_eng; and 1 yes, 2 no for solver_neg and solver_rbv. The second case also shows a
    // percentage stored as its number: 10% becomes 0.1.
    const Case cases[] = {
        {{{"goal", "value"}, {"value", 2.5}, {"method", "simplex"}, {"nonNegative", false}},
         "solver_opt=Plan!$B$10 solver_typ=3 solver_val=2.5 solver_num=0 solver_neg=2 solver_eng=2 solver_ver=3",
         R"({"constraints":[],"goal":"value","method":"simplex","nonNegative":false,"objective":"B10","value":2.5,)"
         R"("variables":"B2"})"},
        {{{"goal", "min"}, {"constraints", {"B5 <= 10%"}}},
         "solver_opt=Plan!$B$10 solver_typ=2 solver_val=0 solver_lhs1=Plan!$B$5 solver_rel1=1 solver_rhs1=0.1 "
         "solver_num=1 solver_neg=1 solver_eng=1 solver_ver=3",
         R"({"constraints":["B5 <= 0.1"],"goal":"min","method":"grg","nonNegative":true,"objective":"B10",)"
         R"("value":0.0,"variables":"B2"})"},
        {{{"method", "evolutionary"}, {"populationSize", 40}, {"mutationRate", 0.25}, {"randomSeed", 9},
          {"requireBounds", false}, {"convergence", 0.5}, {"generationsWithoutImprovement", 3}},
         "solver_opt=Plan!$B$10 solver_typ=1 solver_val=0 solver_num=0 solver_neg=1 solver_eng=3 solver_ssz=40 "
         "solver_mrt=0.25 solver_rsd=9 solver_rbv=2 solver_ver=3",
         R"({"constraints":[],"goal":"max","method":"evolutionary","mutationRate":0.25,"nonNegative":true,)"
         R"("objective":"B10","populationSize":40.0,"randomSeed":9.0,"requireBounds":false,"value":0.0,)"
         R"("variables":"B2"})"},
    };
    for (const Case& c : cases) {
        Session session = saved_book();
        json params = c.params;
        params["objective"] = "Plan!B10";
        params["variables"] = "B2";
        Workbook wb = workbook(session);
        solver::save_model(wb, parsed(session, params));
        // The variables are the same in each case, so their name is taken out to keep the expected
        // texts short.
        std::erase_if(wb.names, [](const DefinedName& name) { return name.name == "solver_adj"; });
        std::string names;
        for (const DefinedName& name : wb.names) names += (names.empty() ? "" : " ") + name.name + "=" + name.formula;
        EXPECT_EQ(names, c.names);
        // The name goes back at the end of the list, after solver_ver, which also shows that
        // reading does not depend on the order in which save_model wrote the names.
        wb.names.push_back(DefinedName{"solver_adj", PLAN, "Plan!$B$2", {}, true});
        EXPECT_EQ(saved_text(wb, PLAN), c.read);
        // Read on its sheet, the model comes back but for the options that are not kept.
        const solver::Model model = parsed(session, params);
        // The saved parameters say "B10" and not "Plan!B10", so Plan must be the active sheet for
        // them to parse onto the same cells.
        install(session, std::move(wb), PLAN);
        const solver::Model again = parsed(session, solver::saved_model(workbook(session), PLAN).value());
        // Convergence and the generations without improvement have no defined name, so they come
        // back as defaults. Resetting them in the expected options lets the rest be compared as a
        // whole.
        solver::EvoOptions kept = model.evo;
        kept.convergence = solver::EvoOptions{}.convergence;
        kept.stall_generations = solver::EvoOptions{}.stall_generations;
        EXPECT_TRUE(again.evo == kept);
        EXPECT_EQ(again.goal, model.goal);
        EXPECT_EQ(again.target, model.target);
        EXPECT_EQ(again.method, model.method);
        EXPECT_EQ(again.non_negative, model.non_negative);
    }
}

// The saved objective reads back on the sheet the model was read from.
TEST(SolverSaved, SheetNamesAreQuotedAndReadBackOnTheirSheet) {
    struct Case {
        const char* objective;
        std::size_t sheet;
        const char* opt;
    };
    const Case cases[] = {
        {"'Q1 plan'!B10", 2, "'Q1 plan'!$B$10"},
        {"'A1'!B10", 3, "'A1'!$B$10"},
    };
    for (const Case& c : cases) {
        Session session = saved_book();
        Workbook wb = workbook(session);
        const solver::Model model = parsed(session, {{"objective", c.objective}, {"variables", "B2"}});
        EXPECT_EQ(model.sheet, c.sheet);
        solver::save_model(wb, model);
        // The objective is the first name written, so front() is solver_opt here; the fixture's
        // workbook starts without names.
        EXPECT_EQ(wb.names.front().formula, c.opt);
        const json read = solver::saved_model(wb, c.sheet).value();
        EXPECT_EQ(read["objective"], "B10");
        install(session, std::move(wb), c.sheet);
        const auto again = solver::parse_model(session, read);
        ASSERT_TRUE(again) << again.error().message();
        // Whole models can be compared here because the parameters set nothing that saving leaves
        // out.
        EXPECT_TRUE(*again == model);
    }
}

TEST(SolverSaved, SavingReplacesOnlyTheSheetsModel) {
    Session session = saved_book();
    Workbook wb = workbook(session);
    // Only the first of these may go: it is a solver name on Plan, matched despite its capitals.
    // Keep has another name and no scope, the second solver_opt belongs to sheet 2, and solverx
    // lacks the underscore.
    wb.names = {DefinedName{"Solver_Opt", PLAN, "Plan!$A$1", {}, true}, DefinedName{"Keep", std::nullopt, "1", {}, false},
                DefinedName{"solver_opt", 2, "'Q1 plan'!$B$10", {}, true},
                DefinedName{"solverx", PLAN, "2", {}, false}};
    const json five{"B5 <= 1", "B5 <= 2", "B5 <= 3", "B5 <= 4", "B5 <= 5"};
    solver::save_model(wb, parsed(session, {{"objective", "Plan!B10"}, {"variables", "B2"}, {"constraints", five}}));
    // The second save has fewer constraints than the first, so the numbered names 3 to 5 must
    // vanish and not linger behind solver_num=2.
    solver::save_model(wb, parsed(session, {{"objective", "Plan!B10"}, {"variables", "B2"},
                                            {"constraints", {"B5 <= 1", "B5 <= 2"}}}));
    EXPECT_EQ(names_text(wb),
              "Keep=1! solver_opt='Q1 plan'!$B$10@2 solverx=2@1! solver_opt=Plan!$B$10@1 solver_typ=1@1 "
              "solver_val=0@1 solver_adj=Plan!$B$2@1 solver_lhs1=Plan!$B$5@1 solver_rel1=1@1 solver_rhs1=1@1 "
              "solver_lhs2=Plan!$B$5@1 solver_rel2=1@1 solver_rhs2=2@1 solver_num=2@1 solver_neg=1@1 "
              "solver_eng=1@1 solver_ver=3@1");

    Workbook elsewhere = workbook(session);
    solver::Model off_book = parsed(session, {{"objective", "Plan!B10"}, {"variables", "B2"}});
    // The book has sheets 0 to 3. A model whose sheet does not exist writes no names at all.
    off_book.sheet = 9;
    solver::save_model(elsewhere, off_book);
    EXPECT_TRUE(elsewhere.names.empty());
}

TEST(SolverSaved, ReadingIsLenient) {
    struct Case {
        std::vector<DefinedName> names;
        const char* read;
    };
    const auto on_plan = [](const char* name, const char* formula) {
        return DefinedName{name, PLAN, formula, {}, true};
    };
    const auto everywhere = [](const char* name, const char* formula) {
        return DefinedName{name, std::nullopt, formula, {}, true};
    };
    // Unknown codes and unreadable numbers fall back to defaults: solver_typ 7 gives max and
    // solver_val abc gives 0. A missing right side leaves "B5 <= ", a constraint with relation 6
    // is dropped, and a count of 9999 yields just the two constraints that have names. In the
    // fifth case the workbook-wide objective, listed first, is taken over the sheet's own.
    const Case cases[] = {
        {{}, "none"},
        {{on_plan("solver_opt", " = ")}, "none"},
        {{DefinedName{"solver_opt", 2, "B1", {}, true}}, "none"},
        {{on_plan("SOLVER_OPT", "=Plan!$C$1")},
         R"({"constraints":[],"goal":"max","method":"grg","nonNegative":true,"objective":"C1","value":0.0,"variables":""})"},
        {{everywhere("solver_opt", "Plan!$A$1"), on_plan("solver_opt", "Plan!$B$1"), on_plan("solver_typ", "7"),
          on_plan("solver_val", "abc"), on_plan("solver_eng", "7"), on_plan("solver_neg", " 2 ")},
         R"({"constraints":[],"goal":"max","method":"grg","nonNegative":false,"objective":"A1","value":0.0,"variables":""})"},
        {{on_plan("solver_opt", "B1"), on_plan("solver_num", "2"), on_plan("solver_lhs1", "Plan!$B$5"),
          on_plan("solver_rel1", "1"), on_plan("solver_lhs2", "Plan!$B$6"), on_plan("solver_rel2", "6"),
          on_plan("solver_rhs2", "1"), on_plan("solver_eng", "2")},
         R"({"constraints":["B5 <= "],"goal":"max","method":"simplex","nonNegative":true,"objective":"B1",)"
         R"("value":0.0,"variables":""})"},
        {{on_plan("solver_opt", "B1"), on_plan("solver_num", "9999"), on_plan("solver_lhs1", "$B$5, x!$B$6,"),
          on_plan("solver_rel1", "2"), on_plan("solver_rhs1", "'It''s'!$C$5"), on_plan("solver_lhs2", "B7"),
          on_plan("solver_rel2", "5"), on_plan("solver_rhs2", "junk"), on_plan("solver_rbv", "1"),
          on_plan("solver_ssz", "x"), on_plan("solver_adj", "Plan!$B$2:$B$3")},
         R"({"constraints":["B5,B6, = C5","B7 bin"],"goal":"max","method":"grg","nonNegative":true,"objective":"B1",)"
         R"("requireBounds":true,"value":0.0,"variables":"B2:B3"})"},
    };
    for (const Case& c : cases) {
        Workbook wb = Workbook::make();
        wb.names = c.names;
        EXPECT_EQ(saved_text(wb, PLAN), c.read);
    }
}

}  // namespace
