#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>

#include "controller_fixture.h"
#include "orlith_core/channel.h"
#include "orlith_ui/control/control_request.h"
#include "orlith_ui/control/handle.h"
#include "orlith_ui/control/poll.h"

namespace {

using nlohmann::json;
using orlith_ui::control::ControlRequest;
using orlith_ui::control::DeferredShot;
using orlith_ui::control::handle;
namespace gui = orlith_ui::gui;

class ControlHandle : public Controller {
protected:
    gui::Context ctx;

    json ask(std::string_view method, const json& params = json::object()) {
        auto outcome = handle(app, ctx, method, params);
        return std::get<json>(std::move(outcome));
    }
    bool repaint_asked() {
        const bool asked = ctx.repaint->deadline().has_value();
        ctx.repaint = std::make_shared<gui::Repaint>();
        return asked;
    }
};

TEST_F(ControlHandle, AnswersEachMethodAsItsRowSays) {
    struct Case {
        const char* method;
        json params;
        json reply;
    };
    const auto failed = [](std::string text) { return json{{"ok", false}, {"error", std::move(text)}}; };
    const Case cases[] = {
        {"x", json::object(), failed("unknown method `x`")},
        {"", json::object(), failed("unknown method ``")},
        {"view.darkMode", {{"on", true}}, failed("unknown method `view.darkMode`")},
        {"ui.nope", json::object(), failed("unknown method `ui.nope`")},
        {"command", json::array({"file.new"}), failed("missing `command`")},
        {"command", {{"command", 5}}, failed("missing `command`")},
        {"command", {{"command", "view.darkMode"}, {"params", {{"on", true}}}}, {{"ok", true}, {"result", {{"on", true}}}}},
        {"engine.execute", {{"id", "view.theme"}, {"params", {{"mode", "light"}}}},
         {{"ok", true}, {"result", {{"mode", "light"}}}}},
        {"ui.menu.invoke", {{"command", "nope.x"}}, failed("unknown command `nope.x`")},
        {"command", {{"command", "cell.set"}, {"params", nullptr}},
         failed("invalid parameters for `cell.set`: missing `input` (or `value`)")},
        {"engine.commands", {{"search", "LANGUAGE.JAPANESE"}},
         {{"ok", true},
          {"result", json::array({{{"enabled", true}, {"id", "app.language.japanese"},
                                   {"label", "Interface Language: Japanese"}, {"params", ""}, {"ui", true}}})}}},
        {"app.open", json::object(), failed("missing `path`")},
        {"app.open", {{"path", 5}}, failed("missing `path`")},
        {"app.open", {{"path", "/nonexistent/x.xlsx"}}, failed("/nonexistent/x.xlsx: No such file or directory")},
    };
    for (const Case& c : cases) EXPECT_EQ(ask(c.method, c.params), c.reply) << c.method << " " << c.params;
}

TEST_F(ControlHandle, RunsCommandsThroughTheControllerAndInspectionOnTheSession) {
    EXPECT_EQ(ask("command", {{"id", "file.new"}})["ok"], true);
    EXPECT_EQ(app.session.docs.size(), 2u) << "\"id\" stands in for \"command\"";

    EXPECT_EQ(ask("cell.set", {{"cell", "A1"}, {"input", "5"}}), json({{"ok", true}, {"result", {{"cell", "A1"}, {"value", "5"}}}}));
    EXPECT_EQ(ask("command", {{"command", "cell.set"}, {"params", {{"cell", "A2"}, {"input", "x"}}}})["ok"], true);
    EXPECT_EQ(ask("cell.get", {{"cell", "A1"}})["result"]["value"], 5.0);
    const json journal = ask("engine.journal")["result"];
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], json({{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"input", "5"}}}}));
    EXPECT_EQ(journal.back(), json({{"command", "cell.set"}, {"params", {{"cell", "A2"}, {"input", "x"}}}}));
}

TEST_F(ControlHandle, OpenWithWarningsAnswersTheBoxTextWithTheDocumentOpen) {
    const std::string path = ORLITH_TESTS_DIR "/../../xlsx/tests/corpus/files/builder_sheets.xlsb";
    const json reply = ask("app.open", {{"path", path}});
    EXPECT_EQ(reply["ok"], false);
    EXPECT_TRUE(reply["error"].get<std::string>().starts_with("XLSB data-only import")) << reply;
    EXPECT_FALSE(app.message) << "the box is taken out";
    EXPECT_EQ(app.session.active_doc()->display_title(), "builder_sheets (imported).xlsx");
    EXPECT_EQ(app.state.recent.front(), path);
}

TEST_F(ControlHandle, SavesAndQuits) {
    const auto file = std::filesystem::temp_directory_path() / ("orlith_app_save_" + std::to_string(getpid()) + ".xlsx");
    EXPECT_EQ(ask("app.save", {{"path", file.string()}})["ok"], true);
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);

    EXPECT_EQ(ask("app.quit"), json({{"ok", true}, {"result", nullptr}}));
    ASSERT_EQ(ctx.viewport_commands.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<gui::viewport::Close>(ctx.viewport_commands[0]));
}

TEST_F(ControlHandle, AsksForAFrameUnlessNothingCouldHaveChanged) {
    ask("x");
    EXPECT_TRUE(repaint_asked()) << "even a refusal by the table";
    ask("command");
    EXPECT_FALSE(repaint_asked()) << "missing `command`";
    ask("app.open");
    EXPECT_FALSE(repaint_asked()) << "missing `path`";
    const auto shot = handle(app, ctx, "ui.screenshot", {{"path", "/tmp/a.png"}, {"x", 1}});
    EXPECT_EQ(std::get<DeferredShot>(shot).path, "/tmp/a.png");
    EXPECT_FALSE(std::get<DeferredShot>(handle(app, ctx, "ui.screenshot", {{"path", 5}})).path);
    EXPECT_FALSE(repaint_asked());
}

TEST_F(ControlHandle, PollAnswersEveryQueuedRequestInOrderAndKeepsTheChannel) {
    auto [requests, inbox] = orlith_core::channel<ControlRequest>();
    app.control = std::move(inbox);
    auto [first, first_reply] = ControlRequest::make("cell.set", {{"cell", "B1"}, {"input", "1"}});
    auto [gone, gone_reply] = ControlRequest::make("cell.set", {{"cell", "B1"}, {"input", "2"}});
    auto [second, second_reply] = ControlRequest::make("cell.get", {{"cell", "B1"}});
    auto [shot, shot_reply] = ControlRequest::make("ui.screenshot", json::object());
    requests.send(std::move(first));
    requests.send(std::move(gone));
    requests.send(std::move(second));
    requests.send(std::move(shot));
    { auto dropped = std::move(gone_reply); }

    orlith_ui::control::poll(app, ctx);
    EXPECT_EQ(first_reply.try_recv().value().value["ok"], true);
    EXPECT_EQ(second_reply.try_recv().value().value["result"]["value"], 2.0) << "run in order, also the unanswered";
    EXPECT_FALSE(shot_reply.try_recv()) << "a screenshot is answered later";
    EXPECT_EQ(app.shots.shot_seq, 1u);
    ASSERT_EQ(app.shots.shot_replies.size(), 1u);
    EXPECT_TRUE(app.control) << "the channel is put back";
}

}  // namespace
