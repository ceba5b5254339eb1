#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>

#include "orlith_ui/i18n/language.h"
#include "orlith_ui/i18n/shown_message.h"
#include "orlith_ui/widgets/messages.h"

namespace orlith_ui::widgets {

namespace {

constexpr float MIN_WIDTH = 320;
// The tooltip layer is drawn above every other window, the modal message box included.
constexpr ImGuiWindowFlags TOAST_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                         ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs |
                                         ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_Tooltip;

}  // namespace

void toast(std::optional<Toast>& toast, const std::optional<gui::Rect>& grid_rect, gui::Context& ctx,
           const Clock& clock) {
    if (!toast) return;
    if (clock() - toast->time_ms > TOAST_LIFETIME_MS) {
        toast.reset();
        return;
    }
    if (!grid_rect) return;
    ImGui::SetNextWindowPos(ImVec2((grid_rect->min.x + grid_rect->max.x) / 2 - 160, grid_rect->max.y - 48));
    ImGui::Begin("toast", nullptr, TOAST_FLAGS);
    ImGui::Dummy(ImVec2(MIN_WIDTH, 0));
    ImGui::TextUnformatted(i18n::shown_message(i18n::current(), toast->text).c_str());
    ImGui::End();
    // Nothing else may wake the loop before the toast is due to go.
    ctx.request_repaint_after(std::chrono::milliseconds(200));
}

}  // namespace orlith_ui::widgets
