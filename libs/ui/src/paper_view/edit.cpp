/*
 * Runs the editing of a page's header or footer, whose state is held in app.hf_edit. `begin` opens
 * a band after committing an edit open elsewhere, `commit` sends changed text through a command,
 * and `cancel` drops it. Both clear app.hf_edit, so `go_to` and `set_option` copy the edit first,
 * commit it, and open a band again with `begin`. Header codes become editable fields on the way in
 * and codes again on the way out. Carets count characters, not bytes.
 */
#include "orlith_ui/paper_view/edit.h"

#include <algorithm>
#include <string>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_pages/header_footer.h"
#include "orlith_ui/paper_view/header_footer.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::paper_view {

namespace {

using orlith_core::utf8::count_chars;

std::uint32_t chars(std::string_view text) { return static_cast<std::uint32_t>(count_chars(text)); }

// The kind of a page by the cached page layout when it is this sheet's; else only the top-left page
// can be told apart, as the first.
std::uint32_t kind_of(const SheetApp& app, std::uint32_t sheet_index, const orlith_model::sheet::Sheet& sheet,
                      std::size_t page_row, std::size_t page_col) {
    const auto& print = sheet.print;
    const auto* doc = app.session.active_doc();
    // The generation is not compared, so a layout from before the latest change still serves to
    // number the page.
    if (app.page_cache && doc != nullptr && app.page_cache->uid == doc->uid && app.page_cache->sheet == sheet_index) {
        const std::size_t number = page_number(page_row, page_col, DataPages::of(*app.page_cache->grid));
        return page_kind(number, print.different_first, print.different_odd_even);
    }
    return print.different_first && page_row == 0 && page_col == 0 ? 2 : 0;
}

// Back to the tab of before, unless the user has gone to another one meanwhile.
void restore_tab(SheetApp& app, const HfEdit& edit) {
    if (app.state.ribbon_tab == HF_TAB) app.state.ribbon_tab = edit.saved_tab;
}

const orlith_model::sheet::Sheet* current_sheet(const SheetApp& app, std::uint32_t index) {
    const auto* doc = app.session.active_doc();
    return doc != nullptr ? doc->wb->sheet(index) : nullptr;
}

}  // namespace

void begin(SheetApp& app, std::uint32_t sheet_index, const orlith_model::sheet::Sheet& sheet, std::size_t page_row,
           std::size_t page_col, std::uint32_t section, bool footer) {
    // The band is already open: the typed text stays, and the caret moves to the end of the
    // section only when the section changes.
    if (HfEdit* open = app.hf_edit ? &*app.hf_edit : nullptr;
        open != nullptr && open->sheet == sheet_index && open->page_row == page_row && open->page_col == page_col &&
        open->footer == footer) {
        if (section != open->section && section < open->texts.size()) {
            open->section = section;
            open->caret = chars(open->texts[section]);
            open->pending_caret = open->caret;
        }
        open->focus_request = true;
        return;
    }
    commit(app);
    // A cell edit that cannot be committed keeps the band from opening, so the two editors are not
    // open together.
    if (app.editor && !app.commit_edit()) return;

    const std::uint32_t kind = kind_of(app, sheet_index, sheet, page_row, page_col);
    const auto codes = orlith_pages::split_header_footer(band_text(sheet.print, kind, footer));
    const Sections texts = sections_to_fields({codes[0], codes[1], codes[2]});
    const std::uint32_t caret = section < texts.size() ? chars(texts[section]) : 0;
    // `start` keeps the opening text for the comparison in `commit`. `saved_tab` falls back to
    // "Home" when the header and footer tab is already showing, since going back to that tab would
    // leave the user on it. A section above 2 is held at 2, with the caret at 0.
    app.hf_edit = HfEdit{.pending_caret = caret,
                         .texts = texts,
                         .start = texts,
                         .saved_tab = app.state.ribbon_tab == HF_TAB ? "Home" : app.state.ribbon_tab,
                         .document = app.session.active_doc() != nullptr ? app.session.active_doc()->uid : 0,
                         .sheet = sheet_index,
                         .page_row = page_row,
                         .page_col = page_col,
                         .section = std::min(section, 2u),
                         .caret = caret,
                         .footer = footer,
                         .focus_request = true,
                         .kind = kind};
    app.state.ribbon_tab = std::string(HF_TAB);
    app.state.ribbon_collapsed = false;
}

void commit(SheetApp& app) {
    if (!app.hf_edit) return;
    // The edit is moved out and cleared before the command runs, so a `commit` reached from there
    // finds nothing open and returns.
    const HfEdit edit = std::move(*app.hf_edit);
    app.hf_edit.reset();
    restore_tab(app, edit);
    // Opening and leaving a band without a change runs no command.
    if (edit.texts == edit.start) return;
    const Sections codes = sections_to_codes(edit.texts);
    const std::string joined = orlith_pages::join_header_footer({codes[0], codes[1], codes[2]});
    // The three sections travel as one string under the key of their kind, taken when the band was
    // opened: kind 2 with `footer` set is "firstFooter".
    app.run_or_alert("pageLayout.headerFooter",
                     {{"sheet", edit.sheet}, {section_key({edit.kind, edit.footer}), joined}});
}

std::optional<std::uint32_t> cancel(SheetApp& app) {
    if (!app.hf_edit) return std::nullopt;
    const HfEdit edit = std::move(*app.hf_edit);
    app.hf_edit.reset();
    restore_tab(app, edit);
    return edit.sheet;
}

void go_to(SheetApp& app, bool footer) {
    if (!app.hf_edit || app.hf_edit->footer == footer) return;
    // A copy, because `commit` clears app.hf_edit and the page and section are needed afterwards.
    const HfEdit at = *app.hf_edit;
    commit(app);
    // Looked up after the commit, whose command may have changed the workbook. Without a sheet the
    // edit just stays closed.
    if (const auto* sheet = current_sheet(app, at.sheet))
        begin(app, at.sheet, *sheet, at.page_row, at.page_col, at.section, footer);
}

void insert_field(SheetApp& app, std::string_view text) {
    if (!app.hf_edit || app.hf_edit->section > 2) return;
    HfEdit& edit = *app.hf_edit;
    std::string& section = edit.texts[edit.section];
    const std::uint32_t caret = std::min(edit.caret, chars(section));
    // Turns the caret into a byte offset for the insert. In "é1" a caret of 1 is byte 2 in UTF-8;
    // inserting at byte 1 would split the letter.
    const std::size_t byte = orlith_core::utf8::first_chars(section, caret).size();
    section.insert(byte, text);
    edit.caret = caret + chars(text);
    edit.pending_caret = edit.caret;
    edit.focus_request = true;
}

void set_option(SheetApp& app, std::string_view option, bool value) {
    if (!app.hf_edit) return;
    const HfEdit at = *app.hf_edit;
    // Typed text is saved under its old kind first. The later `begin` works out the kind anew, so
    // turning on a different first page moves an edit on the first page from "header" to
    // "firstHeader".
    commit(app);
    app.run_or_alert("pageLayout.headerFooter", {{"sheet", at.sheet}, {option, value}});
    if (const auto* sheet = current_sheet(app, at.sheet))
        begin(app, at.sheet, *sheet, at.page_row, at.page_col, at.section, at.footer);
}

}  // namespace orlith_ui::paper_view
