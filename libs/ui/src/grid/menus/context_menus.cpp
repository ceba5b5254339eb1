#include <imgui.h>

#include <algorithm>
#include <array>
#include <optional>

#include "orlith_engine/display.h"
#include "orlith_ui/grid/menu_bodies.h"
#include "orlith_ui/grid/menus.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/popup_menu.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

constexpr MenuEntry SEPARATOR{"-", ""};

const std::vector<MenuEntry> COLUMN_ENTRIES = {
    {"Cut", "edit.cut"},           {"Copy", "edit.copy"},
    {"Paste", "edit.paste"},       SEPARATOR,
    {"Insert", "home.insertColumns"}, {"Delete", "home.deleteColumns"},
    {"Clear Contents", "edit.clearContents"}, SEPARATOR,
    {"Column Width…", "ui:columnWidth"}, {"AutoFit Column Width", "home.autofitColumnWidth"},
    {"Hide", "home.hideColumns"},  {"Unhide", "home.unhideColumns"},
    {"Sort A to Z", "data.sortAscending"}, {"Group", "data.group"},
};

const std::vector<MenuEntry> ROW_ENTRIES = {
    {"Cut", "edit.cut"},          {"Copy", "edit.copy"},
    {"Paste", "edit.paste"},      SEPARATOR,
    {"Insert", "home.insertRows"}, {"Delete", "home.deleteRows"},
    {"Clear Contents", "edit.clearContents"}, SEPARATOR,
    {"Row Height…", "ui:rowHeight"}, {"AutoFit Row Height", "home.autofitRowHeight"},
    {"Hide", "home.hideRows"},    {"Unhide", "home.unhideRows"},
    {"Group", "data.group"},
};

const std::vector<MenuEntry> CONTEXT_ENTRIES = {
    {"Cut", "edit.cut"},
    {"Copy", "edit.copy"},
    {"Paste", "edit.paste"},
    {"Paste Special…", "ui:pasteSpecial"},
    SEPARATOR,
    {"Insert…", "ui:insertCells"},
    {"Delete…", "ui:deleteCells"},
    {"Clear Contents", "edit.clearContents"},
    SEPARATOR,
    {"Filter by Selected Cell's Value", "ui:filterValue"},
    {"Sort A to Z", "data.sortAscending"},
    {"Sort Z to A", "data.sortDescending"},
    SEPARATOR,
    {"New Comment", "ui:newComment"},
    {"New Note", "ui:newNote"},
    SEPARATOR,
    {"Format Cells…", "ui:formatCells"},
    {"Pick From Drop-down List…", "ui:pickList"},
    {"Define Name…", "ui:defineName"},
    {"Link…", "ui:insertLink"},
};

// The dialogs the "ui:" actions open, with their arguments.
struct DialogAction {
    std::string_view action, dialog;
    std::optional<bool> threaded;
};
constexpr std::array<DialogAction, 12> DIALOG_ACTIONS{{
    {"ui:insertPaste", "insertPaste", {}},
    {"ui:columnWidth", "columnWidth", {}},
    {"ui:rowHeight", "rowHeight", {}},
    {"ui:pasteSpecial", "pasteSpecial", {}},
    {"ui:insertCells", "insertCells", {}},
    {"ui:deleteCells", "deleteCells", {}},
    {"ui:newComment", "comment", true},
    {"ui:newNote", "comment", false},
    {"ui:formatCells", "formatCells", {}},
    {"ui:pickList", "pickList", {}},
    {"ui:defineName", "defineName", {}},
    {"ui:insertLink", "insertLink", {}},
}};

// Whole rows or whole columns, but not the whole sheet.
bool whole_lines(const orlith_core::addr::RangeRef& r) noexcept {
    const bool rows = r.start.col == 0 && r.end.col == MAX_COL;
    const bool cols = r.start.row == 0 && r.end.row == MAX_ROW;
    return rows != cols;
}

std::optional<MenuEntry> insert_copied(const std::optional<orlith_engine::Clipboard>& clipboard,
                                       std::uint64_t active_uid) {
    if (!clipboard) return std::nullopt;
    const bool lines = whole_lines(clipboard->first);
    if (clipboard->cut && clipboard->uid == active_uid)
        return lines ? std::optional<MenuEntry>{{"Insert Cut Cells", "home.insertCopiedCells"}} : std::nullopt;
    return lines ? MenuEntry{"Insert Copied Cells", "home.insertCopiedCells"}
                 : MenuEntry{"Insert Copied Cells…", "ui:insertPaste"};
}

