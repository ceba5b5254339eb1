#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "display.h"
#include "host/window_host.h"
#include "orlith_ui/theme/font_set.h"

namespace gui = orlith_ui::gui;
using namespace std::chrono_literals;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "host scenario: %s\n", what);
    std::fflush(stderr);
    _exit(1);
}

// Drives the real host through its paths, then ends the process: 0 when every
// step held, 1 with the failed step on standard error.
class Scenario final : public gui::Application {
public:
    void raw_input_hook(gui::Context&, gui::FrameInput& input) override {
        for (const auto& e : input.events)
            if (const auto* shot = std::get_if<gui::event::Screenshot>(&e)) check_screenshot(*shot);
        if (step_ == Step::Keys && !keys_sent_) {
            input.events.push_back(gui::event::KeyEvent{gui::Key::Enter, true, false, {}, {}});
            input.events.push_back(gui::event::KeyEvent{gui::Key::Enter, false, false, {}, {}});
            keys_sent_ = true;
            keys_frame_ = frames_;
        }
    }

    void logic(gui::Context& ctx) override {
        ++frames_;
        // Once uploaded, the atlas keeps no pixels: had the renderer made its
        // objects only now, it would have baked the whole set again.
        const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        if (frames_ == 1 && (atlas.TexPixelsAlpha8 != nullptr || atlas.TexPixelsRGBA32 != nullptr))
            fail("the first frame baked the atlas a second time");
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        const bool enter_down = ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_Enter));
        switch (step_) {
            case Step::Resize:
                ctx.send_viewport_cmd(gui::viewport::InnerSize{100, 100});
                ctx.request_repaint();
                step_ = Step::Resized;
                break;
            case Step::Resized:
                if (size.x == 640 && size.y == 420) {
                    ctx.send_viewport_cmd(gui::viewport::Screenshot{7});
                    step_ = Step::Shot;
                } else if (frames_ > 300) {
                    fail("an inner size of 100 x 100 did not become 640 x 420");
                } else {
                    ctx.request_repaint_after(10ms);
                }
                break;
            case Step::Shot: break;  // waits for the screenshot event
            case Step::Keys:
                if (!keys_sent_) break;
                if (frames_ == keys_frame_ + 1 && !enter_down) fail("ImGui did not see Enter down in its frame");
                if (frames_ == keys_frame_ + 2) {
                    if (enter_down) fail("ImGui did not see Enter up in the next frame");
                    step_ = Step::Settle;
                    settle(ctx);
                }
                break;
            case Step::Settle:
                // A frame before the deadline came from the window system: wait for quiet again.
                if (std::chrono::steady_clock::now() < settle_until_) {
                    if (++settles_ > 20) fail("the window system never went quiet");
                    settle(ctx);
                } else {
                    step_ = Step::Idle;
                    go_idle(ctx);
                }
                break;
            case Step::Idle:
                if (frames_ > idle_frames_ && !woken_.exchange(true)) finish_after_quiet();
                break;
        }
        if (!keys_sent_ && step_ == Step::Keys) ctx.request_repaint();
    }

    void ui(gui::Context&) override {
        ImGui::GetForegroundDrawList()->AddRectFilled({0, 0}, {40, 40}, IM_COL32(255, 0, 0, 255));
    }
    void on_exit() override { fail("the window closed"); }
    std::array<float, 4> clear_color() const override { return {0, 0, 1, 1}; }

private:
    enum class Step { Resize, Resized, Shot, Keys, Settle, Idle };

    // Asks for a frame 300 ms on, the first after the window system has been quiet that long.
    void settle(gui::Context& ctx) {
        settle_until_ = std::chrono::steady_clock::now() + 300ms;
        ctx.request_repaint_after(300ms);
    }

    void check_screenshot(const gui::event::Screenshot& shot) {
        const ImGuiIO& io = ImGui::GetIO();
        const auto& image = shot.image;
        if (shot.id != 7) fail("the screenshot lost its id");
        if (image.width != std::uint32_t(io.DisplaySize.x * io.DisplayFramebufferScale.x) ||
            image.height != std::uint32_t(io.DisplaySize.y * io.DisplayFramebufferScale.y))
            fail("the screenshot is not the framebuffer's size");
        if (image.rgba.size() < 4 || image.rgba[0] != 255 || image.rgba[1] != 0 || image.rgba[2] != 0 ||
            image.rgba[3] != 255)
            fail("pixel (0, 0) of the screenshot is not (255, 0, 0, 255)");
        step_ = Step::Keys;
    }

    // Asks nothing more; a repaint from another thread must wake the loop.
    void go_idle(gui::Context& ctx) {
        idle_frames_ = frames_;
        const auto handle = ctx.repaint_handle();
        std::thread([handle] {
            std::this_thread::sleep_for(300ms);
            handle.request_repaint();
        }).detach();
    }

    // The woken frame must be the only one while nothing is asked.
    void finish_after_quiet() {
        const int seen = frames_;
        std::thread([this, seen] {
            std::this_thread::sleep_for(500ms);
            if (frames_ != seen) fail("the idle loop drew more than the one frame asked for");
            _exit(0);
        }).detach();
    }

    Step step_ = Step::Resize;
    std::atomic<int> frames_ = 0;
    int idle_frames_ = 0, keys_frame_ = 0, settles_ = 0;
    std::chrono::steady_clock::time_point settle_until_;
    bool keys_sent_ = false;
    std::atomic<bool> woken_ = false;
};

void run_scenario() {
    alarm(60);
    const orlith::host::WindowDescription window{.title = "host test", .width = 800, .height = 600,
                                                 .min_width = 640, .min_height = 420, .app_id = "orlith_test",
                                                 .icon = std::nullopt, .clipboard = std::nullopt};
    const std::string failure = orlith::host::run_native(
        window, [](gui::Context& ctx) -> orlith_core::Result<std::unique_ptr<gui::Application>> {
            ctx.set_fonts(orlith_ui::theme::font_definitions_with(orlith_ui::i18n::Language::English, {}));
            return std::unique_ptr<gui::Application>(std::make_unique<Scenario>());
        });
    std::fprintf(stderr, "host scenario: the loop did not start: %s\n", failure.c_str());
    _exit(1);
}

}  // namespace

TEST(HostWindow, BakesFontsOnceResizesTakesScreenshotsTricklesKeysAndSleepsUntilWoken) {
    ORLITH_E2E_NEEDS_DISPLAY();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    EXPECT_EXIT(run_scenario(), testing::ExitedWithCode(0), "");
}
