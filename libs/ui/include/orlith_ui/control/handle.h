#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::control {

// A screenshot request, answered in a later frame.
struct DeferredShot {
    std::optional<std::string> path;
};

// What one request yields: the reply to send now, or a deferred screenshot.
using Outcome = std::variant<nlohmann::json, DeferredShot>;

// Performs one request on the interface thread: a method of the table, else
// an engine command of that identifier, else "unknown method `…`".
Outcome handle(SheetApp& app, gui::Context& ctx, std::string_view method, const nlohmann::json& params);

}  // namespace orlith_ui::control
