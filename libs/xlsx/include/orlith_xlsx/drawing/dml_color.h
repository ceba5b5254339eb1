#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/style/color.h"
#include "orlith_model/style/color_mods.h"
#include "orlith_model/style/theme.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::drawing {

// One of the theme's twelve colours: its element in the theme's colour scheme, the other
// name drawings and charts give it (its background or text name for the first four), and
// its index in the theme's palette, which counts the light colour of each pair first.
struct SchemeSlot {
    std::string_view element;
    std::string_view alias;
    std::uint8_t index;
};

// In the order the colour scheme lists them: the dark colour of each pair first.
inline constexpr std::array<SchemeSlot, orlith_model::style::Theme::COLOR_COUNT> SCHEME_SLOTS = {{
    {"dk1", "tx1", 1},
    {"lt1", "bg1", 0},
    {"dk2", "tx2", 3},
    {"lt2", "bg2", 2},
    {"accent1", "accent1", 4},
    {"accent2", "accent2", 5},
    {"accent3", "accent3", 6},
    {"accent4", "accent4", 7},
    {"accent5", "accent5", 8},
    {"accent6", "accent6", 9},
    {"hlink", "hlink", 10},
    {"folHlink", "folHlink", 11},
}};

// More modifiers on one colour than any program writes; later ones are dropped.
inline constexpr std::size_t MAX_COLOR_MODS = 16;

// A DrawingML colour as the file gives it: the base colour (an RGB value, a system
// colour's last value or a theme scheme colour) and its first MAX_COLOR_MODS modifiers, in order.
// A scheme colour whose modifiers amount to a theme tint is that tint, without them.
struct DmlColor {
    orlith_model::style::Color color;
    std::vector<orlith_model::style::ColorMod> mods;
};

// The colour a DrawingML fill element (solidFill and the like) names; none when nothing
// understood is there.
std::optional<DmlColor> dml_color_with_mods(const xml::El& fill);

// The same colour flattened into one model colour: with modifiers other than a theme
// tint it is resolved against the theme to RGB, and its transparency is left out.
std::optional<orlith_model::style::Color> dml_color(const xml::El& fill, const orlith_model::style::Theme& theme);

// Whether a colour anywhere in the element has modifiers past MAX_COLOR_MODS, which the
// readers drop.
bool drops_color_mods(const xml::El& element);

// The colour as an a:schemeClr element, a theme tint as its lumMod and lumOff, or as an
// a:srgbClr element, with the modifiers after it in their order; none for no colour or Auto.
std::optional<std::string> color_xml(const std::optional<orlith_model::style::Color>& color,
                                     std::span<const orlith_model::style::ColorMod> mods,
                                     const orlith_model::style::Theme& theme);

}  // namespace orlith_xlsx::drawing
