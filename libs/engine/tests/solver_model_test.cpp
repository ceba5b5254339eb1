/*
 * Runs the solver's parameter parser and its text helpers over tables of inputs and compares the
 * results as flat strings. In the tables that parse a model or a constraint, the expected text is
 * either a summary of the parsed value or the exact refusal message, so accepted and refused
 * inputs sit side by side. Those tests read the small workbook built by plan_book, whose mix of
 * constants, formulas and awkward sheet names decides which rows are refused. Later tests write a
 * parsed model back to JSON and parse it again, then check the labels derived for cells, first by
 * hand-made cases and then against a simple reference walk.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "solver_fixture.h"

namespace {

using namespace solver_fixture;
using orlith_core::addr::CellRef;
using solver::Model;

// Sheet1 is active; the model's cells are on Plan.
Session plan_book() {
    // The same addresses hold different things on different sheets, and the cases depend on it.
    // Plan!B3 is a constant but Sheet1!B3 is a formula, so B2:B3 is a valid variable range only
    // under a Plan objective. Plan!B5 is a formula and Plan!B9 a constant, which makes them the
    // refused variable and the refused objective. The sheet named A1 looks like a cell address and
    // Q1 plan contains a space, so references to them need quotes.
    return book({"Sheet1", "Plan", "A1", "Q1 plan"},
                {{"B10", "=1"}, {"B2", "1"}, {"B3", "=1"},
                 {"Plan!B2", "1"}, {"Plan!B3", "2"}, {"Plan!B4", "3"}, {"Plan!B5", "=SUM(B2:B4)"},
                 {"Plan!B6", "4"}, {"Plan!B9", "5"}, {"Plan!B10", "=B2*B3+B4"}, {"Plan!C2", "1"},
                 {"Plan!C3", "2"}, {"Plan!C4", "3"}, {"Plan!C5", "4"},
                 {"A1!B10", "=B2"}, {"A1!B2", "1"}, {"Q1 plan!B10", "=B2"}});
}

// The first argument is taken by value, so the caller's base object stays unchanged between rows.
// A key present in both takes its value from the second object.
json merged(json params, const json& more) {
    for (const auto& [key, value] : more.items()) params[key] = value;
    return params;
}

TEST(SolverModel, ObjectiveAndVariablesResolveOnTheObjectivesSheet) {
    struct Case {
        const char* params;
        const char* want;  // "sheet!objective | variables" or the message
    };
    // Variables without a sheet name resolve on the objective's sheet, not on the active one.
    // Overlapping areas collapse, so " B2:B4 , B3 " yields three cells, yet the limit of 200
    // counts cells before duplicates go: B1:B100,B1:B101 is 100 + 101 = 201 and is refused
    // although it names only 101 distinct cells. That range also covers the formulas in B5 and
    // B10, so the size check has to come before the one for constants. A list that mixes sheets
    // fails as a reference, while one wholly on another sheet gets its own message.
    const Case cases[] = {
        {R"({"objective": "Plan!B10", "variables": "B2:B4"})", "Plan!B10 | B2,B3,B4"},
        {R"({"setObjective": "plan!b10", "changing": " B2:B4 , B3 "})", "Plan!B10 | B2,B3,B4"},
        {R"({"set": "Plan!B10", "byChanging": "B2:B4,B2:B4"})", "Plan!B10 | B2,B3,B4"},
        {R"({"objective": "B10", "variables": "B2"})", "Sheet1!B10 | B2"},
        {R"({"objective": "'A1'!B10", "variables": "B2"})", "A1!B10 | B2"},
        {R"({"objective": "B2:B3", "variables": "B2"})", "The objective must be a single cell."},
        {R"({"objective": "B2,B3", "variables": "B2"})", "The objective must be a single cell."},
        {R"({"objective": "Nope!B2", "variables": "B2"})", "The objective must be a single cell."},
        {R"({"variables": "B2"})", "The objective must be a single cell."},
        {R"({"objective": 5, "variables": "B2"})", "The objective must be a single cell."},
        {R"({"objective": "Plan!B9", "variables": "B2"})", "The objective cell must contain a formula."},
        {R"({"objective": "Plan!B10", "variables": "B1:B100,B1:B101"})", "Too many variable cells (at most 200)."},
        {R"({"objective": "Plan!B10", "variables": "A:A"})", "Too many variable cells (at most 200)."},
        {R"({"objective": "Plan!B10", "variables": "1:1"})", "Too many variable cells (at most 200)."},
        {R"({"objective": "Plan!B10", "variables": "x"})", "The variable cells must be a reference like B2:B4."},
        {R"({"objective": "Plan!B10"})", "The variable cells must be a reference like B2:B4."},
        {R"({"objective": "Plan!B10", "variables": " , "})", "The variable cells must be a reference like B2:B4."},
        {R"({"objective": "Plan!B10", "variables": "B2,Sheet1!B3"})",
         "The variable cells must be a reference like B2:B4."},
        {R"({"objective": "Plan!B10", "variables": "Sheet1!B2"})",
         "The variable cells must be on the objective cell's sheet."},
        {R"({"objective": "Plan!B10", "variables": "B2:B5"})", "Variable cells must hold constants, not formulas."},
        {R"({"objective": "B10", "variables": "B2:B3"})", "Variable cells must hold constants, not formulas."},
    };
    Session session = plan_book();
    for (const Case& c : cases) {
        const auto model = solver::parse_model(session, json::parse(c.params));
        EXPECT_EQ(shown_or_error(model,
                                 [&](const Model& m) {
                                     // The model stores its sheet as an index, so the name is
                                     // looked up for display and appears without quotes. Variables
                                     // are shown without a sheet because they share the
                                     // objective's.
                                     return workbook(session).sheet(m.sheet)->name + "!" + m.objective.a1() +
                                            " | " + cells_text(m.variables);
                                 }),
                  c.want)
            << c.params;
    }
}

TEST(SolverModel, GoalMethodAndSignReadTheirAliases) {
    struct Case {
        const char* params;
        const char* want;  // "goal target method non-negative" or the message
    };
    // Goal names ignore case but are not trimmed: " max" is refused, with its space kept in the
    // message. Methods also ignore spaces, underscores and hyphens, which is why Quasi-Newton is
    // reported as quasinewton. A goal that is not text is no error, and nonNegative only changes
    // for a real JSON boolean, so "no" leaves it true. The target may be typed text, where "50%"
    // means 0.5.
    const Case cases[] = {
        {R"({})", "max 0.0 grg true"},
        {R"({"goal": "Minimize", "nonNegative": false})", "min 0.0 grg false"},
        {R"({"goal": 3, "to": "MAXIMUM", "nonNegative": "no"})", "max 0.0 grg true"},
        {R"({"goal": "value", "value": "1,000"})", "value 1000.0 grg true"},
        {R"({"to": "Value Of", "value": 2.5})", "value 2.5 grg true"},
        {R"({"goal": "valueof", "value": "50%"})", "value 0.5 grg true"},
        {R"({"goal": "value", "value": "abc"})",
         "invalid parameters for `data.solver`: goal `value` needs a number in `value`"},
        {R"({"goal": "value"})", "invalid parameters for `data.solver`: goal `value` needs a number in `value`"},
        {R"({"goal": "UP"})", "invalid parameters for `data.solver`: unknown goal `up` (max, min or value)"},
        {R"({"goal": " max"})", "invalid parameters for `data.solver`: unknown goal ` max` (max, min or value)"},
        {R"({"method": "GRG Nonlinear"})", "max 0.0 grg true"},
        {R"({"method": "Simplex LP"})", "max 0.0 simplex true"},
        {R"({"method": "simplex_lp"})", "max 0.0 simplex true"},
        {R"({"method": "Linear"})", "max 0.0 simplex true"},
        {R"({"method": "Genetic"})", "max 0.0 evolutionary true"},
        {R"({"method": "evolutionary", "goal": "min"})", "min 0.0 evolutionary true"},
        {R"({"method": "newton"})",
         "invalid parameters for `data.solver`: unknown method `newton` (grg, simplex or evolutionary)"},
        {R"({"method": "Quasi-Newton"})",
         "invalid parameters for `data.solver`: unknown method `quasinewton` (grg, simplex or evolutionary)"},
    };
    // Both arrays are indexed by the enum's numeric value, so their order has to match the
    // declarations of the method and goal enums. Reordering an enum would print the wrong names
    // here, and a fourth enumerator would read past the end.
    static constexpr const char* METHODS[] = {"simplex", "grg", "evolutionary"};
    static constexpr const char* GOALS[] = {"max", "min", "value"};
    Session session = plan_book();
    // A valid objective and variable list go into each row, so a refusal can only come from the
    // goal, value or method under test.
    const json base{{"objective", "Plan!B10"}, {"variables", "B2:B4"}};
    for (const Case& c : cases) {
        const auto model = solver::parse_model(session, merged(base, json::parse(c.params)));
        EXPECT_EQ(shown_or_error(model,
                                 [](const Model& m) {
                                     // Dumping the double through json gives its shortest exact
                                     // form with a decimal point, such as 0.0 or 2.5, where
                                     // std::to_string would pad it to six decimals.
                                     return std::string(GOALS[static_cast<int>(m.goal)]) + " " +
                                            json(m.target).dump() + " " + METHODS[static_cast<int>(m.method)] + " " +
                                            (m.non_negative ? "true" : "false");
                                 }),
                  c.want)
            << c.params;
    }
}

TEST(SolverModel, ConstraintsReadTextAndObjectForms) {
    struct Case {
        const char* element;
        const char* want;  // constraint_text or the message
    };
    // The right side is either a number or a reference, and its original text is kept beside the
    // parsed value: "1e3" stays 1e3 and reads as 1000.0. A leading equals sign on a reference is
    // dropped, but an expression such as C5*2 is refused. Int and bin take no right side and
    // ignore one that is given. In the object form a key that is present wins even when null, so
    // "rhs": null is refused despite the "value": 4 next to it. Sides pair up cell by cell unless
    // the right one is a single cell.
    const Case cases[] = {
        {R"("B5 <= 10")", "B5 <= 10 (number 10.0)"},
        {R"("B5 =< 10")", "B5 <= 10 (number 10.0)"},
        {R"("  B5≤10 ")", "B5 <= 10 (number 10.0)"},
        {R"("B5 == 10")", "B5 = 10 (number 10.0)"},
        {R"("B5 = 10")", "B5 = 10 (number 10.0)"},
        {R"("B5 => C5")", "B5 >= C5 (cells C5)"},
        {R"("B5 ≥ 1e3")", "B5 >= 1e3 (number 1000.0)"},
        {R"("B5 < 10")", "invalid parameters for `data.solver`: not a constraint: `B5 < 10`"},
        {R"("B2:B4 >= C2:C4")", "B2,B3,B4 >= C2:C4 (cells C2,C3,C4)"},
        {R"("B2:B4 >= C2")", "B2,B3,B4 >= C2 (cells C2)"},
        {R"("B2:B4 >= C2:C3")", "The constraint's two sides must be the same size (or the right side one cell)."},
        {R"("B2 int")", "B2 int"},
        {R"("B2 integer")", "B2 int"},
        {R"("B2int")", "B2 int"},
        {R"("b3:B4 BIN")", "B3,B4 bin"},
        {R"({"cell": "B2", "op": "Binary"})", "B2 bin"},
        {R"({"lhs": "B2", "op": "int", "rhs": 5})", "B2 int"},
        {R"({"lhs": "B6", "op": "=", "rhs": 3})", "B6 = 3 (number 3.0)"},
        {R"({"range": "B6", "relation": "ge", "value": 0.25})", "B6 >= 0.25 (number 0.25)"},
        {R"({"lhs": "B6", "op": "<=", "rhs": " =C5 "})", "B6 <= C5 (cells C5)"},
        {R"({"lhs": "B6", "op": "="})", "invalid parameters for `data.solver`: missing the constraint's right side"},
        {R"({"lhs": "B6", "op": "=", "rhs": null, "value": 4})",
         "invalid parameters for `data.solver`: missing the constraint's right side"},
        {R"({"lhs": "B6", "op": "=", "rhs": true})",
         "invalid parameters for `data.solver`: missing the constraint's right side"},
        {R"({"lhs": "B6", "op": "~", "rhs": 3})", "invalid parameters for `data.solver`: unknown constraint relation `~`"},
        {R"({"lhs": "B6", "rhs": 3})", "invalid parameters for `data.solver`: unknown constraint relation ``"},
        {"5", "invalid parameters for `data.solver`: a constraint is a string like \"B5 <= 10\" or {lhs, op, rhs}"},
        {R"("B5 <= =C5")", "B5 <= C5 (cells C5)"},
        {R"("B5 <= 10%")", "B5 <= 10% (number 0.1)"},
        {R"("B5 <= =C5*2")", "invalid parameters for `data.solver`: not a reference: `C5*2`"},
        {R"("B5 <=")", "invalid parameters for `data.solver`: not a reference: ``"},
        {R"("A:A <= 3")", "invalid parameters for `data.solver`: too many cells (at most 1000)"},
        {R"("Nope!B5 <= 3")", "invalid parameters for `data.solver`: no sheet named `Nope`"},
        {R"("B5,Sheet1!B6 <= 3")", "invalid parameters for `data.solver`: all cells of a reference must be on one sheet"},
        {R"("Sheet1!B5 <= 3")", "Constraint cells must be on the objective cell's sheet."},
        {R"("B5 <= Sheet1!C5")", "Constraint cells must be on the objective cell's sheet."},
        // The first listed operator splits the text wherever it stands, inside a sheet name too.
        {R"("'a<=b'!B5 = 3")", "invalid parameters for `data.solver`: not a reference: `'a`"},
    };
    Session session = plan_book();
    for (const Case& c : cases) {
        // Sheet index 1 is Plan, the sheet that unqualified references resolve on and that both
        // sides have to stay on. No variable list is passed in, so "B2 int" is accepted here;
        // whether it names a variable cell is checked when the whole model is parsed.
        const auto constraint = solver::parse_constraint(workbook(session), 1, json::parse(c.element));
        EXPECT_EQ(shown_or_error(constraint, constraint_text), c.want) << c.element;
    }
}

TEST(SolverModel, ConstraintListIsCheckedAsAWhole) {
    json too_many = json::array();
    // One more than the limit of 1000, while the cells covered are few enough not to trip the cell
    // limit's message first.
    for (int i = 0; i < 1001; ++i) too_many.push_back("B5 <= 1");
    struct Case {
        json constraints;
        const char* want;  // the constraints, "; "-joined, or the message
    };
    // Cells are summed across the list: B11:B1010 alone covers exactly 1000 and would pass, and B5
    // brings the total to 1001. Integer and binary cells must lie wholly inside the variables
    // B2:B4, so B4:B5 is refused because of B5 alone. An explicit null is not the same as leaving
    // the key out, which other tests do without error. One bad element refuses the whole model.
    const Case cases[] = {
        {json::array({"B5 <= 10", "B2 int", "B3:B4 bin"}), "B5 <= 10 (number 10.0); B2 int; B3,B4 bin"},
        {nullptr, "invalid parameters for `data.solver`: `constraints` must be an array"},
        {"B5 <= 3", "invalid parameters for `data.solver`: `constraints` must be an array"},
        {too_many, "Too many constraints (at most 1000)."},
        {json::array({"B11:B1010 <= 1", "B5 <= 1"}), "Too many constraints (at most 1000 cells)."},
        {json::array({"B9 int"}), "Integer and binary constraints must be on variable cells."},
        {json::array({"B4:B5 bin"}), "Integer and binary constraints must be on variable cells."},
        {json::array({"B5 <= 1", 7}),
         "invalid parameters for `data.solver`: a constraint is a string like \"B5 <= 10\" or {lhs, op, rhs}"},
    };
    Session session = plan_book();
    for (const Case& c : cases) {
        const json params{{"objective", "Plan!B10"}, {"variables", "B2:B4"}, {"constraints", c.constraints}};
        const auto model = solver::parse_model(session, params);
        // The failure label is cut to 80 characters because the 1001-element list would otherwise
        // flood the output.
        EXPECT_EQ(shown_or_error(model,
                                 [](const Model& m) {
                                     std::string out;
                                     for (const auto& con : m.constraints)
                                         out += (out.empty() ? "" : "; ") + constraint_text(con);
                                     return out;
                                 }),
                  c.want)
            << c.constraints.dump().substr(0, 80);
    }
}

TEST(SolverModel, NoWorkbookIsRefused) {
    const Session empty;
    // The empty parameters lack an objective too, so this message also shows that the workbook is
    // checked before the parameters.
    EXPECT_EQ(solver::parse_model(empty, json::object()).error().message(), "no workbook open");
}

TEST(SolverModel, EvolutionaryOptionsAreClampedOrKeepTheirDefaults) {
    struct Case {
        const char* params;
        const char* want;  // population rate seed convergence stall bounds
    };
    // Numbers outside a range move to its nearest end: population 5 becomes 10 and 5000 becomes
    // 1000, and a seed of 1e12 becomes 4294967295 instead of wrapping around. Fractions are cut
    // off, so 250.9 gives 250. Numeric text counts as a number, but unreadable text, null, or the
    // string "false" for a boolean leaves the default. Parameters that are not an object at all
    // give the defaults as well.
    const Case cases[] = {
        {R"({})", "100 0.075 0 0.0001 50 true"},
        {R"(5)", "100 0.075 0 0.0001 50 true"},
        {R"({"populationSize": 5, "randomSeed": -1})", "10 0.075 0 0.0001 50 true"},
        {R"({"populationSize": "5000", "randomSeed": 1e12})", "1000 0.075 4294967295 0.0001 50 true"},
        {R"({"populationSize": 250.9, "randomSeed": " 7 "})", "250 0.075 7 0.0001 50 true"},
        {R"({"mutationRate": 2, "convergence": -1})", "100 1.0 0 0.0 50 true"},
        {R"({"mutationRate": "abc", "convergence": "5%"})", "100 0.075 0 0.05 50 true"},
        {R"({"generationsWithoutImprovement": 0})", "100 0.075 0 0.0001 1 true"},
        {R"({"generationsWithoutImprovement": 1e9})", "100 0.075 0 0.0001 100000 true"},
        {R"({"requireBounds": "false"})", "100 0.075 0 0.0001 50 true"},
        {R"({"requireBounds": false, "populationSize": null})", "100 0.075 0 0.0001 50 false"},
    };
    for (const Case& c : cases) {
        const solver::EvoOptions evo = solver::evo_options(json::parse(c.params));
        // The two fractional options go through json because std::to_string would show 0.0001 as
        // 0.000100.
        const std::string got = std::to_string(evo.population) + " " + json(evo.mutation_rate).dump() + " " +
                                std::to_string(evo.seed) + " " + json(evo.convergence).dump() + " " +
                                std::to_string(evo.stall_generations) + " " + (evo.require_bounds ? "true" : "false");
        EXPECT_EQ(got, c.want) << c.params;
    }
}

TEST(SolverModel, NumTextReadsTypedNumbers) {
    struct Case {
        std::string_view text;
        std::optional<double> want;
    };
    // Text that overflows a double, like 1e999, yields no value instead of infinity. Grouping
    // commas, a percent sign, a currency sign and outer spaces are accepted.
    const Case cases[] = {{" 1,000 ", 1000}, {"10%", 0.1}, {"1e3", 1000}, {"abc", std::nullopt},
                          {"", std::nullopt}, {"1e999", std::nullopt}, {"$2.50", 2.5}};
    for (const Case& c : cases) EXPECT_EQ(solver::num_text(c.text), c.want) << c.text;
}

TEST(SolverModel, RefTextQuotesTheSheetAndAnchorsEveryCorner) {
    struct Case {
        std::string_view sheet;
        std::string_view text;
        const char* want;
    };
    // The given sheet replaces whatever sheet the text names, so Other!B2 comes out as Plan!$B$2.
    // Pieces that are not references are dropped silently. Corners are put in order, turning
    // c3:$B$1 into $B$1:$C$3, and whole columns become explicit rows 1 to 1048576. Letters,
    // digits, underscores and dots can stay bare unless the name starts with a digit; an
    // apostrophe inside quotes is doubled.
    const Case cases[] = {
        {"Plan", "B2:B4, D1", "Plan!$B$2:$B$4,Plan!$D$1"},
        {"Plan", "Other!B2, x, ,'It''s'!c3:$B$1", "Plan!$B$2,Plan!$B$1:$C$3"},
        {"Plan", "A:B", "Plan!$A$1:$B$1048576"},
        {"Plan", "nothing", ""},
        {"Sheet1", "B2", "Sheet1!$B$2"},
        {"Q_4", "B2", "Q_4!$B$2"},
        {"Data.2024", "B2", "Data.2024!$B$2"},
        {"Q1 plan", "B10", "'Q1 plan'!$B$10"},
        {"1Q", "B2", "'1Q'!$B$2"},
        {"A B", "B2", "'A B'!$B$2"},
        {"A-B", "B2", "'A-B'!$B$2"},
        {"It's", "B2", "'It''s'!$B$2"},
        {"", "B2", "''!$B$2"},
        // Bare, these would read as a cell or a logical.
        {"A1", "B2", "'A1'!$B$2"},
        {"XFD1048576", "B2", "'XFD1048576'!$B$2"},
        {"TRUE", "B2", "'TRUE'!$B$2"},
    };
    for (const Case& c : cases) EXPECT_EQ(solver::ref_text(c.sheet, c.text), c.want) << c.sheet << " " << c.text;
}

TEST(SolverModel, ModelParamsRebuildTheSameModel) {
    // A brace list becomes a JSON object only when its elements are all two-item lists starting
    // with a string, and an array otherwise. That makes the lhs/op/rhs group an object while the
    // surrounding constraint list stays an array. The evolutionary options all differ from their
    // defaults, since a default value would look the same whether it was written or dropped.
    const json models[] = {
        {{"objective", "Plan!B10"},
         {"variables", "B2:B4, B6"},
         {"constraints",
          {"B5 <= 10", "B2:B4 >= C2:C4", "B2 int", "B3bin", "B5 >= =C5", "B6 <= 10%",
           {{"lhs", "B6"}, {"op", "="}, {"rhs", 3}}, {{"cell", " B4 "}, {"op", "ge"}, {"rhs", "C4"}}}}},
        {{"objective", "Plan!B10"},
         {"goal", "Value of"},
         {"value", "2.5"},
         {"variables", "B2"},
         {"method", "Genetic"},
         {"populationSize", 37},
         {"mutationRate", 0.5},
         {"randomSeed", 12},
         {"convergence", 0.01},
         {"generationsWithoutImprovement", 9},
         {"requireBounds", false}},
        {{"objective", "'A1'!B10"}, {"goal", "min"}, {"variables", "B2"}, {"method", "LP"}, {"nonNegative", false}},
        {{"objective", "'Q1 plan'!B10"}, {"variables", "B2"}, {"constraints", {"B2 <= 0.1"}}},
    };
    Session session = plan_book();
    for (const json& params : models) {
        const auto model = solver::parse_model(session, params);
        ASSERT_TRUE(model) << model.error().message();
        const json written = solver::model_params(workbook(session), *model);
        const auto again = solver::parse_model(session, written);
        ASSERT_TRUE(again) << again.error().message() << "\n" << written.dump();
        // The models are compared instead of the parameters because the input uses aliases and
        // typed numbers that the written form does not repeat.
        EXPECT_TRUE(*again == *model) << written.dump();
        // Writing the reparsed model must reproduce the same JSON, so saving repeatedly cannot
        // make it drift.
        EXPECT_EQ(solver::model_params(workbook(session), *again), written);
    }
}

TEST(SolverModel, ModelParamsWriteTheExchangeForm) {
    Session session = plan_book();
    const auto model = solver::parse_model(
        session, json{{"objective", "'A1'!B10"}, {"variables", "B2"}, {"constraints", {"B2 int", "B2 <= 0.25"}}});
    ASSERT_TRUE(model);
    // Comparing raw text works because json objects keep their keys sorted. Goal, method,
    // nonNegative and value are written although the input left them out, and the evolutionary
    // options do not appear for a grg model. Only the objective carries the sheet, since the
    // variables resolve against it.
    EXPECT_EQ(solver::model_params(workbook(session), *model).dump(),
              R"({"constraints":["B2 int","B2 <= 0.25"],"goal":"max","method":"grg","nonNegative":true,)"
              R"("objective":"'A1'!B10","value":0.0,"variables":"B2"})");
}

// ---- Cell labels ----

TEST(SolverModel, CellNameJoinsTheRowAndColumnLabels) {
    struct Case {
        Cells cells;
        const char* want;  // the label of C3
    };
    // The nearest text to the left comes first, then the nearest text above. Numbers, logicals,
    // errors and blank text are stepped over, and cells below, to the right or on the diagonal do
    // not count. The chosen text is not trimmed, so "Near " and "Top" join with two spaces. In the
    // spill case A1 fills A1:C1 and A3 fills A3:B3, which puts "Top" above C3 and "b" directly
    // left of it.
    const Case cases[] = {
        {{{"A3", "Price"}, {"C1", "Q1"}}, "Price Q1"},
        {{{"A3", "Price"}, {"B3", "7"}, {"C2", "TRUE"}}, "Price"},
        {{{"C1", "Q1"}, {"B3", "  "}}, "Q1"},
        {{{"A3", "Far"}, {"B3", "Near "}, {"C1", "Top"}, {"C2", "#N/A"}}, "Near  Top"},
        {{{"A3", "=\"Made\""}, {"C1", "=UPPER(\"low\")"}}, "Made LOW"},
        // Spilled values count like stored ones.
        {{{"A1", "={\"x\",\"y\",\"Top\"}"}, {"A3", "={\"a\",\"b\"}"}}, "b Top"},
        {{{"C4", "Below"}, {"D3", "Right"}, {"B2", "Diagonal"}}, ""},
    };
    for (const Case& c : cases) {
        // A new workbook for each row keeps one case's labels out of the next.
        Session session = book({"Sheet1"}, c.cells);
        // Row and column are zero-based, so 2, 2 is C3.
        EXPECT_EQ(solver::cell_name(*workbook(session).sheet(0), 2, 2), c.want) << c.want;
    }
}

// The plain walk the label is defined by: every cell left, then every cell up.
std::string walked_name(const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const auto label = [&](std::uint32_t r, std::uint32_t c) -> std::optional<std::string> {
        const auto value = sheet.value(r, c);
        // Trimming only decides whether the text is blank; the label itself is returned with its
        // spaces.
        if (!value.is_text() || orlith_core::utf8::trim(value.as_text().view()).empty()) return std::nullopt;
        return value.as_text().str();
    };
    std::optional<std::string> left, above;
    // The index is tested before it is decremented, so column 3 visits 2, 1 and 0, and column 0
    // visits nothing. A condition of c >= 0 would never fail for an unsigned index.
    for (std::uint32_t c = col; c-- > 0 && !left;) left = label(row, c);
    for (std::uint32_t r = row; r-- > 0 && !above;) above = label(r, col);
    if (left && above) return *left + " " + *above;
    return left ? *left : above ? *above : "";
}

TEST(SolverModel, CellNameMatchesTheCellByCellWalkOnARandomSheet) {
    // The fixed seed and plain remainders give the same sheet with any standard library, whereas
    // the results of std::uniform_int_distribution may differ between implementations.
    std::mt19937 random(2024);
    // The mix gives the walk both text to stop at and values to step over: typed and computed
    // text, blanks, numbers, logicals, errors, and arrays that spill down or across.
    const char* inputs[] = {"7", "text", " ", "TRUE", "=\"f\"", "={\"s\";\"t\";5}", "={\"u\",\"v\",\"w\"}", "#DIV/0!",
                            "=1/0"};
    std::vector<std::pair<std::string, std::string>> entered;
    for (int i = 0; i < 60; ++i) {
        const std::uint32_t row = random() % 12, col = random() % 12;
        entered.emplace_back(orlith_core::addr::CellRef{row, col}.a1(), inputs[random() % std::size(inputs)]);
    }
    Session session = book({"Sheet1"});
    // Entries go in one at a time in the order drawn, and an address may come up twice. The final
    // contents need not be predicted, because both functions read the same finished sheet. A
    // refused entry ends the test so that it cannot pass on a sparser sheet.
    for (const auto& [at, input] : entered)
        ASSERT_TRUE(session.execute("cell.set", json{{"sheet", "Sheet1"}, {"cell", at}, {"input", input}}));
    const auto& sheet = *workbook(session).sheet(0);
    // Entries start at indexes 0 to 11, and a three-cell spill from 11 reaches 13, so the 14 by 14
    // area also checks cells past the typed ones.
    for (std::uint32_t row = 0; row < 14; ++row)
        for (std::uint32_t col = 0; col < 14; ++col)
            EXPECT_EQ(solver::cell_name(sheet, row, col), walked_name(sheet, row, col))
                << CellRef{row, col}.a1();
}

}  // namespace
