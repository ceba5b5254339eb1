#include "dialogs/text_box.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "orlith_ui/gui/response.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs {

namespace {

// The focus prefix of the dialog whose first field is still to take the keyboard.
constexpr std::string_view FIRST_FIELD_KEY = "dialog/first_field";

// The dialog's fields in drawing order: this frame's so far, and the last frame's whole.
struct FieldOrder {
    int frame = -1;
    std::vector<std::string> drawn, last;
};

FieldOrder& field_order(gui::Context& ctx) {
    FieldOrder& order = ctx.memory.temp<FieldOrder>("dialog/field_order");
    if (order.frame != ImGui::GetFrameCount()) {
        order.frame = ImGui::GetFrameCount();
        order.last = std::exchange(order.drawn, {});
    }
    return order;
}

// Tab gives the keyboard to the next field in drawing order, Shift+Tab to the one before, round.
void move_focus(gui::Context& ctx, std::string_view from, bool backwards) {
    const std::vector<std::string>& fields = field_order(ctx).last;
    const auto at = std::find(fields.begin(), fields.end(), from);
    if (at == fields.end()) return;
    const auto n = static_cast<std::ptrdiff_t>(fields.size());
    const std::ptrdiff_t next = ((at - fields.begin()) + (backwards ? n - 1 : 1)) % n;
    ctx.request_focus(fields[static_cast<std::size_t>(next)]);
}

}  // namespace

widgets::TextFieldResponse framed_text_field(gui::Surface ui, std::string_view id, std::string& text,
                                             const widgets::TextFieldOptions& options) {
    gui::Context& ctx = ui.ctx;
    if (takes_first_focus(ctx)) ctx.request_focus(id);
    widgets::TextFieldOptions selecting = options;
    selecting.select_on_focus = true;
    selecting.click_places_caret = true;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const widgets::TextFieldResponse field = widgets::text_field(ui, id, text, selecting);
    // Enter goes on to the dialog, which may stay open (Find Next, a refused OK): the typing goes on here.
    if (field.ended == gui::Key::Enter) ctx.request_focus(id);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (!ctx.has_focus(id) && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && ImGui::IsWindowHovered() &&
        gui::contains(field.rect, {mouse.x, mouse.y})) {
        ctx.request_focus(id);
        widgets::place_caret_at(ctx, id, {mouse.x, mouse.y});
    }
    if (id.starts_with(FIELD_FOCUS_PREFIX)) {
        field_order(ctx).drawn.emplace_back(id);
        if (field.ended == gui::Key::Tab) move_focus(ctx, id, field.ended_modifiers.shift);
    }
    ImGui::GetWindowDrawList()->AddRect(ImVec2(at.x - 3, at.y - 2), ImVec2(field.rect.max.x + 3, field.rect.max.y + 2),
                                        ImGui::GetColorU32(gui::to_imgui(theme::Tokens::get(ctx).border)));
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
