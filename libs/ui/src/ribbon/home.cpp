#include "orlith_ui/ribbon/home.h"

#include <imgui.h>

#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::ribbon {

orlith_model::style::Style effective_style(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return orlith_model::style::default_style();
    const auto index = doc->wb->active_sheet_index();
    if (!index) return orlith_model::style::default_style();
    const orlith_core::addr::CellRef cell = doc->sel.active;
    return doc->wb->styles.get(doc->wb->sheet(*index)->style_id(cell.row, cell.col));
}

void home(SheetApp& app, gui::Surface ui) {
    // One copy per frame, which every control reads.
    const orlith_model::style::Style style = effective_style(app);
    clipboard_group(app, ui);
    ImGui::SameLine();
    sep(ui);
    ImGui::SameLine();
    font_group(app, ui, style);
    ImGui::SameLine();
    sep(ui);
    ImGui::SameLine();
    alignment_group(app, ui, style);
    ImGui::SameLine();
    sep(ui);
    ImGui::SameLine();
    number_group(app, ui, style);
    for (void (*group)(SheetApp&, gui::Surface) : {styles_group, cells_group, editing_group}) {
        ImGui::SameLine();
        sep(ui);
        ImGui::SameLine();
        group(app, ui);
    }
}

}  // namespace orlith_ui::ribbon
