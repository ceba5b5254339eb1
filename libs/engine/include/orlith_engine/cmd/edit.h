#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::edit {

// The rows of the editing commands, in table order.
std::vector<CommandSpec> specs();

// Enters "input" (else "value") at "cell" (default the active cell), as an
// array formula over the selection with "array": {"cell", "value": shown text}.
orlith_core::Result<nlohmann::json, EngineError> cell_set(Session& session, const nlohmann::json& params);
// Writes rows of JSON values from the first target range's top-left cell: {"cells": n}.
orlith_core::Result<nlohmann::json, EngineError> range_set_values(Session& session, const nlohmann::json& params);
// Enters "input" in every target cell as typed at the active cell, relative references following.
orlith_core::Result<nlohmann::json, EngineError> range_fill(Session& session, const nlohmann::json& params);
// Asks the interface to open the cell editor on the active cell.
orlith_core::Result<nlohmann::json, EngineError> begin_edit(Session& session, const nlohmann::json& params);

// Take "steps" entries (default 1, 0 counts as 1) from the active document's
// undo (redo) stack, putting back each entry's workbook and selection; the
// watch list stays as it is. {"undone": the older label} / {"redone": …}.
orlith_core::Result<nlohmann::json, EngineError> undo(Session& session, const nlohmann::json& params);
orlith_core::Result<nlohmann::json, EngineError> redo(Session& session, const nlohmann::json& params);

// Fills the session's clipboard from the target ranges of the target sheet
// (whole rows and columns cut to the used range; several ranges slid together
// into one block, which a cut refuses) and gives {"range", "text", "html"?}.
// A failure leaves the clipboard as it was.
orlith_core::Result<nlohmann::json, EngineError> copy_impl(Session& session, const nlohmann::json& params, bool cut);
orlith_core::Result<nlohmann::json, EngineError> copy(Session& session, const nlohmann::json& params);
orlith_core::Result<nlohmann::json, EngineError> cut(Session& session, const nlohmann::json& params);
// Empties the clipboard and drops what the format painter picked up.
orlith_core::Result<nlohmann::json, EngineError> clear_clipboard(Session& session, const nlohmann::json& params);

// Pastes the internal clipboard whole, as paste special does, or, when "text"
// differs from the clipboard's text, enters the external tab-separated text
// cell by cell as typed, numbers recorded in "html" kept: {"rows", "cols"}.
orlith_core::Result<nlohmann::json, EngineError> paste(Session& session, const nlohmann::json& params);

// Pastes the clipboard's cells, or parts of them ("what"), at "at" or over
// the selection, transposed, combined by "operation", skipping blanks or as
// links; a cut pasted whole into its own document moves. {"pasted": selection}.
orlith_core::Result<nlohmann::json, EngineError> paste_special(Session& session, const nlohmann::json& params);

// What a clear removes from the target cells.
enum class ClearKind { All, Formats, Contents, Comments, Hyperlinks };
// One undo step over every target range; gives null.
orlith_core::Result<nlohmann::json, EngineError> clear(Session& session, const nlohmann::json& params,
                                                       ClearKind kind);
orlith_core::Result<nlohmann::json, EngineError> clear_all(Session& session, const nlohmann::json& params);
orlith_core::Result<nlohmann::json, EngineError> clear_formats(Session& session, const nlohmann::json& params);
orlith_core::Result<nlohmann::json, EngineError> clear_contents(Session& session, const nlohmann::json& params);
orlith_core::Result<nlohmann::json, EngineError> clear_comments(Session& session, const nlohmann::json& params);
orlith_core::Result<nlohmann::json, EngineError> clear_hyperlinks(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::edit
