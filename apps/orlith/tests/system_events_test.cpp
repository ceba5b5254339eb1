/*
 * Pushes system events into a queue and checks what they do to the application: documents opened,
 * a window asked to close, a menu bar installed. The first test hands the queue to a bare
 * controller through poll; the later ones run whole frames with App::logic. Results are read
 * mostly from the commands left in the context, which nothing here empties between frames unless a
 * test clears them itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "fake_menu_service.h"
#include "system_events/events.h"

namespace gui = orlith_ui::gui;
namespace se = orlith::system_events;
using nlohmann::json;

namespace {

// Looks for a CancelClose when `cancel` is true, otherwise for a Close. It reads everything still
// in the context, so clear the commands first when only the next frame's answer counts.
bool sent(const gui::Context& ctx, bool cancel) {
    for (const auto& command : ctx.viewport_commands)
        if (cancel ? std::holds_alternative<gui::viewport::CancelClose>(command)
                   : std::holds_alternative<gui::viewport::Close>(command))
            return true;
    return false;
}

orlith_ui::SheetApp controller() { return orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{}); }

}  // namespace

// They wait while a message is shown, then go one after another; the URIs refused and
// the failures come in one message at the end, a paragraph each.
TEST(SystemEvents, DocumentsOpenInTheirOrderAndEmptyPathsAreSkipped) {
    auto app = controller();
    std::vector<std::string> opened;
    // Records the path of each "file.open" request, so `opened` shows both which documents were
    // tried and in what order. A request without a path would show up as an empty string.
    app.on_route = [&](std::string_view, std::string_view id, const json& params) {
        if (id == "file.open") opened.push_back(params.value("path", ""));
    };
    // This first open leaves a message up, and the test needs it: it is what holds back the
    // documents queued below.
    app.open_path("/from/command-line.xlsx");
    ASSERT_TRUE(app.message);
    se::Events events;
    events.push(se::OpenDocuments{{"/d/a.xlsx", "", "/d/b.csv"}, {}});
    events.push(se::OpenDocuments{{"/d/c.xlsx"}, {"https://example.com/x.xlsx"}});
    gui::Context ctx;
    // poll takes the events off the queue and hands their documents to the controller;
    // outside_files_step does the opening. With the message still up the step opens nothing. Once
    // it is reset, a single step opens all three remaining paths across both events.
    se::poll(events, app, ctx);
    app.outside_files_step();
    EXPECT_EQ(opened, std::vector<std::string>{"/from/command-line.xlsx"}) << "the others wait for the message";
    app.message.reset();
    app.outside_files_step();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"/from/command-line.xlsx", "/d/a.xlsx", "/d/b.csv", "/d/c.xlsx"}));
    ASSERT_TRUE(app.message);
    const std::string& text = app.message->second;
    EXPECT_NE(text.find("/d/a.xlsx"), std::string::npos) << text;
    EXPECT_NE(text.find("/d/b.csv"), std::string::npos) << text;
    EXPECT_TRUE(text.starts_with("only local files can be opened: https://example.com/x.xlsx\n\n")) << text;
    EXPECT_TRUE(events.take().empty());
    EXPECT_FALSE(sent(ctx, false));
}

TEST(SystemEvents, AnEventWakesTheWindowOnlyOnceConnected) {
    se::Events events;
    gui::Context ctx;
    events.push(se::Quit{});
    // No deadline means no repaint was asked for. The early event is not lost, though: the take at
    // the end returns both.
    EXPECT_FALSE(ctx.repaint->deadline());
    events.connect(ctx);
    events.push(se::Quit{});
    EXPECT_TRUE(ctx.repaint->deadline());
    EXPECT_EQ(events.take().size(), 2u);
}

// A quit queued before the window existed is handled in the first frame; its
// close waits for a print job being handed over, and for nothing else.
TEST(SystemEvents, AQuitClosesThroughTheCloseGuard) {
    auto events = std::make_shared<se::Events>();
    events->push(se::Quit{});
    // The queue is shared with the app, so the test can push another event after construction.
    orlith::App app(controller(), [] {}, orlith::AppSystem{.events = events});
    app.controller().session.new_workbook();
    // Gives the workbook an unsaved change, which the last two expectations need to show that a
    // quit neither stops nor asks because of it.
    ASSERT_TRUE(app.controller().session.run("cell.set", {{"cell", "A1"}, {"input", "1"}}));
    // The app holds the receiving end as its print job, and the job stays pending until the test
    // sends a result through `job`.
    auto [job, pending] = orlith_core::channel<orlith_ui::printing::JobResult>();
    app.controller().printing.job = std::move(pending);

    gui::Context ctx;
    app.logic(ctx);
    EXPECT_TRUE(sent(ctx, false)) << "the first frame asks the window to close";

    // The host turns that into the next frame's close request, not the user's.
    ctx.viewport_commands.clear();
    ctx.input.close_requested = true;
    app.logic(ctx);
    EXPECT_TRUE(sent(ctx, true)) << "refused while the job is pending";

    ASSERT_TRUE(job.send(std::string("request id is Office-1")));
    ctx.viewport_commands.clear();
    ctx.input.close_requested = false;
    // A frame without a close request runs between the job's result and the second Quit, so the
    // close that follows is tried with the job already answered.
    app.logic(ctx);
    events->push(se::Quit{});
    app.logic(ctx);
    EXPECT_TRUE(sent(ctx, false));
    ctx.viewport_commands.clear();
    ctx.input.close_requested = true;
    app.logic(ctx);
    EXPECT_FALSE(sent(ctx, true)) << "unsaved work does not hold a quit";
    EXPECT_FALSE(app.controller().dialog);
}

TEST(SystemEvents, TheMenuBarIsTriedEachFrameUntilInstalledAndNeverWhenUnwanted) {
    struct Case {
        const char* name;
        bool unwanted, service;
        int asked_after_three_frames;
    };
    const Case cases[] = {
        {"ORLITH_NO_NATIVE_MENU", true, true, 0},
        {"no service on this platform", false, false, 3},
        {"installed in the first frame", false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the app because the menu callback counts through a reference to it.
        int asked = 0;
        auto events = std::make_shared<se::Events>();
        orlith::App app(controller(), [] {},
                        orlith::AppSystem{.events = events,
                                          .menu_service =
                                              [&]() -> std::unique_ptr<nm::MenuService> {
                                                  ++asked;
                                                  if (!c.service) return nullptr;
                                                  return std::make_unique<FakeService>();
                                              },
                                          .menu_unwanted = [&] { return c.unwanted; }});
        gui::Context ctx;
        // Queued before the first frame in every case, so the Close must arrive whether the menu
        // was refused, missing or installed. The commands are not cleared between the three
        // frames, so a Close from any of them counts.
        events->push(se::Quit{});
        for (int frame = 0; frame < 3; ++frame) app.logic(ctx);
        EXPECT_EQ(asked, c.asked_after_three_frames);
        EXPECT_TRUE(sent(ctx, false)) << "the events still come";
        // The test creates no workbook itself, so a document found here comes from the app.
        EXPECT_FALSE(app.controller().session.docs.empty()) << "the controller's logic still runs";
    }
}
