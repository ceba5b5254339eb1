#include "host/frame_settling.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <cmath>

namespace orlith::host {

namespace {

// In a row: enough for a window measured, then fitted, then fitted again; an animation asks for its own frames.
constexpr int MAX_SETTLING_FRAMES = 4;

// The toolkit's caret: shown for 0.8 s of every 1.2 s, steady while its clock is below zero.
constexpr float CARET_PERIOD_S = 1.2f;
constexpr float CARET_SHOWN_S = 0.8f;

bool window_appeared() {
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active && window->Appearing) return true;
    return false;
}

// Seconds until the active text field's caret shows or hides; none without one.
std::optional<float> until_caret_blinks() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (!g.IO.ConfigInputTextCursorBlink || g.ActiveId == 0 || g.InputTextState.ID != g.ActiveId) return std::nullopt;
    const float clock = g.InputTextState.CursorAnim;
    if (clock <= 0) return CARET_SHOWN_S - clock;
    const float phase = std::fmod(clock, CARET_PERIOD_S);
    return phase < CARET_SHOWN_S ? CARET_SHOWN_S - phase : CARET_PERIOD_S - phase;
}

}  // namespace

void FrameSettling::after_frame(std::uint64_t picture, bool took_input, orlith_ui::gui::Repaint& repaint) {
    const bool changed = took_input || picture != last_picture_ || window_appeared();
    last_picture_ = picture;
    if (took_input) settling_frames_ = 0;
    if (!changed) {
        settling_frames_ = 0;
    } else if (settling_frames_ < MAX_SETTLING_FRAMES) {
        ++settling_frames_;
        repaint.request_after({});
    }
    if (const auto caret = until_caret_blinks())
        repaint.request_after(std::chrono::duration_cast<orlith_ui::gui::Repaint::Clock::duration>(
            std::chrono::duration<float>(*caret)));
}

}  // namespace orlith::host
