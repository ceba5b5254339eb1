#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "orlith_engine/io/base64.h"
#include "orlith_test.h"
#include "shown.h"

using nlohmann::json;
using orlith_e2e::Agent;

namespace {

// The File view's Print page once a frame has drawn its preview of `counter` ("Page 1 of 2").
json print_view(Agent& agent, const std::string& counter) {
    const json seen = agent.inspect_until([&](const json& now) {
        const json views = now.value("views", json::object());
        if (now.value("backstage", json()) != "print" || !views.contains("fileView")) return false;
        return std::ranges::any_of(views["fileView"]["items"], [&](const json& item) { return item["label"] == counter; });
    });
    return seen["views"]["fileView"];
}

json item_rect(const json& view, const std::string& label) {
    for (const auto& item : view["items"])
        if (item["label"] == label) return item["rect"];
    return nullptr;
}

// Pixels of the window's screenshot inside the rectangle [x, y, w, h] that are clearly coloured
// (not white, grey or black), and those that are dark.
struct Ink {
    std::size_t coloured = 0, dark = 0;
};

Ink ink_inside(Agent& agent, const json& rect) {
    const json reply = agent.ask("ui.screenshot")["result"];
    const auto png = orlith_engine::io::base64_decode(reply["base64"].get<std::string>());
    Ink ink;
    if (!png || rect.is_null()) return ink;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(png->data(), static_cast<int>(png->size()), &width, &height, &channels, 4);
    if (pixels == nullptr) return ink;
    const int x0 = std::max(0, rect[0].get<int>()), y0 = std::max(0, rect[1].get<int>());
    const int x1 = std::min(width, x0 + rect[2].get<int>()), y1 = std::min(height, y0 + rect[3].get<int>());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const stbi_uc* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
            ink.coloured += high - low > 60;
            ink.dark += high < 100;
        }
    stbi_image_free(pixels);
    return ink;
}

}  // namespace

class OrlithPrintPreview : public orlith_e2e::OrlithStartedByTest {};

// The preview is the printed page: the sales sample's table fill, data bars, arrows,
// sparklines and charts show in colour on both pages, not bare text.
TEST_F(OrlithPrintPreview, TheSalesSampleShowsItsColoursOnEveryPage) {
    ASSERT_NO_FATAL_FAILURE(start({"--sample", "sales"}));

    agent->ask("command", {{"command", "ui.backstage"}, {"params", {{"page", "print"}}}});
    json view = print_view(*agent, "Page 1 of 2");
    const json paper = item_rect(view, "Page preview");
    ASSERT_FALSE(paper.is_null()) << view;
    const Ink first = ink_inside(*agent, paper);
    EXPECT_GT(first.coloured, 2000u) << "the table's fills, the data bars and the sparklines";
    EXPECT_GT(first.dark, 200u) << "the texts";

    const json next = item_rect(view, "Next page");
    ASSERT_FALSE(next.is_null()) << view;
    agent->ask("ui.click", orlith_e2e::centre_of_rect(next));
    view = print_view(*agent, "Page 2 of 2");
    EXPECT_GT(ink_inside(*agent, item_rect(view, "Page preview")).coloured, 2000u) << "the charts";
}
