/*
 * Draws the Format Cells dialog and opens it. On each frame format_cells reads the style from the
 * dialog's values, lets the page of the chosen tab edit it, and writes it back before the buttons
 * are drawn, so that OK sends the edits of that same frame. open_format_cells fills those values
 * beforehand from the style that the "cell.get" command returns.
 */
#include <imgui.h>

#include <chrono>
#include <string>
#include <utility>

#include "dialogs/format_cells_pages.h"
#include "item_record.h"
#include "orlith_ui/dialogs/format_cells.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

namespace {

namespace model = format_cells_model;
namespace pages = format_cells_pages;
using nlohmann::json;

void tab_strip(Dialog& dialog) {
    const i18n::Language language = i18n::current();
    for (std::string_view page : model::PAGES) {
        if (page != model::PAGES[0]) ImGui::SameLine();
        // "Fill" alone is also the alignment and the paint bucket; the page has a text of its own.
        const std::string_view shown = language.tr(page == "Fill" ? "Format Cells|Fill" : page);
        // ImGui does not draw what follows "##"; the page name there keeps the ids apart even if
        // two pages translate to the same word.
        const std::string id = std::string(shown) + "##tab" + std::string(page);
        const bool on = dialog.tab == page;
        // The Selectable gets the width of its text, because a width of 0 would stretch it over
        // the rest of the row.
        const ImVec2 size = ImGui::CalcTextSize(shown.data(), shown.data() + shown.size());
        if (ImGui::Selectable(id.c_str(), on, 0, ImVec2(size.x, 0))) dialog.tab = page;
        note_item(dialog.items, "tab", page, on);
    }
}

void draw_page(const pages::Page& page, std::string_view tab, orlith_model::style::Style& style) {
    ImGui::PushID(tab.data(), tab.data() + tab.size());
    if (tab == "Number") pages::number(page, style);
    if (tab == "Alignment") pages::alignment(page, style.align);
    if (tab == "Font") pages::font(page, style.font);
    if (tab == "Border") pages::border(page, style.borders);
    if (tab == "Fill") pages::fill(page, style.fill);
    if (tab == "Protection") pages::protection(page, style.protection);
    ImGui::PopID();
}

}  // namespace

void format_cells(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    tab_strip(dialog);
    ImGui::Separator();
    orlith_model::style::Style style = model::read_style(dialog.values);

    const auto* doc = app.session.active_doc();
    const orlith_model::workbook::Workbook* workbook = doc != nullptr ? &*doc->wb : nullptr;
    std::optional<orlith_core::value::Value> active_value;
    if (workbook != nullptr) {
        const auto index = workbook->active_sheet_index();
        if (const auto* sheet = index ? workbook->sheet(*index) : nullptr)
            active_value = sheet->value(doc->sel.active.row, doc->sel.active.col);
    }
    // The page points into the local active_value, so it must not be kept beyond this call.
    const pages::Page page{ui, dialog.items, workbook, active_value ? &*active_value : nullptr};
    draw_page(page, dialog.tab, style);
    model::write_style(dialog.values, style);

    // Taken before ok_cancel, which may change the flags: the dialog is dropped below only if it
    // was still open until then.
    const bool was_open = flags.open;
    ok_cancel(ui, flags, enter, dialog.items);
    if (flags.close) {
        // The window closes whatever the outcome; a failure shows as an alert.
        if (auto params = model::params(dialog.values)) app.run_or_alert("home.formatCells", std::move(*params));
    } else if (was_open && !flags.open) {
        app.dialog.reset();
    }
}

std::optional<Dialog> open_format_cells(SheetApp& app, const json& argument) {
    Dialog dialog = Dialog::custom("formatCells", "Format Cells", json::object());
    // A non-object argument gives end() here, the same as an object without "tab", so one test
    // below covers both.
    const auto tab = argument.is_object() ? argument.find("tab") : argument.end();
    dialog.tab = tab != argument.end() && tab->is_string() ? tab->get<std::string>() : std::string("Number");
    // With no document (or no cell) the dialog starts from the default style.
    // Only the style is read, which no calculation changes: the window does not wait for one.
    const auto wait = std::exchange(app.session.answer_wait, std::chrono::milliseconds::zero());
    auto cell = app.session.run("cell.get", json::object());
    app.session.answer_wait = wait;
    if (cell && cell.value().is_object() && cell.value().contains("style"))
        dialog.values["style"] = cell.value()["style"];
    return dialog;
}

}  // namespace orlith_ui::dialogs
