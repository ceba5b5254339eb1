/*
 * Converts sizes between on-screen pixels and the file's units, column widths counted in 7-pixel
 * characters and row heights in points. The kept_ functions run the file's own number through the
 * same conversion and return it only while it still gives the current pixel size.
 */
#include "orlith_xlsx/sheet_write/col_width.h"

#include <algorithm>
#include <cmath>

namespace orlith_xlsx::sheet_write {

double file_width(float pixels) noexcept {
    const double w = std::isnan(pixels) ? 0.0 : std::max(double(pixels), 0.0);
    const double p = std::min(std::round(w), 1790.0);
    const double ch = p > 12 ? std::trunc(((p - 5) / 7) * 100 + 0.5) / 100 : p / 12;
    double fw = std::trunc(((ch * 7 + 5) / 7) * 256) / 256;
    const auto back = static_cast<float>(std::trunc(((std::min(fw, 255.0) * 256 + 18) / 256) * 7));
    // When rounding loses the pixel count, the smallest width that reads back as p is used: p = 5
    // first reads back as 8, so 165/256 is written.
    if (double(back) != p) fw = std::max(0.0, std::ceil(p * 256 / 7 - 18)) / 256;
    return fw;
}

float width_px(double width) noexcept {
    // Negated so that NaN takes this path as well as zero and negatives.
    if (!(width > 0)) return 0.0f;
    return static_cast<float>(std::trunc(((std::min(width, 255.0) * 256 + 18) / 256) * 7));
}

float height_px(double points) noexcept {
    return points <= 0 ? 0.0f : static_cast<float>(std::min(points, 409.5) * 4 / 3);
}

std::optional<double> kept_width(const orlith_model::features::LineInfo& info) noexcept {
    if (!info.size || !info.file_size || width_px(*info.file_size) != *info.size) return std::nullopt;
    return info.file_size;
}

std::optional<double> kept_height(const orlith_model::features::LineInfo& info) noexcept {
    if (!info.size || !info.file_size || height_px(*info.file_size) != *info.size) return std::nullopt;
    return info.file_size;
}

}  // namespace orlith_xlsx::sheet_write
