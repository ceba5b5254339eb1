/*
 * Lists the drawing commands as a table that ties each id to its handler, menu place and flags.
 * The pen, eraser and lasso rows only change tool state in the session, so they are journaled but
 * not undoable. The stroke and conversion rows alter the sheet's shapes and are marked undoable as
 * well.
 */
#include "orlith_engine/cmd/draw.h"

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::draw {
namespace {

// Lasso selection is the ordinary object selection, so it only puts the ink tools away.
CommandResult lasso(Session& session, const nlohmann::json&) {
    // An empty name means that no ink tool is selected. The pen's colour and width stay as they
    // were for its next use.
    session.ink_tool.clear();
    return nlohmann::json();
}

}  // namespace

std::vector<CommandSpec> specs() {
    return {
        {.id = "draw.pen", .label = "Pen", .menu = {"Draw", "Tools"}, .params = "{on?: bool, color?: hex, width?: 2}",
         .enabled = has_doc, .run = pen, .journaled = true},
        {.id = "draw.eraser", .label = "Eraser", .menu = {"Draw", "Tools"}, .params = "{on?: bool}",
         .enabled = has_doc, .run = eraser, .journaled = true},
        {.id = "draw.lasso", .label = "Lasso Select", .menu = {"Draw", "Tools"},
         .params = "{} (selects ink by dragging; same as Select Objects)", .enabled = has_doc, .run = lasso,
         .journaled = true},
        {.id = "draw.stroke", .label = "Ink Stroke", .params = "{points: [[x,y],\u2026] in sheet points, color?: hex, "
                                                               "width?: 2}",
         .enabled = has_doc, .run = stroke, .journaled = true, .undoable = true},
        {.id = "draw.inkToShape", .label = "Ink to Shape", .menu = {"Draw", "Convert"},
         .params = "{id?} converts an ink stroke (default: the last) into a rectangle, ellipse, triangle or line",
         .enabled = has_doc, .run = ink_to_shape, .journaled = true, .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::draw
