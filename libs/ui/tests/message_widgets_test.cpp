/*
 * Runs the toast, message box and notice bar through headless ImGui frames and checks when they
 * show, expire, close or act. The state of each widget is an optional that the widget empties once
 * it is done, so the tests read that optional after a frame. Time comes from a lambda over a local
 * variable and keys are pushed into the context's events, while pointer clicks go through ImGui's
 * own IO.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "imgui_context.h"
#include "orlith_ui/widgets/messages.h"

namespace gui = orlith_ui::gui;
using orlith_ui::Toast;

class MessageWidgets : public ImGuiTest {
protected:
    // ImGui's NewFrame needs a display size and a built font atlas, so both are ready before a
    // test body runs.
    MessageWidgets() {
        headless_io(ImVec2(800, 600));
        build_font_atlas();
    }

public:
    // Public because the free function click() calls it from outside the class.
    template <typename Body>
    void frame(Body body) {
        ImGui::NewFrame();
        // ImGui applies these two calls to the next Begin only, so they are repeated every frame.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 600));
        ImGui::Begin("area", nullptr, ImGuiWindowFlags_NoDecoration);
        body();
        ImGui::End();
        ImGui::EndFrame();
    }

protected:
    gui::Context ctx;
};

TEST_F(MessageWidgets, ToastLivesTwoAndAHalfSecondsByTheClock) {
    double now = 0;
    auto clock = [&] { return now; };
    std::optional<gui::Rect> grid = gui::Rect{{0, 0}, {800, 500}};
    struct Case {
        double at;
        bool kept;
    };
    for (auto c : {Case{2500, true}, Case{2500.5, false}}) {
        std::optional<Toast> toast = Toast{"Select a cell.", 0};
        now = c.at;
        // The first pass leaves a deadline and the second expects none; starting at the latest
        // possible time puts any old deadline in the past.
        ctx.repaint->frame_started(std::chrono::steady_clock::time_point::max());
        frame([&] { orlith_ui::widgets::toast(toast, grid, ctx, clock); });
        EXPECT_EQ(toast.has_value(), c.kept) << c.at;
        // A shown toast wakes the loop again soon, so it goes on time.
        EXPECT_EQ(ctx.repaint->deadline().has_value(), c.kept) << c.at;
    }
    std::optional<Toast> toast = Toast{"Select a cell.", 0};
    now = 1000;
    // A window that ImGui fits to its contents takes its size from the frame before, so position
    // and size are read after two frames.
    for (int i = 0; i < 2; ++i) frame([&] { orlith_ui::widgets::toast(toast, grid, ctx, clock); });
    ImGuiWindow* shown = ImGui::FindWindowByName("toast");
    ASSERT_NE(shown, nullptr);
    // The grid's middle is 400, and half of the least width of 320 is 160, so the toast starts at
    // 240; its top is 48 above the grid's bottom.
    EXPECT_EQ(shown->Pos.x, 400 - 160);
    EXPECT_EQ(shown->Pos.y, 500 - 48);
    EXPECT_GE(shown->Size.x, 320);
}

TEST_F(MessageWidgets, ToastWithoutAGridIsNotDrawnButExpires) {
    double now = 100;
    auto clock = [&] { return now; };
    std::optional<Toast> toast = Toast{"Select a cell.", 0};
    frame([&] { orlith_ui::widgets::toast(toast, std::nullopt, ctx, clock); });
    EXPECT_EQ(ImGui::FindWindowByName("toast"), nullptr);
    EXPECT_TRUE(toast);
    now = 2601;
    frame([&] { orlith_ui::widgets::toast(toast, std::nullopt, ctx, clock); });
    EXPECT_FALSE(toast);
}

TEST_F(MessageWidgets, MessageBoxClosesOnEnterOrEscapeAndLeavesTheKey) {
    for (auto key : {gui::Key::Enter, gui::Key::Escape}) {
        std::optional<orlith_ui::Message> message = orlith_ui::Message{"Plenara Zarara", "No."};
        // The key of the pass before is still in the list and would close the new message at once.
        ctx.input.events.clear();
        frame([&] { orlith_ui::widgets::message_box(message, ctx); });
        EXPECT_TRUE(message) << "shown until acknowledged";
        ctx.input.events.push_back(gui::event::KeyEvent{key, true, false, {}, {}});
        frame([&] { orlith_ui::widgets::message_box(message, ctx); });
        EXPECT_FALSE(message);
        EXPECT_EQ(ctx.input.events.size(), 1u) << "the key is not consumed";
    }
}

// Presses and releases the primary button at a point, one frame each.
template <typename Draw>
void click(MessageWidgets& t, ImVec2 at, Draw draw) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    // The first frame, with the button up, lets ImGui see the pointer at its new place before the
    // press.
    for (bool down : {false, true, false}) {
        io.MouseDown[0] = down;
        t.frame(draw);
    }
}

TEST_F(MessageWidgets, NoticeActionOpensItsDialogAndDismissClears) {
    std::optional<orlith_ui::Notice> notice =
        orlith_ui::Notice{"Macros", true, std::pair<std::string, std::string>{"What this means", "macros"}};
    std::vector<std::pair<std::string, nlohmann::json>> opened;
    auto open = [&](std::string_view id, const nlohmann::json& argument) { opened.emplace_back(id, argument); };
    auto draw = [&] { orlith_ui::widgets::notice_bar(notice, open, ctx); };
    frame(draw);
    // Dismiss ends 12 before the bar's right edge; the action stands left of it.
    float right = 0, middle = 0;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(w->Name).find("notice_bar") != std::string_view::npos) {
            right = w->Pos.x + w->Size.x;
            middle = w->Pos.y + w->Size.y / 2;
        }
    // The middle stays 0 when no window matched, which stops the test before it clicks at a
    // meaningless point.
    ASSERT_GT(middle, 0);
    click(*this, ImVec2(right - 12 - 10, middle), draw);
    EXPECT_FALSE(notice);
    EXPECT_TRUE(opened.empty());

    // Dismiss emptied the optional, so the action needs a new notice.
    notice = orlith_ui::Notice{"Macros", true, std::pair<std::string, std::string>{"What this means", "macros"}};
    float action = ImGui::CalcTextSize("What this means").x;
    click(*this, ImVec2(right - 12 - 20 - action / 2 - 12, middle), draw);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::pair<std::string, nlohmann::json>{"macros", nlohmann::json::object()}));
    EXPECT_TRUE(notice) << "the action keeps the notice";
}
