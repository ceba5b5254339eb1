#include <gtest/gtest.h>

#include "app/app.h"
#include "startup/start.h"

namespace gui = orlith_ui::gui;

namespace {

orlith::App make_app() { return orlith::App(orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{}), [] {}); }

bool cancels_close(const gui::Context& ctx) {
    for (const auto& command : ctx.viewport_commands)
        if (std::holds_alternative<gui::viewport::CancelClose>(command)) return true;
    return false;
}

}  // namespace

TEST(App, DroppedFilesLeaveTheInputInOrderAndEmptyPathsAreSkipped) {
    gui::FrameInput input;
    input.events = {gui::event::DroppedFile{"/a/one.xlsx"}, gui::event::Text{"x"}, gui::event::DroppedFile{""},
                    gui::event::DroppedFile{"/b/two.csv"}};
    EXPECT_EQ(orlith::take_dropped_paths(input), (std::vector<std::string>{"/a/one.xlsx", "/b/two.csv"}));
    ASSERT_EQ(input.events.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<gui::event::Text>(input.events[0]));
}

TEST(App, CloseIsCancelledWhileAPrintJobIsPendingAndNotRemembered) {
    auto app = make_app();
    gui::Context ctx;
    ctx.input.close_requested = true;
    auto [job, pending] = orlith_core::channel<orlith_ui::printing::JobResult>();
    app.controller().printing.job = std::move(pending);
    app.logic(ctx);
    EXPECT_TRUE(cancels_close(ctx));

    // The job ends: no close is replayed, and the next close goes through.
    ASSERT_TRUE(job.send(std::string("request id is Office-1")));
    ctx.viewport_commands.clear();
    ctx.input.close_requested = false;
    app.logic(ctx);
    EXPECT_FALSE(cancels_close(ctx));
    ctx.input.close_requested = true;
    app.logic(ctx);
    EXPECT_FALSE(cancels_close(ctx));
}

// The user's close waits for unsaved work to be saved or let go; a program's quit does not.
TEST(App, TheUsersCloseAsksAboutUnsavedWorkAndAProgramsQuitDoesNot) {
    auto app = make_app();
    app.controller().session.new_workbook();
    ASSERT_TRUE(app.controller().session.run("cell.set", {{"cell", "A1"}, {"input", "1"}}));
    gui::Context ctx;
    ctx.input.close_requested = true;
    app.logic(ctx);
    EXPECT_FALSE(cancels_close(ctx)) << "app.quit";
    EXPECT_FALSE(app.controller().dialog);

    ctx.input.closed_by_user = true;
    app.logic(ctx);
    EXPECT_TRUE(cancels_close(ctx));
    ASSERT_TRUE(app.controller().dialog);
    EXPECT_EQ(app.controller().dialog->kind, "saveChanges");
}

TEST(App, ClearColourIsTranslucentNearBlack) {
    const auto color = make_app().clear_color();
    EXPECT_FLOAT_EQ(color[0], 0.031372551f);
    EXPECT_FLOAT_EQ(color[1], 0.031372551f);
    EXPECT_FLOAT_EQ(color[2], 0.031372551f);
    EXPECT_FLOAT_EQ(color[3], 0.70588237f);
}

TEST(Start, AFailingSampleLeavesOneBlankWorkbook) {
    orlith::Options options;
    options.sample = "nope";
    const auto no_prefs = [](const char* name) -> const char* {
        return std::string_view(name) == "ORLITH_NO_PREFS" ? "" : nullptr;
    };
    const auto app = orlith::start(options, nullptr, no_prefs, nullptr);
    ASSERT_EQ(app.session.docs.size(), 1u);
    EXPECT_EQ(app.session.active, 0u);
    EXPECT_EQ(app.state.language, orlith_ui::i18n::Language::English);  // no locale language under no prefs
}
