#include "orlith_xlsx/drawing/dml_color.h"

#include <cstdint>
#include <string_view>

namespace orlith_xlsx::drawing {
namespace {

using orlith_model::style::Color;

struct SchemeSlot {
    std::string_view name;
    std::uint8_t index;
};

// The theme's palette order: light 1, dark 1, light 2, dark 2, six accents, the links.
constexpr SchemeSlot SCHEME_SLOTS[] = {
    {"bg1", 0},     {"lt1", 0},     {"tx1", 1},     {"dk1", 1},     {"bg2", 2},      {"lt2", 2},
    {"tx2", 3},     {"dk2", 3},     {"accent1", 4}, {"accent2", 5}, {"accent3", 6}, {"accent4", 7},
    {"accent5", 8}, {"accent6", 9}, {"hlink", 10},  {"folHlink", 11},
};

std::optional<Color> scheme_color(std::string_view name) noexcept {
    for (const auto& slot : SCHEME_SLOTS) {
        if (slot.name == name) return Color::Theme(slot.index, 0);
    }
    return std::nullopt;  // phClr and other placeholders stand for a colour given elsewhere
}

}  // namespace

std::optional<Color> dml_color(const xml::El& fill) noexcept {
    if (const auto* rgb = fill.child("srgbClr")) {
        if (const auto val = rgb->attr("val")) return Color::from_hex(*val);
    }
    if (const auto* sys = fill.child("sysClr")) {
        if (const auto last = sys->attr("lastClr")) return Color::from_hex(*last);
    }
    if (const auto* scheme = fill.child("schemeClr")) {
        if (const auto val = scheme->attr("val")) return scheme_color(*val);
    }
    return std::nullopt;
}

}  // namespace orlith_xlsx::drawing
