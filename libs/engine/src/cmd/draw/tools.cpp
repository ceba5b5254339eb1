/*
 * Switches the pen and eraser on and off and stores the pen's settings in the session. Both
 * handlers go through switch_tool, so one tool at most is active, and both answer with the
 * resulting state.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_core/num.h"
#include "orlith_engine/cmd/draw.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::draw {
namespace {

using nlohmann::json;

// The same limits as those applied to a stroke's own width in ink.cpp.
constexpr float MIN_PEN_WIDTH = 0.5f;
constexpr float MAX_PEN_WIDTH = 40.0f;

// "on": true selects the tool, false puts it away, anything else toggles it.
void switch_tool(Session& session, const json& params, std::string_view tool) {
    const std::optional<bool> on = bool_param(params, "on");
    // Toggling compares names: with the pen active, an eraser call without "on" selects the
    // eraser. An "on" of false clears whichever tool is active.
    const bool select = on.value_or(session.ink_tool != tool);
    session.ink_tool = select ? std::string(tool) : std::string();
}

}  // namespace

CommandResult pen(Session& session, const json& params) {
    switch_tool(session, params, "pen");
    // Stored as given, without a check; line_color falls back to the default blue if the text does
    // not parse. Colour and width are updated even when the call puts the pen away.
    if (const auto color = str_param(params, "color")) session.ink_color = std::string(*color);
    if (const auto width = f64_param(params, "width"))
        session.ink_width = std::clamp(orlith_core::num::saturating_float(*width), MIN_PEN_WIDTH, MAX_PEN_WIDTH);
    return json{{"tool", session.ink_tool}, {"color", session.ink_color}, {"width", session.ink_width}};
}

CommandResult eraser(Session& session, const json& params) {
    switch_tool(session, params, "eraser");
    return json{{"tool", session.ink_tool}};
}

}  // namespace orlith_engine::cmd::draw
