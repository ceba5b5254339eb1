/*
 * Computes how many pixels a printed length needs and resamples pictures to fit a box, with both
 * paths sharing one limit per side.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"

namespace orlith_engine::cmd::print {

namespace {

std::uint32_t clamp_side(double pixels) noexcept {
    return orlith_core::num::saturating_cast<std::uint32_t>(std::clamp(pixels, 1.0, double{MAX_RASTER_SIDE}));
}

}  // namespace

std::uint32_t raster_side(float points) noexcept {
    const double pixels = std::ceil(static_cast<double>(points) / 72 * 150);
    // std::clamp passes NaN through, so it is caught here. 72 points give 150 pixels.
    return std::isnan(pixels) ? 1 : clamp_side(pixels);
}

std::optional<io::Rgba8> fit_raster(const io::Rgba8& image, std::uint32_t tw, std::uint32_t th) {
    // Guards the divisions below. A 2000 × 1000 image in a 600 × 600 box has ratio 0.3 and becomes
    // 600 × 300.
    if (image.width == 0 || image.height == 0) return std::nullopt;
    const double ratio = std::min(static_cast<double>(tw) / image.width, static_cast<double>(th) / image.height);
    return io::resize_rgba(image, clamp_side(std::round(image.width * ratio)),
                           clamp_side(std::round(image.height * ratio)));
}

}  // namespace orlith_engine::cmd::print
