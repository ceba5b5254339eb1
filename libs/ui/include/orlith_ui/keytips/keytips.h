#pragma once

#include <string>
#include <variant>
#include <vector>

#include "orlith_ui/gui/context.h"

namespace orlith_ui::keytips {

namespace action {
struct Tab {
    std::string name;
};
struct Command {
    std::string id;
};
struct Dialog {
    std::string id;
};
struct CommandIfRegistered {
    std::string id;
};
struct Focus {
    std::string name;  // a ribbon control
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

// The Alt key-tip mode. Until the ribbon's key tips exist it stays idle.
struct KeyTips {
    bool active = false;
    std::string typed;  // the sequence so far

    // The actions of the sequences completed in this frame.
    std::vector<Action> process(gui::Context& ctx, bool may_take_keys);
};

}  // namespace orlith_ui::keytips
