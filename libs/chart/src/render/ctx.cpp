#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orlith_chart/render.h"
#include "orlith_core/utf8.h"

namespace orlith_chart::render {
namespace {

constexpr std::size_t MAX_FIT_CHARS = 400;
constexpr std::string_view ELLIPSIS = "\u2026";

}  // namespace

float Ctx::width(std::string_view text, float size) const {
    const float w = measure.text_width(text, false, size);
    return std::isfinite(w) && w > 0 ? w : 0.0f;
}

std::string Ctx::fit(std::string_view text, float size, float max) const {
    if (width(text, size) <= max) return std::string(text);
    // Byte ends of the first 400 characters, so each candidate is a prefix cut.
    std::vector<std::size_t> ends;
    for (std::size_t pos = 0; pos < text.size() && ends.size() < MAX_FIT_CHARS;) {
        orlith_core::utf8::decode(text, pos);
        ends.push_back(pos);
    }
    for (std::size_t n = ends.size(); n-- > 0;) {
        std::string candidate(text.substr(0, n == 0 ? 0 : ends[n - 1]));
        candidate += ELLIPSIS;
        if (width(candidate, size) <= max) return n == 0 ? std::string() : candidate;
    }
    return {};
}

void Ctx::text(std::string text, Rgba color, std::uint8_t halign, std::uint8_t valign, float x, float y, float size) {
    if (text.empty()) return;
    Prim::Text t;
    t.text = std::move(text);
    t.x = x;
    t.y = y;
    t.size = size;
    t.color = color;
    t.halign = halign;
    t.valign = valign;
    prims.emplace_back(std::move(t));
}

std::vector<std::pair<double, std::string>> ValAxis::labels() const {
    std::vector<std::pair<double, std::string>> out;
    for (double t : scale.ticks()) out.emplace_back(t, fmt.format(t, scale.step));
    return out;
}

}  // namespace orlith_chart::render
