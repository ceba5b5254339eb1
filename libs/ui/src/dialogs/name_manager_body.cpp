/*
 * Draws the name manager's body: a toolbar, a scrolling grid of names and a Close button. body()
 * takes the listing, copies the chosen entry out of it and hands that copy to the toolbar before
 * the grid is drawn, so a click on a row reaches Edit and Delete on the next frame. The link
 * between the two is dialog.selected, an index used for both names.names and names.rows, so those
 * two lists have to keep the same order. What is drawn is also recorded in dialog.items.
 */
#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "i18n/widget_text.h"
#include "bodies.h"
#include "item_record.h"
#include "orlith_ui/dialogs/name_manager.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::name_manager {

namespace {

using nlohmann::json;

constexpr float LIST_HEIGHT = 260;
constexpr int COLUMNS = 4;
constexpr const char* HEADERS[COLUMNS] = {"Name", "Value", "Refers To", "Scope"};

void label(std::vector<Item>& items, const std::string& text) {
    ImGui::TextUnformatted(text.c_str());
    note_item(items, "label", text);
}


// A disabled button is still recorded, with its enabled state. The caption is recorded as passed
// in, while the drawn label goes through i18n.
bool button(std::vector<Item>& items, const char* caption, bool enabled = true) {
    ImGui::BeginDisabled(!enabled);
    const bool clicked = ImGui::Button(i18n::widget_label(caption).c_str());
    ImGui::EndDisabled();
    note_item(items, "button", caption, false, enabled);
    return clicked && enabled;
}

// button() returns false when disabled, so chosen is dereferenced here only when it is not null.
void toolbar(SheetApp& app, Dialog& dialog, const json* chosen) {
    if (button(dialog.items, "New\u2026")) app.open_dialog("defineName", json::object());
    ImGui::SameLine();
    if (button(dialog.items, "Edit\u2026", chosen != nullptr)) app.open_dialog("defineName", edit_argument(*chosen));
    ImGui::SameLine();
    if (button(dialog.items, "Delete", chosen != nullptr))
        app.run_or_alert("formulas.deleteName", delete_params(*chosen));
}

// A list of any length costs only its visible rows.
void name_rows(Dialog& dialog, const std::vector<Row>& rows) {
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(rows.size()));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const Row& row = rows[static_cast<std::size_t>(i)];
            const bool on = dialog.selected == static_cast<std::uint32_t>(i);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            // Names in different scopes can share a text, and ImGui derives a widget's id from its
            // label; the row index keeps the ids apart.
            ImGui::PushID(i);
            const bool clicked = ImGui::Selectable(row.name.c_str(), on);
            ImGui::PopID();
            note_item(dialog.items, "button", row.name, on);
            if (clicked) dialog.selected = static_cast<std::uint32_t>(i);
            for (const std::string* text : {&row.value, &row.refers_to, &row.scope}) {
                ImGui::TableNextColumn();
                label(dialog.items, *text);
            }
        }
}

void names_grid(Dialog& dialog, const std::vector<Row>& rows) {
    const float row = ImGui::GetFrameHeightWithSpacing();
    // Two rows beyond the names: the header and one more, which the "No names defined" line fills
    // when the list is empty. With rows of 25 and a padding of 8, 3 names want 5 * 25 + 16 = 141,
    // while 10 names want 316 and are held to 260, where the list scrolls.
    const float wanted = row * static_cast<float>(rows.size() + 2) + ImGui::GetStyle().WindowPadding.y * 2;
    ImGui::BeginChild("nameList", ImVec2(0, std::min(wanted, LIST_HEIGHT)));
    if (ImGui::BeginTable("names", COLUMNS, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableNextRow();
        for (const char* header : HEADERS) {
            ImGui::TableNextColumn();
            const gui::FontScope strong({"ui-bold", ImGui::GetFontSize()});
            fixed_label(dialog.items, header);
        }
        if (rows.empty()) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            fixed_label(dialog.items, "No names defined");
        } else {
            name_rows(dialog, rows);
        }
        ImGui::EndTable();
    }
    // EndChild is due whatever BeginChild returned, unlike EndTable, which may be called only
    // after BeginTable returned true.
    ImGui::EndChild();
}

}  // namespace

void body(SheetApp& app, gui::Surface, Dialog& dialog, Flags& flags, bool) {
    const Listing& names = listing(app, dialog);
    // A copy: Delete or Edit may change the workbook the listing came from.
    const std::optional<json> chosen =
        dialog.selected < names.names.size() ? std::optional<json>(names.names[dialog.selected]) : std::nullopt;
    // An index past the end counts as no choice: with row 2 selected of 3 names, deleting one
    // leaves 2 names, 2 < 2 fails, and Edit and Delete are greyed out.
    toolbar(app, dialog, chosen ? &*chosen : nullptr);
    ImGui::Dummy(ImVec2(0, 4));
    names_grid(dialog, names.rows);
    ImGui::Dummy(ImVec2(0, 8));
    {
        ImGui::PushID("close");
        // Padded as the other dialogs' Cancel is; agents find it by its English.
        const std::string close = " " + std::string(i18n::shown("Close")) + " ";
        if (ImGui::Button(close.c_str())) flags.open = false;
        note_item(dialog.items, "button", " Close ");
        ImGui::PopID();
    }
    fit_height();
}

}  // namespace orlith_ui::dialogs::name_manager
