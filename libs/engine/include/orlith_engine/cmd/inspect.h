#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"

// The read-only queries through which agents and the interface see the
// session. None changes anything, so none is journaled or undoable.
namespace orlith_engine::cmd::inspect {

using QueryResult = orlith_core::Result<nlohmann::json, EngineError>;

// The one JSON form of a cell value: numbers as floats (null when not finite),
// errors as {"error": literal}, arrays as a list of row lists.
nlohmann::json value_json(const orlith_core::value::Value& value);

// "cell.get": everything about one cell.
QueryResult cell_get(Session& session, const nlohmann::json& params);
// "sheet.read": a block of values, formulas or shown texts.
QueryResult read(Session& session, const nlohmann::json& params);
// "document.inspect": an overview of the active document.
QueryResult inspect(Session& session, const nlohmann::json& params);
// "app.commands": the table's rows, optionally filtered by "search".
QueryResult list_commands(Session& session, const nlohmann::json& params);
// "history.list": every undo and redo label, newest first.
QueryResult history(Session& session, const nlohmann::json& params);
// "selection.stats": the status bar's figures for the selection.
QueryResult sel_stats(Session& session, const nlohmann::json& params);

// The rows of the inspection commands, in table order.
std::vector<CommandSpec> specs();

}  // namespace orlith_engine::cmd::inspect
