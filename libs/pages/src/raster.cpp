/*
 * Turns printed lengths and picture sizes into raster pixel counts, each kept within 1 and
 * MAX_RASTER_SIDE.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"

namespace orlith_pages {

namespace {

std::uint32_t clamp_side(double pixels) noexcept {
    return orlith_core::num::saturating_cast<std::uint32_t>(std::clamp(pixels, 1.0, double{MAX_RASTER_SIDE}));
}

}  // namespace

std::uint32_t raster_side(float points) noexcept {
    // 612 points give 1275 pixels. NaN is caught below because std::clamp would let it through.
    const double pixels = std::ceil(static_cast<double>(points) / 72 * 150);
    return std::isnan(pixels) ? 1 : clamp_side(pixels);
}

image::Least fit_size(std::uint32_t width, std::uint32_t height, std::uint32_t tw, std::uint32_t th) noexcept {
    if (width == 0 || height == 0) return {1, 1};
    // The smaller ratio makes both sides fit: 800 × 600 into 400 × 400 gives 400 × 300.
    const double ratio = std::min(static_cast<double>(tw) / width, static_cast<double>(th) / height);
    return {clamp_side(std::round(width * ratio)), clamp_side(std::round(height * ratio))};
}

}  // namespace orlith_pages
