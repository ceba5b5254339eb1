#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "orlith_ui/gui/context.h"
#include "orlith_ui/keytips/keytip_table.h"

namespace orlith_ui::keytips {

// The texts are views into the static key-tip table, so an action (and a focus
// request made from one) outlives the frame that produced it.
namespace action {
struct Tab {
    std::string_view name;
};
struct Command {
    std::string_view id;
};
struct Dialog {
    std::string_view id;
};
struct CommandIfRegistered {
    std::string_view id;
};
struct Focus {
    std::string_view name;  // a ribbon control
};
}  // namespace action

// What a completed key-tip sequence asks for.
struct Action : std::variant<action::Tab, action::Command, action::Dialog, action::CommandIfRegistered, action::Focus> {
    using Tab = action::Tab;
    using Command = action::Command;
    using Dialog = action::Dialog;
    using CommandIfRegistered = action::CommandIfRegistered;
    using Focus = action::Focus;
    using variant::variant;
};

// What a frame's key-tip step needs to know beyond its events.
struct Facts {
    bool enabled = false;  // the grid holds the keyboard
    bool focused = false;  // the window holds the keyboard focus
    bool wheel = false;    // the frame scrolled or zoomed
};

// The outcome of one frame's key-tip step.
struct Stepped {
    std::vector<gui::Event> kept;  // the events that pass on, in order
    std::vector<Action> actions;
    std::vector<gui::Key> consumed_presses;
    std::vector<std::string> consumed_text;
};

// The key-tip mode: F10 or a lone left Alt starts it, letters walk the table.
struct KeyTips {
    bool active = false;
    std::string typed;              // the sequence so far, while active
    std::vector<gui::Key> held;     // keys whose press was consumed, until released
    bool lone_alt = false;          // the left Alt key is down and nothing joined it
    // Letters whose presses were taken in a frame that ended before their
    // characters came: the next frame's first characters are theirs.
    std::string awaited_text;

    void toggle();
    // Ends the mode with the row's action.
    void finish(const keytip_table::Row& row, std::vector<Action>& actions);
    void end();
    // Takes the frame's key events that belong to key-tip mode out of `ctx`.
    std::vector<Action> process(gui::Context& ctx, bool enabled);
};

// The whole of key-tip event handling, free of the toolkit.
Stepped step(KeyTips& state, std::vector<gui::Event> events, Facts facts, bool mac);

}  // namespace orlith_ui::keytips
