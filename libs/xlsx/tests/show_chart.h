#pragma once

#include <optional>
#include <span>
#include <string>

#include "orlith_model/features/chart.h"
#include "orlith_xlsx/xml/write.h"

// Charts as short texts, so that tests and the fixture manifest compare lines.
namespace orlith_xlsx::testing {

inline std::string show(const std::optional<orlith_model::style::Color>& color) {
    using Kind = orlith_model::style::Color::Kind;
    if (!color) return "none";
    switch (color->kind()) {
        case Kind::Rgb: return "rgb " + xml::hex_rgb(color->rgb());
        case Kind::Theme: return "theme " + std::to_string(color->theme_index()) + " " + std::to_string(color->tint());
        case Kind::Auto: break;
    }
    return "auto";
}

// " +alpha 50000 +inv" after a colour: its modifiers in order.
inline std::string show(std::span<const orlith_model::style::ColorMod> mods) {
    std::string out;
    for (const auto& mod : mods) {
        out += std::string(" +") + std::string(orlith_model::style::COLOR_MOD_NAMES[static_cast<int>(mod.kind)]);
        if (orlith_model::style::has_value(mod.kind)) out += " " + std::to_string(mod.value);
    }
    return out;
}

inline std::string opt(const std::optional<std::string>& text) { return text ? *text : "-"; }

inline constexpr const char* DASH_NAMES[] = {"Solid",     "Dot",    "Dash",       "LgDash",       "DashDot", "LgDashDot",
                                            "LgDashDotDot", "SysDash", "SysDot", "SysDashDot", "SysDashDotDot"};

// "Polynomial(3) name=x fwd=1 back=0 icpt=2 eq r2 color=rgb FF0000 w=2 dash=SysDot".
inline std::string show(const orlith_model::features::Trendline& t) {
    auto out = orlith_model::features::debug_text(t.kind);
    if (t.name) out += " name=" + *t.name;
    if (t.forward != 0 || t.backward != 0) out += " fwd=" + xml::num(t.forward) + " back=" + xml::num(t.backward);
    if (t.intercept) out += " icpt=" + xml::num(*t.intercept);
    if (t.display_equation) out += " eq";
    if (t.display_r_squared) out += " r2";
    if (t.color) out += " color=" + show(t.color);
    if (t.width) out += " w=" + xml::num(*t.width);
    if (t.dash) out += std::string(" dash=") + DASH_NAMES[static_cast<int>(*t.dash)];
    return out;
}

// Name, categories and values ("-" for none), then what is set of the bubble sizes,
// smoothing, kind and axes.
inline std::string show_data(const orlith_model::features::Series& s) {
    std::string out = opt(s.name) + " " + opt(s.categories) + " " + s.values;
    if (s.bubble_sizes) out += " bubbles=" + *s.bubble_sizes;
    if (s.smooth) out += " smooth";
    if (s.kind) out += " kind=" + std::string(name(*s.kind));
    if (s.secondary) out += " secondary";
    return out;
}

// The data, then the colour and trendlines when set.
inline std::string show(const orlith_model::features::Series& s) {
    std::string out = show_data(s);
    if (s.color) out += " color=" + show(s.color) + show(s.color_mods);
    for (const auto& t : s.trendlines) out += " [" + show(t) + "]";
    return out;
}

}  // namespace orlith_xlsx::testing
