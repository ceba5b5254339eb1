#include "escape_owner.h"

#include <imgui.h>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

bool open_element_takes_escape(const SheetApp& app) {
    const auto& grid = app.grid;
    if (app.editor || app.text_box_edit || app.name_box_edit || app.tab_rename || app.hf_edit || app.ruler_drag)
        return true;
    if (app.dialog || app.message || app.backstage || app.system_chooser || app.keytips.active) return true;
    if (grid.context_menu || grid.header_menu || grid.filter_menu || grid.list_picker) return true;
    // The toolkit's own: a ribbon menu or gallery, a field holding the keyboard.
    if (ImGui::GetCurrentContext() == nullptr) return false;
    return ImGui::GetIO().WantTextInput ||
           ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

}  // namespace orlith_ui
