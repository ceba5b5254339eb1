#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::dialogs {

// The open dialog: what it shows and the command its OK button runs.
struct Dialog {
    std::string kind;
    std::string title;
    std::string tab;
    std::string search;
    nlohmann::json values = nlohmann::json::object();  // field key → value, the command's parameters
    std::optional<std::string> command;

    // `id` is a kind, optionally followed by ":" and an argument.
    static Dialog open(SheetApp& app, std::string_view id, const nlohmann::json& argument);
    void set_value(std::string_view key, nlohmann::json value);
};

// Draws the open dialog.
void show(SheetApp& app, gui::Context& ctx);

}  // namespace orlith_ui::dialogs
