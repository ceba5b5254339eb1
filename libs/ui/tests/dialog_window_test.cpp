/*
 * Drives dialogs through whole ImGui frames with made-up pointer, key and text events, then checks
 * the values, drawn items, recorded commands and messages. Dialogs come either from `open_dialog`
 * by kind or from `Dialog::form` with fields picked for one rule. Most tests settle the window
 * first, because clicks aim at the item rectangles left by the last frame. `routes` is cleared
 * just before a step whose commands are to be counted, so that earlier calls don't mix in. A
 * dialog that closes empties `app.dialog`, which is why tests assert it before looking inside.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "dialog_frames.h"
#include "orlith_ui/gui/response.h"

namespace {

using nlohmann::json;
using orlith_ui::dialogs::Dialog;
namespace event = orlith_ui::gui::event;
namespace field = orlith_ui::dialogs::field;

// Reads the workbook itself, so it shows that a command took effect and was not merely asked for.
// The document and the active sheet index are dereferenced unchecked: a workbook with an active
// sheet must be open.
std::uint16_t zoom(const orlith_ui::SheetApp& app) {
    const auto* doc = app.session.active_doc();
    return doc->wb->sheet(*doc->wb->active_sheet_index())->zoom;
}

// Number boxes under labels of different lengths start at one edge.
TEST_F(DialogWindow, PageSetupNumberBoxesLineUp) {
    app.open_dialog("pageSetup", json::object());
    settle();
    ASSERT_TRUE(app.dialog);
    std::vector<float> lefts;
    for (const auto& item : app.dialog->items)
        if (item.role == "number") lefts.push_back(item.rect.min.x);
    // Without the count the loop below would pass on an empty list, having compared nothing.
    ASSERT_EQ(lefts.size(), 6u);
    for (const float left : lefts) EXPECT_FLOAT_EQ(left, lefts.front());
}

TEST_F(DialogWindow, ZoomChoosesAPresetAndOkRunsIt) {
    app.open_dialog("zoom", json::object());
    settle();
    ASSERT_TRUE(app.dialog);
    ASSERT_TRUE(app.dialog->window);
    std::vector<std::string> labels;
    for (const auto& item : app.dialog->items) labels.push_back(item.role + " " + item.label);
    // Items are listed in drawing order, and the number box gives two of them: the box under its
    // label, and the "figure" holding the text it shows.
    EXPECT_EQ(labels, (std::vector<std::string>{"radio 200%", "radio 100%", "radio 75%", "radio 50%", "radio 25%",
                                                "number Custom (%):", "figure 100", "button OK", "button Cancel"}));
    const auto& window = *app.dialog->window;
    // The display is 800 by 600, so its centre is at 400, 300; 40 points up makes the expected
    // height 260.
    EXPECT_NEAR((window.min.x + window.max.x) / 2, 400, 1);
    EXPECT_NEAR((window.min.y + window.max.y) / 2, 260, 1) << "centred 40 points up";

    click("75%");
    // The click is handled in a frame whose items are already drawn, so one more frame is needed
    // before the 75% radio, item 2 in the list above, can show as on.
    dialog_frame();
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->values, json({{"percent", 75.0}, {"preset", "75"}}));
    EXPECT_TRUE(app.dialog->items[2].on);

    routes = json::array();
    click("OK");
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(routes, json::array({json::array({"run_command", "view.zoom", {{"percent", 75.0}, {"preset", "75"}}})}));
    EXPECT_EQ(zoom(app), 75);
}

TEST_F(DialogWindow, AFailureKeepsEverythingAndTheMessageHoldsTheKeys) {
    app.open_dialog("zoom", json::object());
    // A null percent makes `view.zoom` fail, which gives a failure without any typing.
    app.dialog->values["percent"] = nullptr;
    dialog_frame({press(Key::Enter)});
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->values, json({{"percent", nullptr}}));
    ASSERT_TRUE(app.message);
    EXPECT_EQ(*app.message, std::make_pair(std::string("Zoom"), std::string("missing `percent`")));
    EXPECT_TRUE(ctx.input.events.empty()) << "the message shown in this frame does not take the same Enter";

    // The Enter and Escape that dismiss the message are not the dialog's.
    routes = json::array();
    // With the message still up, neither key may reach the dialog: Enter would run the command
    // again and Escape would close the dialog.
    dialog_frame({press(Key::Enter), press(Key::Escape)});
    EXPECT_TRUE(app.dialog);
    EXPECT_TRUE(routes.empty()) << routes;

    // Takes the place of the user dismissing the message; from here on the dialog gets its keys
    // again.
    app.message.reset();
    dialog_frame({press(Key::Escape)});
    EXPECT_FALSE(app.dialog);
    EXPECT_TRUE(routes.empty()) << "Escape runs nothing";
}

TEST_F(DialogWindow, CancelRunsNothingAndBringsTheParentBack) {
    app.open_dialog("zoom", json::object());
    // The parent is attached by hand and carries a value of its own, so the end of the test can
    // tell that the same dialog came back and not a fresh one of that kind.
    app.dialog->parent = std::make_unique<Dialog>(Dialog::custom("find", "Find and Replace", {{"what", "x"}}));
    settle();
    routes = json::array();
    click("Cancel");
    EXPECT_TRUE(routes.empty());
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "find");
    EXPECT_EQ(app.dialog->values, json({{"what", "x"}}));
}

TEST_F(DialogWindow, TextBoxesTypeIntoTheValuesAndEnterSubmits) {
    std::vector<orlith_ui::dialogs::Field> fields;
    // The two keys differ only in case, which shows that the taller box depends on the exact key
    // and not on the label or the field type.
    fields.emplace_back(field::Text{"text", "Comment"});
    fields.emplace_back(field::Text{"Text", "Other"});
    fields.emplace_back(field::Password{"a", "First"});
    fields.emplace_back(field::Password{"b", "Second"});
    // "Text" starts as a number, and drawing it must not turn it into a string; "text" has no
    // value at all, and drawing must not add one.
    app.dialog = Dialog::form("test", "Test", "cell.set", std::move(fields), {{"Text", 1.5}, {"cell", "C3"}});
    settle();
    ASSERT_TRUE(app.dialog);
    const auto& items = app.dialog->items;
    ASSERT_GE(items.size(), 2u);
    EXPECT_NEAR(items[0].rect.height(), 4 * items[1].rect.height(), 0.5) << "only the key \"text\" has rows";
    EXPECT_EQ(app.dialog->values, json({{"Text", 1.5}, {"cell", "C3"}})) << "untouched fields add no key";

    click("Other");
    EXPECT_TRUE(app.dialog->items[1].on) << "the box took the focus";
    dialog_frame({event::Text{"7"}});
    EXPECT_EQ(app.dialog->values["Text"], "1.57") << "the click put the caret past the text; stored as text once edited";

    click("Show password");
    EXPECT_TRUE(app.dialog->show_password) << "one flag for both boxes";

    routes = json::array();
    // Gives `cell.set` its input beside the "cell" already present. If the command failed, the
    // dialog would stay open and the check below could not pass.
    app.dialog->values["input"] = "5";
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog) << "Enter submits with a box focused";
    EXPECT_EQ(routes.size(), 1u);
}

TEST_F(DialogWindow, ValuesOfAnotherTypeStayUntilEdited) {
    std::vector<orlith_ui::dialogs::Field> fields;
    fields.emplace_back(field::Number{"n", "Number"});
    fields.emplace_back(field::Choice{{{"a", "A"}, {"b", "B"}}, "c", "Choice"});
    fields.emplace_back(field::Check{"k", "Check"});
    fields.emplace_back(field::Note{"A note"});
    // Each value has the wrong form for its field: "z" is none of the choices, "yes" is no
    // boolean, and "5" is text in a number box.
    const json values = {{"c", "z"}, {"k", "yes"}, {"n", "5"}};
    app.dialog = Dialog::form("test", "Test", "cell.set", std::move(fields), values);
    settle();
    ASSERT_TRUE(app.dialog);
    std::vector<std::string> shown;
    for (const auto& item : app.dialog->items) shown.push_back(item.label + (item.on ? " on" : ""));
    // The number box is on because it has the focus when the dialog opens. Neither A nor B is on,
    // as "z" matches no choice, and "yes" does not count as checked.
    EXPECT_EQ(shown, (std::vector<std::string>{"Number on", "5", "A", "B", "Check", "A note", "OK", "Cancel"}));
    EXPECT_EQ(app.dialog->values, values);
    // As "yes" counts as unchecked, one click turns the box on and replaces the string with a real
    // boolean.
    click("Check");
    EXPECT_EQ(app.dialog->values["k"], true);
}

TEST_F(DialogWindow, NumberBoxesKeepTheTypingAndOkRefusesWhatIsNoNumber) {
    std::vector<orlith_ui::dialogs::Field> fields;
    fields.emplace_back(field::Number{"n", "Left margin (in):"});
    app.dialog = Dialog::form("test", "Test", "cell.set", std::move(fields), {{"n", 0.7}});
    settle();
    const auto figure = [&] { return labels("figure"); };
    EXPECT_EQ(figure(), std::vector<std::string>{"0.7"});

    click("Left margin (in):", "number");
    // The typing replaces the whole 0.7 and is not added to it. "0." already reads as 0, but if
    // the box were redrawn from that value the point would be lost and the following 5 would not
    // make 0.5.
    dialog_frame({event::Text{"0."}});
    EXPECT_EQ(app.dialog->values["n"], 0.0);
    EXPECT_EQ(figure(), std::vector<std::string>{"0."}) << "the point stays while typing";
    dialog_frame({event::Text{"5"}});
    EXPECT_EQ(app.dialog->values["n"], 0.5);

    // The box still remembers "0.5" as typed, but that text stands only for as long as it matches
    // the value.
    app.dialog->values["n"] = 2.0;
    dialog_frame();
    EXPECT_EQ(figure(), std::vector<std::string>{"2"}) << "a value set from outside shows over the typing";

    // Both ctrl and command are set, so the shortcut holds whichever of the two the text box looks
    // at.
    const Event select_all = event::KeyEvent{
        .key = Key::A, .pressed = true, .repeat = false, .modifiers = {.ctrl = true, .command = true}, .physical = {}};
    dialog_frame({select_all, event::Text{"wide"}});
    // Text that is no number is kept as a string, so the typing isn't lost and OK has something to
    // refuse.
    EXPECT_EQ(app.dialog->values["n"], "wide");
    routes = json::array();
    // The refusal comes before any command is asked for, so `routes` stays empty. The message
    // names the field by its label without the final colon: "Left margin (in):" becomes "Left
    // margin (in)".
    dialog_frame({press(Key::Enter)});
    ASSERT_TRUE(app.dialog);
    EXPECT_TRUE(routes.empty()) << routes;
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->second, "Type a number for \"Left margin (in)\".");
}

TEST_F(DialogWindow, CopiesInTheWindowGoToTheClipboardService) {
    std::vector<std::string> copied;
    app.services.set_clipboard = [&](const std::string&, const std::string& text) {
        copied.push_back(text);
        return orlith_core::Result<void>();
    };
    std::vector<orlith_ui::dialogs::Field> fields;
    fields.emplace_back(field::Text{"name", "Name"});
    app.dialog = Dialog::form("test", "Test", "cell.set", std::move(fields), {{"name", "abc"}});
    settle();
    click("Name");
    const Event select_all = event::KeyEvent{
        .key = Key::A, .pressed = true, .repeat = false, .modifiers = {.ctrl = true, .command = true}, .physical = {}};
    // Emptied so that a command left by an earlier frame can't be taken for a second copy sent to
    // the host.
    ctx.viewport_commands.clear();
    dialog_frame({select_all, event::Copy{}});
    EXPECT_EQ(copied, std::vector<std::string>{"abc"});
    EXPECT_TRUE(ctx.viewport_commands.empty()) << "not also the host's";

    // The edit and Escape share one frame, so closing has to work even while the box is taking
    // text.
    dialog_frame({event::Text{"d"}, press(Key::Escape)});
    EXPECT_FALSE(app.dialog) << "Escape closes with a box focused";
    EXPECT_TRUE(ctx.focus.empty()) << "the grid gets its keys back";
}

TEST_F(DialogWindow, TheWindowShieldsTheViewsBelow) {
    app.open_dialog("zoom", json::object());
    dialog_frame();
    // A copy, so the points below stay fixed whatever later happens to the dialog.
    const auto window = *app.dialog->window;
    const Event inside = event::Button{window.min.x + 5, window.min.y + 5, orlith_ui::gui::PointerButton::Primary,
                                       true, {}};
    const Event outside = event::Button{1, 1, orlith_ui::gui::PointerButton::Primary, true, {}};
    ctx.input.events = {inside, outside, press(Key::A)};
    // Called alone, without drawing, to show what it removes from the queue: the press inside the
    // window goes, while the press outside and the letter key stay in their order.
    orlith_ui::dialogs::before_frame(app, ctx);
    EXPECT_EQ(ctx.input.events, (std::vector<Event>{outside, press(Key::A)}));
}

TEST_F(DialogWindow, APressOnTheWindowReachesNoViewBelow) {
    app.open_dialog("zoom", json::object());
    // A frame with a view under the whole display, drawn before the dialog as the
    // window's views are; whether a press began on that view.
    const auto frame_with_view = [&](std::vector<Event> events) {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ctx.input.events = std::move(events);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({800, 600});
        // Without NoBringToFrontOnFocus a press on this window could raise it above the dialog,
        // and the test would no longer have the dialog on top.
        ImGui::Begin("below", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBringToFrontOnFocus);
        const auto view = orlith_ui::gui::Response::sense(ctx, "below", {{0, 0}, {800, 600}});
        ImGui::End();
        // `before_frame` is left out on purpose of this helper, so the press is still in the queue
        // when the view is drawn and the view itself has to decline it.
        orlith_ui::dialogs::show(app, ctx);
        ImGui::EndFrame();
        ctx.memory.end_frame();
        return view.press_origin.has_value();
    };
    // The first frame only sizes the dialog. `settle` would not do here, since it draws no view
    // below.
    frame_with_view({});
    frame_with_view({});
    const auto window = *app.dialog->window;
    const auto button = [](float x, float y, bool pressed) {
        return event::Button{x, y, orlith_ui::gui::PointerButton::Primary, pressed, {}};
    };
    const float x = window.min.x + 5, y = window.min.y + 5;
    pointer(x, y, true);
    EXPECT_FALSE(frame_with_view({button(x, y, true)})) << "the dialog takes it";
    // The button is let go before the next press, so that the second one begins anew beside the
    // dialog.
    pointer(x, y, false);
    frame_with_view({button(x, y, false)});
    pointer(1, 1, true);
    EXPECT_TRUE(frame_with_view({button(1, 1, true)})) << "beside the dialog";
}

}  // namespace

namespace {

TEST_F(DialogWindow, TabMovesTheTypingThroughTheFields) {
    app.open_dialog("goalSeek", json::object());
    settle();
    // Nothing is clicked first: the typing lands in "set" because the first field has the focus on
    // opening.
    dialog_frame({event::Text{"C1"}});
    dialog_frame({press(Key::Tab)});
    dialog_frame({event::Text{"5"}});
    dialog_frame({press(Key::Tab)});
    dialog_frame({event::Text{"A1"}});
    dialog_frame({event::KeyEvent{.key = Key::Tab, .pressed = true, .repeat = false,
                                  .modifiers = orlith_ui::gui::held_modifiers(false, false, true, false),
                                  .physical = {}}});
    // Back from "changing" to "to", which holds "5". The result is "7" and not "57" because
    // arriving by Tab selects the old text.
    dialog_frame({event::Text{"7"}});
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->values["set"], "C1");
    EXPECT_EQ(app.dialog->values["to"], "7") << "Shift+Tab goes back and selects the text";
    EXPECT_EQ(app.dialog->values["changing"], "A1");
}

}  // namespace
