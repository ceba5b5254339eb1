/*
 * Tests the Solver dialogs at two levels: the solver_model functions called directly on JSON
 * values, and the dialogs driven through frames, clicks and typing. The window tests read the
 * outcome from app.dialog, app.message and the recorded routes. The parameters dialog sends its
 * values to data.solver, while the results dialog runs edit.undo and then data.solverReport.
 * Restore works by undoing the solution, so the results tests need that undo step on the stack
 * before the dialog opens.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialog_sheet_frames.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_ui/dialogs/solver.h"

namespace {

using nlohmann::json;
using orlith_ui::gui::Key;
namespace solver_model = orlith_ui::dialogs::solver_model;

// The values of a form opened on B3 with no saved model. The target value is the text "0", not a
// number. Both the model test and the window test compare with this object.
const json DEFAULTS_ON_B3 = {{"constraints", json::array()}, {"goal", "max"},      {"method", "grg"},
                             {"newOp", "<="},                {"nonNegative", true}, {"objective", "B3"},
                             {"value", "0"},                 {"variables", ""}};

TEST(SolverValues, ASavedModelReplacesTheDefaultsMemberByMember) {
    const struct {
        const char* name;
        std::optional<json> saved;
        json changed;  // over the defaults
    } cases[] = {
        {"no saved model", std::nullopt, json::object()},
        {"not an object", json(3), json::object()},
        {"an empty object", json::object(), json::object()},
        {"a number value reads as its text", json{{"value", 25}}, {{"value", "25"}}},
        {"and so does a float one", json{{"value", 25.0}}, {{"value", "25"}}},
        {"a fraction", json{{"value", -0.5}, {"goal", "value"}}, {{"value", "-0.5"}, {"goal", "value"}}},
        {"members the form does not show stay", json{{"populationSize", 50}, {"method", "evolutionary"}},
         {{"populationSize", 50}, {"method", "evolutionary"}}},
        {"the typed relation always starts at <=", json{{"newOp", "int"}, {"objective", "C9"}},
         {{"objective", "C9"}}},
    };
    for (const auto& c : cases) {
        // The changed member lists just what differs from the defaults. In the last case "int" is
        // saved for newOp but is not listed there, so the expected relation stays "<=" while
        // objective becomes C9.
        json expected = DEFAULTS_ON_B3;
        expected.update(c.changed);
        EXPECT_EQ(solver_model::solver_values("B3", c.saved), expected) << c.name;
    }
}

// The constraint is the left side, the relation and the right side joined with single blanks, so "
// 0 " gives "A1:A3 >= 0". The relations int and bin drop the right side even when the box still
// holds text such as "9".
TEST(SolverConstraints, AddBuildsTheTextFromTheTrimmedSides) {
    const struct {
        const char* name;
        json typed;
        std::vector<std::string> after;
    } cases[] = {
        {"both sides", {{"newLhs", "A1:A3"}, {"newOp", ">="}, {"newRhs", " 0 "}}, {"A1:A3 >= 0"}},
        {"int takes no right side", {{"newLhs", "B2"}, {"newOp", "int"}, {"newRhs", "9"}}, {"B2 int"}},
        {"bin neither", {{"newLhs", " B2 "}, {"newOp", "bin"}}, {"B2 bin"}},
        {"an empty right side keeps the blank", {{"newLhs", "X"}, {"newOp", "<="}, {"newRhs", ""}}, {"X <= "}},
        {"a missing one too", {{"newLhs", "X"}, {"newOp", "="}}, {"X = "}},
        {"a blank left side adds nothing", {{"newLhs", "   "}, {"newOp", "<="}, {"newRhs", "4"}}, {}},
    };
    for (const auto& c : cases) {
        json values = c.typed;
        values["constraints"] = json::array();
        solver_model::add_constraint(values);
        EXPECT_EQ(solver_model::constraint_texts(values), c.after) << c.name;
        // An empty after list marks the case where nothing is added. The left side must then stay
        // as typed, and the checks for emptied boxes below do not apply.
        if (c.after.empty()) {
            EXPECT_EQ(values["newLhs"], c.typed["newLhs"]) << c.name << ": nothing emptied";
            continue;
        }
        EXPECT_EQ(values["newLhs"], "") << c.name;
        EXPECT_EQ(values["newRhs"], "") << c.name;
        EXPECT_EQ(values["newOp"], c.typed["newOp"]) << c.name << ": the relation stays";
    }
}

TEST(SolverConstraints, TheListShowsAnyMemberAsTextAndDeleteKeepsTheIndex) {
    json values = {{"constraints", json::array({"A1 <= 4", 5, true})}};
    EXPECT_EQ(solver_model::constraint_texts(values), (std::vector<std::string>{"A1 <= 4", "5", "true"}));
    EXPECT_TRUE(solver_model::constraint_texts({{"constraints", "A1 <= 4"}}).empty()) << "not an array";

    // The assignment yields values itself, so the function changes the same object the next line
    // reads. Appending rewrites the whole list as text, which turns the number 5 into "5", and the
    // missing right side leaves "B1 >= " with its trailing blank.
    solver_model::add_constraint(values = {{"constraints", {"A1 <= 4", 5}}, {"newLhs", "B1"}, {"newOp", ">="}});
    EXPECT_EQ(values["constraints"], json::array({"A1 <= 4", "5", "B1 >= "})) << "appended as texts";

    values = {{"constraints", {"A1 <= 4", "B1 >= 0"}}};
    EXPECT_TRUE(solver_model::can_delete(values, 1));
    // Deleting index 1 from two constraints leaves a size of 1, so the same index is now out of
    // range. A second delete with it must change nothing, and an empty or missing list refuses
    // index 0 in the same way.
    solver_model::delete_constraint(values, 1);
    EXPECT_EQ(values["constraints"], json::array({"A1 <= 4"}));
    EXPECT_FALSE(solver_model::can_delete(values, 1)) << "the kept index is past the end now";
    solver_model::delete_constraint(values, 1);
    EXPECT_EQ(values["constraints"], json::array({"A1 <= 4"}));
    EXPECT_FALSE(solver_model::can_delete({{"constraints", json::array()}}, 0));
    EXPECT_FALSE(solver_model::can_delete(json::object(), 0));
}

TEST(SolverMethod, TheFaceFollowsTheMethodAndUnknownOnesReadAsGrg) {
    const struct {
        json method;
        const char* face;
        const char* description_start;
    } cases[] = {
        {"grg", "GRG Nonlinear", "GRG Nonlinear: a local optimum"},
        {"simplex", "Simplex LP", "Simplex LP: for linear models; integer and binary constraints by branch"},
        {"evolutionary", "Evolutionary", "Evolutionary: a genetic search"},
        {"newton", "GRG Nonlinear", "GRG Nonlinear: a local optimum"},
        {nullptr, "GRG Nonlinear", "GRG Nonlinear: a local optimum"},
    };
    for (const auto& c : cases) {
        // A null method in the table means that the member is absent, so this case tests an empty
        // object and not a stored null.
        const json values = c.method.is_null() ? json::object() : json{{"method", c.method}};
        const auto& face = solver_model::method_face(values);
        EXPECT_EQ(face.face, c.face) << c.method;
        EXPECT_TRUE(face.description.starts_with(c.description_start)) << face.description;
    }
}

// Undo and reports have separate conditions. The undo needs both changed and restore to be true,
// and a report needs a ticked box and at least one entry in values. With values null, restore
// therefore still gives edit.undo while limitsReport gives nothing. Only a real true counts as
// ticked, so "yes" and 1 do not.
TEST(SolverResultsActions, RestoreFirstThenTheTickedReportsInOrder) {
    const json solved = {{"message", "Solver found a solution."},
                         {"changed", true},
                         {"values", {{"A1", 4}}},
                         {"original", {{"A1", 1}}},
                         {"model", {{"objective", "B1"}}}};
    // Builds the params expected for data.solverReport: the report names plus four members copied
    // from the result. The changed flag is not passed on. Both ticked reports go into one command,
    // as a list, and not into two commands.
    const auto report = [&](json reports) {
        return json{{"reports", std::move(reports)},       {"message", solved["message"]}, {"model", solved["model"]},
                    {"original", solved["original"]}, {"values", solved["values"]}};
    };
    const struct {
        const char* name;
        json over;  // merged into the result
        std::vector<std::pair<std::string, json>> runs;
    } cases[] = {
        {"keep and no report", json::object(), {}},
        {"restore and answer", {{"restore", true}, {"answerReport", true}},
         {{"edit.undo", json::object()}, {"data.solverReport", report({"answer"})}}},
        {"both reports", {{"answerReport", true}, {"limitsReport", true}},
         {{"data.solverReport", report({"answer", "limits"})}}},
        {"only limits", {{"limitsReport", true}, {"answerReport", false}},
         {{"data.solverReport", report({"limits"})}}},
        {"a box that is not true is off", {{"answerReport", "yes"}, {"restore", 1}}, {}},
        {"unchanged cells never undo", {{"changed", false}, {"restore", true}}, {}},
        {"no solution by cell, no report", {{"values", json::object()}, {"answerReport", true}}, {}},
        {"nor with none at all", {{"values", nullptr}, {"limitsReport", true}, {"restore", true}},
         {{"edit.undo", json::object()}}},
    };
    for (const auto& c : cases) {
        json values = solved;
        // The update is shallow, so an override for values replaces the whole member. An empty
        // object there really removes the A1 entry instead of merging with it.
        values.update(c.over);
        std::vector<std::pair<std::string, json>> runs;
        for (auto& run : solver_model::results_actions(values)) runs.emplace_back(run.command, run.params);
        EXPECT_EQ(runs, c.runs) << c.name;
    }
    // Members the result lacks go as null.
    const auto bare = solver_model::results_actions({{"values", {{"A1", 4}}}, {"answerReport", true}});
    // Stops the test on a wrong size, because bare[0] below would read past the end of an empty
    // list.
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].params, json({{"reports", {"answer"}},
                                    {"message", nullptr},
                                    {"model", nullptr},
                                    {"original", nullptr},
                                    {"values", {{"A1", 4}}}}));
}

class SolverWindow : public DialogSheetWindow {
protected:
    // Text goes to the box that has the focus, so the focus is requested and a frame drawn before
    // the text is sent in the next one. The key is the name of the member in the dialog's values.
    // Typed text replaces what the box held: "5" typed over 7 gives "5".
    void type_into(const std::string& key, const char* text) {
        ctx.request_focus("dialog/solver/" + key);
        dialog_frame();
        dialog_frame({orlith_ui::gui::event::Text{text}});
    }
    // False for a control that is not drawn as well as for one drawn disabled, so a false result
    // alone does not prove that the control is there.
    bool enabled(std::string_view label) const { return item(label) != nullptr && item(label)->enabled; }
    // A route is an array such as ["run_command", "data.solver", params], so element 1 is the
    // command's id. The ids keep the order in which the commands were sent.
    json commands() const {
        json ids = json::array();
        for (const auto& route : routes) ids.push_back(route[1]);
        return ids;
    }
};

TEST_F(SolverWindow, OpensOnTheActiveCellAndAddsAndDeletesConstraints) {
    select("B3");
    open("solver", json::object());
    EXPECT_EQ(app.dialog->values, DEFAULTS_ON_B3);
    EXPECT_EQ(labels("text"), (std::vector<std::string>{"Set Objective:", "Target value", "By Changing Variable Cells:",
                                                        "Cell Reference:", "Constraint:"}));
    EXPECT_EQ(labels("radio"), (std::vector<std::string>{"Max", "Min", "Value Of:"}));
    EXPECT_TRUE(item("Max")->on);
    EXPECT_FALSE(enabled("Delete")) << "no constraint to delete";

    type_into("newLhs", "A1:A3");
    app.dialog->set_value("newOp", ">=");
    type_into("newRhs", " 0 ");
    click_nth("Add", 0);
    EXPECT_EQ(app.dialog->values["constraints"], json::array({"A1:A3 >= 0"}));
    EXPECT_EQ(app.dialog->values["newLhs"], "");
    EXPECT_EQ(app.dialog->values["newRhs"], "");

    app.dialog->set_value("newOp", "int");
    // The value was set directly on the dialog, so the form has to be drawn again before its
    // controls can be checked.
    settle();
    EXPECT_EQ(item("Constraint:"), nullptr) << "int hides the right side";
    app.dialog->set_value("newLhs", "B2");
    click_nth("Add", 0);
    EXPECT_EQ(app.dialog->values["constraints"], json::array({"A1:A3 >= 0", "B2 int"}));

    // Rows are selected by an index counted from zero, so the second row gives 1. Deleting does
    // not move the selection, and another row has to be clicked before Delete is enabled again.
    click_nth("B2 int", 0);
    EXPECT_EQ(app.dialog->selected, 1u);
    EXPECT_TRUE(item("B2 int")->on);
    click_nth("Delete", 0);
    EXPECT_EQ(app.dialog->values["constraints"], json::array({"A1:A3 >= 0"}));
    EXPECT_FALSE(enabled("Delete")) << "the kept index 1 is past the one left";
    click_nth("A1:A3 >= 0", 0);
    EXPECT_TRUE(enabled("Delete"));
    // Adding and deleting constraints change the dialog's own values and send no command.
    EXPECT_TRUE(routes.empty());
}

TEST_F(SolverWindow, BoxesShowValuesAsTextAndWriteOnlyWhatWasTouched) {
    open("solver", json::object());
    // Sets up values unlike the defaults: a missing flag, numbers where text is usual and an
    // unknown method. Each must be drawn in a readable form while the stored member stays as it
    // was, since Solve sends the stored values and not what is drawn.
    app.dialog->values.erase("nonNegative");
    app.dialog->set_value("value", 7);
    app.dialog->set_value("constraints", json::array({5}));
    app.dialog->set_value("method", "newton");
    settle();
    ASSERT_NE(item("5"), nullptr) << "a number constraint shows as its text";
    EXPECT_TRUE(item("Make Unconstrained Variables Non-Negative")->on) << "absent shows ticked";
    ASSERT_NE(item("GRG Nonlinear: a local optimum of a smooth model, from the current values."), nullptr);
    EXPECT_FALSE(app.dialog->values.contains("nonNegative")) << "drawing writes nothing";
    EXPECT_EQ(app.dialog->values["value"], 7);
    EXPECT_EQ(app.dialog->values["method"], "newton");

    type_into("value", "5");
    EXPECT_EQ(app.dialog->values["value"], "5") << "an edit stores the box's text";
    // The absent flag is drawn as ticked, so the first click must store false.
    click_nth("Make Unconstrained Variables Non-Negative", 0);
    EXPECT_EQ(app.dialog->values["nonNegative"], false);
    click_nth("Min", 0);
    EXPECT_EQ(app.dialog->values["goal"], "min");
}

TEST_F(SolverWindow, SolveNeedsAnObjectiveAndEnterNeverSolves) {
    open("solver", json::object());
    app.dialog->set_value("objective", "   ");
    settle();
    // An objective made of blanks counts as none. The click then leaves the dialog open, sends
    // nothing and shows no message.
    click_nth("Solve", 0);
    ASSERT_TRUE(app.dialog);
    EXPECT_TRUE(routes.empty());
    EXPECT_FALSE(app.message);

    // The objective is filled in first, so a missing one cannot be the reason that Enter sends
    // nothing.
    app.dialog->set_value("objective", "B1");
    dialog_frame({press(Key::Enter)});
    ASSERT_TRUE(app.dialog);
    EXPECT_TRUE(routes.empty()) << "Enter does nothing";
}

// The solver fails without variable cells, whether or not it is built yet.
TEST_F(SolverWindow, AFailedSolveShowsUnderTheTitleAndKeepsEveryValue) {
    open("solver", json::object());
    // Variables keeps its default empty text, which makes the command fail. The unfinished newLhs
    // and the undrawn populationSize are set to show that such members are both sent and kept.
    app.dialog->set_value("objective", "B1");
    app.dialog->set_value("newLhs", "C1");
    app.dialog->set_value("populationSize", 50);
    // Copied before the click, so one snapshot serves to check what was sent and what the dialog
    // still holds after the failure.
    const json typed = app.dialog->values;
    settle();
    click_nth("Solve", 0);
    EXPECT_EQ(routes, json::array({json::array({"run_command", "data.solver", typed})})) << "sent as they are";
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "solver");
    EXPECT_EQ(app.dialog->values, typed);
    ASSERT_TRUE(app.message);
    // The message is a pair of title and text. Only the title is compared, so the test does not
    // depend on the wording of the solver's error.
    EXPECT_EQ(app.message->first, "Solver Parameters");
}

// Starts each test as if a solve had just finished: the solution is in A1 as an undo step and the
// results dialog is open. The cell must be written before the dialog opens, because an edit made
// afterwards makes Restore refuse.
class SolverResultsWindow : public SolverWindow {
protected:
    void SetUp() override {
        cells({{"A1", "4"}});  // the solution, one undo step
        open("solverResults", RESULT);
    }
    // The 4 in values matches the cell written in SetUp. The original 1 is only data for the
    // reports and is not written to the sheet there, so the tests check after an undo that A1 is
    // no longer 4, not that it is 1.
    static inline const json RESULT = {{"message", "Solver found a solution."},
                                       {"changed", true},
                                       {"values", {{"A1", 4}}},
                                       {"original", {{"A1", 1}}},
                                       {"model", {{"objective", "B1"}}}};
    // The dialog closes whether or not the restore is carried out, so callers have to tell the two
    // apart by the routes and app.message.
    void restore_and_ok() {
        click_nth("Restore Original Values", 0);
        EXPECT_EQ(app.dialog->values["restore"], true);
        click_nth("OK", 0);
        EXPECT_FALSE(app.dialog);
    }
};

TEST_F(SolverResultsWindow, RestoreUndoesTheSolutionThenTheReportsRun) {
    EXPECT_EQ(labels("radio"), (std::vector<std::string>{"Keep Solver Solution", "Restore Original Values"}));
    EXPECT_TRUE(item("Keep Solver Solution")->on);
    EXPECT_EQ(labels("check"), (std::vector<std::string>{"Answer", "Limits"}));
    ASSERT_NE(item("Solver found a solution."), nullptr);
    click_nth("Answer", 0);
    restore_and_ok();
    EXPECT_EQ(commands(), json::array({"edit.undo", "data.solverReport"}));
    // Reads the cell through the session, which shows that the undo took effect and was not merely
    // routed.
    EXPECT_NE(app.session.run("cell.get", {{"cell", "A1"}}).value()["value"], 4.0) << "the solution undone";
}

TEST_F(SolverResultsWindow, WithoutAChangeOrASolutionItOffersNothingToRun) {
    open("solverResults", {{"message", "Solver could not find a feasible solution."}, {"changed", false}});
    EXPECT_TRUE(labels("radio").empty());
    EXPECT_TRUE(labels("check").empty());
    // Neither choice is drawn for this result, so both flags are set by hand to show that they
    // have no effect without a change or a solution. Enter accepts this dialog, unlike the
    // parameters dialog, where it does nothing.
    app.dialog->set_value("restore", true);
    app.dialog->set_value("answerReport", true);
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    EXPECT_TRUE(routes.empty());

    open("solverResults", RESULT);
    click_nth("Answer", 0);
    click_nth("Cancel", 0);
    EXPECT_FALSE(app.dialog);
    EXPECT_TRUE(routes.empty()) << "Cancel keeps the solution and asks for no report";
    EXPECT_EQ(app.session.run("cell.get", {{"cell", "A1"}}).value()["value"], 4.0);
}

// Results is not modal: what was done after solving must not be what Restore takes back.
TEST_F(SolverResultsWindow, RestoreRefusesOnceTheWorkbookMovedOn) {
    enum class After { Typed, UndoneByHand };
    const struct {
        const char* name;
        After after;
    } cases[] = {
        {"a cell typed", After::Typed},
        {"the solution undone by hand", After::UndoneByHand},
    };
    for (const auto& c : cases) {
        // Every case needs its own undo step and its own dialog, because restore_and_ok closes the
        // dialog of the case before.
        cells({{"A1", "4"}});
        open("solverResults", RESULT);
        if (c.after == After::Typed) cells({{"C1", "typed"}});
        if (c.after == After::UndoneByHand) {
            // Run directly on the session, so it leaves no route and any route found later comes
            // from Restore. With the solution already undone, another undo would take back an
            // earlier step.
            ASSERT_TRUE(app.session.run("edit.undo", json::object()));
        }
        app.dialog->set_value("answerReport", true);
        restore_and_ok();
        EXPECT_TRUE(routes.empty()) << c.name << ": neither the undo nor the report runs";
        ASSERT_TRUE(app.message) << c.name;
        EXPECT_EQ(*app.message, (std::pair<std::string, std::string>{
                                    "Solver Results",
                                    "The workbook changed after solving; use Undo to take the solution back."}))
            << c.name;
        // Cleared so that the next case cannot pass on the message left by this one.
        app.message.reset();
    }
}

// Another workbook made active meanwhile is not what Restore takes back: the solved one is.
TEST_F(SolverResultsWindow, RestoreActsOnTheSolvedWorkbookWhileAnotherIsActive) {
    // The uid tells the workbooks apart whichever is active. The new workbook becomes the active
    // one, and its own edit of A1 would be lost if Restore undid the active workbook.
    const std::uint64_t solved = app.session.active_doc()->uid;
    app.session.new_workbook();
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "A1"}, {"input", "other"}}));
    const std::uint64_t other = app.session.active_doc()->uid;
    restore_and_ok();
    // No report box was ticked, so the undo is the only command.
    EXPECT_EQ(commands(), json::array({"edit.undo"}));
    EXPECT_EQ(app.session.active_doc()->uid, other) << "the other workbook stays active";
    EXPECT_EQ(app.session.run("cell.get", {{"cell", "A1"}}).value()["value"], "other");
    // The cell is read from the active workbook, so the solved one has to be activated before its
    // A1 can be checked.
    ASSERT_TRUE(app.session.run("window.activate", {{"index", 0}}));
    EXPECT_EQ(app.session.active_doc()->uid, solved);
    EXPECT_NE(app.session.run("cell.get", {{"cell", "A1"}}).value()["value"], 4.0) << "the solution undone";
}

// A full undo stack keeps its length when one more step goes on.
TEST_F(SolverResultsWindow, RestoreRefusesAfterAnEditOnAFullUndoStack) {
    // Fills the stack to its limit, and the dialog is then opened again so that the full stack is
    // its starting point.
    for (std::size_t i = 0; i < orlith_engine::cmd::UNDO_LIMIT; ++i) cells({{"C1", "filler"}});
    open("solverResults", RESULT);
    const std::size_t full = app.session.active_doc()->undo.size();
    cells({{"C2", "typed"}});
    // Confirms the premise: the edit of C2 leaves the size as it was. Comparing sizes alone would
    // miss the edit, and Restore would then undo C2 instead of the solution.
    ASSERT_EQ(app.session.active_doc()->undo.size(), full);
    restore_and_ok();
    EXPECT_TRUE(routes.empty());
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Solver Results");
    EXPECT_EQ(app.session.run("cell.get", {{"cell", "C2"}}).value()["value"], "typed") << "the later edit stays";
}

}  // namespace
