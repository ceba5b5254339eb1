#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

#include "host/glfw_keys.h"
#include "host/inner_size.h"
#include "host/input_feeder.h"
#include "host/screenshot.h"
#include "orlith_ui/gui/repaint.h"

namespace gui = orlith_ui::gui;
using orlith::host::Size;

TEST(InnerSize, IsHeldToTheWindowsLimits) {
    struct Case {
        Size asked, expected;
    };
    const Case cases[] = {
        {{100, 100}, {640, 420}},
        {{1440, 900}, {1440, 900}},
        {{20000, 500}, {16384, 500}},
        {{std::numeric_limits<float>::quiet_NaN(), -5}, {640, 420}},
    };
    for (const auto& c : cases) {
        const Size got = orlith::host::clamp_inner_size(c.asked);
        EXPECT_EQ(got, c.expected) << c.asked.width << " x " << c.asked.height;
    }
}

TEST(Screenshot, RowsRunFromTheTopAndAlphaIsOpaque) {
    // Two rows of one pixel as OpenGL gives them: the bottom row first.
    const std::uint8_t gl[] = {0, 0, 255, 10, 255, 0, 0, 0};
    const gui::Image image = orlith::host::image_from_gl(1, 2, gl);
    EXPECT_EQ(image.rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    EXPECT_TRUE(orlith::host::image_from_gl(2, 2, gl).rgba.empty());
}

TEST(Repaint, ARequestFromAnotherThreadWakesTheLoopWithTheEarliestDeadline) {
    gui::Repaint repaint;
    std::atomic<int> wakes = 0;
    repaint.set_wake([&] { ++wakes; });
    EXPECT_EQ(repaint.deadline(), std::nullopt);

    gui::RepaintHandle handle(std::shared_ptr<gui::Repaint>(&repaint, [](gui::Repaint*) {}));
    std::thread([&] { handle.request_repaint_after(std::chrono::hours(1)); }).join();
    EXPECT_EQ(wakes, 1);
    std::thread([&] { handle.request_repaint(); }).join();
    EXPECT_EQ(wakes, 2);
    // A later deadline than the one waiting changes nothing.
    handle.request_repaint_after(std::chrono::hours(2));
    EXPECT_EQ(wakes, 2);

    const auto due = *repaint.deadline();
    repaint.frame_started(due);
    EXPECT_EQ(repaint.deadline(), std::nullopt);
}

namespace {

// A headless ImGui context that runs frames without a renderer.
class Feeder : public ::testing::Test {
protected:
    Feeder() : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {800, 600};
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        orlith::host::map_imgui_keys(io);
    }
    ~Feeder() override { ImGui::DestroyContext(context_); }

    // Feeds the input and starts a frame; true when events wait for the next one.
    bool frame(gui::FrameInput input) {
        if (ImGui::GetFrameCount() > 0) ImGui::EndFrame();
        fed_ = std::move(input);
        const bool more = feeder_.feed(ImGui::GetIO(), fed_);
        ImGui::NewFrame();
        return more;
    }

    orlith::host::InputFeeder feeder_;
    gui::FrameInput fed_;  // the last frame's input, as the interface reads it

private:
    ImGuiContext* context_;
};

gui::event::KeyEvent key(gui::Key key, bool pressed) { return {key, pressed, false, {}, {}}; }

}  // namespace

TEST_F(Feeder, APressAndItsReleaseInOneBatchReachImGuiInTwoFrames) {
    const int enter = ImGui::GetKeyIndex(ImGuiKey_Enter);
    gui::FrameInput batch;
    batch.events = {key(gui::Key::Enter, true), key(gui::Key::Enter, false), gui::event::Text{"a"}};
    EXPECT_TRUE(frame(batch));
    EXPECT_TRUE(ImGui::IsKeyPressed(enter));
    EXPECT_TRUE(frame({}) == false);
    EXPECT_FALSE(ImGui::IsKeyDown(enter));
    EXPECT_TRUE(ImGui::IsKeyReleased(enter));
}

