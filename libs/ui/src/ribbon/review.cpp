/*
 * Describes the tab's controls as a table of rows, rebuilt on each call from the session's state,
 * and hands it to draw_row_groups, which draws them and acts on the clicked one. The comments flag
 * and the sheet's protection are read before the table is built, so what a click changes in them
 * shows in the rows on the next call. The separators in the table must match the list of group
 * heads.
 */
#include <nlohmann/json.hpp>

#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "ribbon/rows.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;

constexpr const char* NOTES_MENU = "ribbon.notes_menu";

// The first entry opens the same dialog as the New Comment button; only the "threaded" parameter,
// false here and true there, tells the two apart.
const MenuItem NOTES_ITEMS[] = {
    {"New Note", "dialog:comment", {{"threaded", false}}},
    {"Show/Hide Note", "review.showNote"},
    {"Show All Notes", "review.showAllNotes"},
    {"-", ""},
    {"Convert to Comments", "review.convertToComments"},
};
constexpr std::string_view NOTES_TARGETS[] = {"review.nextComment"};

// draw_row_groups cuts the table at this label, so each use ends one group and is not drawn
// itself.
const Row SEPARATOR{"-"};

// No document, or an active sheet index that names no sheet, counts as unprotected.
bool sheet_protected(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return false;
    const auto index = doc->wb->active_sheet_index();
    const auto* sheet = index ? doc->wb->sheet(*index) : nullptr;
    // The presence of protection settings is what counts; the settings inside are not looked at.
    return sheet != nullptr && sheet->protection.has_value();
}

// The Comments pane shows once its flag is on, in place of any other pane.
void after_show_comments(SheetApp& app) {
    // Runs after the row's command, so it sees the flag as the command left it. When the pane has
    // just been switched off, open_pane is left alone.
    if (app.session.show_comments) app.open_pane.reset();
}

}  // namespace

void review(SheetApp& app, gui::Surface ui) {
    // The button outlines itself with this value and sends its opposite: while comments show, a
    // click asks for {"on": false}.
    const bool comments = app.session.show_comments;
    const bool locked = sheet_protected(app);
    // The key-tip target "statistics" names no dialog, so Workbook Statistics never shows a badge.
    const Row rows[] = {
        {"Spelling", "Spelling (F7)", Widget::Big, Icon::Spelling, 0, Tip::Badge, "dialog:spelling",
         "dialog:spelling"},
        {"Workbook\nStatistics", "Workbook Statistics", Widget::Big, Icon::Calculator, 0, Tip::Badge, "statistics",
         "dialog:statistics"},
        {"Check\nAccessibility", "Check Accessibility", Widget::Big, Icon::Validation, 0, Tip::Badge,
         "dialog:accessibility", "dialog:accessibility"},
        SEPARATOR,
        {"New\nComment", "New Comment", Widget::Big, Icon::Comment, 0, Tip::Badge, "dialog:comment",
         "dialog:comment", {{"threaded", true}}},
        {"Delete", "Delete Comment", Widget::Big, Icon::DeleteCells, 0, Tip::Badge, "review.deleteComment",
         "review.deleteComment"},
        {"Previous", "Previous Comment", Widget::Small, Icon::ChevronLeft, 'A', Tip::None, {},
         "review.previousComment"},
        {"Next", "Next Comment", Widget::Small, Icon::ChevronRight, 'A', Tip::None, {}, "review.nextComment"},
        {.label = "Show\nComments",
         .tooltip = "Comments pane",
         .icon = Icon::Comment,
         .id = "review.showComments",
         .params = {{"on", !comments}},
         .then = after_show_comments,
         .outlined = comments},
        {.label = "Notes",
         .tooltip = "Notes",
         .icon = Icon::Note,
         .tip = Tip::Anchor,
         .menu = NOTES_MENU,
         .items = NOTES_ITEMS,
         .targets = NOTES_TARGETS},
        SEPARATOR,
        // The label, the tooltip and the dialog follow the sheet's protection; the key tip does not.
        {locked ? "Unprotect\nSheet" : "Protect\nSheet", locked ? "Unprotect Sheet" : "Protect Sheet", Widget::Big,
         Icon::Lock, 0, Tip::Badge, "dialog:protectSheet", locked ? "dialog:unprotectSheet" : "dialog:protectSheet"},
        {.label = "Protect\nWorkbook",
         .tooltip = "Protect Workbook structure",
         .icon = Icon::Book,
         .tip = Tip::Badge,
         .target = "review.protectWorkbook",
         .then = backstage::protect_workbook},
        {"Allow Edit\nRanges", "Allow Edit Ranges", Widget::Big, Icon::Validation, 0, Tip::None, {},
         "dialog:allowEditRanges"},
    };
    // Heads are matched to runs by position. The two separators leave three runs, of 3, 6 and 3
    // rows, so a further separator in the table needs a further head here.
    constexpr GroupHead heads[] = {
        {"Proofing", Icon::Spelling}, {"Comments", Icon::Comment}, {"Protect", Icon::Lock}};
    draw_row_groups(app, ui, rows, heads);
}

}  // namespace orlith_ui::ribbon
