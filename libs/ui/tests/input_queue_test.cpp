#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "orlith_ui/gui/input_queue.h"

namespace {

namespace gui = orlith_ui::gui;
using gui::Event;
using gui::Key;

gui::event::KeyEvent key(Key k, bool pressed, bool shift = false) {
    return {k, pressed, false, gui::held_modifiers(false, false, shift, false), {}};
}

// Keys as a keyboard sends them: a character is its key's press, the text and
// the release ("A" with Shift held); '\t' and '\n' are Tab and Enter.
std::vector<Event> typed(std::string_view keys) {
    std::vector<Event> events;
    for (const char c : keys) {
        if (c == '\t' || c == '\n') {
            const Key k = c == '\t' ? Key::Tab : Key::Enter;
            events.emplace_back(key(k, true));
            events.emplace_back(key(k, false));
            continue;
        }
        const bool upper = c >= 'A' && c <= 'Z';
        const char lower = upper ? char(c - 'A' + 'a') : c;
        const Key k = lower >= 'a' && lower <= 'z' ? Key(int(Key::A) + (lower - 'a')) : Key(int(Key::Num0) + (c - '0'));
        events.emplace_back(key(k, true, upper));
        events.emplace_back(gui::event::Text{std::string(1, c)});
        events.emplace_back(key(k, false, upper));
    }
    return events;
}

// A sheet that types a frame's characters into the open entry and carries out
// Tab and Enter only when the frame ends, as the window does: a commit's new
// cell is in place from the next frame on.
struct Sheet {
    std::map<std::pair<int, int>, std::string> cells;
    int row = 0, col = 0, start_col = 0;

    void frame(const std::vector<Event>& events) {
        std::optional<Key> commit;
        for (const Event& e : events) {
            if (const auto* text = std::get_if<gui::event::Text>(&e)) cells[{row, col}] += text->text;
            const auto* k = std::get_if<gui::event::KeyEvent>(&e);
            if (k && k->pressed && (k->key == Key::Tab || k->key == Key::Enter)) commit = k->key;
        }
        if (commit == Key::Tab) ++col;
        if (commit == Key::Enter) col = start_col, ++row;
    }
};

// Frames until the queue is empty, with a bound so that a fault cannot loop.
void drain(gui::InputQueue& queue, Sheet& sheet) {
    for (int i = 0; i < 10000 && !queue.empty(); ++i) sheet.frame(queue.next_frame());
    ASSERT_TRUE(queue.empty());
}

const std::map<std::pair<int, int>, std::string> ROWS = {
    {{0, 0}, "A1x"}, {{0, 1}, "B1x"}, {{0, 2}, "C1x"}, {{0, 3}, "D1x"},
    {{1, 0}, "A2x"}, {{1, 1}, "B2x"}, {{1, 2}, "C2x"}, {{1, 3}, "D2x"},
};
constexpr std::string_view ROWS_TYPED = "A1x\tB1x\tC1x\tD1x\nA2x\tB2x\tC2x\tD2x\n";

TEST(InputQueue, ABurstSplitAtEveryPlaceLandsEveryCharacterInItsCell) {
    const std::vector<Event> all = typed(ROWS_TYPED);
    for (std::size_t split = 0; split <= all.size(); ++split) {
        gui::InputQueue queue;
        Sheet sheet;
        queue.push({all.begin(), all.begin() + std::ptrdiff_t(split)});
        sheet.frame(queue.next_frame());
        queue.push({all.begin() + std::ptrdiff_t(split), all.end()});
        drain(queue, sheet);
        EXPECT_EQ(sheet.cells, ROWS) << "split after event " << split;
    }
}

TEST(InputQueue, KeysQueuedDuringASlowFrameKeepTheirOrder) {
    gui::InputQueue queue;
    Sheet sheet;
    // A frame that takes long: the keys of two rows arrive before the next one starts.
    queue.push(typed(ROWS_TYPED.substr(0, 2)));
    sheet.frame(queue.next_frame());
    queue.push(typed(ROWS_TYPED.substr(2)));
    drain(queue, sheet);
    EXPECT_EQ(sheet.cells, ROWS);
}

TEST(InputQueue, WhereAFrameEnds) {
    const gui::event::Button press{10, 10, gui::PointerButton::Primary, true, {}};
    const gui::event::Button release{10, 10, gui::PointerButton::Primary, false, {}};
    const gui::event::PointerMoved move{20, 20};
    const gui::event::KeyEvent ctrl_h{Key::H, true, false, gui::held_modifiers(false, true, false, false), {}};
    const gui::event::KeyEvent shift{Key::ShiftLeft, true, false, {}, {}};
    const gui::event::Wheel wheel{0, -50, 0};
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<std::size_t> frame_sizes;
        bool letters_act = false;
    };
    const std::vector<Case> cases = {
        {"typed characters flow", typed("abc"), {9}},
        {"a Tab ends its frame", typed("a\tb"), {4, 4}},
        {"a press and its release", {key(Key::Enter, true), key(Key::Enter, false)}, {1, 1}},
        {"a character pressed twice", {key(Key::A, true), key(Key::A, false), key(Key::A, true)}, {3}},
        {"a key that acts pressed twice",
         {key(Key::Delete, true), key(Key::Delete, false), key(Key::Delete, true)},
         {1, 1, 1}},
        {"a shortcut ends its frame", {ctrl_h, gui::event::Text{"a"}}, {1, 1}},
        {"modifier keys flow", {shift, gui::event::Text{"A"}}, {2}},
        {"a pointer press ends its frame", {move, press, move, release}, {2, 2}},
        {"so does a release", {release, move, gui::event::Text{"a"}}, {1, 2}},
        {"Escape then typing", {key(Key::Escape, true), gui::event::Text{"z"}}, {1, 1}},
        {"a plain release before a shortcut", {release, ctrl_h}, {1, 1}},
        {"Shift taken up between characters", {key(Key::A, true, true), key(Key::B, true)}, {2}},
        {"Shift taken up before a Tab", {key(Key::A, true, true), key(Key::Tab, true)}, {1, 1}},
        {"wheel turns gather before a press", {wheel, wheel, press}, {2, 1}},
        {"a press before a wheel turn", {press, wheel}, {1, 1}},
        {"typing after a wheel turn", {gui::event::Text{"a"}, wheel, gui::event::Text{"b"}}, {2, 1}},
        {"letters that act end their frames", typed("ab"), {1, 3, 2}, true},
    };
    for (const Case& c : cases) {
        gui::InputQueue queue;
        queue.push(c.events);
        std::vector<std::size_t> sizes;
        std::vector<Event> seen;
        // A frame that takes nothing would loop for ever.
        for (std::size_t frames = 0; !queue.empty(); ++frames) {
            ASSERT_LT(frames, c.events.size()) << c.what << ": the queue hands out no events";
            std::vector<Event> frame = queue.next_frame(false, c.letters_act);
            sizes.push_back(frame.size());
            seen.insert(seen.end(), frame.begin(), frame.end());
        }
        EXPECT_EQ(sizes, c.frame_sizes) << c.what;
        EXPECT_EQ(seen, c.events) << c.what;
    }
}

TEST(InputQueue, TheModifiersAreThoseOfTheLastKeyHandedOut) {
    gui::InputQueue queue;
    EXPECT_EQ(queue.last_modifiers(), std::nullopt);
    queue.push({key(Key::Tab, true, true), key(Key::A, true)});
    (void)queue.next_frame();
    EXPECT_EQ(queue.last_modifiers(), gui::held_modifiers(false, false, true, false));
}

}  // namespace
