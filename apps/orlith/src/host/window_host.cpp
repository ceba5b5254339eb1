#include "host/window_host.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GL/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <iterator>
#include <tuple>

#include "host/draw_hash.h"
#include "host/font_atlas.h"
#include "host/frame_settling.h"
#include "host/gl_textures.h"
#include "host/clipboard_keys.h"
#include "host/glfw_keys.h"
#include "host/inner_size.h"
#include "host/input_feeder.h"
#include "host/kept_frame.h"
#include "host/key_characters.h"
#include "host/screenshot.h"
#include "orlith_ui/gui/glyph_demand.h"
#include "orlith_ui/gui/layout_watch.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"

namespace orlith::host {
namespace {

namespace gui = orlith_ui::gui;
using Clock = gui::Repaint::Clock;

// A window that keeps moving must not hold presses back for ever.
constexpr int MAX_HELD_PRESS_FRAMES = 2;

std::string last_glfw_error = "unknown failure";

void remember_error(int, const char* description) { last_glfw_error = description != nullptr ? description : ""; }

// Where the pointer and the window were, in screen coordinates, when the title bar's drag began.
struct WindowDrag {
    double pointer_x = 0, pointer_y = 0;
    int window_x = 0, window_y = 0;
};

// The window, its GL and ImGui contexts, and the input gathered between frames.
class Host {
public:
    Host(GLFWwindow* window, std::optional<TextClipboard> clipboard)
        : window_(window), clipboard_(std::move(clipboard)) {
        ctx.textures = textures_;
        ctx.keep_window = [this](std::chrono::milliseconds wait, const std::function<bool(const gui::Event&)>& take) {
            keep_window(wait, take);
        };
    }

    // The clipboard's text, valid until the next read.
    const char* clipboard_text();
    void set_clipboard_text(const char* text);

    gui::Context ctx;
    std::unique_ptr<gui::Application> app;
    // Shared with the context; the host deletes what the frame released.
    std::shared_ptr<GlTextures> textures_ = std::make_shared<GlTextures>();

    void install_callbacks();
    [[noreturn]] void run();

private:
    float pixels_per_point() const;
    // Rebuilds the atlas when the font set, the scale, the language or the
    // characters met have changed.
    void refresh_fonts();
    void run_frame();
    void keep_window(std::chrono::milliseconds wait, const std::function<bool(const gui::Event&)>& take);
    // Clears the window to the application's colour and draws the data into it.
    void draw(const ImDrawData& data, int fb_width, int fb_height);
    void carry_out_viewport_commands();
    // Moves the window with the pointer while a title bar drag lasts.
    void follow_drag(double x, double y);
    WindowDrag drag_from(double x, double y) const;
    void show_cursor(gui::Cursor cursor);
    // Builds the event in place: moving a built event makes g++ 12 warn, falsely,
    // of the screenshot alternative's buffer when the event is another kind.
    template <typename E>
    void push(E&& e) {
        pending_.emplace_back(std::forward<E>(e));
        arrived_ = true;
    }

