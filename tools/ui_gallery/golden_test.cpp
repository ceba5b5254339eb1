#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display.h"

extern char** environ;

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

Image load(const std::filesystem::path& path) {
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(path.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) return {};
    return {width, height, {pixels.get(), pixels.get() + std::size_t(width) * std::size_t(height) * 4}};
}

// Runs ui_gallery to completion; its exit status.
int run_gallery(std::vector<std::string> args) {
    args.insert(args.begin(), UI_GALLERY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Pixels are never compared exactly: fonts and rasterisers differ a little between machines.
struct Difference {
    double differing_share = 0;  // of pixels with a channel more than 48 apart
    double mean = 0;             // absolute difference per channel
};

Difference compare(const Image& a, const Image& b) {
    std::size_t differing = 0;
    double total = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        bool differs = false;
        for (std::size_t c = 0; c < 4; ++c) {
            const int d = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            total += d;
            differs = differs || d > 48;
        }
        differing += differs;
    }
    const double pixels = double(a.rgba.size() / 4);
    return {double(differing) / pixels, total / double(a.rgba.size())};
}

TEST(Gallery, PagesMatchTheirGoldensInTheLightAndTheDarkTheme) {
    ORLITH_E2E_NEEDS_DISPLAY();
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const auto out_dir = std::filesystem::temp_directory_path() / ("ui_gallery_" + std::to_string(getpid()));
    std::filesystem::create_directories(out_dir);
    struct Case {
        const char* page;
        const char* theme;
    };
    std::vector<Case> cases;
    for (const char* page : {"icons", "widgets", "ribbon", "page_layout", "data", "window", "format_cells",
                             "context_menu", "print", "chart"})
        for (const char* theme : {"light", "dark"}) cases.push_back({page, theme});
    for (const auto& c : cases) {
        const std::string name = std::string(c.page) + "_" + c.theme + ".png";
        SCOPED_TRACE(name);
        const auto shot = out_dir / name;
        std::vector<std::string> args = {"--page", c.page, "--screenshot", shot.string()};
        if (std::string_view(c.theme) == "dark") args.push_back("--dark");
        ASSERT_EQ(run_gallery(args), 0);
        const Image actual = load(shot);
        const Image golden = load(std::filesystem::path(GOLDEN_DIR) / name);
        ASSERT_FALSE(golden.rgba.empty()) << "no golden " << name << ": run tools/ui_gallery/update_goldens";
        ASSERT_EQ(actual.width, golden.width);
        ASSERT_EQ(actual.height, golden.height);
        const Difference d = compare(actual, golden);
        EXPECT_LE(d.differing_share, 0.005) << "the page drawn is " << shot;
        EXPECT_LE(d.mean, 2.0) << "the page drawn is " << shot;
    }
}

}  // namespace
