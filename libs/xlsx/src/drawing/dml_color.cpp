#include "orlith_xlsx/drawing/dml_color.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_model/style/color_mods.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::drawing {
namespace {

using orlith_model::style::Color;
using orlith_model::style::ColorMod;
using orlith_model::style::ColorModKind;

std::optional<Color> scheme_color(std::string_view name) noexcept {
    for (const SchemeSlot& slot : SCHEME_SLOTS) {
        if (slot.element == name || slot.alias == name) return Color::Theme(slot.index, 0);
    }
    return std::nullopt;  // phClr and other placeholders stand for a colour given elsewhere
}

bool is_opacity(ColorMod mod) noexcept {
    return mod.kind == ColorModKind::Alpha || mod.kind == ColorModKind::AlphaMod || mod.kind == ColorModKind::AlphaOff;
}

// The first `limit` modifiers in document order; one without a readable value is passed over.
std::vector<ColorMod> modifiers_of(const xml::El& color, std::size_t limit = MAX_COLOR_MODS) {
    std::vector<ColorMod> mods;
    for (const xml::El& child : color.children) {
        if (mods.size() == limit) break;
        const auto* known = std::ranges::find(orlith_model::style::COLOR_MOD_NAMES, child.name);
        if (known == std::end(orlith_model::style::COLOR_MOD_NAMES)) continue;
        const auto kind = static_cast<ColorModKind>(known - std::begin(orlith_model::style::COLOR_MOD_NAMES));
        if (!orlith_model::style::has_value(kind)) {
            mods.push_back({kind, 0});
            continue;
        }
        const std::string_view text = child.attr("val").value_or("");
        std::int32_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size()) mods.push_back({kind, value});
    }
    return mods;
}

bool is_base_color(std::string_view name) noexcept {
    return name == "srgbClr" || name == "sysClr" || name == "schemeClr";
}

// The base colour and the element that carries its modifiers.
std::optional<std::pair<Color, const xml::El*>> base_color(const xml::El& fill) noexcept {
    if (const auto* rgb = fill.child("srgbClr")) {
        if (const auto val = rgb->attr("val")) {
            if (const auto color = Color::from_hex(*val)) return std::pair{*color, rgb};
            return std::nullopt;
        }
    }
    if (const auto* sys = fill.child("sysClr")) {
        if (const auto last = sys->attr("lastClr")) {
            if (const auto color = Color::from_hex(*last)) return std::pair{*color, sys};
            return std::nullopt;
        }
    }
    if (const auto* scheme = fill.child("schemeClr")) {
        if (const auto val = scheme->attr("val")) {
            if (const auto color = scheme_color(*val)) return std::pair{*color, scheme};
        }
    }
    return std::nullopt;
}

// The modifiers as elements, each a:name with its value where it takes one.
void append_mods(std::string& out, std::span<const ColorMod> mods) {
    for (const ColorMod mod : mods) {
        const auto at = static_cast<std::size_t>(mod.kind);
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

std::optional<DmlColor> dml_color_with_mods(const xml::El& fill) {
    const auto base = base_color(fill);
    if (!base) return std::nullopt;
    DmlColor out{base->first, modifiers_of(*base->second)};
    if (out.color.kind() != Color::Kind::Theme) return out;
    // A tint is folded in only when the opacity follows it, so the order stays as read.
    const auto opacity = std::ranges::find_if(out.mods, is_opacity);
    if (opacity == out.mods.begin() || !std::all_of(opacity, out.mods.end(), is_opacity)) return out;
    const auto colour = std::span<const ColorMod>(out.mods.begin(), opacity);
    if (const auto tint = orlith_model::style::tint_of_mods(colour)) {
        out.color = Color::Theme(out.color.theme_index(), *tint);
        out.mods.erase(out.mods.begin(), opacity);
    }
    return out;
}

bool drops_color_mods(const xml::El& element) {
    if (is_base_color(element.name) && modifiers_of(element, MAX_COLOR_MODS + 1).size() > MAX_COLOR_MODS) return true;
    return std::ranges::any_of(element.children, drops_color_mods);
}

std::optional<Color> dml_color(const xml::El& fill, const orlith_model::style::Theme& theme) {
    const auto read = dml_color_with_mods(fill);
    if (!read) return std::nullopt;
    if (std::ranges::all_of(read->mods, is_opacity)) return read->color;
    const auto rgb = orlith_model::style::apply_color_mods(*read->color.resolve(theme), read->mods);
    return Color::Rgb(std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b);
}

std::optional<std::string> color_xml(const std::optional<orlith_model::style::Color>& color,
                                     std::span<const ColorMod> mods, const orlith_model::style::Theme& theme) {
    if (color && color->kind() == Color::Kind::Theme) {
        const auto slot = std::ranges::find(SCHEME_SLOTS, color->theme_index(), &SchemeSlot::index);
        if (slot != SCHEME_SLOTS.end())
            return color_element("schemeClr", slot->alias, orlith_model::style::mods_of_tint(color->tint()), mods);
    }
    const auto rgb = color ? color->resolve(theme) : std::nullopt;
    if (!rgb) return std::nullopt;
    const std::string hex = xml::hex_rgb(std::uint32_t{rgb->r} << 16 | std::uint32_t{rgb->g} << 8 | rgb->b);
    return color_element("srgbClr", hex, {}, mods);
}

}  // namespace orlith_xlsx::drawing