    GLFWwindow* window_;
    std::unique_ptr<KeyCharacters> key_characters_ = KeyCharacters::watch(window_);
    // The press just reported gave its characters itself: the toolkit's for it are stale.
    bool toolkit_characters_stale_ = false;
    std::optional<TextClipboard> clipboard_;
    std::string clipboard_read_;  // the last read, for ImGui
    std::vector<gui::Event> pending_;
    InputFeeder feeder_;
    gui::Modifiers modifiers_;
    float pointer_x_ = 0, pointer_y_ = 0;
    bool close_requested_ = false;
    bool closed_by_user_ = false;
    bool arrived_ = true;  // the first frame settles the layout
    bool trickling_ = false;
    gui::LayoutWatch layout_watch_;
    bool layout_changed_ = false;  // in the last frame drawn
    int held_presses_ = 0;  // frames in a row that held a press back
    std::optional<float> paced_step_;  // seconds: the step of queued synthetic input
    double last_time_ = 0;
    double input_clock_ = 0;  // seconds: the frame steps added up
    std::optional<std::uint64_t> presented_;
    KeptFrame kept_;  // the frame presented last
    std::uint64_t kept_hash_ = 0;
    std::optional<gui::FontSet> fonts_;  // installed at fonts_scale_ pixels a point for fonts_language_
    float fonts_scale_ = 0;
    orlith_ui::i18n::Language fonts_language_;
    gui::Cursor shown_cursor_ = gui::Cursor::Default;
    std::array<GLFWcursor*, 9> cursors_{};  // made on first use
    std::optional<WindowDrag> drag_;
    FrameSettling settling_;
};

Host& host_of(GLFWwindow* window) { return *static_cast<Host*>(glfwGetWindowUserPointer(window)); }

const char* Host::clipboard_text() {
    if (!clipboard_) return glfwGetClipboardString(window_);
    clipboard_read_ = clipboard_->read().value_or("");
    return clipboard_read_.c_str();
}

void Host::set_clipboard_text(const char* text) {
    if (clipboard_) clipboard_->write(text);
    else glfwSetClipboardString(window_, text);
}

float Host::pixels_per_point() const {
    int window_width = 0, framebuffer_width = 0, unused = 0;
    glfwGetWindowSize(window_, &window_width, &unused);
    glfwGetFramebufferSize(window_, &framebuffer_width, &unused);
    // A minimised window may report an empty framebuffer; fonts are never baked at zero pixels.
    const float native =
        window_width > 0 && framebuffer_width > 0 ? float(framebuffer_width) / float(window_width) : 1.0f;
    return native * ctx.interface_scale;
}

void Host::install_callbacks() {
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int glfw_key, int scancode, int action, int mods) {
        Host& host = host_of(w);
        host.modifiers_ = modifiers_from_glfw(mods);
        std::optional<std::string> typed;
        if (action != GLFW_RELEASE && host.key_characters_) typed = host.key_characters_->next_press(scancode);
        host.toolkit_characters_stale_ = typed.has_value();
        if (const auto read = host_key(glfw_key, glfwGetKeyName(glfw_key, scancode))) {
            host.push(gui::event::KeyEvent{read->key, action != GLFW_RELEASE, action == GLFW_REPEAT, host.modifiers_,
                                           read->physical});
        } else {
            host.arrived_ = true;
        }
        // As the toolkit's, no characters with Ctrl or Alt held.
        if (typed && !typed->empty() && !host.modifiers_.ctrl && !host.modifiers_.alt)
            host.push(gui::event::Text{std::move(*typed)});
    });
    glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned int codepoint) {
        if (host_of(w).toolkit_characters_stale_) return;
        std::string text;
        orlith_core::utf8::encode(char32_t(codepoint), text);
        host_of(w).push(gui::event::Text{std::move(text)});
    });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
        Host& host = host_of(w);
        host.follow_drag(x, y);
        // The interface lays out in points.
        const float scale = host.ctx.interface_scale;
        host.pointer_x_ = float(x) / scale;
        host.pointer_y_ = float(y) / scale;
        host.push(gui::event::PointerMoved{host.pointer_x_, host.pointer_y_});
    });
    glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int glfw_button, int action, int mods) {
        Host& host = host_of(w);
        gui::PointerButton button;
        switch (glfw_button) {
            case GLFW_MOUSE_BUTTON_LEFT: button = gui::PointerButton::Primary; break;
            case GLFW_MOUSE_BUTTON_RIGHT: button = gui::PointerButton::Secondary; break;
            case GLFW_MOUSE_BUTTON_MIDDLE: button = gui::PointerButton::Middle; break;
            default: return;
        }
        // A release ends a title bar drag even when the pointer stays put, so the next drag anchors anew.
        if (button == gui::PointerButton::Primary && action == GLFW_RELEASE) host.drag_.reset();
        host.modifiers_ = modifiers_from_glfw(mods);
        host.push(gui::event::Button{host.pointer_x_, host.pointer_y_, button, action == GLFW_PRESS, host.modifiers_});
    });
    glfwSetScrollCallback(window_, [](GLFWwindow* w, double dx, double dy) {
        Host& host = host_of(w);
        if (host.modifiers_.ctrl) host.push(gui::event::Wheel{0, 0, float(dy)});
        else host.push(gui::event::Wheel{float(dx) * POINTS_PER_WHEEL_LINE, float(dy) * POINTS_PER_WHEEL_LINE, 0});
    });
    glfwSetDropCallback(window_, [](GLFWwindow* w, int count, const char** paths) {
        for (int i = 0; i < count; ++i) host_of(w).push(gui::event::DroppedFile{paths[i]});
    });
    glfwSetWindowCloseCallback(window_, [](GLFWwindow* w) {
        host_of(w).close_requested_ = true;
        host_of(w).closed_by_user_ = true;
        host_of(w).arrived_ = true;
    });
    const auto redraw = [](GLFWwindow* w) {
        host_of(w).arrived_ = true;
        host_of(w).presented_.reset();
    };
    glfwSetWindowRefreshCallback(window_, redraw);
    glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int, int) {
        host_of(w).arrived_ = true;
        host_of(w).presented_.reset();
    });
    glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int) { host_of(w).arrived_ = true; });
}

