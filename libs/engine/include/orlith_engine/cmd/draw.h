#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"
#include "orlith_model/features/drawing.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::draw {

// The rows of the ink drawing commands, in table order.
std::vector<CommandSpec> specs();

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

// --- The tools (src/cmd/draw/tools.cpp): session state only, never the workbook ---

// "draw.pen": switches, or toggles, the pen; takes "color" and "width" either way.
CommandResult pen(Session& session, const nlohmann::json& params);
CommandResult eraser(Session& session, const nlohmann::json& params);

// --- Strokes (src/cmd/draw/ink.cpp) ---

// At most this many points of a stroke are kept.
inline constexpr std::size_t MAX_STROKE_POINTS = 20'000;

// Stores "points" as an Ink shape on the active sheet; {"shape": id}.
CommandResult stroke(Session& session, const nlohmann::json& params);

// --- Ink to shape (src/cmd/draw/ink_to_shape.cpp) ---

// The kind a stroke in a width × height box looks like: Rectangle, Ellipse,
// Triangle, or Line for an open stroke.
orlith_model::features::ShapeKind recognise(const std::vector<std::pair<float, float>>& points, float width,
                                            float height);
// Turns an Ink shape ("id", else the sheet's last) into the kind it looks like.
CommandResult ink_to_shape(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::draw
