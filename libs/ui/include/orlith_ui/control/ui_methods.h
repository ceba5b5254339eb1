#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::control {

// Methods that drive the interface itself: its saved state, the ribbon, the
// window, the open dialog, the message box and the cell editor. The reply, or
// none when `method` is not one of them.
std::optional<nlohmann::json> ui_method(SheetApp& app, gui::Context& ctx, std::string_view method,
                                        const nlohmann::json& params);

// The largest window side asked for, in points: X11 sizes are 16-bit.
inline constexpr float MAX_WINDOW_SIDE = 16384;

}  // namespace orlith_ui::control
