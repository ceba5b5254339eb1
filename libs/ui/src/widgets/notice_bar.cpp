#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_ui/gui/painter.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/messages.h"
#include "gui/last_item.h"
#include "i18n/widget_text.h"
#include "orlith_ui/i18n/language.h"
#include "widgets/notice_text.h"

namespace orlith_ui::widgets {

namespace {

constexpr float BAR_HEIGHT = 32;  // one line of text; a longer notice wraps and the bar grows
constexpr float TEXT_PAD = 8;     // above and below wrapped lines
constexpr float MARGIN = 12;
constexpr float ICON = 16;
constexpr float ICON_GAP = 6;
constexpr float DISMISS = 20;

}  // namespace

void notice_bar(std::optional<Notice>& notice, const OpenDialog& open_dialog, gui::Context& ctx) {
    if (!notice) return;
    Notice shown = *notice;
    auto tokens = theme::Tokens::get(ctx);
    gui::Rgba fill = shown.warning ? tokens.warning_bg : tokens.info_bg;
    gui::Rgba accent = shown.warning ? tokens.warning_border : tokens.info_border;
    const std::string text = shown.parts.empty() ? shown.text : notice_text(shown.parts, i18n::current());
    const std::optional<std::string> label =
        shown.action ? std::optional(i18n::widget_label(shown.action->first)) : std::nullopt;

    // The text wraps short of the buttons at the right end.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    float action_width = 0, wrap_width = 0, text_height = 0;
    {
        const gui::FontScope label_font(gui::FontId{"ui", 12.5});
        if (label) action_width = ImGui::CalcTextSize(label->c_str(), nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2;
        wrap_width = std::max(1.0f, ImGui::GetContentRegionAvail().x - 2 * MARGIN - ICON - ICON_GAP - spacing - DISMISS -
                                        (label ? action_width + spacing : 0));
        text_height = ImGui::CalcTextSize(text.c_str(), nullptr, false, wrap_width).y;
    }
    const float height = std::max(BAR_HEIGHT, text_height + 2 * TEXT_PAD);
    const auto centre_row = [height](float item) { ImGui::SetCursorPosY((height - item) / 2); };

    ImGui::PushStyleColor(ImGuiCol_ChildBg, gui::to_imgui(fill));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(MARGIN, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 0);
    ImGui::BeginChild("notice_bar", ImVec2(0, height), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_AlwaysUseWindowPadding);
    ImVec2 min = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    gui::Rect bar{{min.x, min.y}, {min.x + size.x, min.y + size.y}};
    gui::Painter painter(bar);
    // A 1-unit outline inside the bar's rectangle.
    painter.rect({{bar.min.x + 0.5f, bar.min.y + 0.5f}, {bar.max.x - 0.5f, bar.max.y - 0.5f}}, std::nullopt, accent);

    centre_row(ICON);
    ImGui::Dummy(ImVec2(ICON, ICON));
    icons::paint(painter, gui::last_item_rect(), shown.warning ? icons::Icon::Lock : icons::Icon::Note, accent);
    ImGui::SameLine(0, ICON_GAP);
    std::optional<gui::FontScope> label_font(std::in_place, gui::FontId{"ui", 12.5});
    centre_row(text_height);
    ImGui::PushStyleColor(ImGuiCol_Text, gui::to_imgui(tokens.text));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap_width);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();

    // Right to left: Dismiss at the end, the action before it.
    float right = size.x - MARGIN;
    ImGui::SetCursorPos(ImVec2(right - DISMISS, (height - DISMISS) / 2));
    bool dismissed = icon_button({ctx, painter}, icons::Icon::Close, tokens.text_muted, "Dismiss", {DISMISS, DISMISS}).clicked;
    bool acted = false;
    if (label) {
        ImGui::SetCursorPos(ImVec2(right - DISMISS - spacing - action_width, (height - ImGui::GetFrameHeight()) / 2));
        acted = ImGui::Button(label->c_str());
    }
    label_font.reset();  // the font stack must be as it was when the child window began
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    ImGui::EndChild();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();

    if (acted) open_dialog(shown.action->second, nlohmann::json::object());
    if (dismissed) notice.reset();
}

}  // namespace orlith_ui::widgets
