#include "orlith_ui/widgets/popup_menu.h"

#include <imgui_internal.h>

#include <map>
#include <optional>
#include <string>

#include "orlith_ui/gui/popup_corner.h"

namespace orlith_ui::widgets {

namespace {

// The controls the open pop-ups hang from, by the toolkit's pop-up id; interface thread only.
std::map<ImGuiID, gui::Rect>& popup_anchors() {
    static std::map<ImGuiID, gui::Rect> anchors;
    return anchors;
}

gui::Rect popup_anchor_of(ImGuiID popup) {
    if (const auto found = popup_anchors().find(popup); found != popup_anchors().end()) return found->second;
    for (const ImGuiPopupData& data : GImGui->OpenPopupStack)
        if (data.PopupId == popup) return {{data.OpenPopupPos.x, data.OpenPopupPos.y}, {data.OpenPopupPos.x, data.OpenPopupPos.y}};
    return {};
}

// Where the pointer rested when Escape closed a submenu: the toolkit opens a submenu
// whose entry is hovered, so none opens again until the pointer moves or clicks.
std::optional<ImVec2>& escaped_at() {
    static std::optional<ImVec2> at;
    return at;
}

// Escape closes the innermost open pop-up, once a frame, whichever menu sees it first.
void close_innermost_on_escape() {
    static int handled_frame = -1;
    if (handled_frame == ImGui::GetFrameCount() || !ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        return;
    handled_frame = ImGui::GetFrameCount();
    const int innermost = GImGui->OpenPopupStack.Size - 1;
    if (innermost < 0) return;
    const ImGuiWindow* window = GImGui->OpenPopupStack[innermost].Window;
    if (window != nullptr && (window->Flags & ImGuiWindowFlags_ChildMenu) != 0) escaped_at() = ImGui::GetMousePos();
    ImGui::ClosePopupToLevel(innermost, true);
}

// The toolkit's name of the pop-up's window.
std::string popup_window_name(ImGuiID popup) {
    char name[20];
    ImFormatString(name, IM_ARRAYSIZE(name), "##Popup_%08x", popup);
    return name;
}

// The toolkit's pop-up, with the menu's margin even when the window it opens from has none.
bool begin_padded_popup(const char* id) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, menu_padding());
    const bool open = ImGui::BeginPopup(id);
    ImGui::PopStyleVar();
    return open;
}

}  // namespace

void open_popup_menu(const char* id, gui::Rect anchor) {
    ImGui::OpenPopup(id);
    popup_anchors()[ImGui::GetID(id)] = anchor;
}

void open_popup_menu(const char* id) {
    const ImVec2 pointer = ImGui::GetMousePos();
    open_popup_menu(id, {{pointer.x, pointer.y}, {pointer.x, pointer.y}});
}

bool begin_popup_menu(const char* id) {
    const ImGuiID popup = ImGui::GetID(id);
    // The toolkit's own answer for a closed one, which also drops what was set for the next window.
    if (!ImGui::IsPopupOpen(popup, ImGuiPopupFlags_None)) return begin_padded_popup(id);
    const gui::Rect anchor = popup_anchor_of(popup);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const gui::Rect bounds{{viewport->WorkPos.x, viewport->WorkPos.y},
                           {viewport->WorkPos.x + viewport->WorkSize.x, viewport->WorkPos.y + viewport->WorkSize.y}};
    const gui::Vec2 size = next_window_size(popup_window_name(popup).c_str());
    const gui::Vec2 corner = gui::popup_corner({anchor.min.x, anchor.max.y}, anchor, size, bounds);
    ImGui::SetNextWindowPos({corner.x, corner.y}, ImGuiCond_Always);
    if (!begin_padded_popup(id)) return false;
    // The menu holds the keyboard while it is open.
    close_innermost_on_escape();
    return true;
}

bool submenu(const char* label) {
    auto& escaped = escaped_at();
    const ImVec2 pointer = ImGui::GetMousePos();
    if (escaped && (pointer.x != escaped->x || pointer.y != escaped->y || ImGui::IsMouseClicked(ImGuiMouseButton_Left)))
        escaped.reset();
    if (!escaped) return ImGui::BeginMenu(label);
    // Shut, but drawn as an entry that can open.
    ImGui::PushStyleVar(ImGuiStyleVar_DisabledAlpha, 1.0f);
    const bool open = ImGui::BeginMenu(label, false);
    ImGui::PopStyleVar();
    return open;
}

gui::Vec2 next_window_size(const char* name) {
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    if (window == nullptr) return {};
    const ImVec2 size = ImGui::CalcWindowNextAutoFitSize(window);
    return {size.x, size.y};
}

bool menu_entry_button(const char* label, ImVec2 size) {
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0, 0.5f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);
    const bool clicked = ImGui::Button(label, size);
    ImGui::PopStyleVar(2);
    return clicked;
}

gui::Rect current_window_rect() {
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    return {{at.x, at.y}, {at.x + size.x, at.y + size.y}};
}

}  // namespace orlith_ui::widgets
