/*
 * Tells whether a command can be used in the session's present state. Each test returns nothing
 * when it can, or a short reason when it cannot.
 */
#include "orlith_engine/cmd/availability.h"

#include "orlith_engine/session.h"

namespace orlith_engine::cmd {

std::optional<std::string> always(const Session&) { return std::nullopt; }

std::optional<std::string> has_doc(const Session& session) {
    if (!session.active_doc()) return "no workbook open";
    return std::nullopt;
}

std::optional<std::string> can_undo(const Session& session) {
    const DocState* doc = session.active_doc();
    if (!doc) return "no workbook open";
    // The null check above must come first, since the undo history belongs to the document.
    if (doc->undo.empty()) return "nothing to undo";
    return std::nullopt;
}

std::optional<std::string> can_redo(const Session& session) {
    const DocState* doc = session.active_doc();
    if (!doc) return "no workbook open";
    if (doc->redo.empty()) return "nothing to redo";
    return std::nullopt;
}

std::optional<std::string> has_clipboard(const Session& session) {
    if (!session.active_doc()) return "no workbook open";
    // The clipboard belongs to the session, not the document, but an open workbook is still
    // required.
    if (!session.clipboard) return "the clipboard is empty";
    return std::nullopt;
}

}  // namespace orlith_engine::cmd
