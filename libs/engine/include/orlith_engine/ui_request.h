#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace orlith_engine {

namespace ui_request {

// Open the dialog of a kind with its parameters.
struct OpenDialog {
    std::string kind;
    nlohmann::json params;
};
// Show the text in the message box.
struct ShowMessage {
    std::string text;
};
// Calculation was stopped with cells left: a notice above the grid. The interface
// words it in its own language from the count; `text` is the English, for agents.
struct ShowNotice {
    std::string text;
    std::uint64_t cells_left = 0;
};
// Begin editing the active cell, starting with the text when there is one.
struct BeginEdit {
    std::optional<std::string> text;
};
// Hand the target to the host's link opener.
struct OpenLink {
    std::string target;
};

}  // namespace ui_request

// What a command asks of the interface; the interface drains the queue after each command.
struct UiRequest : std::variant<ui_request::OpenDialog, ui_request::ShowMessage, ui_request::ShowNotice,
                                ui_request::BeginEdit, ui_request::OpenLink> {
    using OpenDialog = ui_request::OpenDialog;
    using ShowMessage = ui_request::ShowMessage;
    using ShowNotice = ui_request::ShowNotice;
    using BeginEdit = ui_request::BeginEdit;
    using OpenLink = ui_request::OpenLink;
    using variant::variant;
};

}  // namespace orlith_engine
