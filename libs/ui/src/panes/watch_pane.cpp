/*
 * Shows the watched cells in a table, with a button to add the active cell and one per row to
 * remove it. The rows come from the cached listing, and both changes go through change_listing,
 * which drops that cache. An added watch therefore shows up in the same frame, because adding
 * comes before reading, while a removed one disappears in the next.
 */
#include <imgui.h>

#include <nlohmann/json.hpp>
#include <string>

#include "dialogs/item_record.h"
#include "i18n/widget_text.h"
#include "json_text.h"
#include "listing.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/panes/rows.h"
#include "pane_parts.h"

namespace orlith_ui::panes {

namespace {

constexpr std::string_view WATCH = "formulas.watchWindow";

void add_active_cell(PaneDraw draw) {
    const auto* doc = draw.app.session.active_doc();
    const auto* sheet = doc != nullptr ? doc->wb->sheet(doc->wb->active_sheet) : nullptr;
    if (sheet == nullptr) return;
    change_listing(draw.app, draw.ui.ctx, WATCH, {{"add", watch_reference(sheet->name, doc->sel.active)}});
}

}  // namespace

void watch_pane(PaneDraw draw) {
    const bool add = ImGui::Button(i18n::widget_label("Add Watch (active cell)").c_str());
    dialogs::note_item(draw.items, "button", "Add Watch (active cell)");
    if (add) add_active_cell(draw);
    // A copy: removing a watch replaces the cached answer.
    const nlohmann::json rows = listing(draw.app, draw.ui.ctx, WATCH);
    // With false no table was opened, and EndTable must not be called.
    if (!ImGui::BeginTable("watch_grid", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) return;
    {
        gui::FontScope bold({"ui-bold", 13});
        for (const char* heading : {"Cell", "Value", "Formula"}) {
            ImGui::TableNextColumn();
            i18n::text_line(heading);
        }
        // The fourth heading stays empty above the remove buttons. Without this step the first
        // watch would begin in the heading row.
        ImGui::TableNextColumn();
    }
    // Holds the clicked row's cell until the table is ended, so the command runs outside the
    // table. An optional tells no click from an empty cell text.
    std::optional<std::string> removed;
    if (rows.is_array()) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const nlohmann::json& row = rows[i];
            const std::string cell = text_member(row, "cell");
            for (const char* key : {"cell", "value", "formula"}) {
                ImGui::TableNextColumn();
                const std::string text = text_member(row, key);
                ImGui::TextUnformatted(text.c_str());
                dialogs::note_item(draw.items, key, text);
            }
            ImGui::TableNextColumn();
            // The remove buttons share one caption, so the row index has to make their ids differ.
            ImGui::PushID(static_cast<int>(i));
            if (small_button(draw, "\u2715")) removed = cell;
            ImGui::PopID();
        }
    }
    ImGui::EndTable();
    if (removed) change_listing(draw.app, draw.ui.ctx, WATCH, {{"remove", *removed}});
}

}  // namespace orlith_ui::panes
