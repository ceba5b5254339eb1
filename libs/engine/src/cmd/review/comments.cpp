/*
 * Moves the selection between threaded comments and turns notes into such comments. Both kinds
 * live in the same per-sheet collection and differ by the threaded flag. Stepping looks only at
 * visible sheets, while converting covers hidden ones too.
 */
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/review.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::review {

namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_model::features::Comment;
using orlith_model::sheet::Sheet;
using orlith_model::sheet::Visibility;
using orlith_model::workbook::Workbook;

using Place = std::pair<std::size_t, CellRef>;

bool is_note(const std::pair<const CellRef, Comment>& entry) { return !entry.second.threaded; }

}  // namespace

// Places are ordered by sheet index, then cell. step_comment runs binary searches on the list, so
// that order must hold.
std::vector<Place> comment_cells(const Workbook& wb) {
    std::vector<Place> out;
    for (std::size_t index = 0; index < wb.sheets.size(); ++index) {
        const Sheet& sheet = *wb.sheets[index];
        if (sheet.visibility != Visibility::Visible) continue;
        for (const auto& [at, comment] : *sheet.comments)
            if (comment.threaded) out.emplace_back(index, at);
    }
    return out;
}

// Empty means the command is available; text is the reason it is not. has_doc goes first because
// active_doc() is dereferenced unchecked. A sheet without entries passes all_of and so counts as
// having no comments.
std::optional<std::string> has_comments(const Session& session) {
    if (auto reason = has_doc(session)) return reason;
    for (const auto& sheet : session.active_doc()->wb->sheets) {
        if (sheet->visibility != Visibility::Visible) continue;
        if (!std::ranges::all_of(*sheet->comments, is_note)) return std::nullopt;
    }
    return "there are no comments in this workbook";
}

CommandResult step_comment(Session& session, Direction direction) {
    const auto found = session.doc_mut();
    if (!found) return found.error();
    DocState& doc = **found;
    const std::vector<Place> places = comment_cells(*doc.wb);
    // Also keeps front() and back() below from running on an empty list.
    if (places.empty()) return EngineError(EngineError::Message{"There are no comments in this workbook."});

    const Place here{static_cast<std::size_t>(doc.wb->active_sheet), doc.sel.active};
    Place target;
    if (direction == Direction::Forwards) {
        // Skips a comment at the current cell. With comments at B2 and D5, going forwards from B2
        // gives D5, and from D5 wraps to B2.
        const auto after = std::ranges::upper_bound(places, here);
        target = after == places.end() ? places.front() : *after;
    } else {
        // Finds the current cell or the next comment, so the one before it is the target. From B2,
        // the first, it wraps to D5.
        const auto at_or_after = std::ranges::lower_bound(places, here);
        target = at_or_after == places.begin() ? places.back() : *std::prev(at_or_after);
    }

    const auto& [index, at] = target;
    doc.wb_switch_sheet(index);
    const Sheet& sheet = *doc.wb->sheets[index];
    doc.sel = selection::Selection::at(at);
    doc.sel.expand_merges(sheet);
    return json{{"cell", at.a1()}, {"sheet", sheet.name}};
}

// Sheets with notes are collected first, so a workbook without any returns 0 and opens no
// transaction, and sheets without notes are not fetched for writing.
CommandResult convert_notes(Session& session, const json&) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    std::vector<std::size_t> with_notes;
    for (std::size_t index = 0; index < wb.sheets.size(); ++index)
        if (std::ranges::any_of(*wb.sheets[index]->comments, is_note)) with_notes.push_back(index);
    if (with_notes.empty()) return json{{"converted", 0}};

    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        std::size_t converted = 0;
        for (const std::size_t index : with_notes) {
            auto sheet = ctx.sheet_mut(index);
            if (!sheet) return sheet.error();
            for (auto& [at, comment] : (*sheet)->comments.make_mut()) {
                if (comment.threaded) continue;
                comment.threaded = true;
                comment.visible = false;
                ++converted;
            }
        }
        return json{{"converted", converted}};
    });
}

}  // namespace orlith_engine::cmd::review
