#include <memory>
#include <string>
#include <variant>

#include "controller_fixture.h"
#include "orlith_ui/control/handle.h"
#include "orlith_ui/control/synthetic_input.h"

namespace {

using nlohmann::json;
using orlith_ui::control::handle;
namespace gui = orlith_ui::gui;
namespace event = gui::event;

class ControlUi : public Controller {
protected:
    gui::Context ctx;

    json ask(std::string_view method, const json& params = json::object()) {
        return std::get<json>(handle(app, ctx, method, params));
    }
    static json failed(std::string text) { return {{"ok", false}, {"error", std::move(text)}}; }
    static json done(json result = nullptr) { return {{"ok", true}, {"result", std::move(result)}}; }
};

TEST_F(ControlUi, SetReadsAndChangesTheInterfaceState) {
    app.state.system_theme = true;
    json state = ask("ui.set")["result"];
    EXPECT_EQ(state["formulaBar"], true);
    EXPECT_EQ(state["systemTheme"], true) << "{} changes nothing";
    state = ask("ui.set", {{"dark", false}, {"ribbonCollapsed", true}, {"animations", false}})["result"];
    EXPECT_EQ(state["dark"], false);
    EXPECT_EQ(state["systemTheme"], false);
    EXPECT_EQ(state["ribbonCollapsed"], true);
    EXPECT_EQ(state["animations"], false);

    app.state.ribbon_tab = "Data";
    EXPECT_EQ(ask("ui.ribbon"), done());
    EXPECT_EQ(app.state.ribbon_tab, "Home");
    EXPECT_FALSE(app.state.ribbon_collapsed);
}

TEST_F(ControlUi, ResizeAsksForASizeTheWindowSystemTakes) {
    struct Case {
        json params;
        float width, height;
    };
    const Case cases[] = {
        {{{"width", 100}, {"height", 100}}, 400, 300},
        {json::object(), 400, 300},
        {{{"width", 1000}, {"height", "x"}}, 1000, 300},
        {{{"width", 1e300}, {"height", 70000}}, 16384, 16384},
    };
    for (const Case& c : cases) {
        ctx.viewport_commands.clear();
        EXPECT_EQ(ask("ui.resize", c.params), done());
        ASSERT_EQ(ctx.viewport_commands.size(), 1u);
        const auto& size = std::get<gui::viewport::InnerSize>(ctx.viewport_commands[0]);
        EXPECT_EQ(size.width, c.width) << c.params;
        EXPECT_EQ(size.height, c.height) << c.params;
    }
}

TEST_F(ControlUi, DialogMethodsSetConfirmAndCancel) {
    EXPECT_EQ(ask("ui.dialog.set", {{"field", "x"}}), failed("no dialog is open"));
    EXPECT_EQ(ask("ui.dialog.confirm"), failed("no dialog is open"));
    EXPECT_EQ(ask("ui.dialog.cancel"), done());
    EXPECT_EQ(ask("ui.message.dismiss"), done());

    app.dialog = orlith_ui::dialogs::Dialog::custom("goTo", "Go To", {{"cell", "A1"}});
    EXPECT_EQ(ask("ui.dialog.set"), failed("missing `field`"));
    EXPECT_EQ(ask("ui.dialog.set", {{"field", "tab"}, {"value", "Second"}}), done({{"cell", "A1"}}));
    EXPECT_EQ(app.dialog->tab, "Second");
    EXPECT_EQ(ask("ui.dialog.set", {{"field", "tab"}, {"value", 3}}), done({{"cell", "A1"}}));
    EXPECT_EQ(app.dialog->tab, "") << "a tab that is not text";
    EXPECT_EQ(ask("ui.dialog.set", {{"field", "hidden"}}), done({{"cell", "A1"}, {"hidden", nullptr}}));
    app.dialog->values.erase("hidden");
    EXPECT_EQ(ask("ui.dialog.confirm"), failed("this dialog has no OK command; drive it with its own commands"));
    ASSERT_TRUE(app.dialog);

    // A failing command keeps the dialog with the agent's values; a second confirm runs it again.
    app.dialog->command = "cell.set";
    EXPECT_EQ(ask("ui.dialog.set", {{"field", "cell"}, {"value", "B2"}}), done({{"cell", "B2"}}));
    EXPECT_EQ(ask("ui.dialog.confirm")["ok"], false);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->values, json({{"cell", "B2"}}));
    ask("ui.dialog.set", {{"field", "input"}, {"value", "9"}});
    app.dialog->parent = std::make_unique<orlith_ui::dialogs::Dialog>(orlith_ui::dialogs::Dialog::custom("find", "", {}));
    EXPECT_EQ(ask("ui.dialog.confirm")["ok"], true);
    EXPECT_FALSE(app.dialog) << "the parents go with it";
    EXPECT_EQ(ask("cell.get", {{"cell", "B2"}})["result"]["value"], 9.0);

