/*
 * Hands single frames of made-up input to the editor's probes, which look for certain keys or
 * pointer presses. Several probes remove the event they answer to, so that nothing later in the
 * frame acts on it again, while others just report. The tests therefore check the answer and also
 * what is left in events. The last test uses the controller fixture instead, to follow a chosen
 * name to its cell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_fixture.h"
#include "held_modifiers.h"
#include "orlith_ui/editor/probes.h"

using namespace orlith_ui::editor;
using orlith_ui::gui::FrameInput;
using orlith_ui::gui::Key;
using orlith_ui::gui::Modifiers;
using orlith_ui::gui::event::KeyEvent;

namespace {

using namespace held;

// The modifiers go on the event and on the frame alike, so a probe gets the same answer from
// whichever it reads.
FrameInput one_press(Key key, Modifiers held = {}, bool pressed = true) {
    FrameInput input;
    input.events.emplace_back(
        KeyEvent{.key = key, .pressed = pressed, .repeat = false, .modifiers = held, .physical = {}});
    input.modifiers = held;
    return input;
}

}  // namespace

TEST(EditorProbes, EntryKeysEachReportTheirOwnFlag) {
    struct Case {
        Key key;
        Modifiers held;
        EntryKeys want;
    };
    // Alt outranks the control keys: alt, ctrl and command together with Enter give option_enter
    // alone. Enter with CTRL_SHIFT has its own flag beside shift, and Escape with CTRL is no entry
    // key at all.
    const Case cases[] = {
        {Key::Enter, {}, {.enter = true}},
        {Key::Enter, SHIFT, {.enter = true, .shift = true}},
        {Key::Enter, ALT, {.option_enter = true}},
        {Key::Enter, {.alt = true, .ctrl = true, .command = true}, {.option_enter = true}},
        {Key::Enter, CTRL_SHIFT, {.control_shift_enter = true, .shift = true}},
        {Key::Enter, CTRL, {.command_enter = true}},
        {Key::Tab, SHIFT, {.tab = true, .shift = true}},
        {Key::Escape, {}, {.escape = true}},
        {Key::Escape, CTRL, {}},
    };
    for (const Case& c : cases) {
        FrameInput input = one_press(c.key, c.held);
        // Shift alone is no reason to take an event. The right side keeps just the wanted shift,
        // so {enter, shift} differs from {shift} and the event must be gone, while {} equals {}
        // and it must stay.
        const bool taken = c.want != EntryKeys{.shift = c.want.shift};
        EXPECT_EQ(entry_keys(input), c.want) << static_cast<int>(c.key);
        EXPECT_EQ(input.events.empty(), taken) << static_cast<int>(c.key);
    }
    // A release must not report the key, or one stroke would count twice.
    FrameInput released = one_press(Key::Enter, {}, false);
    EXPECT_EQ(entry_keys(released), EntryKeys{});
}

TEST(EditorProbes, ArrowsAndTheirCapture) {
    FrameInput input = one_press(Key::Left, SHIFT);
    // This probe reads without taking, so the same event is still there for the two calls below.
    EXPECT_EQ(arrow_probe(input), (Arrows{.left = true, .shift = true}));
    suggestion_keys(input);
    EXPECT_EQ(input.events.size(), 1u) << "suggestion keys are Up and Down only";
    arrow_capture(input);
    EXPECT_TRUE(input.events.empty());

    FrameInput down = one_press(Key::Down);
    suggestion_keys(down);
    EXPECT_TRUE(down.events.empty());
    // With CTRL held the arrow is not captured and stays in the frame.
    FrameInput control_down = one_press(Key::Down, CTRL);
    arrow_capture(control_down);
    EXPECT_EQ(control_down.events.size(), 1u);

    FrameInput f4 = one_press(Key::F4, SHIFT);
    EXPECT_TRUE(anchor_key(f4));
    EXPECT_TRUE(f4.events.empty());
}

TEST(EditorProbes, TheFirstBackspaceDropsAnOfferedCompletion) {
    EditState edit;
    edit.completion = "Apples";
    FrameInput first = one_press(Key::Backspace);
    // The first Backspace is used up by dropping the completion. The second finds none to drop, so
    // it stays in the frame as an ordinary Backspace.
    EXPECT_TRUE(backspace_drops_completion(first, edit));
    EXPECT_FALSE(edit.completion);
    EXPECT_TRUE(first.events.empty());
    FrameInput second = one_press(Key::Backspace);
    EXPECT_FALSE(backspace_drops_completion(second, edit));
    EXPECT_EQ(second.events.size(), 1u);
}

TEST(EditorProbes, NameBoxEnter) {
    FrameInput input = one_press(Key::Enter);
    input.events.emplace_back(
        KeyEvent{.key = Key::Enter, .pressed = false, .repeat = false, .modifiers = {}, .physical = {}});
    input.events.emplace_back(KeyEvent{.key = Key::A, .pressed = true, .repeat = false, .modifiers = {}, .physical = {}});
    EXPECT_TRUE(name_box_enter(input));
    // Takes the press and the release of Enter, two of the three events, and leaves the press of
    // A.
    remove_enter_events(input);
    EXPECT_FALSE(name_box_enter(input));
    EXPECT_EQ(input.events.size(), 1u);
}

TEST(EditorProbes, TextBoxKeysAndPresses) {
    struct Case {
        Modifiers held;
        std::optional<std::string_view> want;
    };
    // S without modifiers or with ALT gives no command and must stay in the frame, since it may be
    // typed text.
    const Case cases[] = {{CTRL, "file.save"}, {CTRL_SHIFT, "file.saveAs"}, {{}, std::nullopt}, {ALT, std::nullopt}};
    for (const Case& c : cases) {
        FrameInput input = one_press(Key::S, c.held);
        EXPECT_EQ(save_keys(input), c.want);
        EXPECT_EQ(input.events.empty(), c.want.has_value());
    }
    FrameInput escape = one_press(Key::Escape);
    EXPECT_TRUE(escape_key(escape));

    const orlith_ui::gui::Rect box{{10, 10}, {50, 30}};
    const auto press_at = [](float x, float y) {
        FrameInput input;
        input.events.emplace_back(orlith_ui::gui::event::Button{.x = x, .y = y, .button = orlith_ui::gui::PointerButton::Primary, .pressed = true, .modifiers = {}});
        return input;
    };
    // The far edge belongs to the box: (50, 30) is still inside, and x = 51 is outside.
    EXPECT_FALSE(press_outside(press_at(50, 30), box));
    EXPECT_TRUE(press_outside(press_at(51, 20), box));
    // Without a box a press counts as outside, but a frame with no press does not, as the next
    // check shows.
    EXPECT_TRUE(press_outside(press_at(20, 20), std::nullopt));
    EXPECT_FALSE(press_outside(FrameInput{}, box));
}

using NamesDropDown = Controller;

TEST_F(NamesDropDown, ChoosingANameGoesToIt) {
    doc().wb.make_mut().names.push_back({"Block", std::nullopt, "Sheet1!$B$2:$C$3", "", false});
    go_to_name(app, "Block");
    // The last journal entry shows that the jump ran as a command. It makes the first cell of
    // B2:C3 the active one.
    EXPECT_EQ(app.session.journal.back().first, "edit.goTo");
    EXPECT_EQ(doc().sel.active.a1(), "B2");
    EXPECT_TRUE(app.grid.reveal_active);
}
