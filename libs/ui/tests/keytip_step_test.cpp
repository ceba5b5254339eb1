/*
 * Feeds lists of input events to keytips::step and checks what comes back: the actions to run, the
 * events kept for the rest of the program, and the mode's state in KeyTips. The fixture carries
 * one KeyTips from call to call, as between frames, so a sequence can spread over several steps.
 * The tests follow a sequence from F10 or a lone Alt through its letters to an action, Escape or
 * other input that ends it. A key the mode takes should never leave its text, repeat or release
 * for the grid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_ui/keytips/keytips.h"

namespace keytips = orlith_ui::keytips;
namespace gui = orlith_ui::gui;
using gui::Key;

namespace {

// The two flags are pressed and repeat: a press is true, false; a repeat true, true; a release
// false, false.
gui::Event press(Key key, gui::Modifiers modifiers = {}) { return gui::event::KeyEvent{key, true, false, modifiers, {}}; }
gui::Event repeat(Key key) { return gui::event::KeyEvent{key, true, true, {}, {}}; }
gui::Event release(Key key, gui::Modifiers modifiers = {}) {
    return gui::event::KeyEvent{key, false, false, modifiers, {}};
}
gui::Event text(std::string typed) { return gui::event::Text{std::move(typed)}; }

constexpr gui::Modifiers SHIFT{.shift = true};
constexpr gui::Modifiers CTRL{.ctrl = true, .command = true};
constexpr gui::Modifiers ALT{.alt = true};

// Turns an action into a short string, so that whole lists can be compared and printed: a Tab
// named Home becomes "tab Home".
std::string describe(const keytips::Action& action) {
    return std::visit(
        [](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            // The last else takes whatever alternative is not named before it, so a new kind of
            // action needs a branch of its own above it.
            if constexpr (std::is_same_v<A, keytips::Action::Tab>) return "tab " + std::string(a.name);
            else if constexpr (std::is_same_v<A, keytips::Action::Command>) return "command " + std::string(a.id);
            else if constexpr (std::is_same_v<A, keytips::Action::Dialog>) return "dialog " + std::string(a.id);
            else if constexpr (std::is_same_v<A, keytips::Action::CommandIfRegistered>)
                return "if registered " + std::string(a.id);
            else return "focus " + std::string(a.name);
        },
        static_cast<const keytips::Action::variant&>(action));
}

class KeyTipStep : public ::testing::Test {
protected:
    keytips::KeyTips tips;
    std::vector<std::string> actions;
    std::vector<gui::Event> kept;

    // One call stands for one frame. The default facts leave the keyboard to the mode; if either
    // of the first two is false the mode ends, and a true third one ends it as the wheel does.
    void step(std::vector<gui::Event> events, keytips::Facts facts = {true, true, false}) {
        auto stepped = keytips::step(tips, std::move(events), facts, false);
        // Only the last step's actions are held. After H they are "tab Home", and after a
        // following letter that merely waits they are empty.
        actions.clear();
        for (const auto& a : stepped.actions) actions.push_back(describe(a));
        kept = std::move(stepped.kept);
    }
    // A letter or digit as a real key types it: the press, its text and the release.
    void type(Key key, const char* typed) { step({press(key), text(typed), release(key)}); }
    void on() {
        // F10 toggles, so the state is reset first; pressed in a mode still on, it would end it.
        tips = {};
        step({press(Key::F10), release(Key::F10)});
        // A failed ASSERT here returns from on() alone, and the calling test runs on.
        ASSERT_TRUE(tips.active);
    }
    using Actions = std::vector<std::string>;
};

TEST_F(KeyTipStep, SequencesWalkTheTable) {
    on();
    EXPECT_EQ(tips.typed, "");
    EXPECT_TRUE(kept.empty()) << "F10 and its release are taken";
    type(Key::H, "h");
    EXPECT_EQ(actions, Actions{"tab Home"});
    EXPECT_EQ(tips.typed, "H") << "Home has deeper rows";
    type(Key::Num1, "1");
    EXPECT_EQ(actions, Actions{"command home.bold"});
    EXPECT_FALSE(tips.active);

    on();
    // J has no row of its own, only longer sequences, so it waits without an action.
    type(Key::J, "j");
    EXPECT_EQ(tips.typed, "J");
    EXPECT_TRUE(actions.empty());
    type(Key::I, "i");
    EXPECT_EQ(actions, Actions{"tab Draw"});
    EXPECT_FALSE(tips.active) << "Draw has no deeper rows";

    on();
    // E opens Home as H does, but what is typed stays "E", and later letters go on from there.
    type(Key::E, "e");
    EXPECT_EQ(actions, Actions{"tab Home"});
    EXPECT_TRUE(tips.active);
    EXPECT_EQ(tips.typed, "E");

    on();
    type(Key::F, "f");
    type(Key::P, "p");
    EXPECT_EQ(actions, Actions{"command file.print"});
    EXPECT_FALSE(tips.active);

    on();
    type(Key::Q, "q");
    EXPECT_EQ(actions, Actions{"if registered ui.search"});
    EXPECT_FALSE(tips.active);

    on();
    type(Key::H, "h");
    type(Key::F, "f");
    // HF alone is a group, so the second F is what acts.
    type(Key::F, "f");
    EXPECT_EQ(actions, Actions{"focus home.fontName"});
}

// Escape takes back one letter at a time, from "HB" to "H" to nothing, and ends the mode only when
// nothing is typed.
TEST_F(KeyTipStep, EscapeStepsBackAndStrayKeysAreIgnored) {
    on();
    type(Key::H, "h");
    type(Key::B, "b");
    EXPECT_EQ(tips.typed, "HB");
    step({press(Key::Escape), release(Key::Escape)});
    EXPECT_EQ(tips.typed, "H");
    type(Key::Z, "z");
    EXPECT_EQ(tips.typed, "H") << "no sequence goes on with Z";
    EXPECT_TRUE(kept.empty()) << "an ignored letter still never reaches the grid";
    step({press(Key::Enter), release(Key::Enter)});
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(tips.typed, "H");
    step({press(Key::Escape), release(Key::Escape)});
    EXPECT_EQ(tips.typed, "");
    EXPECT_TRUE(tips.active);
    step({press(Key::Escape), release(Key::Escape)});
    EXPECT_FALSE(tips.active);
}

TEST_F(KeyTipStep, TakenKeysTakeTheirTextRepeatsAndReleases) {
    on();
    // The repeat must not count as a second H: after the B below, the sequence is "HB" and not
    // "HHB".
    step({press(Key::H), text("h"), text("x"), repeat(Key::H), release(Key::H)});
    EXPECT_TRUE(kept.empty()) << "the key, its text, a stray text, the repeat and the release";
    // A text may come before the press that typed it.
    step({text("b"), press(Key::B)});
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(tips.typed, "HB");
    step({release(Key::B), release(Key::Down)});
    ASSERT_EQ(kept.size(), 1u) << "a release of a key never taken passes";
    EXPECT_EQ(kept[0], release(Key::Down));
}

// A letter that acts ends its frame, so the character it types comes in the next;
// that character is the sequence's too, even once the sequence has ended.
TEST_F(KeyTipStep, ACharacterLeftToTheNextFrameIsTaken) {
    on();
    type(Key::H, "h");
    step({press(Key::W)});
    step({text("w"), release(Key::W)});
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(tips.typed, "HW");
    // This W completes the sequence and ends the mode while its character is still to come.
    step({press(Key::W)});
    EXPECT_EQ(actions, Actions{"command home.wrapText"});
    step({text("w"), release(Key::W), text("x")});
    EXPECT_EQ(kept, std::vector{text("x")}) << "only the awaited character is taken";
    step({text("w")});
    EXPECT_EQ(kept, std::vector{text("w")}) << "a later frame's text is the user's";

    // The dialog the sequence opened holds the keyboard by the next frame.
    on();
    type(Key::A, "a");
    type(Key::S, "s");
    step({press(Key::S)});
    EXPECT_EQ(actions, Actions{"dialog sort"});
    // With the keyboard gone the awaited text is still taken, but the release now passes, unlike
    // in the frames above.
    step({text("s"), release(Key::S)}, {false, true, false});
    EXPECT_EQ(kept, std::vector{release(Key::S)}) << "the dialog's field gets no \"s\"";
}

TEST_F(KeyTipStep, ShiftAndF10) {
    step({press(Key::F10, SHIFT)});
    EXPECT_EQ(kept, std::vector{press(Key::F10, SHIFT)}) << "the grid opens its context menu";
    EXPECT_FALSE(tips.active);
    on();
    // While the mode is on, Shift+F10 is taken like a stray key: it neither reaches the grid nor
    // ends the mode.
    step({press(Key::F10, SHIFT), release(Key::F10, SHIFT)});
    EXPECT_TRUE(kept.empty());
    EXPECT_TRUE(tips.active);
    // Shift is let through without harm to the mode, whereas pressing Control ends it, as a later
    // test shows.
    step({press(Key::ShiftLeft), release(Key::ShiftLeft, SHIFT)});
    EXPECT_EQ(kept.size(), 2u) << "Shift alone passes";
    EXPECT_TRUE(tips.active);
    step({press(Key::F10), release(Key::F10)});
    EXPECT_FALSE(tips.active) << "F10 again ends the mode";
}

TEST_F(KeyTipStep, LoneLeftAltToggles) {
    // The Alt key's own events carry the state before them.
    step({press(Key::AltLeft)});
    EXPECT_TRUE(kept.empty());
    // The press only notes that Alt may be alone; the mode waits for the release, because another
    // key can still join.
    EXPECT_TRUE(tips.lone_alt);
    step({release(Key::AltLeft, ALT)});
    EXPECT_TRUE(tips.active);
    step({press(Key::AltLeft), release(Key::AltLeft, ALT)});
    EXPECT_FALSE(tips.active);

    step({press(Key::AltLeft), press(Key::ShiftLeft, ALT), release(Key::ShiftLeft, {.alt = true, .shift = true}),
          release(Key::AltLeft, ALT)});
    EXPECT_FALSE(tips.active) << "Shift joined Alt";
    step({press(Key::AltLeft), press(Key::H, ALT), text("h"), release(Key::H, ALT), release(Key::AltLeft, ALT)});
    EXPECT_FALSE(tips.active) << "Alt+H is a shortcut";
    // Of the five events four pass: the Alt press is taken, as in the first step.
    EXPECT_EQ(kept.size(), 4u);
}

TEST_F(KeyTipStep, OtherInputEndsTheModeAndPasses) {
    const gui::Event click = gui::event::Button{10, 10, gui::PointerButton::Primary, true, {}};
    const std::vector<std::vector<gui::Event>> enders = {
        {click}, {gui::event::Copy{}}, {gui::event::Cut{}}, {gui::event::Paste{"x"}},
        {press(Key::C, CTRL)}, {press(Key::ControlLeft)}};
    for (const auto& events : enders) {
        on();
        type(Key::H, "h");
        // step takes its vector by value, so events is still whole for the comparison with kept.
        step(events);
        EXPECT_FALSE(tips.active);
        EXPECT_EQ(kept, events) << "the event itself still passes";
    }
    on();
    // The wheel comes in as a fact and not as an event, so an empty list is enough to end the
    // mode.
    step({}, {true, true, true});
    EXPECT_FALSE(tips.active) << "the wheel";
}

TEST_F(KeyTipStep, WithoutTheKeyboardNothingIsTouched) {
    // Each of the two facts is turned off by itself, to show that either one is enough.
    for (const keytips::Facts facts : {keytips::Facts{false, true, false}, keytips::Facts{true, false, false}}) {
        on();
        type(Key::H, "h");
        // These would complete H, 1 and run home.bold if the mode still had the keyboard.
        const std::vector<gui::Event> events = {press(Key::Num1), text("1")};
        step(events, facts);
        EXPECT_EQ(kept, events);
        EXPECT_TRUE(actions.empty());
        EXPECT_FALSE(tips.active);
        EXPECT_EQ(tips.typed, "");
        EXPECT_TRUE(tips.held.empty());
    }
}

}  // namespace