    EXPECT_EQ(ask("ui.dialog", {{"name", "goTo"}}), done({{"dialog", "goTo"}}));
    app.dialog->parent = std::make_unique<orlith_ui::dialogs::Dialog>(orlith_ui::dialogs::Dialog::custom("find", "", {}));
    EXPECT_EQ(ask("ui.dialog.cancel"), done());
    EXPECT_FALSE(app.dialog) << "the parents go with it";
    EXPECT_EQ(ask("ui.dialog", {{"name", "goTo"}}), done({{"dialog", "goTo"}}));
    EXPECT_EQ(ask("ui.dialog", {{"name", "nope"}}), done({{"dialog", nullptr}})) << "an unknown kind closes the dialog";
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(ask("ui.dialog", {{"name", "options"}}), done({{"dialog", nullptr}})) << "a File view page, no dialog";
    EXPECT_TRUE(app.backstage);
}

// Confirming sends what OK sends: the quick rule's values go as the command's "rule".
TEST_F(ControlUi, ConfirmSendsTheParametersOkSends) {
    ask("command", {{"command", "selection.set"}, {"params", {{"range", "A1:A3"}}}});
    ask("ui.dialog", {{"name", "cfQuick"}, {"type", "cellIs"}, {"operator", "greater"}});
    ask("ui.dialog.set", {{"field", "value"}, {"value", "5"}});
    const json confirmed = ask("ui.dialog.confirm");
    EXPECT_EQ(confirmed["ok"], true) << confirmed;
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(ask("document.inspect")["result"]["sheets"][0]["conditionalFormats"], 1);
}

// A password typed into a masked box never reaches an agent, yet OK still sends it.
TEST_F(ControlUi, TypedPasswordsAreMaskedForAgentsAndSentOnOk) {
    ASSERT_EQ(ask("command", {{"command", "review.protectSheet"}, {"params", {{"password", "s3cret"}}}})["ok"], true);
    EXPECT_EQ(ask("ui.dialog", {{"name", "unprotectSheet"}}), done({{"dialog", "unprotectSheet"}}));
    EXPECT_EQ(ask("ui.dialog.set", {{"field", "password"}, {"value", ""}})["result"]["password"], "") << "nothing typed";
    const json set = ask("ui.dialog.set", {{"field", "password"}, {"value", "s3cret"}});
    EXPECT_EQ(set["result"]["password"], "********");
    EXPECT_EQ(ask("ui.inspect")["result"]["dialog"]["values"]["password"], "********");
    EXPECT_EQ(app.dialog->values["password"], "s3cret");
    EXPECT_EQ(ask("ui.dialog.confirm")["ok"], true);
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(ask("document.inspect")["result"]["sheets"][0]["protected"], false);
}

TEST_F(ControlUi, TheRangePasswordIsMaskedForAgentsAndSentOnOk) {
    ask("command", {{"command", "selection.set"}, {"params", {{"range", "B2:C3"}}}});
    EXPECT_EQ(ask("ui.dialog", {{"name", "allowEditRanges"}}), done({{"dialog", "allowEditRanges"}}));
    ask("ui.dialog.set", {{"field", "title"}, {"value", "Budget"}});
    EXPECT_EQ(ask("ui.dialog.set", {{"field", "password"}, {"value", "r4nge"}})["result"]["password"], "********");
    EXPECT_EQ(ask("ui.inspect")["result"]["dialog"]["values"]["password"], "********");
    EXPECT_EQ(ask("ui.dialog.confirm")["ok"], true);
    const json ranges = ask("command", {{"command", "review.allowEditRanges"}, {"params", json::object()}});
    EXPECT_EQ(ranges["result"],
              json::array({{{"password", true}, {"range", "B2:C3"}, {"title", "Budget"}, {"unlocked", false}}}));
}

