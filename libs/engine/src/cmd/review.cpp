/*
 * Registers the commands of the review menu and ties each one to the function that runs it and to
 * the test that says whether it is available. Most of the work is done by functions declared in
 * the header; only the two comment steps get small adapters here. Flags on each entry say whether
 * a run is journaled and whether it can be undone, and the two are set independently.
 */
#include "orlith_engine/cmd/review.h"

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::review {

namespace {

// Fixes the direction so that step_comment fits the signature a command entry needs. The
// parameters are ignored, as the start is the current selection.
CommandResult previous_comment(Session& session, const nlohmann::json&) {
    return step_comment(session, Direction::Backwards);
}

// Forward counterpart of previous_comment. Both return the sheet and cell they land on.
CommandResult next_comment(Session& session, const nlohmann::json&) {
    return step_comment(session, Direction::Forwards);
}

}  // namespace

// The two comment steps are journaled but not undoable, because they move the selection and change
// no content. They are also the only entries that ask for has_comments instead of has_doc, so they
// are unavailable while no visible sheet holds a threaded comment. Designated initializers must
// follow the order in which CommandSpec declares its fields, so a new flag cannot be put just
// anywhere in an entry.
std::vector<CommandSpec> specs() {
    return {
        {.id = "review.protectSheet", .label = "Protect Sheet\u2026", .menu = {"Review", "Protect"},
         .params = "{password?, formatCells?, formatColumns?, formatRows?, insertRows?, insertColumns?, deleteRows?, "
                   "deleteColumns?, sort?, autofilter?}",
         .enabled = has_doc, .run = protect_sheet, .journaled = true, .undoable = true},
        {.id = "review.unprotectSheet", .label = "Unprotect Sheet", .menu = {"Review", "Protect"},
         .params = "{password?}", .enabled = has_doc, .run = unprotect_sheet, .journaled = true, .undoable = true},
        {.id = "review.protectWorkbook", .label = "Protect Workbook", .menu = {"Review", "Protect"},
         .params = "{on?: bool (default: toggle), password?} (structure protection; unprotecting needs the password "
                   "when one was set)",
         .enabled = has_doc, .run = protect_workbook, .journaled = true, .undoable = true},
        {.id = "review.workbookStatistics", .label = "Workbook Statistics", .menu = {"Review", "Proofing"},
         .params = "{}", .enabled = has_doc, .run = stats},
        // Never journaled: replaying an unlock would need the password the journal leaves out.
        {.id = "review.allowEditRanges", .label = "Allow Edit Ranges\u2026", .menu = {"Review", "Protect"},
         .params = "{action?: list (default) | add | modify | delete | unlock, title?, range?, password?, newTitle?, "
                   "sheet?} \u2192 ranges",
         .enabled = has_doc, .run = allow_edit_ranges, .undoable = true},
        {.id = "review.checkAccessibility", .label = "Check Accessibility", .menu = {"Review", "Accessibility"},
         .params = "{} \u2192 issues", .enabled = has_doc, .run = accessibility},
        {.id = "review.previousComment", .label = "Previous Comment", .menu = {"Review", "Comments"},
         .params = "{} \u2192 {sheet, cell}", .enabled = has_comments, .run = previous_comment, .journaled = true},
        {.id = "review.nextComment", .label = "Next Comment", .menu = {"Review", "Comments"},
         .params = "{} \u2192 {sheet, cell}", .enabled = has_comments, .run = next_comment, .journaled = true},
        {.id = "review.showComments", .label = "Show Comments", .menu = {"Review", "Comments"},
         .params = "{on?: bool} (toggles the Comments pane)", .enabled = has_doc, .run = show_comments},
        {.id = "review.showAllNotes", .label = "Show All Notes", .menu = {"Review", "Notes"}, .params = "{on?: bool}",
         .enabled = has_doc, .run = show_all_notes},
        {.id = "review.convertToComments", .label = "Convert to Comments", .menu = {"Review", "Notes"},
         .params = "{} (every note in the workbook) \u2192 {converted}", .enabled = has_doc, .run = convert_notes,
         .journaled = true, .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::review
