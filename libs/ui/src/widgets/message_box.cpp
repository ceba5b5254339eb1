/*
 * Shows a pending message in a modal box at the centre of the main viewport and empties the
 * optional when the user acknowledges it with the button, Enter or Escape. The optional drives the
 * box: while it holds a message, each call opens the popup if it is not open and draws it, so the
 * function has to be called every frame.
 */
#include <imgui.h>

#include <algorithm>
#include <string>

#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/i18n/shown_message.h"
#include "orlith_ui/widgets/messages.h"

namespace orlith_ui::widgets {

namespace {

constexpr float CONTENT_WIDTH = 380;
constexpr float MARK = 36;
constexpr gui::Rgba MARK_FILL{0xF2, 0xC3, 0x2E, 0xFF};

bool enter_or_escape_pressed(const gui::FrameInput& input) {
    return std::any_of(input.events.begin(), input.events.end(), [](const gui::Event& e) {
        const auto* key = std::get_if<gui::event::KeyEvent>(&e);
        return key != nullptr && key->pressed && (key->key == gui::Key::Enter || key->key == gui::Key::Escape);
    });
}

void warning_mark() {
    // Read before Dummy moves the cursor, so the mark is painted into the space it reserves.
    ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(MARK, MARK));
    gui::Painter painter({{at.x, at.y}, {at.x + MARK, at.y + MARK}});
    gui::Vec2 centre{at.x + MARK / 2, at.y + MARK / 2};
    painter.circle(centre, 16, MARK_FILL);
    gui::FontId font{"ui-bold", 20};
    gui::Vec2 size = gui::TextLayout(font).size("!", 0);
    painter.text(gui::shape::Text{{centre.x - size.x / 2, centre.y - size.y / 2}, "!", font, gui::WHITE});
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
}

}  // namespace

void message_box(std::optional<Message>& message, gui::Context& ctx) {
    if (!message) return;
    // Kept in English for the control channel; shown in the interface language.
    const std::string title(i18n::current().tr(message->first));
    const std::string text = i18n::shown_message(i18n::current(), message->second);
    if (!ImGui::IsPopupOpen("message_box")) ImGui::OpenPopup("message_box");
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot of one half puts the box's own centre on the viewport's centre, whatever its size.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::PushStyleColor(ImGuiCol_ModalWindowDimBg, ImVec4(0, 0, 0, 100.0f / 255.0f));
    bool acknowledged = false;
    if (ImGui::BeginPopupModal("message_box", nullptr,
                               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings)) {
        float left = ImGui::GetCursorPosX();
        // Has no height and only sets the width the box grows to fit.
        ImGui::Dummy(ImVec2(CONTENT_WIDTH, 0));
        warning_mark();
        ImGui::SameLine();
        // The group keeps title and text in one column beside the mark.
        ImGui::BeginGroup();
        {
            gui::FontScope strong({"ui-bold", 13});
            ImGui::TextUnformatted(title.c_str());
        }
        ImGui::PushTextWrapPos(left + CONTENT_WIDTH);
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopTextWrapPos();
        ImGui::EndGroup();
        ImGui::Dummy(ImVec2(0, 8));
        const char* ok = "  OK  ";  // the same in every language
        float button = ImGui::CalcTextSize(ok).x + ImGui::GetStyle().FramePadding.x * 2;
        // Puts the button's right edge at the end of the content width.
        ImGui::SetCursorPosX(left + CONTENT_WIDTH - button);
        // Button is the left operand so that it is drawn even when a key closes the box.
        acknowledged = ImGui::Button(ok) || enter_or_escape_pressed(ctx.input);
        if (acknowledged) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    ImGui::PopStyleColor();
    if (acknowledged) message.reset();
}

}  // namespace orlith_ui::widgets