TEST_F(ControlUi, EditorBeginsTakesTextAndCommitsWithItsMove) {
    EXPECT_EQ(ask("ui.edit.text", {{"text", "x"}}), failed("not editing"));
    EXPECT_EQ(ask("ui.edit.commit"), done()) << "no edit to commit";
    EXPECT_EQ(ask("ui.edit.cancel"), done());

    ask("ui.edit.begin", {{"text", "="}});
    ASSERT_TRUE(app.editor);
    EXPECT_EQ(app.editor->text, "=");
    EXPECT_EQ(app.session.mode, orlith_engine::Mode::Enter);
    EXPECT_EQ(ask("ui.edit.text", {{"text", "日本"}}), done());
    EXPECT_EQ(app.editor->caret, 2u);
    ask("ui.edit.cancel");
    EXPECT_FALSE(app.editor);
    ask("ui.edit.begin");
    EXPECT_EQ(app.session.mode, orlith_engine::Mode::Edit);
    ask("ui.edit.cancel");

    struct Case {
        json move;
        std::uint32_t row, col;  // the active cell after a commit from C3
    };
    const Case cases[] = {{"down", 3, 2}, {"sideways", 3, 2}, {nullptr, 3, 2}, {"none", 2, 2},
                          {"up", 1, 2},   {"left", 2, 1},     {"right", 2, 3}};
    for (const Case& c : cases) {
        doc().sel = orlith_engine::selection::Selection::at({2, 2});
        ask("ui.edit.begin", {{"text", "7"}});
        json params = json::object();
        if (!c.move.is_null()) params["move"] = c.move;
        EXPECT_EQ(ask("ui.edit.commit", params), done()) << c.move;
        const auto active = doc().sel.active;
        EXPECT_EQ(active.row, c.row) << c.move;
        EXPECT_EQ(active.col, c.col) << c.move;
    }
    EXPECT_EQ(ask("cell.get", {{"cell", "C3"}})["result"]["value"], 7.0);
}

