#include "dialogs/text_box.h"

#include <imgui.h>

#include "orlith_ui/gui/response.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs {

widgets::TextFieldResponse framed_text_field(gui::Surface ui, std::string_view id, std::string& text,
                                             const widgets::TextFieldOptions& options) {
    gui::Context& ctx = ui.ctx;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const widgets::TextFieldResponse field = widgets::text_field(ui, id, text, options);
    ImGui::GetWindowDrawList()->AddRect(ImVec2(at.x - 3, at.y - 2), ImVec2(field.rect.max.x + 3, field.rect.max.y + 2),
                                        ImGui::GetColorU32(gui::to_imgui(theme::Tokens::get(ctx).border)));
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (!ctx.has_focus(id) && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && ImGui::IsWindowHovered() &&
        gui::contains(field.rect, {mouse.x, mouse.y}))
        ctx.request_focus(id);
    return field;
}

}  // namespace orlith_ui::dialogs
