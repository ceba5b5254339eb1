#pragma once

#include <optional>
#include <string>

namespace orlith_engine {
struct Session;
}

// The availability tests the families share: nothing when the command can
// run, else the reason.
namespace orlith_engine::cmd {

std::optional<std::string> always(const Session& session);
// "no workbook open" without an active document.
std::optional<std::string> has_doc(const Session& session);
// Then "nothing to undo" when the active document's undo stack is empty.
std::optional<std::string> can_undo(const Session& session);
// Then "nothing to redo" when its redo stack is empty.
std::optional<std::string> can_redo(const Session& session);
// Then "the clipboard is empty" when the session holds no copied cells.
std::optional<std::string> has_clipboard(const Session& session);

}  // namespace orlith_engine::cmd
