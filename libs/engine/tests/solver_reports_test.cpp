/*
 * Builds small plan workbooks, asks solver::report for Answer and Limits sheets, and reads the
 * result back cell by cell. The parameters carry the list of reports, a model in the form
 * data.solver takes, and optional final and original values for the variable cells. report_text
 * runs the command and folds success and failure into one string, after which the tests look at
 * the sheets. New reports are placed before the model's sheet, so in a workbook of one sheet the
 * first report has index 0. Cells are read by indexes from zero: value(17, 5) is F18.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/number_text.h"
#include "orlith_engine/cmd/solver.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/json_text.h"
#include "solver_sheet.h"

namespace {

using nlohmann::json;
using orlith_model::sheet::Sheet;
using solver_sheet::ModelSheet;
namespace solver = orlith_engine::cmd::solver;

// Two variables under labels, their total against a limit, and a profit to maximise.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> PLAN_CELLS = {{
    {"B1", "Amount"},
    {"A3", "x"},
    {"B3", "1"},
    {"C3", "2"},
    {"A4", "y"},
    {"B4", "2"},
    {"A5", "total"},
    {"B5", "=B3+B4"},
    {"A6", "profit"},
}};

// The plan on the sheet `on` of a workbook with these sheets.
ModelSheet plan(std::initializer_list<std::string_view> sheets = {"Plan"}, std::string_view on = "Plan") {
    // Each address gets the sheet's name in front, so the plan lands on that sheet whichever one
    // is active.
    ModelSheet m({}, sheets);
    for (const auto& [at, input] : PLAN_CELLS) m.put(std::string(on) + "!" + std::string(at), input);
    // The profit is entered after B3 and B4, which it reads.
    m.put(std::string(on) + "!B6", "=2*B3+B4");
    return m;
}

// Gives no goal, and the Answer report then shows Max. It gives no sign rule either, and the lower
// limits in the Limits report then come out as 0.
json model(json constraints, std::string_view variables = "B3:B4", std::string_view method = "simplex") {
    return {{"objective", "B6"}, {"variables", variables}, {"constraints", std::move(constraints)}, {"method", method}};
}

// The "error: " prefix lets one comparison cover both outcomes, and a failure shows its message in
// place of the JSON.
std::string report_text(ModelSheet& m, const json& params) {
    const auto result = solver::report(m.session, params);
    return result ? orlith_engine::json_text(*result) : "error: " + result.error().message();
}

const Sheet& sheet_at(const ModelSheet& m, std::size_t index) { return *m.session.docs[0].wb->sheet(index); }

// Numbers are written as number_to_text does, so 16 has no decimals. Text and errors come out of
// the JSON without quotes, so an error reads as #N/A.
std::string shown(const orlith_core::value::Value& value) {
    if (value.is_number()) return orlith_core::value::number_to_text(value.as_number());
    const json j = orlith_engine::cmd::whatif::value_json(value);
    return j.is_string() ? j.get<std::string>() : j.dump();
}

// Every written cell of a report's first eight columns, row by row: "B8 Cell *" when bold.
std::string cells_of(const ModelSheet& m, std::size_t index) {
    const Sheet& sheet = sheet_at(m, index);
    const auto& styles = m.session.docs[0].wb->styles;
    std::string out;
    // Looks at 40 rows and 8 columns. Empty cells are left out, so a stray cell within this window
    // makes the comparison fail, while one beyond it would go unseen.
    for (std::uint32_t row = 0; row < 40; ++row)
        for (std::uint32_t col = 0; col < 8; ++col) {
            const auto value = sheet.value(row, col);
            if (value.is_empty()) continue;
            out += orlith_core::addr::CellRef{row, col}.a1() + " " + shown(value);
            out += styles.get(sheet.style_id(row, col)).font.bold ? " *\n" : "\n";
        }
    return out;
}

TEST(SolverReports, AnswerLayout) {
    ModelSheet m = plan();
    // Keys may be written with or without dollar signs: $B$3 and B3 name the same variable cell.
    const json params{{"reports", {"answer"}},
                      {"model", model({"B5 <= 10", "B3:B4 >= C3", "B4 int", "B3 bin"})},
                      {"values", {{"B3", 6}, {"B4", 4}}},
                      {"original", {{"$B$3", 0}, {"B4", 0}}},
                      {"message", "Solver found an optimal solution."}};
    EXPECT_EQ(report_text(m, params), R"({"sheets":["Answer Report 1"]})");
    // With 6 and 4 the profit is 2·6 + 4 = 16 and the total is 10, which leaves no slack against
    // 10. B3:B4 >= C3 is split into a line for each cell, with slacks 6 − 2 = 4 and 4 − 2 = 2. The
    // lines for integer and binary carry Binding and a slack of 0, here even for B3 at 6. The
    // original objective is worked out from the original values: 2·0 + 0 = 0.
    EXPECT_EQ(cells_of(m, 0),
              "A1 Plenara Zarara Answer Report *\n"
              "A2 Worksheet: Plan\n"
              "A4 Result: Solver found an optimal solution.\n"
              "A5 Engine: Simplex LP\n"
              "A7 Objective Cell (Max) *\n"
              "B8 Cell *\nC8 Name *\nD8 Original Value *\nE8 Final Value *\n"
              "B9 $B$6\nC9 profit Amount\nD9 0\nE9 16\n"
              "A11 Variable Cells *\n"
              "B12 Cell *\nC12 Name *\nD12 Original Value *\nE12 Final Value *\nF12 Integer *\n"
              "B13 $B$3\nC13 x Amount\nD13 0\nE13 6\nF13 Binary\n"
              "B14 $B$4\nC14 y Amount\nD14 0\nE14 4\nF14 Integer\n"
              "A16 Constraints *\n"
              "B17 Cell *\nC17 Name *\nD17 Cell Value *\nE17 Formula *\nF17 Status *\nG17 Slack *\n"
              "B18 $B$5\nC18 total Amount\nD18 10\nE18 $B$5<=10\nF18 Binding\nG18 0\n"
              "B19 $B$3\nC19 x Amount\nD19 6\nE19 $B$3>=$C$3\nF19 Not Binding\nG19 4\n"
              "B20 $B$4\nC20 y Amount\nD20 4\nE20 $B$4>=$C$3\nF20 Not Binding\nG20 2\n"
              "B21 $B$4\nC21 y Amount\nD21 4\nE21 $B$4=Integer\nF21 Binding\nG21 0\n"
              "B22 $B$3\nC22 x Amount\nD22 6\nE22 $B$3=Binary\nF22 Binding\nG22 0\n");
    const auto& widths = *sheet_at(m, 0).cols;
    std::vector<float> got;
    // A column without a stored width reads as 0, so a width that was not set shows up in the
    // comparison.
    for (std::uint32_t col = 0; col < 8; ++col) got.push_back(widths.count(col) ? widths.at(col).size.value_or(0) : 0);
    EXPECT_EQ(got, (std::vector<float>{14, 110, 140, 120, 120, 120, 120, 120}));
}

TEST(SolverReports, LimitsLayout) {
    ModelSheet m = plan();
    // D3 is a variable that neither the total nor the profit reads, so nothing limits it from
    // above.
    const json params{{"reports", {"limits"}},
                      {"model", model({"B5 <= 10"}, "B3:B4,D3")},
                      {"values", {{"B3", 6}, {"B4", 4}, {"D3", 1}}}};
    EXPECT_EQ(report_text(m, params), R"({"sheets":["Limits Report 1"]})");
    // Each variable moves alone while the others keep their values. B3 down to 0 gives a profit of
    // 4, and the total lets it rise to 10 − 4 = 6, which gives 16. B4 down to 0 gives 2·6 = 12. D3
    // has no upper limit, so the result beside "Unbounded" stays empty.
    EXPECT_EQ(cells_of(m, 0),
              "A1 Plenara Zarara Limits Report *\n"
              "A2 Worksheet: Plan\n"
              "B4 Objective Cell *\nC4 Name *\nD4 Value *\n"
              "B5 $B$6\nC5 profit Amount\nD5 16\n"
              "B7 Variable Cell *\nC7 Name *\nD7 Value *\nE7 Lower Limit *\nF7 Objective Result *\n"
              "G7 Upper Limit *\nH7 Objective Result *\n"
              "B8 $B$3\nC8 x Amount\nD8 6\nE8 0\nF8 4\nG8 6\nH8 16\n"
              "B9 $B$4\nC9 y Amount\nD9 4\nE9 0\nF9 12\nG9 4\nH9 16\n"
              "B10 $D$3\nC10 x\nD10 1\nE10 0\nF10 16\nG10 Unbounded\n");
}

// GRG's share of the budget for one limit runs out long before the variable
// grows past where the method itself calls it unbounded.
TEST(SolverReports, LimitWithoutABoundThatWayIsUnboundedUnderEitherMethod) {
    for (const std::string_view method : {"simplex", "grg"}) {
        SCOPED_TRACE(method);
        ModelSheet m = plan();
        const json params{{"reports", {"limits"}},
                          {"model", model({"B5 <= 10"}, "B3:B4,D3", method)},
                          {"values", {{"B3", 6}, {"B4", 4}, {"D3", 1}}}};
        ASSERT_EQ(report_text(m, params), R"({"sheets":["Limits Report 1"]})");
        // Row index 9 is D3, with its lower limit in E, its upper limit in G and the result beside
        // that in H. Row index 7 is B3, whose upper limit is compared with a tolerance because GRG
        // approaches it in steps.
        EXPECT_EQ(shown(sheet_at(m, 0).value(9, 4)), "0");
        EXPECT_EQ(shown(sheet_at(m, 0).value(9, 6)), "Unbounded");
        EXPECT_TRUE(sheet_at(m, 0).value(9, 7).is_empty());
        // A limit that a constraint sets stays a number.
        EXPECT_NEAR(sheet_at(m, 0).value(7, 6).as_number(), 6, 1e-9);
    }
}

TEST(SolverReports, LimitsOfABoxWithNoFeasiblePointAreNotAvailable) {
    ModelSheet m = plan();
    // With B4 held at 20 the total stays within 10 just for B3 <= −10, which is below its lower
    // limit of 0. No value of B3 is feasible, so both limits are #N/A and the lower result is
    // empty.
    const json params{{"reports", {"limits"}}, {"model", model({"B5 <= 10"})}, {"values", {{"B3", 6}, {"B4", 20}}}};
    ASSERT_EQ(report_text(m, params), R"({"sheets":["Limits Report 1"]})");
    EXPECT_EQ(shown(sheet_at(m, 0).value(7, 4)), "#N/A");
    EXPECT_EQ(shown(sheet_at(m, 0).value(7, 6)), "#N/A");
    EXPECT_TRUE(sheet_at(m, 0).value(7, 5).is_empty());
}

TEST(SolverReports, ReportsStandBeforeTheModelSheetWhichKeepsItsNamesAndStaysActive) {
    // The second sheet already bears the name of a first Answer report in small letters. Names are
    // compared without regard to case, so the new report takes the number 2.
    ModelSheet m = plan({"One", "answer report 1", "Plan", "Four"});
    m.session.docs[0].wb_switch_sheet(2);
    // The 2 is the scope, the index of the sheet Plan. It has to move along when sheets are put in
    // before Plan.
    m.session.docs[0].wb.make_mut().names.push_back({"rate", 2, "Plan!$B$3", "", false});
    const std::size_t selections = m.session.docs[0].sels.size();
    // No values: the cells' current values are both the original and the final ones.
    const json params{{"reports", {"answer", "Answer", " LIMITS "}}, {"model", model({"B5 <= 10"})}};
    EXPECT_EQ(report_text(m, params), R"({"sheets":["Answer Report 2","Limits Report 1"]})");

    const auto& wb = *m.session.docs[0].wb;
    std::vector<std::string> names;
    for (const auto& sheet : wb.sheets) names.push_back(sheet->name);
    EXPECT_EQ(names, (std::vector<std::string>{"One", "answer report 1", "Answer Report 2", "Limits Report 1", "Plan",
                                               "Four"}));
    // Two sheets went in before Plan, so its index moves from 2 to 4, and the active sheet and the
    // name's scope have to follow.
    EXPECT_EQ(wb.active_sheet, 4u);
    EXPECT_EQ(wb.names.back().scope, std::optional<std::uint64_t>(4));
    // Selections are kept per sheet, so two new sheets add two entries.
    EXPECT_EQ(m.session.docs[0].sels.size(), selections + 2);
    const Sheet& answer = sheet_at(m, 2);
    EXPECT_EQ(shown(answer.value(12, 3)) + " " + shown(answer.value(12, 4)), "1 1");
    EXPECT_EQ(shown(answer.value(13, 3)) + " " + shown(answer.value(13, 4)), "2 2");
}

TEST(SolverReports, ConstraintIsBindingWithinItsTolerance) {
    struct Case {
        double x;
        std::string_view status;
        double slack;
    };
    // With B4 at 4 the total is 10.000005, which is 0.000005 over the limit: this counts as
    // binding and the slack is shown as exactly 0. At 6.1 the total is 10.1 and the slack of 0.1
    // stands.
    for (const Case c : {Case{6.000005, "Binding", 0}, Case{6.1, "Not Binding", 0.1}}) {
        ModelSheet m = plan();
        const json params{{"reports", {"answer"}}, {"model", model({"B5 >= 10"})}, {"values", {{"B3", c.x}, {"B4", 4}}}};
        ASSERT_EQ(report_text(m, params), R"({"sheets":["Answer Report 1"]})");
        const Sheet& answer = sheet_at(m, 0);
        EXPECT_EQ(shown(answer.value(17, 5)), c.status) << c.x;
        ASSERT_TRUE(answer.value(17, 6).is_number());
        EXPECT_NEAR(answer.value(17, 6).as_number(), c.slack, 1e-9) << c.x;
    }
}

TEST(SolverReports, FailuresAddNoSheet) {
    const json plain = model({"B5 <= 10"});
    struct Case {
        json params;
        std::string_view error;
    };
    // The list of reports is checked before the model: the cases with a bad list have no model and
    // still get the message about the list. The keys of values and original appear in the messages
    // as they were written, dollar signs included.
    const std::vector<Case> cases = {
        {{{"model", plain}}, "invalid parameters for `data.solverReport`: missing `reports` (answer, limits)"},
        {{{"reports", json::array()}}, "invalid parameters for `data.solverReport`: `reports` is empty (answer, limits)"},
        {{{"reports", "answer"}},
         "invalid parameters for `data.solverReport`: `reports` must be an array of answer and limits"},
        {{{"reports", {5}}}, "invalid parameters for `data.solverReport`: unknown report 5 (answer or limits)"},
        {{{"reports", {"answer", "x"}}},
         R"(invalid parameters for `data.solverReport`: unknown report "x" (answer or limits))"},
        {{{"reports", {"answer"}}, {"model", 5}},
         "invalid parameters for `data.solverReport`: `model` must be data.solver params"},
        {{{"reports", {"answer"}}, {"model", plain}, {"values", 5}},
         "invalid parameters for `data.solverReport`: `values` must map cells to numbers"},
        {{{"reports", {"answer"}}, {"model", plain}, {"original", {{"B", 1}}}},
         "invalid parameters for `data.solverReport`: not a cell: `B`"},
        {{{"reports", {"answer"}}, {"model", plain}, {"values", {{"Z9", 1}}}},
         "invalid parameters for `data.solverReport`: `Z9` is not a variable cell"},
        {{{"reports", {"answer"}}, {"model", plain}, {"values", {{"$B3", "x"}}}},
         "invalid parameters for `data.solverReport`: `values.$B3` must be a number"},
        {{{"reports", {"answer", "limits"}}, {"model", model({"B5 <= 10", "B3 int"})}},
         "The Limits report doesn't apply to models with integer or binary constraints."},
        {{{"reports", {"answer", "limits"}}, {"model", model({"B5 <= 10", "B3:B4 <= 9"}, "B3:B4", "evolutionary")}},
         "The Limits report is available for Simplex LP and GRG Nonlinear."},
    };
    for (const Case& c : cases) {
        ModelSheet m = plan();
        EXPECT_EQ(report_text(m, c.params), "error: " + std::string(c.error)) << c.params.dump();
        // The cases refused for the Limits report ask for the Answer report first. The sheet count
        // shows that the command is all or nothing: no Answer sheet stays behind.
        EXPECT_EQ(m.session.docs[0].wb->sheets.size(), 1u) << c.params.dump();
    }

    ModelSheet locked = plan();
    locked.session.docs[0].wb.make_mut().protected_structure = true;
    EXPECT_EQ(report_text(locked, {{"reports", {"answer"}}, {"model", plain}}),
              "error: The workbook is protected and cannot be changed.");

    // Takes the names Answer Report 1 to 10000, after which report gives up looking for a free
    // number. The sheets go directly into the workbook, without commands.
    ModelSheet crowded = plan();
    auto& wb = crowded.session.docs[0].wb.make_mut();
    for (int n = 1; n <= 10'000; ++n)
        wb.sheets.emplace_back(Sheet::make("Answer Report " + std::to_string(n)));
    EXPECT_EQ(report_text(crowded, {{"reports", {"limits", "answer"}}, {"model", plain}}),
              "error: Too many report sheets.");
    // The plan and the 10,000 sheets put in above. The Limits report was asked for first and had a
    // free name, yet it was not added either.
    EXPECT_EQ(crowded.session.docs[0].wb->sheets.size(), 10'001u);
}

TEST(SolverReports, WithoutAModelTheSavedOneTakesTheGivenKeys) {
    ModelSheet m = plan();
    const auto saved = solver::parse_model(m.session, model({"B5 <= 10"}));
    ASSERT_TRUE(saved);
    // Stores the model in the workbook, where report finds it when the parameters have no model
    // key.
    solver::save_model(m.session.docs[0].wb.make_mut(), *saved);
    // The keys beside reports replace those of the saved model: the method and the goal change,
    // while the constraint B5 <= 10 still comes from the saved one.
    const json params{{"reports", {"answer"}}, {"method", "grg"}, {"goal", "value"}, {"value", 2.5}};
    EXPECT_EQ(report_text(m, params), R"({"sheets":["Answer Report 1"]})");
    EXPECT_EQ(shown(sheet_at(m, 0).value(4, 0)), "Engine: GRG Nonlinear");
    EXPECT_EQ(shown(sheet_at(m, 0).value(6, 0)), "Objective Cell (Value Of 2.5)");
    EXPECT_EQ(shown(sheet_at(m, 0).value(17, 4)), "$B$5<=10");
}

}  // namespace
