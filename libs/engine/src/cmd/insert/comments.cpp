/*
 * Keeps a sheet's cell annotations: writing, replying, resolving, showing and deleting them. Notes
 * and threaded comments are the same type in one map keyed by cell, told apart only by a flag, so
 * a cell holds at most one of either. Parameters are resolved before the edit transaction opens,
 * and the map is opened for writing inside it. Edits to an existing annotation share one helper,
 * which decides what happens when the cell has none.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::Comment;
using orlith_model::features::CommentMap;

std::string text_param(const json& params) { return std::string(str_param(params, "text").value_or("")); }

// The user name from the preferences stands in only when no author is given; an empty author is
// kept as it is.
std::string author_param(const Session& session, const json& params) {
    if (const auto author = str_param(params, "author")) return std::string(*author);
    return session.prefs.user_name;
}

// Both corners are part of the range, and the start must not lie below or to the right of the end,
// or nothing matches.
bool within(const RangeRef& range, CellRef cell) {
    return range.start.row <= cell.row && cell.row <= range.end.row && range.start.col <= cell.col &&
           cell.col <= range.end.col;
}

// Runs `change` on the annotation at the cell; a cell without one is left
// alone, or refused with `missing` when that is given.
CommandResult change_annotation(Session& session, const json& params, const std::function<void(Comment&)>& change,
                                const char* missing = nullptr) {
    const auto at = target_cell(session, params);
    if (!at) return at.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(at->sheet);
        if (!sheet) return sheet.error();
        // This test must come before the lookup below, since at() throws for a missing cell. It
        // also keeps the map from being opened for writing when there is nothing to change.
        if (!(*sheet)->comments->contains(at->cell)) {
            if (missing != nullptr) return EngineError(EngineError::Message{missing});
            return json();
        }
        change((*sheet)->comments.make_mut().at(at->cell));
        return json();
    });
}

}  // namespace

CommandResult comment(Session& session, const json& params, bool threaded) {
    const auto at = target_cell(session, params);
    if (!at) return at.error();
    // Starts from a fresh annotation that replaces whatever the cell had. Writing a note over a
    // thread therefore drops the thread's replies as well as its text.
    Comment note;
    note.author = author_param(session, params);
    note.text = text_param(params);
    note.threaded = threaded;
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(at->sheet);
        if (!sheet) return sheet.error();
        (*sheet)->comments.make_mut().insert_or_assign(at->cell, note);
        return json{{"cell", at->cell.a1()}};
    });
}

CommandResult new_note(Session& session, const json& params) { return comment(session, params, false); }

CommandResult new_comment(Session& session, const json& params) { return comment(session, params, true); }

// Adds a pair of author and text at the end of the replies. The threaded flag isn't checked, so a
// plain note accepts replies too, while an empty cell is refused with the message.
CommandResult reply_comment(Session& session, const json& params) {
    std::pair<std::string, std::string> reply{author_param(session, params), text_param(params)};
    return change_annotation(
        session, params, [&](Comment& thread) { thread.replies.push_back(reply); },
        "There's no comment in this cell.");
}

CommandResult resolve_comment(Session& session, const json& params) {
    // Resolving is the default, and passing false reopens the thread. On a cell without an
    // annotation the command does nothing and reports no error.
    const bool resolved = bool_param(params, "resolved").value_or(true);
    return change_annotation(session, params, [resolved](Comment& thread) { thread.resolved = resolved; });
}

// Flips the visibility instead of setting it, so a second call undoes the first.
CommandResult show_note(Session& session, const json& params) {
    return change_annotation(session, params, [](Comment& note) { note.visible = !note.visible; });
}

// Removes notes and threads alike from every cell inside at least one of the target ranges.
// Overlapping ranges do no harm, as each entry is tested once against the whole list.
CommandResult delete_comment(Session& session, const json& params) {
    const auto sheet_index = target_sheet(session, params);
    if (!sheet_index) return sheet_index.error();
    const auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    const auto inside = [&](const CommentMap::value_type& entry) {
        return std::ranges::any_of(*ranges, [&](const RangeRef& range) { return within(range, entry.first); });
    };
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(*sheet_index);
        if (!sheet) return sheet.error();
        // The read-only search comes first so that the map is opened for writing only when some
        // entry will really go.
        if (std::ranges::any_of(*(*sheet)->comments, inside)) std::erase_if((*sheet)->comments.make_mut(), inside);
        return json();
    });
}

}  // namespace orlith_engine::cmd::insert
