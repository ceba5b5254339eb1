#include <imgui.h>

#include <nlohmann/json.hpp>

#include "imgui_context.h"
#include "orlith_ui/widgets/messages.h"

namespace gui = orlith_ui::gui;
using orlith_ui::Toast;

class MessageWidgets : public ImGuiTest {
protected:
    MessageWidgets() {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    }

    template <typename Body>
    void frame(Body body) {
        ImGui::NewFrame();
        ImGui::Begin("area");
        body();
        ImGui::End();
        ImGui::EndFrame();
    }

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
        frame([&] { orlith_ui::widgets::toast(toast, grid, ctx, clock); });
        EXPECT_EQ(toast.has_value(), c.kept) << c.at;
    }
}

TEST_F(MessageWidgets, ToastWithoutAGridIsNotDrawnButExpires) {
    double now = 100;
    auto clock = [&] { return now; };
    std::optional<Toast> toast = Toast{"Select a cell.", 0};
    frame([&] { orlith_ui::widgets::toast(toast, std::nullopt, ctx, clock); });
    EXPECT_EQ(ImGui::GetForegroundDrawList()->VtxBuffer.Size, 0);
    EXPECT_TRUE(toast);
    now = 2601;
    frame([&] { orlith_ui::widgets::toast(toast, std::nullopt, ctx, clock); });
    EXPECT_FALSE(toast);
}

TEST_F(MessageWidgets, MessageBoxClosesOnEnterOrEscapeAndLeavesTheKey) {
    for (auto key : {gui::Key::Enter, gui::Key::Escape}) {
        std::optional<orlith_ui::Message> message = orlith_ui::Message{"Plenara Zarara", "No."};
        ctx.input.events.clear();
        frame([&] { orlith_ui::widgets::message_box(message, ctx); });
        EXPECT_TRUE(message) << "shown until acknowledged";
        ctx.input.events.push_back(gui::event::KeyEvent{key, true, false, {}});
        frame([&] { orlith_ui::widgets::message_box(message, ctx); });
        EXPECT_FALSE(message);
        EXPECT_EQ(ctx.input.events.size(), 1u) << "the key is not consumed";
    }
}

TEST_F(MessageWidgets, NoticeBarStaysUntilDismissed) {
    std::optional<orlith_ui::Notice> notice = orlith_ui::Notice{"Read only", true, std::nullopt};
    int opened = 0;
    auto open = [&](std::string_view, const nlohmann::json&) { ++opened; };
    frame([&] { orlith_ui::widgets::notice_bar(notice, open, ctx); });
    frame([&] { orlith_ui::widgets::notice_bar(notice, open, ctx); });
    EXPECT_TRUE(notice);
    EXPECT_EQ(opened, 0);
}
