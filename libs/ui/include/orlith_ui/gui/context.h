#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/gui/cursor.h"
#include "orlith_ui/gui/frame_input.h"
#include "orlith_ui/gui/repaint.h"
#include "orlith_ui/gui/shown.h"
#include "orlith_ui/gui/style.h"
#include "orlith_ui/gui/textures.h"
#include "orlith_ui/gui/viewport_command.h"
#include "orlith_ui/gui/widget_memory.h"

namespace orlith_ui::a11y {
class Exchange;
struct Frame;
}  // namespace orlith_ui::a11y

namespace orlith_ui::gui {

enum class Theme { Light, Dark };
enum class ThemePreference { Light, Dark, System };

// The interface context. Used on the interface thread only, but for the
// repaint requests, which any thread may make through `repaint_handle`.
struct Context {
    // Shared and never changed in place: a frame holding a style keeps it
    // whole while `theme::apply` installs new ones.
    std::shared_ptr<const Style> light_style = std::make_shared<const Style>(Style::defaults(false));
    std::shared_ptr<const Style> dark_style = std::make_shared<const Style>(Style::defaults(true));
    ThemePreference theme_preference = ThemePreference::System;
    std::optional<Theme> system_theme;  // GLFW reports none
    Theme fallback_theme = Theme::Dark;

    // The theme the preference selects: System takes the system theme, else the fallback.
    Theme active_theme() const noexcept;
    const Style& active_style() const noexcept;

    float interface_scale = 1.0f;  // points grow by this over the system's own scale
    float pixels_per_point = 1.0f;  // set by the host each frame

    // The current frame's input, after the application's raw-input hook.
    FrameInput input;
    // Plain letters act rather than type (key tips are shown): the host hands
    // them out one a frame, as it does every key that acts.
    bool letters_act = false;
    // A font set waiting for the host, which installs it between frames.
    std::optional<FontSet> new_fonts;
    void set_fonts(FontSet fonts) { new_fonts = std::move(fonts); }

    // Who holds the keyboard: "grid", an editor's id, or "imgui:" followed by an
    // ImGui item's hexadecimal id; empty while no one does.
    std::string focus;
    void request_focus(std::string_view id) { focus = id; }
    bool has_focus(std::string_view id) const noexcept { return focus == id; }

    WidgetMemory memory;
    // The renderer's textures; none where nothing renders (pictures show placeholders).
    std::shared_ptr<Textures> textures;
    std::uint64_t frame_number = 0;  // grows by one with every frame the host runs
    Cursor cursor = Cursor::Default;  // reset by the host when a frame starts

    // Set by a window's host, for work on another thread that holds the frame: waits up
    // to `wait` for the window's events, shows the last frame drawn again where the
    // window lost it, and keeps the events for the next frame but those `take` takes.
    std::function<void(std::chrono::milliseconds wait, const std::function<bool(const Event&)>& take)> keep_window;

    // Commands for the window, carried out by the host after the frame.
    std::vector<ViewportCommand> viewport_commands;
    // Out of line: g++ 12 takes the inlined variant's inactive members for uninitialized.
    void send_viewport_cmd(const ViewportCommand& command);
    // The pop-up menus and tooltip of the frame being drawn, and of the last one, kept as
    // the next frame starts for the control channel to report.
    Shown shown, last_shown;
    // Web links that widgets asked to open this frame, in order, for their owner to hand over.
    std::vector<std::string> link_requests;

    // Shared with the desktop bridge, which serves the accessibility tree to
    // screen readers; made on first use, and waking the interface for actions.
    std::shared_ptr<a11y::Exchange> a11y_exchange();
    std::shared_ptr<a11y::Exchange> a11y_shared;
    // This frame's accessibility tree and the actions asked of it; null while no one listens.
    std::shared_ptr<a11y::Frame> a11y;

    void request_repaint() const { repaint_handle().request_repaint(); }
    void request_repaint_after(std::chrono::milliseconds delay) const { repaint_handle().request_repaint_after(delay); }
    RepaintHandle repaint_handle() const { return RepaintHandle(repaint); }
    std::shared_ptr<Repaint> repaint = std::make_shared<Repaint>();
};

}  // namespace orlith_ui::gui