TEST_F(Feeder, TheInterfaceReadsTheEventsImGuiIsGiven) {
    gui::FrameInput batch;
    batch.events = {gui::event::Text{"a"}, key(gui::Key::Tab, true), key(gui::Key::Tab, false), gui::event::Text{"b"}};
    EXPECT_TRUE(frame(batch));
    EXPECT_EQ(fed_.events, (std::vector<gui::Event>{gui::event::Text{"a"}, key(gui::Key::Tab, true)}));
    EXPECT_EQ(ImGui::GetIO().InputQueueCharacters.size(), 1);
    EXPECT_FALSE(frame({}));
    EXPECT_EQ(fed_.events, (std::vector<gui::Event>{key(gui::Key::Tab, false), gui::event::Text{"b"}}));
}

TEST_F(Feeder, ConsumedPressesLeaveTheEventsAndImGui) {
    const int tab = ImGui::GetKeyIndex(ImGuiKey_Tab);
    gui::FrameInput batch;
    batch.events = {key(gui::Key::A, false), key(gui::Key::B, true), key(gui::Key::Tab, true)};
    frame(batch);
    ASSERT_TRUE(ImGui::IsKeyPressed(tab));
    fed_.consume_presses({gui::Key::Tab, gui::Key::A});
    ASSERT_EQ(fed_.events.size(), 2u);
    EXPECT_FALSE(std::get<gui::event::KeyEvent>(fed_.events[0]).pressed);  // releases stay
    EXPECT_EQ(std::get<gui::event::KeyEvent>(fed_.events[1]).key, gui::Key::B);
    EXPECT_FALSE(ImGui::IsKeyPressed(tab));
    EXPECT_FALSE(ImGui::IsKeyDown(tab));
}

// The wheel waits in the queue behind a click given before it, and its turns scroll the frame they come in.
TEST_F(Feeder, TheWheelScrollsInItsTurnAfterTheClickBeforeIt) {
    const gui::event::Button press{10, 10, gui::PointerButton::Primary, true, {}};
    const gui::event::Button release{10, 10, gui::PointerButton::Primary, false, {}};
    gui::FrameInput batch;
    batch.events = {press, release, gui::event::Wheel{0, -50, 0}, gui::event::Wheel{0, -50, 0},
                    gui::event::Wheel{0, 0, 2}};
    for (int frame_of_click = 0; frame_of_click < 2; ++frame_of_click) {
        EXPECT_TRUE(frame(frame_of_click == 0 ? batch : gui::FrameInput{}));
        EXPECT_EQ(fed_.scroll_y, 0);
        EXPECT_EQ(fed_.zoom_factor, 1.0f);
    }
    EXPECT_FALSE(frame({}));
    EXPECT_EQ(fed_.scroll_y, -100);
    EXPECT_FLOAT_EQ(fed_.zoom_factor, std::exp(2 * gui::ZOOM_PER_WHEEL_LINE));
    EXPECT_FLOAT_EQ(ImGui::GetIO().MouseWheel, -2);
}

TEST(HostKey, TheLayoutNamesTheKeyAndTheTokenIsThePhysicalKey) {
    using orlith::host::HostKey;
    struct Case {
        int token;
        const char* name;
        std::optional<HostKey> read;
    };
    const Case cases[] = {
        {GLFW_KEY_Z, "z", HostKey{gui::Key::Z, gui::Key::Z}},
        {GLFW_KEY_Y, "z", HostKey{gui::Key::Z, gui::Key::Y}},  // German layout
        {GLFW_KEY_SEMICOLON, "m", HostKey{gui::Key::M, gui::Key::Semicolon}},  // French layout
        {GLFW_KEY_2, "é", HostKey{gui::Key::Num2, gui::Key::Num2}},
        {GLFW_KEY_1, "&", HostKey{gui::Key::Num1, gui::Key::Num1}},
        {GLFW_KEY_ENTER, nullptr, HostKey{gui::Key::Enter, gui::Key::Enter}},
        {GLFW_KEY_UNKNOWN, "-", HostKey{gui::Key::Minus, std::nullopt}},
        {GLFW_KEY_UNKNOWN, nullptr, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(orlith::host::host_key(c.token, c.name), c.read) << c.token;
}
