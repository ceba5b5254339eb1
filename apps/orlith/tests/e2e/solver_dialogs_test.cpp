#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "dialog_fixture.h"
#include "orlith_ui/clean_error.h"

using nlohmann::json;
using orlith_e2e::dialog_closed;
using orlith_e2e::dialog_shown;
using orlith_e2e::settled_dialog;

namespace {

class OrlithSolverDialogs : public orlith_e2e::DialogAgentTest {
protected:
    // Opens Solver Parameters on the active cell and adds "A1 <= 4" with a click on "Add".
    void open_with_a_constraint() {
        ask("ui.dialog", {{"name", "solver"}});
        EXPECT_EQ(dialog_shown(*agent, "solver")["values"]["objective"], "B3");
        set({{"newLhs", "A1"}, {"newRhs", "4"}});
        click("Add");
        const json added = agent->inspect_until(
            [](const json& s) { return s["dialog"].is_object() && !s["dialog"]["values"]["constraints"].empty(); });
        EXPECT_EQ(added["dialog"]["values"]["constraints"], json::array({"A1 <= 4"}));
    }
};

// Whatever the command answers, a failed solve shows it under the dialog's title and keeps the model.
TEST_F(OrlithSolverDialogs, AFailedSolveShowsTheCommandsFailureAndKeepsTheValues) {
    ASSERT_EQ(ask("selection.set", {{"range", "B3"}})["ok"], true);
    open_with_a_constraint();
    const json refused = ask("ui.dialog.confirm");
    ASSERT_EQ(refused["ok"], false) << "no variable cells: " << refused;
    EXPECT_EQ(settled_dialog(*agent)["name"], "solver") << "an agent's confirm keeps the dialog";

    click("Solve");
    const json seen = agent->inspect_until([](const json& s) { return !s["message"].is_null(); });
    EXPECT_EQ(seen["message"], json({{"title", "Solver Parameters"},
                                     {"text", orlith_ui::clean_error(refused["error"].get<std::string>())}}));
    ASSERT_TRUE(seen["dialog"].is_object());
    EXPECT_EQ(seen["dialog"]["name"], "solver");
    EXPECT_EQ(seen["dialog"]["values"]["objective"], "B3");
    EXPECT_EQ(seen["dialog"]["values"]["constraints"], json::array({"A1 <= 4"}));
}

// Needs the solver command itself.
TEST_F(OrlithSolverDialogs, SolveThenRestoreTakesTheSolutionBack) {
    cells({{"A1", "1"}, {"B1", "=3*A1"}});
    ASSERT_EQ(ask("selection.set", {{"range", "B3"}})["ok"], true);
    open_with_a_constraint();
    set({{"variables", "A1"}, {"objective", "B1"}});
    click("Solve");
    const json results = dialog_shown(*agent, "solverResults");
    ASSERT_TRUE(results.is_object()) << ask("ui.inspect")["result"]["message"];
    EXPECT_EQ(results["values"]["changed"], true);
    EXPECT_EQ(agent->value_until("A1", 4.0), 4.0) << "the solution is in the sheet";

    click("Restore Original Values");
    agent->inspect_until(
        [](const json& s) { return s["dialog"].is_object() && s["dialog"]["values"].value("restore", false); });
    click("OK");
    ASSERT_TRUE(dialog_closed(*agent));
    EXPECT_EQ(agent->value_until("A1", 1.0), 1.0);
    EXPECT_TRUE(ask("ui.inspect")["result"]["message"].is_null());
}

}  // namespace