TEST_F(ControlUi, KeyNamesFindTheirKeys) {
    struct Case {
        const char* name;
        std::optional<gui::Key> key;
    };
    const Case cases[] = {
        {"Enter", gui::Key::Enter}, {"enter", gui::Key::Enter}, {"ENTER", gui::Key::Enter},
        {"Return", gui::Key::Enter}, {"F5", gui::Key::F5},      {"f5", std::nullopt},
        {"f2", gui::Key::F2},        {"\u23F7", gui::Key::Down}, {"\u2212", gui::Key::Minus},
        {"KeyA", gui::Key::A},       {"a", gui::Key::A},         {"esc", gui::Key::Escape},
        {"?", gui::Key::Questionmark}, {"Digit7", gui::Key::Num7}, {"Numpad0", gui::Key::Num0},
        {"9", gui::Key::Num9},       {"IntlBackslash", gui::Key::IntlBackslash}, {"MetaLeft", gui::Key::SuperLeft},
        {"", std::nullopt},          {"KeyAA", std::nullopt},    {"Keya", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(orlith_ui::control::key_from(c.name), c.key) << c.name;
}

TEST_F(ControlUi, InputMethodsQueueTheirBatches) {
    const gui::Modifiers ctrl{false, true, false, false, true};
    const gui::Modifiers cmd{false, false, false, true, true};
    using Batches = std::deque<std::vector<gui::Event>>;
    const auto press = [](float x, float y, gui::PointerButton b, bool down, gui::Modifiers m = {}) {
        return gui::Event{event::Button{x, y, b, down, m}};
    };
    const auto moved = [](float x, float y) { return gui::Event{event::PointerMoved{x, y}}; };
    const auto primary = gui::PointerButton::Primary;
    struct Case {
        const char* method;
        json params;
        Batches batches;
    };
    const Case cases[] = {
        {"ui.key", {{"key", "C"}, {"ctrl", true}},
         {{event::KeyEvent{gui::Key::C, true, false, ctrl, {}}, event::KeyEvent{gui::Key::C, false, false, ctrl, {}}}}},
        {"ui.key", {{"key", "Tab"}, {"cmd", true}},
         {{event::KeyEvent{gui::Key::Tab, true, false, cmd, {}},
           event::KeyEvent{gui::Key::Tab, false, false, cmd, {}}}}},
        {"ui.text", {{"text", "hé"}}, {{event::Text{"hé"}}}},
        {"ui.move", {{"x", 3.5}}, {{moved(3.5f, 0)}}},
        {"ui.click", {{"x", 1}, {"y", 2}, {"count", 2}},
         {{moved(1, 2)}, {press(1, 2, primary, true), press(1, 2, primary, false)},
          {press(1, 2, primary, true), press(1, 2, primary, false)}}},
        {"ui.click", {{"button", "Right"}, {"count", 0}},
         {{moved(0, 0)}, {press(0, 0, primary, true), press(0, 0, primary, false)}}},
        {"ui.click", {{"button", "right"}},
         {{moved(0, 0)},
          {press(0, 0, gui::PointerButton::Secondary, true), press(0, 0, gui::PointerButton::Secondary, false)}}},
        {"ui.drag", {{"toX", 100}, {"toY", 40}, {"steps", 4}},
         {{moved(0, 0)}, {press(0, 0, primary, true)}, {moved(25, 10)}, {moved(50, 20)}, {moved(75, 30)},
          {moved(100, 40)}, {press(100, 40, primary, false)}}},
        {"ui.drag", {{"toX", 10}, {"steps", 0}},
         {{moved(0, 0)}, {press(0, 0, primary, true)}, {moved(10, 0)}, {press(10, 0, primary, false)}}},
    };
    for (const Case& c : cases) {
        app.pending_input.clear();
        EXPECT_EQ(ask(c.method, c.params), done()) << c.method << " " << c.params;
        EXPECT_TRUE(app.pending_input == c.batches) << c.method << " " << c.params;
    }
}

TEST_F(ControlUi, CountsAndStepsAreHeldToTheirCaps) {
    ask("ui.click", {{"count", 4000000000u}});
    ASSERT_EQ(app.pending_input.size(), 11u);
    EXPECT_EQ(app.pending_input.back().size(), 2u);
    app.pending_input.clear();
    ask("ui.drag", {{"steps", 1u << 30}});
    EXPECT_EQ(app.pending_input.size(), 1003u);
}

TEST_F(ControlUi, InputRefusalsQueueNothing) {
    EXPECT_EQ(ask("ui.key", {{"key", "f5"}}), failed("unknown or missing `key`"));
    EXPECT_EQ(ask("ui.key"), failed("unknown or missing `key`"));
    EXPECT_EQ(ask("ui.cell.click", {{"cell", "A1:B2"}}), failed("missing `cell`"));
    EXPECT_EQ(ask("ui.cell.click", {{"cell", "B2"}}), failed("no grid yet"));
    EXPECT_EQ(ask("ui.cell.drag", {{"from", "A1"}, {"to", "x"}}), failed("missing `from`/`to`"));
    EXPECT_EQ(ask("ui.cell.drag", {{"from", "A1"}, {"to", "B2"}}), failed("no grid yet"));
    EXPECT_TRUE(app.pending_input.empty());
}

TEST_F(ControlUi, CellClickAimsAtTheCentreMirroredRightToLeft) {
    app.grid_rect = gui::Rect{{0, 0}, {1000, 600}};
    const json left = ask("ui.cell.click", {{"cell", "B2"}})["result"];
    const float x = left["x"].get<float>();
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 1000);
    EXPECT_EQ(app.pending_input.size(), 2u);
    sheet().right_to_left = true;
    const json right = ask("ui.cell.click", {{"cell", "B2"}})["result"];
    EXPECT_FLOAT_EQ(right["x"].get<float>(), 1000 - x);
    EXPECT_EQ(right["y"], left["y"]);
}

TEST_F(ControlUi, InspectAlwaysAnswersFifteenKeys) {
    json seen = ask("ui.inspect")["result"];
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_TRUE(seen["focus"].is_null()) << "no one holds the keyboard yet";
    EXPECT_EQ(seen["views"], json::object()) << "no view drawn yet";
    EXPECT_TRUE(seen["grid"].is_null());
    EXPECT_TRUE(seen["editor"].is_null());
    EXPECT_EQ(seen["mode"], "Ready");
    EXPECT_EQ(seen["documents"][0]["dirty"], false);
    EXPECT_EQ(seen["perf"]["fps"], 0.0);

    app.cells_rect = gui::Rect{{10, 20}, {110, 220}};
    app.draw_time_ms = std::nan("");
    doc().sel = orlith_engine::selection::Selection::at({6, 1});
    ask("ui.edit.begin", {{"text", "4"}});
    ask("ui.dialog", {{"name", "nope"}});
    app.backstage = orlith_ui::backstage::Backstage::make(orlith_ui::backstage::Page::SaveAs);
    seen = ask("ui.inspect")["result"];
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_EQ(seen["grid"], json::array({10.0, 20.0, 100.0, 200.0}));
    EXPECT_EQ(seen["editor"], json({{"cell", "B7"}, {"text", "4"}, {"formulaBar", false}, {"point", false}}));
    EXPECT_EQ(seen["backstage"], "saveAs");
    EXPECT_TRUE(seen["perf"]["frameMs"].is_null());
    ask("ui.edit.commit");
    seen = ask("ui.inspect")["result"];
    EXPECT_TRUE(seen["editor"].is_null());
    EXPECT_EQ(seen["documents"][0]["dirty"], true);
}

TEST_F(ControlUi, EachFrameFeedsOneBatchAfterItsRealEvents) {
    ask("ui.key", {{"key", "A"}});
    ask("ui.key", {{"key", "B"}});
    gui::FrameInput first;
    first.events.push_back(event::Text{"real"});
    app.raw_input_hook(ctx, first);
    ASSERT_EQ(first.events.size(), 3u);
    EXPECT_TRUE(first.events[0] == gui::Event{event::Text{"real"}});
    EXPECT_TRUE((first.events[1] == gui::Event{event::KeyEvent{gui::Key::A, true, false, {}, {}}}));
    gui::FrameInput second;
    app.raw_input_hook(ctx, second);
    EXPECT_TRUE((second.events == std::vector<gui::Event>{event::KeyEvent{gui::Key::B, true, false, {}, {}},
                                                          event::KeyEvent{gui::Key::B, false, false, {}, {}}}));
    EXPECT_TRUE(app.pending_input.empty());
}

}  // namespace
