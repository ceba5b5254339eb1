/*
 * Draws the OK and Cancel buttons that dialog bodies share and turns the answer into flags. Cancel
 * clears flags.open itself, while OK or Enter sets flags.close and leaves the work to the caller.
 */
#include <imgui.h>

#include <string>

#include "item_record.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs {

void ok_cancel(gui::Surface ui, Flags& flags, bool enter, std::vector<Item>& items) {
    const i18n::Language language = i18n::current();
    ImGui::Dummy(ImVec2(0, 8));
    const std::string ok = "   " + std::string(language.tr("OK")) + "   ";
    ImGui::PushStyleColor(ImGuiCol_Button, gui::to_imgui(theme::Tokens::get(ui.ctx).accent));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    const bool ok_clicked = ImGui::Button(ok.c_str());
    // Pops both colours pushed above, so that Cancel is drawn as an ordinary button.
    ImGui::PopStyleColor(2);
    note_item(items, "button", "OK");
    ImGui::SameLine();
    const std::string cancel = " " + std::string(language.tr("Cancel")) + " ";
    if (ImGui::Button(cancel.c_str())) flags.open = false;
    note_item(items, "button", "Cancel");
    if (ok_clicked || enter) flags.close = true;
}

}  // namespace orlith_ui::dialogs
