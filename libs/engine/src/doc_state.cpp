/*
 * Holds the life of an open document: its first calculation, calculation resumed in slices, its
 * title, and the view state kept per sheet. A document counts as unedited while wb and saved are
 * the same handle. Resumed calculation, sheet switches and stored views therefore move saved along
 * with wb when the two were equal, and leave it alone otherwise.
 */
#include "orlith_engine/doc_state.h"

#include <algorithm>

#include "orlith_core/utf8.h"

namespace orlith_engine {

// fetch_add returns the old value, so the first document gets 1. Relaxed order is enough because
// only the uniqueness of the number matters.
std::atomic<std::uint64_t> NEXT_UID{1};

namespace {

using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// Changes the workbook without making an unedited document edited. `saved`
// lets go first, so a workbook that no history or clipboard holds is changed
// in place rather than copied, and then follows the new handle.
template <typename F>
void change_keeping_saved(DocState& doc, F&& change) {
    // The document is already edited: saved must keep pointing at the saved state, so only wb
    // changes.
    if (!doc.wb.ptr_eq(doc.saved)) {
        change(doc.wb.make_mut());
        return;
    }
    { const WorkbookHandle released = std::move(doc.saved); }
    // saved is empty at this point. If the copy or the change throws, it must get the handle back,
    // or the document would look edited.
    try {
        change(doc.wb.make_mut());
    } catch (...) {
        doc.saved = doc.wb;
        throw;
    }
    doc.saved = doc.wb;
}

}  // namespace

DocState DocState::make(Workbook book, std::optional<std::filesystem::path> path, std::string title,
                        std::optional<std::chrono::milliseconds> moment) {
    DocState doc;
    {
        const CalcDeadline deadline(doc.calc, moment);
        doc.calc.recalc_all(book);
    }
    const auto active = book.active_sheet_index();
    // The stored active cell has to be read before the workbook is moved into its handle below.
    doc.sel = selection::Selection::at(active ? book.sheet(*active)->view_active : orlith_core::addr::CellRef{});
    doc.wb = WorkbookHandle(std::move(book));
    doc.saved = doc.wb;
    doc.path = std::move(path);
    doc.title = std::move(title);
    doc.uid = NEXT_UID.fetch_add(1, std::memory_order_relaxed);
    return doc;
}

bool DocState::calculating() const noexcept {
    return !calc.unfinished.empty() && !calc.held() && wb->calc.mode != orlith_model::workbook::CalcMode::Manual;
}

void DocState::resume_calculation(std::optional<std::chrono::milliseconds> slice) {
    // Must be noted before wb is replaced, since afterwards the two handles differ in either case.
    const bool unedited = wb.ptr_eq(saved);
    // A new handle, so whatever keys on the workbook it drew sees the new values.
    WorkbookHandle book = wb;
    {
        const CalcDeadline deadline(calc, slice);
        calc.resume(book.make_mut());
    }
    // Until here wb keeps the old workbook, so an exception during the calculation leaves it in
    // place.
    wb = std::move(book);
    if (unedited) saved = wb;
}

std::string DocState::display_title() const {
    if (!path) return title;
    const std::string name = path->filename().string();
    // A path that ends in a separator or in dots names no file, so the stored title is used.
    if (name.empty() || name == "." || name == "..") return title;
    std::string text;
    text.reserve(name.size());
    // decode moves the position past each character it reads; the loop relies on that to end.
    for (std::size_t at = 0; at < name.size();) orlith_core::utf8::encode(orlith_core::utf8::decode(name, at), text);
    return text;
}

void DocState::wb_switch_sheet(std::size_t index) {
    const Workbook& book = *wb;
    if (index >= book.sheets.size() || book.active_sheet == index) return;
    // After this, index is valid in sels too. Going from sheet 0 to sheet 2 stores sel in slot 0
    // and loads slot 2, which holds a default selection if that sheet was not visited before.
    if (sels.size() < book.sheets.size()) sels.resize(book.sheets.size());
    if (book.active_sheet < sels.size()) sels[book.active_sheet] = sel;
    change_keeping_saved(*this, [&](Workbook& changed) { changed.active_sheet = index; });
    sel = sels[index];
}

void DocState::store_view(std::span<const SheetView> views) {
    const Workbook& book = *wb;
    const auto top_left_differs = [&](const SheetView& view) {
        const Sheet* sheet = book.sheet(view.sheet);
        return sheet && sheet->view_top_left != view.top_left;
    };
    const auto active = book.active_sheet_index();
    const bool active_differs = active && book.sheet(*active)->view_active != sel.active;
    // Leaving early matters because make_mut may copy the workbook, which would be wasted when
    // nothing differs.
    if (!active_differs && std::none_of(views.begin(), views.end(), top_left_differs)) return;

    change_keeping_saved(*this, [&](Workbook& changed) {
        for (const SheetView& view : views) {
            const Sheet* sheet = changed.sheet(view.sheet);
            // Compared again for each sheet, so that sheet_mut is called only where the view
            // really changes; an unknown sheet index is skipped.
            if (sheet && sheet->view_top_left != view.top_left) changed.sheet_mut(view.sheet)->view_top_left = view.top_left;
        }
        if (active && changed.sheet(*active)->view_active != sel.active) changed.sheet_mut(*active)->view_active = sel.active;
    });
}

}  // namespace orlith_engine