void Host::run() {
    ctx.repaint->set_wake([] { glfwPostEmptyEvent(); });
    for (;;) {
        if (arrived_ || trickling_) {
            glfwPollEvents();
        } else if (const auto deadline = ctx.repaint->deadline()) {
            const double wait = std::chrono::duration<double>(*deadline - Clock::now()).count();
            if (wait > 0) glfwWaitEventsTimeout(wait);
            else glfwPollEvents();
        } else {
            glfwWaitEvents();
        }
        const auto now = Clock::now();
        const auto deadline = ctx.repaint->deadline();
        if (!arrived_ && !trickling_ && !(deadline && *deadline <= now)) continue;
        ctx.repaint->frame_started(now);
        if (arrived_ || trickling_) settling_.input_arrived();
        arrived_ = false;
        run_frame();
        if (glfwWindowShouldClose(window_)) app->on_exit();
    }
}

void Host::refresh_fonts() {
    // The atlas refers to the bytes of the set it was built from, so the old
    // set goes only once the new one is installed. A new language may need
    // another script even when the set stays, and text may have met
    // characters the atlas lacks. Only before the frame begins: the last
    // frame's draw data, which names the old texture, is never drawn again.
    std::optional<gui::FontSet> arriving = std::exchange(ctx.new_fonts, std::nullopt);
    const gui::FontSet* fonts = arriving ? &*arriving : fonts_ ? &*fonts_ : nullptr;
    const auto language = orlith_ui::i18n::current();
    gui::GlyphDemand& demand = gui::glyph_demand();
    if (fonts && (arriving || fonts_scale_ != ctx.pixels_per_point || fonts_language_ != language || demand.has_new())) {
        demand.take_new();
        install_fonts(*fonts, ctx.active_style().text_styles, language, ctx.pixels_per_point);
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
        ImGui::GetIO().Fonts->ClearTexData();  // the GPU holds the pixels now
        fonts_scale_ = ctx.pixels_per_point;
        fonts_language_ = language;
        presented_.reset();
        kept_.forget();
    }
    if (arriving) fonts_ = std::move(arriving);
}

void Host::run_frame() {
    ctx.pixels_per_point = pixels_per_point();
    refresh_fonts();
    gui::FrameInput input;
    input.events = std::move(pending_);
    pending_.clear();
    input.modifiers = modifiers_;
    const double wall = glfwGetTime();
    input.time_step = float(wall - last_time_);
    last_time_ = wall;
    input.close_requested = std::exchange(close_requested_, false);
    input.closed_by_user = std::exchange(closed_by_user_, false);
    // GLFW marks a window manager's close itself; ours is marked here, so both meet the same guard.
    if (input.close_requested) glfwSetWindowShouldClose(window_, GLFW_TRUE);
    input.focused = glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0;
    const float wall_step = input.time_step;
    app->raw_input_hook(ctx, input);
    // A batch the hook paced may take several frames to leave the queue: they keep its pace.
    if (input.time_step < wall_step) paced_step_ = input.time_step;
    if (paced_step_) input.time_step = std::min(input.time_step, *paced_step_);
    // The input clock runs on the frame steps, which the hook may shorten.
    input.time = input_clock_ += input.time_step;
    ImGuiIO& io = ImGui::GetIO();
    // A window that showed, moved or grew last frame stands still only from now: a press waits for it.
    const bool presses_wait = layout_changed_ && held_presses_ < MAX_HELD_PRESS_FRAMES;
    held_presses_ = presses_wait ? held_presses_ + 1 : 0;
    trickling_ = feeder_.feed(io, input, presses_wait, ctx.letters_act);
    // What the frame's input changes may be drawn only by the next frame: a click is
    // handled where the grid has already been painted.
    const bool took_input = !input.events.empty();
    if (!trickling_) paced_step_.reset();
    // After the hook, so that synthetic keys copy and paste as real ones do, and read when
    // the key's frame comes, so that a paste follows the copy queued before it.
    add_clipboard_events(input.events, [this] {
        const char* text = clipboard_text();
        return std::string(text != nullptr ? text : "");
    });
    int fb_width = 0, fb_height = 0;
    glfwGetFramebufferSize(window_, &fb_width, &fb_height);
    io.DisplaySize = {float(fb_width) / ctx.pixels_per_point, float(fb_height) / ctx.pixels_per_point};
    io.DisplayFramebufferScale = {ctx.pixels_per_point, ctx.pixels_per_point};
    io.DeltaTime = input.time_step > 0 ? input.time_step : 1e-4f;
    ImGui::GetStyle() = ctx.active_style().imgui;
    ctx.input = std::move(input);
    ctx.viewport_commands.clear();
    ctx.link_requests.clear();  // links no one handed over go with their frame
    ctx.cursor = gui::Cursor::Default;

    ++ctx.frame_number;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    app->logic(ctx);
    app->ui(ctx);
    ImGui::Render();
    layout_changed_ = layout_watch_.changed_in_frame();
    ctx.memory.end_frame();
    show_cursor(ctx.cursor);

    std::vector<std::uint64_t> screenshots;
    for (const auto& command : ctx.viewport_commands)
        if (const auto* shot = std::get_if<gui::viewport::Screenshot>(&command)) screenshots.push_back(shot->id);

    const std::uint64_t hash = draw_hash(*ImGui::GetDrawData());
    if (hash != presented_ || !screenshots.empty()) {
        draw(*ImGui::GetDrawData(), fb_width, fb_height);
        for (const auto id : screenshots) {
            pending_.push_back(gui::event::Screenshot{id, read_framebuffer(std::uint32_t(fb_width), std::uint32_t(fb_height))});
            arrived_ = true;
        }
        glfwSwapBuffers(window_);
        presented_ = hash;
        kept_.keep(*ImGui::GetDrawData());
        kept_hash_ = hash;
    }
    settling_.after_frame(hash, took_input, *ctx.repaint);
    // Text met characters the atlas lacks: the next frame bakes and draws them.
    if (gui::glyph_demand().has_new()) arrived_ = true;
    textures_->collect();
    carry_out_viewport_commands();
}

