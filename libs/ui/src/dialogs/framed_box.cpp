#include "framed_box.h"

#include <imgui.h>

#include "item_record.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs {

widgets::TextFieldResponse framed_box(gui::Surface ui, std::string_view id, std::string& text, const BoxLook& look,
                                      std::vector<Item>& items, std::string_view role, std::string_view label) {
    gui::Context& ctx = ui.ctx;
    const theme::Tokens tokens = theme::Tokens::get(ctx);
    widgets::TextFieldOptions options;
    options.font = gui::FontId{"ui", ImGui::GetFontSize()};
    options.color = tokens.text;
    options.width = look.width;
    options.single_line = true;
    options.masked = look.masked;
    options.rows = look.rows;
    options.hint = look.hint;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const widgets::TextFieldResponse field = widgets::text_field(ui, id, text, options);
    ImGui::GetWindowDrawList()->AddRect(ImVec2(at.x - 3, at.y - 2), ImVec2(field.rect.max.x + 3, field.rect.max.y + 2),
                                        ImGui::GetColorU32(gui::to_imgui(tokens.border)));
    note_item(items, role, label, ctx.has_focus(id));
    // The window keeps pointer presses from the views below, so the box asks for the focus itself.
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (!ctx.has_focus(id) && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && ImGui::IsWindowHovered() &&
        gui::contains(field.rect, {mouse.x, mouse.y}))
        ctx.request_focus(id);
    return field;
}

}  // namespace orlith_ui::dialogs
