#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "orlith_model/style/color_mods.h"
#include "orlith_xlsx/xml/write.h"
#include "write_parts.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_model::style::Color;
using orlith_model::style::ColorModKind;

// The scheme names of the theme's twelve colours, as drawing and chart parts name them.
constexpr std::string_view SCHEME_NAMES[] = {"bg1",     "tx1",     "bg2",     "tx2",     "accent1", "accent2",
                                             "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};

}  // namespace

std::optional<std::string> color_xml(const std::optional<orlith_model::style::Color>& color,
                                     const orlith_model::style::Theme& theme) {
    if (color && color->kind() == Color::Kind::Theme && color->theme_index() < std::size(SCHEME_NAMES)) {
        std::string out = "<a:schemeClr val=\"" + std::string(SCHEME_NAMES[color->theme_index()]) + "\"";
        const auto mods = orlith_model::style::mods_of_tint(color->tint());
        if (mods.empty()) return out + "/>";
        out += ">";
        for (const auto& mod : mods) {
            out.append(mod.kind == ColorModKind::LumMod ? "<a:lumMod val=\"" : "<a:lumOff val=\"")
                .append(std::to_string(mod.value))
                .append("\"/>");
        }
        return out + "</a:schemeClr>";
    }
    const auto rgb = color ? color->resolve(theme) : std::nullopt;
    if (!rgb) return std::nullopt;
    return "<a:srgbClr val=\"" + xml::hex_rgb(std::uint32_t{rgb->r} << 16 | std::uint32_t{rgb->g} << 8 | rgb->b) +
           "\"/>";
}

}  // namespace orlith_xlsx::chart
