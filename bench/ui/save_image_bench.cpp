#include <benchmark/benchmark.h>

#include <cstdint>

#include "orlith_ui/control/screenshots.h"

namespace {

// A window-sized picture: a light background with dark text-like strokes on a
// cell grid, roughly what a screenshot holds.
orlith_ui::gui::Image window_picture() {
    orlith_ui::gui::Image image{1440, 900, std::vector<std::uint8_t>(std::size_t(1440) * 900 * 4, 243)};
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) {
            std::uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
            if (y % 20 == 0 || x % 64 == 0) p[0] = p[1] = p[2] = 225;
            if ((x * 7 + y * 13) % 29 < 3 && y % 20 > 5 && y % 20 < 15) p[0] = p[1] = p[2] = 36;
            p[3] = 255;
        }
    return image;
}

void BM_SaveImageInline(benchmark::State& state) {
    const auto image = window_picture();
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::control::save_image(image, std::nullopt));
}
BENCHMARK(BM_SaveImageInline)->Unit(benchmark::kMillisecond);

}  // namespace
