/*
 * Turns a model colour into a DrawingML colour element. A theme colour is written by its scheme
 * name, so it keeps following the theme, while any other colour that resolves is fixed as RGB hex.
 * Modifiers become child elements, with those made from a theme colour's tint ahead of the ones
 * passed in. A colour that is absent or does not resolve gives no value rather than an empty
 * element.
 */
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "orlith_model/style/color_mods.h"
#include "orlith_xlsx/xml/write.h"
#include "write_parts.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_model::style::Color;
using orlith_model::style::ColorMod;

// The scheme names of the theme's twelve colours, as drawing and chart parts name them.
constexpr std::string_view SCHEME_NAMES[] = {"bg1",     "tx1",     "bg2",     "tx2",     "accent1", "accent2",
                                             "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};

// The modifiers as elements, each a:name with its value where it takes one.
void append_mods(std::string& out, std::span<const ColorMod> mods) {
    for (const ColorMod mod : mods) {
        const auto at = static_cast<std::size_t>(mod.kind);
        // A kind outside the name table is dropped, as it has no element name to write.
        if (at >= std::size(orlith_model::style::COLOR_MOD_NAMES)) continue;
        out.append("<a:").append(orlith_model::style::COLOR_MOD_NAMES[at]);
        if (orlith_model::style::has_value(mod.kind))
            out.append(" val=\"").append(std::to_string(mod.value)).append("\"");
        out.append("/>");
    }
}

// The colour element with its children, closed at once when it has none.
std::string color_element(std::string_view name, std::string_view value, std::span<const ColorMod> tint,
                          std::span<const ColorMod> mods) {
    std::string out = "<a:";
    out.append(name).append(" val=\"").append(value).append("\"");
    if (tint.empty() && mods.empty()) return out + "/>";
    out += ">";
    append_mods(out, tint);
    append_mods(out, mods);
    return out.append("</a:").append(name).append(">");
}

}  // namespace

std::optional<std::string> color_xml(const std::optional<orlith_model::style::Color>& color,
                                     std::span<const ColorMod> mods, const orlith_model::style::Theme& theme) {
    // An index past the twelve names falls through to the RGB path, so the name array is not read
    // out of range.
    if (color && color->kind() == Color::Kind::Theme && color->theme_index() < std::size(SCHEME_NAMES)) {
        const auto tint = orlith_model::style::mods_of_tint(color->tint());
        return color_element("schemeClr", SCHEME_NAMES[color->theme_index()], tint, mods);
    }
    const auto rgb = color ? color->resolve(theme) : std::nullopt;
    if (!rgb) return std::nullopt;
    // Red goes in the top byte: 18, 52, 86 packs to 0x123456.
    const std::string hex = xml::hex_rgb(std::uint32_t{rgb->r} << 16 | std::uint32_t{rgb->g} << 8 | rgb->b);
    return color_element("srgbClr", hex, {}, mods);
}

}  // namespace orlith_xlsx::chart
