#include "orlith_xlsx/drawing/dml_color.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "orlith_model/style/color_mods.h"

namespace orlith_xlsx::drawing {
namespace {

using orlith_model::style::Color;
using orlith_model::style::ColorMod;
using orlith_model::style::ColorModKind;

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

struct ModName {
    std::string_view name;
    ColorModKind kind;
};

constexpr ModName MOD_NAMES[] = {
    {"lumMod", ColorModKind::LumMod}, {"lumOff", ColorModKind::LumOff}, {"tint", ColorModKind::Tint},
    {"shade", ColorModKind::Shade},   {"satMod", ColorModKind::SatMod},
};

// More modifiers on one colour than any program writes; later ones are passed over.
constexpr std::size_t MAX_COLOR_MODS = 16;

struct ColorMods {
    std::array<ColorMod, MAX_COLOR_MODS> items{};
    std::size_t count = 0;

    std::span<const ColorMod> list() const noexcept { return {items.data(), count}; }
};

// The colour element's modifiers in document order; one without a readable value is
// passed over, as are modifiers the model has no use for (alpha, hue and the like).
ColorMods modifiers_of(const xml::El& color) noexcept {
    ColorMods mods;
    for (const xml::El& child : color.children) {
        if (mods.count == MAX_COLOR_MODS) break;
        for (const ModName& m : MOD_NAMES) {
            if (child.name != m.name) continue;
            const std::string_view text = child.attr("val").value_or("");
            std::int32_t value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec == std::errc() && end == text.data() + text.size()) mods.items[mods.count++] = {m.kind, value};
        }
    }
    return mods;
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

}  // namespace

std::optional<Color> dml_color(const xml::El& fill, const orlith_model::style::Theme& theme) noexcept {
    const auto base = base_color(fill);
    if (!base) return std::nullopt;
    const auto& [color, element] = *base;
    const ColorMods mods = modifiers_of(*element);
    if (mods.count == 0) return color;
    if (color.kind() == Color::Kind::Theme) {
        if (const auto tint = orlith_model::style::tint_of_mods(mods.list())) return Color::Theme(color.theme_index(), *tint);
    }
    const auto rgb = orlith_model::style::apply_color_mods(*color.resolve(theme), mods.list());
    return Color::Rgb(std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b);
}

}  // namespace orlith_xlsx::drawing