std::vector<MenuEntry> with_insert_copied(std::vector<MenuEntry> entries, std::string_view after,
                                          const std::optional<orlith_engine::Clipboard>& clipboard,
                                          std::uint64_t active_uid) {
    if (const auto extra = insert_copied(clipboard, active_uid)) {
        const auto at = std::ranges::find(entries, after, &MenuEntry::label);
        entries.insert(at + 1, *extra);
    }
    return entries;
}

// Filters the active cell's column to the text the cell shows.
void filter_by_active_value(SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return;
    const auto cell = doc->sel.active;
    const auto index = doc->wb->active_sheet_index();
    const auto* sheet = index ? doc->wb->sheet(*index) : nullptr;
    const std::string text = sheet ? orlith_engine::display::cell_text(*doc->wb, *sheet, cell.row, cell.col) : "";
    if (sheet == nullptr || !sheet->autofilter) (void)app.run_command("data.filter", nlohmann::json::object());
    const std::string letters = orlith_core::addr::col_to_letters(cell.col);
    // An empty cell passes a filter only through "blanks"; a list holding "" would hide it too.
    if (text.empty())
        app.run_or_alert("data.filterBy", {{"column", letters}, {"values", nlohmann::json::array()}, {"blanks", true}});
    else
        app.run_or_alert("data.filterBy", {{"column", letters}, {"values", {text}}});
}

// The entries as buttons at least `width` wide, and wide enough for the longest
// label in the interface language; a click closes the menu, then acts.
void entry_buttons(SheetApp& app, gui::Context& ctx, const std::vector<MenuEntry>& entries, float width,
                   bool& close) {
    const i18n::Language language = i18n::current();
    for (const MenuEntry& e : entries) {
        const std::string_view label = language.tr(e.label);
        width = std::max(width, ImGui::CalcTextSize(label.data(), label.data() + label.size()).x +
                                    ImGui::GetStyle().FramePadding.x * 2);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        if (e.label == "-") {
            ImGui::Separator();
            continue;
        }
        ImGui::PushID(static_cast<int>(i));
        const std::string label(language.tr(e.label));
        const bool clicked = widgets::menu_entry_button(label.c_str(), {width, 20});
        menu_body::log_item(e.label);
        ImGui::PopID();
        if (!clicked) continue;
        close = true;
        run_menu_action(app, ctx, e.action);
    }
}

std::uint64_t active_uid(const SheetApp& app) noexcept {
    const auto* doc = app.session.active_doc();
    return doc ? doc->uid : 0;
}

}  // namespace

std::vector<MenuEntry> header_menu_entries(HeaderKind kind, const std::optional<orlith_engine::Clipboard>& clipboard,
                                           std::uint64_t active_uid) {
    return with_insert_copied(kind == HeaderKind::Columns ? COLUMN_ENTRIES : ROW_ENTRIES, "Insert", clipboard,
                              active_uid);
}

std::vector<MenuEntry> context_menu_entries(const std::optional<orlith_engine::Clipboard>& clipboard,
                                            std::uint64_t active_uid) {
    return with_insert_copied(CONTEXT_ENTRIES, "Insert…", clipboard, active_uid);
}

void run_menu_action(SheetApp& app, gui::Context& ctx, std::string_view action) {
    if (action == "edit.cut" || action == "edit.copy") return app.copy_to_clipboard(ctx, action);
    if (action == "edit.paste") return app.paste_from_clipboard();
    if (action == "ui:filterValue") return filter_by_active_value(app);
    const auto dialog = std::ranges::find(DIALOG_ACTIONS, action, &DialogAction::action);
    if (dialog == DIALOG_ACTIONS.end()) return app.run_or_alert(action, nlohmann::json::object());
    nlohmann::json argument = nlohmann::json::object();
    if (dialog->threaded) argument["threaded"] = *dialog->threaded;
    app.open_dialog(dialog->dialog, argument);
}

namespace menu_body {

void header(SheetApp& app, gui::Context& ctx, HeaderKind kind, bool& close) {
    entry_buttons(app, ctx, header_menu_entries(kind, app.session.clipboard, active_uid(app)), 180, close);
    ImGui::Dummy({190, 0});
}

void context(SheetApp& app, gui::Context& ctx, bool& close) {
    entry_buttons(app, ctx, context_menu_entries(app.session.clipboard, active_uid(app)), 190, close);
    ImGui::Dummy({200, 0});
}

}  // namespace menu_body

}  // namespace orlith_ui::grid