void Host::draw(const ImDrawData& data, int fb_width, int fb_height) {
    const auto color = app->clear_color();
    glViewport(0, 0, fb_width, fb_height);
    glClearColor(color[0], color[1], color[2], color[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(const_cast<ImDrawData*>(&data));
}

// Runs inside a frame, whose own draw data is not made yet: what the window shows
// again is the frame presented last. Events gathered wait for the next frame.
void Host::keep_window(std::chrono::milliseconds wait, const std::function<bool(const gui::Event&)>& take) {
    const std::size_t before = pending_.size();
    glfwWaitEventsTimeout(std::chrono::duration<double>(wait).count());
    pending_.erase(std::remove_if(pending_.begin() + static_cast<std::ptrdiff_t>(before), pending_.end(), take),
                   pending_.end());
    ImDrawData* const frame = kept_.data();
    if (presented_ || frame == nullptr) return;
    // The window lost its picture (uncovered, resized): the kept frame fills it again.
    int fb_width = 0, fb_height = 0;
    glfwGetFramebufferSize(window_, &fb_width, &fb_height);
    draw(*frame, fb_width, fb_height);
    glfwSwapBuffers(window_);
    presented_ = kept_hash_;
}

void Host::show_cursor(gui::Cursor cursor) {
    if (cursor == shown_cursor_) return;
    shown_cursor_ = cursor;
    // GLFW 3.3 has no cell, move or diagonal shapes: the nearest standard ones stand in.
    static constexpr int shapes[] = {GLFW_ARROW_CURSOR,   GLFW_IBEAM_CURSOR,   GLFW_CROSSHAIR_CURSOR,
                                     GLFW_HAND_CURSOR,    GLFW_HRESIZE_CURSOR, GLFW_VRESIZE_CURSOR,
                                     GLFW_ARROW_CURSOR,   GLFW_HAND_CURSOR,    GLFW_CROSSHAIR_CURSOR};
    static_assert(std::size(shapes) == std::tuple_size_v<decltype(cursors_)>);
    const auto index = static_cast<std::size_t>(cursor);
    if (index >= cursors_.size()) return;
    if (cursors_[index] == nullptr) cursors_[index] = glfwCreateStandardCursor(shapes[index]);
    glfwSetCursor(window_, cursors_[index]);
}

WindowDrag Host::drag_from(double x, double y) const {
    WindowDrag drag;
    glfwGetWindowPos(window_, &drag.window_x, &drag.window_y);
    drag.pointer_x = drag.window_x + x;
    drag.pointer_y = drag.window_y + y;
    return drag;
}

// GLFW 3.3 cannot hand a drag to the window manager, so the window follows the
// pointer's screen position; the pointer's own position is relative to the window.
void Host::follow_drag(double x, double y) {
    if (!drag_) return;
    if (glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) != GLFW_PRESS) {
        drag_.reset();
        return;
    }
    int window_x = 0, window_y = 0;
    glfwGetWindowPos(window_, &window_x, &window_y);
    const double dx = window_x + x - drag_->pointer_x, dy = window_y + y - drag_->pointer_y;
    glfwSetWindowPos(window_, drag_->window_x + orlith_core::num::saturating_cast<int>(dx),
                     drag_->window_y + orlith_core::num::saturating_cast<int>(dy));
}

void Host::carry_out_viewport_commands() {
    for (auto& command : ctx.viewport_commands) {
        std::visit(
            [&](auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, gui::viewport::Close>) {
                    // A request the next frame's logic sees, as a window manager's close is.
                    close_requested_ = true;
                    arrived_ = true;
                } else if constexpr (std::is_same_v<C, gui::viewport::CancelClose>) {
                    glfwSetWindowShouldClose(window_, GLFW_FALSE);
                } else if constexpr (std::is_same_v<C, gui::viewport::Focus>) {
                    glfwFocusWindow(window_);
                } else if constexpr (std::is_same_v<C, gui::viewport::InnerSize>) {
                    const Size size = clamp_inner_size({c.width, c.height});
                    const float scale = ctx.pixels_per_point;
                    glfwSetWindowSize(window_, orlith_core::num::saturating_cast<int>(size.width * scale),
                                      orlith_core::num::saturating_cast<int>(size.height * scale));
                } else if constexpr (std::is_same_v<C, gui::viewport::Title>) {
                    glfwSetWindowTitle(window_, c.title.c_str());
                } else if constexpr (std::is_same_v<C, gui::viewport::CopyText>) {
                    set_clipboard_text(c.text.c_str());
                } else if constexpr (std::is_same_v<C, gui::viewport::StartDrag>) {
                    // The bar repeats the request for the whole drag; the first one anchors it.
                    if (!drag_) {
                        double x = 0, y = 0;
                        glfwGetCursorPos(window_, &x, &y);
                        drag_ = drag_from(x, y);
                    }
                } else if constexpr (std::is_same_v<C, gui::viewport::ToggleMaximized>) {
                    if (glfwGetWindowAttrib(window_, GLFW_MAXIMIZED) != 0) glfwRestoreWindow(window_);
                    else glfwMaximizeWindow(window_);
                }
            },
            command);
    }
}

}  // namespace

