#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_xlsx/styles/read.h"

namespace orlith_xlsx::styles {

namespace st = orlith_model::style;

st::Color read_color(const xml::El& el, std::span<const std::uint32_t> palette) {
    if (el.attr_bool("auto") == true) return st::Color::Auto();
    // An unreadable rgb is automatic: the file named a colour, just not one we can read.
    if (const auto rgb = el.attr("rgb")) return st::Color::from_hex(*rgb).value_or(st::Color::Auto());
    if (const auto theme = el.attr_u32("theme")) {
        if (*theme > 11) return st::Color::Auto();
        std::int16_t tint = 0;
        if (const auto t = el.attr_f64("tint")) {
            tint = orlith_core::num::saturating_cast<std::int16_t>(std::clamp(std::round(*t * 1000.0), -1000.0, 1000.0));
        }
        return st::Color::Theme(static_cast<std::uint8_t>(*theme), tint);
    }
    if (const auto indexed = el.attr_u32("indexed"); indexed && *indexed < palette.size()) {
        return st::Color::Rgb(palette[*indexed]);
    }
    return st::Color::Auto();
}

}  // namespace orlith_xlsx::styles
