/*
 * Changes fonts, underlines, font colours and fills of the target cells. Each command reads its
 * parameters, settles one final value, and passes apply_style a small change that writes it.
 * Toggles and size steps take their starting point from the active style alone, so a selection
 * with mixed styles ends up uniform in that property. A missing or invalid required parameter
 * returns an error before apply_style is called.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_core/num.h"
#include "orlith_core/shared_str.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_model::style::Underline;

constexpr std::uint8_t LAST_THEME_COLOR = 11;
constexpr double MIN_FONT_SIZE = 1;
constexpr double MAX_FONT_SIZE = 409;
constexpr std::array<float, 16> SIZE_LADDER = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72, 96, 409};

const json* member(const json& params, std::string_view key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

// A missing or unknown style means a single underline, so a request without "style" behaves as
// plain underline.
Underline underline_kind(const json& params) {
    const std::optional<std::string_view> style = str_param(params, "style");
    if (style == "none") return Underline::None;
    if (style == "double") return Underline::Double;
    if (style == "singleAccounting") return Underline::SingleAccounting;
    if (style == "doubleAccounting") return Underline::DoubleAccounting;
    return Underline::Single;
}

std::optional<Color> color_of(const json& params) {
    const json* value = member(params, "color");
    return value ? color_param(*value) : std::nullopt;
}

// Moves strictly past the current size, which need not be on the ladder: 11 goes up to 12 and down
// to 10, 13 goes to 14 or 12. At the ends, 8 goes down to 1 and 409 stays 409.
float next_size(float size, bool up) {
    if (up) {
        const auto it = std::ranges::upper_bound(SIZE_LADDER, size);
        return it == SIZE_LADDER.end() ? static_cast<float>(MAX_FONT_SIZE) : *it;
    }
    const auto it = std::ranges::lower_bound(SIZE_LADDER, size);
    return it == SIZE_LADDER.begin() ? static_cast<float>(MIN_FONT_SIZE) : *(it - 1);
}

CommandResult set_size(Session& session, const json& params, float size) {
    return apply_style(session, params, [size](Style& style) { style.font.size = size; });
}

}  // namespace

std::optional<Color> color_param(const json& value) {
    if (value.is_string()) {
        const std::string_view text = value.get_ref<const json::string_t&>();
        for (std::string_view automatic : {"none", "auto", "automatic"})
            if (orlith_core::utf8::eq_ignore_ascii_case(text, automatic)) return Color::Auto();
        return Color::from_hex(text);
    }
    if (!value.is_object()) return std::nullopt;
    const std::optional<std::uint32_t> theme = u32_param(value, "theme");
    if (!theme) return std::nullopt;
    // A tint of 0.5 is stored as 500; values outside -1 to 1 are cut to that range first.
    const double tint = std::clamp(f64_param(value, "tint").value_or(0.0), -1.0, 1.0);
    // The index is capped before the cast: 300 becomes 11, where a bare cast to 8 bits would wrap
    // it to 44.
    return Color::Theme(static_cast<std::uint8_t>(std::min<std::uint32_t>(*theme, LAST_THEME_COLOR)),
                        orlith_core::num::saturating_cast<std::int16_t>(tint * 1000.0));
}

CommandResult toggle(Session& session, const json& params, StyleReader is_on, StyleWriter set) {
    std::optional<bool> on = bool_param(params, "on");
    if (!on) {
        const auto active = active_style(session);
        if (!active) return active.error();
        // Without "on", the new state is the opposite of the active style's, decided once for all
        // targets.
        on = !is_on(*active);
    }
    const bool state = *on;
    auto done = apply_style(session, params, [set, state](Style& style) { set(style, state); });
    if (!done) return done;
    return json{{"on", state}};
}

CommandResult underline(Session& session, const json& params) {
    const Underline kind = underline_kind(params);
    const auto active = active_style(session);
    if (!active) return active.error();
    // Without "on", this switches off only when the active underline is already this kind: asking
    // for single over double gives single, and asking again removes it.
    const bool state = bool_param(params, "on").value_or(active->font.underline != kind);
    const Underline written = state ? kind : Underline::None;
    auto done = apply_style(session, params, [written](Style& style) { style.font.underline = written; });
    if (!done) return done;
    return json{{"on", state}};
}

CommandResult font_name(Session& session, const json& params) {
    const std::optional<std::string_view> name = str_param(params, "name");
    if (!name) return bad("home.fontName", "missing `name`");
    const orlith_core::SharedStr shared(*name);
    return apply_style(session, params, [&shared](Style& style) { style.font.name = shared; });
}

// Accepts 1 to 409 and rounds to the nearest half: 10.3 doubles to 20.6, rounds to 21 and gives
// 10.5.
CommandResult font_size(Session& session, const json& params) {
    const std::optional<double> size = f64_param(params, "size");
    if (!size) return bad("home.fontSize", "missing `size`");
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(*size >= MIN_FONT_SIZE && *size <= MAX_FONT_SIZE))
        return EngineError(EngineError::Message{"The number must be between 1 and 409."});
    // Half points, halves away from zero.
    return set_size(session, params, static_cast<float>(std::round(*size * 2) / 2));
}

CommandResult step_font(Session& session, const json& params, bool up) {
    const auto active = active_style(session);
    if (!active) return active.error();
    // The step is taken from the active size and every target gets the result, so 10 and 14 with
    // 11 active all become 12.
    const float size = next_size(active->font.size, up);
    auto done = set_size(session, params, size);
    if (!done) return done;
    return json{{"size", static_cast<double>(size)}};
}

CommandResult font_color(Session& session, const json& params) {
    const std::optional<Color> color = color_of(params);
    if (!color) return bad("home.fontColor", "missing or invalid `color`");
    return apply_style(session, params, [color = *color](Style& style) { style.font.color = color; });
}

CommandResult fill_color(Session& session, const json& params) {
    const std::optional<Color> color = color_of(params);
    if (!color) return bad("home.fillColor", "missing or invalid `color`");
    const bool none = color->kind() == Color::Kind::Auto;
    return apply_style(session, params, [color = *color, none](Style& style) {
        style.fill.pattern = none ? PatternType::None : PatternType::Solid;
        style.fill.fg = color;
        // Resets the background too, so a colour left from an earlier pattern does not stay in the
        // style.
        style.fill.bg = Color::Auto();
    });
}

}  // namespace orlith_engine::cmd::format
