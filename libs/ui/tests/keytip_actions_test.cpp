/*
 * Runs keytip commands through app.run_keytip_actions and checks what each leaves behind: the
 * arrows, the open pane or a message. All steps share one app, so the unknown command comes last;
 * its message would spoil the earlier checks for none.
 */
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/keytips/keytips.h"

using Action = orlith_ui::keytips::Action;

// The auditing rows act as their buttons do; every other command runs as itself.
TEST_F(Controller, KeyTipAuditingRowsActAsTheirButtons) {
    orlith_ui::gui::Context ctx;
    // Set by hand, so that the later removal has arrows to clear.
    app.trace_arrows = nlohmann::json::array({"A1"});
    const std::vector<Action> trace = {Action::Command{"formulas.tracePrecedents"}};
    app.run_keytip_actions(ctx, trace);
    EXPECT_FALSE(app.message) << "a trace that fails says nothing";

    const std::vector<Action> remove = {Action::Command{"formulas.removeArrows"}};
    app.run_keytip_actions(ctx, remove);
    EXPECT_FALSE(app.trace_arrows);
    EXPECT_FALSE(app.message);

    const std::vector<Action> watch = {Action::Command{"formulas.watchWindow"}};
    app.run_keytip_actions(ctx, watch);
    EXPECT_EQ(app.open_pane, "watch");
    EXPECT_FALSE(app.message);

    const std::vector<Action> other = {Action::Command{"no.such"}};
    app.run_keytip_actions(ctx, other);
    // ASSERT, because the next line reads through the optional.
    ASSERT_TRUE(app.message);
    EXPECT_NE(app.message->second.find("no.such"), std::string::npos) << app.message->second;
}
