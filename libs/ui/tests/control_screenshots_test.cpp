#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/channel.h"
#include "orlith_engine/io/base64.h"
#include "orlith_ui/control/screenshots.h"

namespace {

using nlohmann::json;
using orlith_core::Receiver;
using orlith_ui::control::save_image;
using orlith_ui::control::Screenshots;
namespace gui = orlith_ui::gui;
namespace fs = std::filesystem;

// 2 x 1: opaque red, then half-transparent blue.
gui::Image two_pixels() { return {2, 1, {255, 0, 0, 255, 0, 0, 255, 128}}; }

std::vector<std::uint8_t> decoded_pixels(const std::vector<std::uint8_t>& png) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) return {};
    std::vector<std::uint8_t> out(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return out;
}

std::vector<std::uint8_t> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveImage, AnswersInlineOrWithAFileAndRefusesWhatItCannotWrite) {
    const auto inline_reply = save_image(two_pixels(), std::nullopt);
    ASSERT_TRUE(inline_reply["ok"]) << inline_reply;
    EXPECT_EQ(inline_reply["result"]["width"], 2);
    EXPECT_EQ(inline_reply["result"]["height"], 1);
    EXPECT_FALSE(inline_reply["result"].contains("path"));
    const auto png = orlith_engine::io::base64_decode(inline_reply["result"]["base64"].get<std::string>());
    ASSERT_TRUE(png);
    EXPECT_EQ(decoded_pixels(*png), two_pixels().rgba);

    const fs::path dir = fs::temp_directory_path() / ("orlith_shot_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    EXPECT_EQ(save_image(two_pixels(), path), json({{"ok", true}, {"result", {{"height", 1}, {"path", path}, {"width", 2}}}}));
    EXPECT_EQ(decoded_pixels(file_bytes(path)), two_pixels().rgba);

    const std::string nowhere = (dir / "missing" / "shot.png").string();
    EXPECT_EQ(save_image(two_pixels(), nowhere),
              json({{"ok", false}, {"error", "the folder `" + (dir / "missing").string() + "` does not exist"}}));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::remove_all(dir);

    gui::Image short_image = two_pixels();
    short_image.rgba.pop_back();
    EXPECT_EQ(save_image(short_image, std::nullopt), json({{"ok", false}, {"error", "bad image"}}));
    EXPECT_EQ(save_image({0x80000000u, 0x80000000u, {}}, std::nullopt), json({{"ok", false}, {"error", "bad image"}}))
        << "a size that overflows is too short, not a crash";
}

TEST(SaveImage, NeverWritesThroughASymbolicLink) {
    const fs::path dir = fs::temp_directory_path() / ("orlith_shot_link_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "target.txt") << "kept";
    fs::create_symlink(dir / "target.txt", dir / "shot.png");
    fs::create_symlink(dir / "nowhere.txt", dir / "dangling.png");
    for (const char* name : {"shot.png", "dangling.png"}) {
        const std::string path = (dir / name).string();
        EXPECT_EQ(save_image(two_pixels(), path), json({{"ok", false}, {"error", "`" + path + "` is a symbolic link"}}));
        EXPECT_TRUE(fs::is_symlink(path)) << name;
    }
    EXPECT_EQ(file_bytes(dir / "target.txt"), (std::vector<std::uint8_t>{'k', 'e', 'p', 't'}));
    EXPECT_FALSE(fs::exists(dir / "nowhere.txt")) << "a dangling link creates no file";
    fs::remove_all(dir);
}

struct Waiting {
    Receiver<orlith_ui::control::Reply> reply;
    std::uint64_t id;
};

class ScreenshotQueue : public testing::Test {
protected:
    Screenshots shots;
    gui::Context ctx;
    double now = 1'000'000;

    Waiting request(std::optional<std::string> path = std::nullopt) {
        auto [sender, receiver] = orlith_core::channel<orlith_ui::control::Reply>();
        shots.register_shot(std::move(path), std::move(sender), now);
        return {std::move(receiver), shots.shot_seq};
    }
    // One frame: what the window was asked for.
    std::vector<std::uint64_t> frame() {
        ctx.viewport_commands.clear();
        shots.issue_screenshots(ctx, now);
        shots.collect_screenshots(ctx, now);
        std::vector<std::uint64_t> asked;
        for (const auto& command : ctx.viewport_commands)
            if (const auto* shot = std::get_if<gui::viewport::Screenshot>(&command)) asked.push_back(shot->id);
        ctx.input.events.clear();
        return asked;
    }
};

TEST_F(ScreenshotQueue, AsksInTheThirdFrameAfter100MsAndMatchesImagesById) {
    shots.shot_seq = 41;
    auto first = request();
    auto second = request();
    EXPECT_EQ(first.id, 42);
    EXPECT_EQ(second.id, 43);

    EXPECT_EQ(frame(), std::vector<std::uint64_t>{}) << "the frame of the request";
    now += 200;
    EXPECT_EQ(frame(), std::vector<std::uint64_t>{});
    EXPECT_TRUE(ctx.repaint->deadline()) << "frames keep coming while screenshots wait";
    EXPECT_EQ(frame(), (std::vector<std::uint64_t>{42, 43}));

    gui::Image wide{3, 1, std::vector<std::uint8_t>(12, 9)};
    ctx.input.events = {gui::event::Screenshot{43, wide}, gui::event::Screenshot{7, two_pixels()},
                        gui::event::Screenshot{42, two_pixels()}};
    shots.collect_screenshots(ctx, now);
    EXPECT_TRUE(ctx.input.events.empty());
    EXPECT_EQ(first.reply.try_recv().value().value["result"]["width"], 2);
    EXPECT_EQ(second.reply.try_recv().value().value["result"]["width"], 3);
    EXPECT_TRUE(shots.shot_replies.empty());
}

TEST_F(ScreenshotQueue, WaitsAtLeast100MsAndTimesOutAfter8s) {
    const std::string late_file = (fs::temp_directory_path() / ("orlith_late_" + std::to_string(getpid()) + ".png")).string();
    auto waiting = request(late_file);
    frame();
    frame();
    now += 99;
    EXPECT_EQ(frame(), std::vector<std::uint64_t>{}) << "three frames but not yet 100 ms";
    now += 1;
    EXPECT_EQ(frame(), std::vector<std::uint64_t>{waiting.id});
    now += 7899;
    frame();
    EXPECT_FALSE(waiting.reply.try_recv());
    now += 1;
    frame();
    EXPECT_EQ(waiting.reply.try_recv().value().value,
              json({{"ok", false},
                    {"error", "no frame was presented before the screenshot timeout; make the window visible, use "
                              "`ui.focus`, then retry `ui.screenshot`"}}));
    ctx.input.events = {gui::event::Screenshot{waiting.id, two_pixels()}};
    shots.collect_screenshots(ctx, now);
    EXPECT_FALSE(fs::exists(late_file)) << "a late image is dropped";
}

}  // namespace
