#include "dialogs/text_box.h"

#include <imgui.h>

#include "orlith_ui/gui/response.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs {

namespace {

// The focus prefix of the dialog whose first field is still to take the keyboard.
constexpr std::string_view FIRST_FIELD_KEY = "dialog/first_field";

}  // namespace

widgets::TextFieldResponse framed_text_field(gui::Surface ui, std::string_view id, std::string& text,
                                             const widgets::TextFieldOptions& options) {
    gui::Context& ctx = ui.ctx;
    if (takes_first_focus(ctx)) ctx.request_focus(id);
    widgets::TextFieldOptions selecting = options;
    selecting.select_on_focus = true;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const widgets::TextFieldResponse field = widgets::text_field(ui, id, text, selecting);
    // Enter goes on to the dialog, which may stay open (Find Next, a refused OK): the typing goes on here.
    if (field.ended == gui::Key::Enter) ctx.request_focus(id);
    ImGui::GetWindowDrawList()->AddRect(ImVec2(at.x - 3, at.y - 2), ImVec2(field.rect.max.x + 3, field.rect.max.y + 2),
                                        ImGui::GetColorU32(gui::to_imgui(theme::Tokens::get(ctx).border)));
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (!ctx.has_focus(id) && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && ImGui::IsWindowHovered() &&
        gui::contains(field.rect, {mouse.x, mouse.y}))
        ctx.request_focus(id);
    return field;
}

FirstFieldFocus::FirstFieldFocus(gui::Context& ctx, std::string_view kind) : ctx_(ctx) {
    ctx.memory.kept<std::string>(FIRST_FIELD_KEY) = std::string(FIELD_FOCUS_PREFIX) + std::string(kind) + "/";
}

FirstFieldFocus::~FirstFieldFocus() { ctx_.memory.remove(FIRST_FIELD_KEY); }

bool takes_first_focus(gui::Context& ctx) {
    std::string* own = ctx.memory.find<std::string>(FIRST_FIELD_KEY);
    if (own == nullptr || own->empty()) return false;
    const bool held = ctx.focus.starts_with(*own);
    own->clear();
    return !held;
}

}  // namespace orlith_ui::dialogs
