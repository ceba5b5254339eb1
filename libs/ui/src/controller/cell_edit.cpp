#include <limits>

#include "committed_text.h"
#include "orlith_ui/refusal_message.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/controller/acting_on.h"
#include "orlith_ui/editor/column_completion.h"
#include "orlith_ui/formula_bar/function_info.h"
#include "orlith_ui/formula_locale/cell_edit_text.h"
#include "orlith_ui/now_ms.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

using orlith_engine::Mode;
using orlith_formula::input::FormulaLocale;
using nlohmann::json;

void SheetApp::begin_edit(std::optional<std::string> text, bool in_formula_bar) {
    if (auto closed = commit_text_box_edit(); !closed) {
        message = Message{"Text Box", clean_error(closed.error())};
        return;
    }
    const auto* doc = session.active_doc();
    if (doc == nullptr) return;
    const auto& book = *doc->wb;
    const auto sheet_index = book.active_sheet_index();
    if (!sheet_index) return;
    const auto& sheet = *book.sheet(*sheet_index);
    orlith_core::addr::CellRef cell = doc->sel.active;
    if (const auto merge = sheet.merge_at(cell.row, cell.col)) cell = merge->start;
    const FormulaLocale locale =
        state.language == i18n::Language::Spanish ? FormulaLocale::Spanish : FormulaLocale::Canonical;
    const bool typed = text.has_value();
    if (!typed) {
        if (sheet.cell_pictures->contains(cell)) return;
        text = formula_locale::cell_edit_text(book, *sheet_index, cell.row, cell.col, locale);
    }
    editor::EditState edit;
    edit.text = std::move(*text);
    edit.caret = static_cast<std::uint32_t>(std::min<std::size_t>(orlith_core::utf8::count_chars(edit.text),
                                                                  std::numeric_limits<std::uint32_t>::max()));
    edit.document = doc->uid;
    edit.sheet = static_cast<std::uint32_t>(*sheet_index);
    edit.cell = cell;
    edit.locale = locale;
    edit.enter_mode = typed;
    edit.in_formula_bar = in_formula_bar;
    edit.want_focus = true;
    edit.caret_changed = true;
    if (typed && state.autocomplete && !edit.is_formula())
        edit.completion = editor::column_completion(sheet, cell.row, cell.col, edit.text);
    if (typed) formula_bar::offer_functions(edit, &book);
    editor = std::move(edit);
    session.mode = typed ? Mode::Enter : Mode::Edit;
}

void SheetApp::cancel_edit() {
    editor.reset();
    session.mode = Mode::Ready;
}

bool SheetApp::commit_edit(std::int32_t dr, std::int32_t dc, bool array, bool fill) {
    if (!editor) return true;
    grid.last_click.reset();  // a press after a commit is a click of its own
    editor::EditState edit = std::move(*editor);
    editor.reset();
    session.mode = Mode::Ready;
    // Into the workbook it was typed in, whichever a dialog's frame has made active.
    const controller::ActingOn acting(*this, edit.document);
    if (acting.closed()) {
        message = Message{"Plenara Zarara", controller::CLOSED_MEANWHILE};
        return true;
    }
    // A failed commit gives the same edit back, so the entry can be corrected.
    const auto keep = [&](Message shown) {
        message = std::move(shown);
        editor = std::move(edit);
        session.mode = Mode::Edit;
        return false;
    };
    const auto* doc = session.active_doc();
    const auto* book = doc ? &*doc->wb : nullptr;
    const auto text = controller::committed_text(edit, book);
    if (!text) return keep({"Plenara Zarara", text.error().message});
    if (book) {
        if (auto refusal = orlith_engine::cmd::data::check_validation(*book, edit.sheet, edit.cell.row, edit.cell.col,
                                                                       *text)) {
            if (auto stop = refusal_message(*refusal)) return keep(std::move(*stop));
            toast = Toast{std::move(refusal->message), now_ms()};
        }
    }
    const auto ran = fill ? session.run("range.fill", {{"input", *text}})
                          : session.run("cell.set", {{"cell", edit.cell.a1()}, {"input", *text}, {"array", array}});
    if (!ran) return keep({"Plenara Zarara", clean_error(ran.error())});
    if (dr != 0 || dc != 0) move_after_enter(dr, dc);
    after_engine();
    return true;
}

}  // namespace orlith_ui
