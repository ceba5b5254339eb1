/*
 * Lists the objects of the sheet, with buttons on each row to reorder or delete. The rows are
 * built fresh from the cached listing in each frame and belong to this function, so a command run
 * inside the loop does not disturb them; the rest of that frame still shows the earlier rows.
 */
#include <imgui.h>

#include <nlohmann/json.hpp>
#include <string>

#include "dialogs/item_record.h"
#include "listing.h"
#include "orlith_ui/panes/rows.h"
#include "pane_parts.h"

namespace orlith_ui::panes {

void selection_pane(PaneDraw draw) {
    SheetApp& app = draw.app;
    const std::vector<ObjectRow> rows = selection_rows(listing(app, draw.ui.ctx, "arrange.selectionPane"));
    if (rows.empty()) {
        empty_text(draw, "There are no shapes, pictures or charts on this sheet.");
        return;
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    // The room the three buttons need. With a text width of 10, padding 4 and spacing 8, one takes
    // 10 + 8 + 8 = 26.
    float buttons = 0;
    for (const char* caption : {"\u25B2", "\u25BC", "\u2715"})
        buttons += ImGui::CalcTextSize(caption).x + 2 * style.FramePadding.x + style.ItemSpacing.x;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ObjectRow& row = rows[i];
        // ImGui derives ids from labels, and the button captions repeat on each row, so the index
        // tells them apart.
        ImGui::PushID(static_cast<int>(i));
        const bool selected = app.selected_object == row.id;
        // A narrow pane could leave nothing for the name; the floor of 24 keeps the row clickable.
        const float width = std::max(ImGui::GetContentRegionAvail().x - buttons, 24.0f);
        if (ImGui::Selectable((row.name + "##object").c_str(), selected, 0, ImVec2(width, 0)))
            app.selected_object = row.id;
        dialogs::note_item(draw.items, "row", row.name, selected);
        const nlohmann::json object = {{"kind", row.kind}, {"id", row.id}};
        ImGui::SameLine();
        if (small_button(draw, "\u25B2", "Bring Forward")) app.run_or_alert("arrange.bringForward", object);
        ImGui::SameLine();
        if (small_button(draw, "\u25BC", "Send Backward")) app.run_or_alert("arrange.sendBackward", object);
        ImGui::SameLine();
        if (small_button(draw, "\u2715", "Delete")) app.run_or_alert("object.delete", object);
        ImGui::PopID();
    }
}

}  // namespace orlith_ui::panes
