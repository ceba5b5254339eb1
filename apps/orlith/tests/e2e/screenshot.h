#pragma once

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "orlith_engine/io/base64.h"

namespace orlith_e2e {

using Pixel = std::array<int, 3>;

// The screenshot the agent asks for, read at window points.
struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    Pixel at(double x, double y) const {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= width || py >= height) return {-1, -1, -1};
        const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + px) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Whether some pixel of the box is within a few levels of `colour` on every channel.
    bool shows(double x0, double y0, double x1, double y1, Pixel colour) const {
        for (double y = y0; y < y1; ++y)
            for (double x = x0; x < x1; ++x) {
                const Pixel p = at(x, y);
                if (std::abs(p[0] - colour[0]) < 24 && std::abs(p[1] - colour[1]) < 24 && std::abs(p[2] - colour[2]) < 24)
                    return true;
            }
        return false;
    }
    // How far right of `x` the first clearly inked pixel of row `y` lies; -1 within `span` none.
    int first_ink(double x, double y, int span) const {
        for (int dx = 2; dx < span; ++dx) {
            const Pixel p = at(x + dx, y);
            if (std::ranges::any_of(p, [](int c) { return c < 0xC0; })) return dx;
        }
        return -1;
    }
};

inline Shot screenshot(Agent& agent) {
    Shot shot;
    const nlohmann::json reply = agent.ask("ui.screenshot")["result"];
    const auto png = orlith_engine::io::base64_decode(reply["base64"].get<std::string>());
    if (!png) return shot;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png->data(), static_cast<int>(png->size()), &shot.width, &shot.height,
                                            &channels, 4);
    if (pixels == nullptr) return shot;
    shot.rgba.assign(pixels, pixels + static_cast<std::size_t>(shot.width) * shot.height * 4);
    stbi_image_free(pixels);
    return shot;
}

}  // namespace orlith_e2e
