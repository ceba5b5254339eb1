#include <gtest/gtest.h>
#include <stb_image.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/io/base64.h"
#include "orlith_test.h"

using nlohmann::json;

namespace {

// The light theme's border colour: nothing between the window's bands is darker.
constexpr int BORDER_GREY = 0xE3;
// Over the column headers, in points at 100 %.
constexpr int HEADINGS_HEIGHT = 21;

class OrlithWindowSeams : public orlith_e2e::OrlithTest {};

}  // namespace

// The title bar, the ribbon, the formula bar and the grid meet edge to edge: a
// column down the window's left margin, clear of every control, shows only
// their own light backgrounds, never the clear colour between them.
TEST_F(OrlithWindowSeams, TheBandsAboveTheGridMeetWithoutADarkSeam) {
    focus_grid();
    const json seen = agent->inspect_until([](const json& s) { return s["grid"].is_array(); });
    const int grid_top = static_cast<int>(seen["grid"][1].get<double>());
    ASSERT_GT(grid_top, 100);

    const json shot = agent->ask("ui.screenshot")["result"];
    const auto png = orlith_engine::io::base64_decode(shot["base64"].get<std::string>());
    ASSERT_TRUE(png);
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(png->data(), static_cast<int>(png->size()), &width, &height, &channels, 4),
        stbi_image_free);
    ASSERT_NE(pixels, nullptr);
    ASSERT_GE(height, grid_top);

    for (const int x : {1, 4}) {
        std::string dark;
        for (int y = 0; y < grid_top - HEADINGS_HEIGHT - 1; ++y) {
            const stbi_uc* p = pixels.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                               static_cast<std::size_t>(x)) * 4;
            if (p[0] < BORDER_GREY || p[1] < BORDER_GREY || p[2] < BORDER_GREY)
                dark += " " + std::to_string(y) + ":(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," +
                        std::to_string(p[2]) + ")";
        }
        EXPECT_EQ(dark, "") << "rows darker than the border colour at x = " << x;
    }
}
