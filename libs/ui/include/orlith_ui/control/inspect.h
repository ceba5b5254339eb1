#pragma once

#include <nlohmann/json.hpp>

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::control {

// What the interface shows, as the last frame left it: always the same
// thirteen keys, null for what is absent. Changes nothing.
nlohmann::json inspect(const SheetApp& app, const gui::Context& ctx);

}  // namespace orlith_ui::control