std::string run_native(const WindowDescription& description, const CreateApp& create) {
    glfwSetErrorCallback(remember_error);
    if (!glfwInit()) return last_glfw_error;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_DECORATED, GLFW_TRUE);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, description.app_id.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, description.app_id.c_str());
    GLFWwindow* window =
        glfwCreateWindow(orlith_core::num::saturating_cast<int>(description.width),
                         orlith_core::num::saturating_cast<int>(description.height), description.title.c_str(),
                         nullptr, nullptr);
    if (window == nullptr) return last_glfw_error;
    glfwSetWindowSizeLimits(window, orlith_core::num::saturating_cast<int>(description.min_width),
                            orlith_core::num::saturating_cast<int>(description.min_height), GLFW_DONT_CARE,
                            GLFW_DONT_CARE);
    if (description.icon) {
        GLFWimage icon{int(description.icon->width), int(description.icon->height),
                       const_cast<unsigned char*>(description.icon->rgba.data())};
        glfwSetWindowIcon(window, 1, &icon);
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendPlatformName = "orlith_glfw";
    map_imgui_keys(io);
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) return "no OpenGL 3.3 renderer";
    // Now, over the toolkit's one small default font: made by the first frame,
    // the renderer would upload the atlas again, and bake the whole set a
    // second time, since its pixels are dropped once uploaded.
    ImGui_ImplOpenGL3_CreateDeviceObjects();

    // Lives until the process ends: on_exit never returns.
    auto* host = new Host(window, description.clipboard);
    host->install_callbacks();
    io.ClipboardUserData = host;
    io.SetClipboardTextFn = [](void* h, const char* text) { static_cast<Host*>(h)->set_clipboard_text(text); };
    io.GetClipboardTextFn = [](void* h) { return static_cast<Host*>(h)->clipboard_text(); };
    auto app = create(host->ctx);
    if (!app) return app.error();
    host->app = std::move(app.value());
    host->run();
}

}  // namespace orlith::host
