#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "orlith_test.h"
#include "orlith_engine/io/base64.h"

using nlohmann::json;
using orlith_e2e::Agent;

namespace {

json item_of(const json& dialog, const std::string& label) {
    for (const auto& item : dialog["items"])
        if (item["label"] == label) return item;
    return nullptr;
}

json centre_of(const json& dialog, const std::string& label) {
    const json item = item_of(dialog, label);
    if (item.is_null()) return nullptr;
    const json& r = item["rect"];
    return {{"x", r[0].get<double>() + r[2].get<double>() / 2}, {"y", r[1].get<double>() + r[3].get<double>() / 2}};
}

// The dialog once its window stands still on the page asked for.
json settled_on(Agent& agent, const std::string& tab) {
    json last;
    return agent.inspect_until([&](const json& seen) {
        const json& dialog = seen["dialog"];
        const bool still = !dialog.is_null() && dialog["tab"] == tab && !dialog["items"].empty() &&
                           !dialog["rect"].is_null() && dialog["rect"] == last;
        last = dialog.is_null() ? json() : dialog["rect"];
        return still;
    })["dialog"];
}

// Pixels of the guides within two points of the preview's cell box edges (the
// box is the preview inset 30 and 20): the #BEBEBE dots are smaller than a
// pixel, so they show as greys between #BEBEBE and white; painted lines are
// black without a fringe.
int guide_pixels(Agent& agent, const json& preview) {
    const json shot = agent.ask("ui.screenshot")["result"];
    const auto png = orlith_engine::io::base64_decode(shot["base64"].get<std::string>());
    EXPECT_TRUE(png);
    if (!png) return -1;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png->data(), static_cast<int>(png->size()), &width, &height, &channels, 4);
    EXPECT_NE(pixels, nullptr);
    if (pixels == nullptr) return -1;
    const double x = preview[0].get<double>(), y = preview[1].get<double>();
    const double w = preview[2].get<double>(), h = preview[3].get<double>();
    const int left = static_cast<int>(x + 30), right = static_cast<int>(x + w - 30);
    const int top = static_cast<int>(y + 20), bottom = static_cast<int>(y + h - 20);
    int found = 0;
    for (int py = top - 2; py <= bottom + 2; ++py)
        for (int px = left - 2; px <= right + 2; ++px) {
            const bool near_edge = std::abs(py - top) <= 2 || std::abs(py - bottom) <= 2 || std::abs(px - left) <= 2 ||
                                   std::abs(px - right) <= 2;
            if (!near_edge || px < 0 || py < 0 || px >= width || py >= height) continue;
            const stbi_uc* p = pixels + (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(px)) * 4;
            if (p[0] == p[1] && p[1] == p[2] && p[0] >= 0xBE && p[0] < 0xFF) ++found;
        }
    stbi_image_free(pixels);
    return found;
}

}  // namespace

class OrlithFormatCells : public orlith_e2e::OrlithTest {};

TEST_F(OrlithFormatCells, ItalicThroughTheWindowReachesTheActiveCell) {

    EXPECT_EQ(agent->ask("ui.dialog", {{"name", "formatCells"}})["result"], json({{"dialog", "formatCells"}}));
    agent->ask("ui.dialog.set", {{"field", "tab"}, {"value", "Font"}});
    const json dialog = settled_on(*agent, "Font");
    EXPECT_EQ(dialog["title"], "Format Cells");
    ASSERT_FALSE(centre_of(dialog, "Italic").is_null()) << dialog["items"];
    EXPECT_EQ(agent->ask("ui.click", centre_of(dialog, "Italic"))["ok"], true);
    const json italic = agent->inspect_until([](const json& seen) {
        return seen["dialog"]["values"]["style"]["font"]["italic"] == true;
    });
    EXPECT_EQ(italic["dialog"]["values"]["style"]["font"]["italic"], true);

    agent->ask("ui.click", centre_of(settled_on(*agent, "Font"), "OK"));
    const json closed = agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); });
    EXPECT_TRUE(closed["message"].is_null()) << closed["message"];
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "A1"}})["result"]["style"]["font"]["italic"], true);
}

TEST_F(OrlithFormatCells, OutlineLeavesNoGuideOnThePreview) {

    agent->ask("ui.dialog", {{"name", "formatCells"}, {"tab", "Border"}});
    json dialog = settled_on(*agent, "Border");
    const json preview = item_of(dialog, "Border preview");
    ASSERT_FALSE(preview.is_null()) << dialog["items"];
    EXPECT_GT(guide_pixels(*agent, preview["rect"]), 0) << "the guides of a cell without borders";

    agent->ask("ui.click", centre_of(dialog, "None"));
    agent->inspect_until([](const json& seen) { return !seen["dialog"].is_null(); });
    agent->ask("ui.click", centre_of(dialog, "Outline"));
    agent->inspect_until([](const json& seen) {
        return seen["dialog"]["values"]["style"]["borders"]["left"]["style"] == "Thin";
    });
    dialog = settled_on(*agent, "Border");
    const json left = dialog["values"]["style"]["borders"]["left"];
    EXPECT_EQ(left, json({{"color", "Auto"}, {"style", "Thin"}}));
    EXPECT_EQ(dialog["values"]["style"]["borders"]["diag_up"]["style"], "None");
    EXPECT_EQ(guide_pixels(*agent, item_of(dialog, "Border preview")["rect"]), 0);
}
