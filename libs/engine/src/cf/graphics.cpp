/*
 * Computes the graphical side of conditional formatting: the fill of a colour scale, the length of
 * a data bar and the icon of an icon set. add_graphic picks the kind, and each kind turns its
 * limits into numbers through threshold, then places the cell's number among them. The limits rest
 * on the sorted numbers in the rule's statistics, except for fixed numbers and formulas. Cells
 * that hold no number get no graphic.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>
#include <type_traits>

#include "cf/rules.h"
#include "orlith_calc/recalc/evaluate.h"
#include "orlith_core/num.h"
#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_model/features/cf_rule.h"

namespace orlith_engine::cf {

using orlith_core::value::Value;
using orlith_model::style::Color;
using orlith_model::style::RgbTriple;
namespace rule = orlith_model::features::cf_rule;
namespace kind = orlith_model::features::cf_value_kind;

namespace {

constexpr RgbTriple WHITE{255, 255, 255};
constexpr RgbTriple DEFAULT_BAR{99, 142, 198};

// A formula threshold's result as a number; anything that is not one counts as 0.
double number_of(const Value& result, orlith_core::date::DateSystem system) {
    // An array result counts by its top-left element, and one without such an element as 0. Text
    // is trimmed and parsed, so " 12 " gives 12.
    const Value* v = &result;
    if (v->is_array()) {
        v = v->as_array().at(0, 0);
        if (v == nullptr) return 0.0;
    }
    if (v->is_number()) return v->as_number();
    if (v->is_bool()) return v->as_bool() ? 1.0 : 0.0;
    if (v->is_text()) {
        const auto parsed = orlith_core::parse::parse_numeric(orlith_core::utf8::trim(v->as_text().view()), system);
        return parsed ? parsed->number : 0.0;
    }
    return 0.0;
}

// The last argument stands in when the colour resolves to nothing under the theme.
RgbTriple resolve(const Color& color, const orlith_model::style::Theme& theme, RgbTriple automatic) {
    return color.resolve(theme).value_or(automatic);
}

// Blends each channel on its own: from 0 to 255 at f = 0.5 gives 127.5, rounded to 128. Values
// beyond either end take that end's colour.
RgbTriple interpolate(RgbTriple a, RgbTriple b, double f) {
    // Infinite thresholds can make f NaN; it then counts as 0.
    f = std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0);
    const auto channel = [f](std::uint8_t x, std::uint8_t y) {
        return orlith_core::num::saturating_cast<std::uint8_t>(std::round(x + f * (static_cast<double>(y) - x)));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// Where v lies between the two limits: 15 between 10 and 20 gives 0.5. When the limits coincide or
// are reversed, flat is the answer, which also avoids dividing by zero.
double fraction(double v, double from, double to, double flat) { return to > from ? (v - from) / (to - from) : flat; }

RgbTriple scale_color(const rule::ColorScale& r, const RuleSite& site, const RuleStats& stats, double v) {
    const std::size_t n = r.stops.size();
    if (n != 2 && n != 3) return WHITE;
    double t[3] = {};
    RgbTriple c[3] = {};
    for (std::size_t i = 0; i < n; ++i) {
        t[i] = threshold(site.book, site.sheet, site.row, site.col, stats, r.stops[i].first);
        c[i] = resolve(r.stops[i].second, site.book.theme, WHITE);
    }
    // With three stops the middle one splits the scale: for limits 0, 50 and 100, a value of 75
    // lies halfway between the second and third colours. The flat value is 0 below and 1 above, so
    // a collapsed half gives the outer colour of its side.
    if (n == 2) return interpolate(c[0], c[1], fraction(v, t[0], t[1], 0.0));
    if (v <= t[1]) return interpolate(c[0], c[1], fraction(v, t[0], t[1], 0.0));
    return interpolate(c[1], c[2], fraction(v, t[1], t[2], 1.0));
}

DataBarLook bar_of(const rule::DataBar& r, const RuleSite& site, const RuleStats& stats, double v) {
    const double lo = threshold(site.book, site.sheet, site.row, site.col, stats, r.min);
    const double hi = threshold(site.book, site.sheet, site.row, site.col, stats, r.max);
    // Bars start at zero when the lowest limit is positive, so lengths stay proportional to the
    // values: with limits 20 and 100, a value of 50 gives 0.5, not 0.375.
    const double base = lo > 0 ? 0.0 : lo;
    const double f = hi <= base ? 1.0 : std::clamp((v - base) / (hi - base), 0.0, 1.0);
    const auto f32 = static_cast<float>(f);
    // A positive fraction is mapped to lengths above a tenth, so small values remain visible: 0.5
    // becomes 0.55. A value at or below the base gets length 0.
    return {f32 > 0.0f ? f32 * 0.9f + 0.1f : 0.0f, resolve(r.color, site.book.theme, DEFAULT_BAR), r.gradient};
}

// The leading digit of the set's name gives the count, held to 3 through 5; a name without one
// counts as 3.
std::uint32_t icon_count(std::string_view set) {
    if (set.empty() || set.front() < '0' || set.front() > '9') return 3;
    const auto digit = static_cast<std::uint32_t>(set.front() - '0');
    return std::clamp<std::uint32_t>(digit, 3, 5);
}

// The index is the number of limits the value reaches. With three icons and limits 33 and 67, a
// value of 50 reaches one and gets index 1; 80 gets index 2, or 0 when reversed.
std::uint32_t icon_index(const rule::IconSet& r, const RuleSite& site, const RuleStats& stats, double v) {
    const std::uint32_t n = icon_count(r.set);
    std::span<const orlith_model::features::CfValueKind> limits = r.thresholds;
    std::vector<orlith_model::features::CfValueKind> defaults;
    // The index in `r.thresholds` of limits[0]; none when the defaults stand in.
    std::optional<std::size_t> first = 0;
    // A full list has one threshold per icon, and its first is dropped because the lowest icon
    // needs no limit. A list one shorter is used whole; any other length falls back to the set's
    // defaults.
    if (limits.size() == n) {
        limits = limits.subspan(1);
        first = 1;
    } else if (limits.size() != n - 1) {
        defaults = orlith_model::features::default_icon_thresholds(r.set);
        limits = defaults;
        if (!limits.empty()) limits = limits.subspan(1);
        first.reset();
    }
    // Exceed holds positions in the rule's own list, hence the offset: with a full list, position
    // 2 is limit 1 here. Defaults are never strict.
    const auto strict = [&](std::size_t i) {
        return first && std::find(r.exceed.begin(), r.exceed.end(), *first + i) != r.exceed.end();
    };
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < limits.size(); ++i) {
        const double limit = threshold(site.book, site.sheet, site.row, site.col, stats, limits[i]);
        if (strict(i) ? v > limit : v >= limit) ++count;
    }
    // The count is unsigned, so the comparison keeps the subtraction from wrapping when there are
    // more limits than expected.
    if (r.reverse) count = count > n - 1 ? 0 : n - 1 - count;
    return std::min(count, n - 1);
}

}  // namespace

// Needs the statistics' numbers in ascending order, as gather leaves them, because the ends serve
// as minimum and maximum. Without numbers both are 0.
double threshold(const orlith_model::workbook::Workbook& book, std::uint32_t sheet, std::uint32_t row,
                 std::uint32_t col, const RuleStats& stats, const orlith_model::features::CfValueKind& kind) {
    const auto& numbers = stats.numbers;
    const double min = numbers.empty() ? 0.0 : numbers.front();
    const double max = numbers.empty() ? 0.0 : numbers.back();
    return std::visit(
        [&](const auto& k) -> double {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, kind::Min>) {
                return min;
            } else if constexpr (std::is_same_v<K, kind::Max>) {
                return max;
            } else if constexpr (std::is_same_v<K, kind::Number>) {
                return k.value;
            } else if constexpr (std::is_same_v<K, kind::Percent>) {
                return min + (max - min) * k.value / 100.0;
            } else if constexpr (std::is_same_v<K, kind::Percentile>) {
                if (numbers.empty()) return 0.0;
                // Interpolates between neighbouring ranks: for 10, 20, 30, 40 at 50 percent, g is
                // 1.5, so the result lies halfway between 20 and 30, at 25. The clamp keeps the
                // rank within the list.
                const double q = std::isnan(k.value) ? 0.0 : std::clamp(k.value / 100.0, 0.0, 1.0);
                const double g = static_cast<double>(numbers.size() - 1) * q;
                const auto i = orlith_core::num::saturating_cast<std::size_t>(std::floor(g));
                const auto j = orlith_core::num::saturating_cast<std::size_t>(std::ceil(g));
                const double a = i < numbers.size() ? numbers[i] : 0.0;
                const double b = j < numbers.size() ? numbers[j] : a;
                return a + (g - static_cast<double>(i)) * (b - a);
            } else {
                // The formula is evaluated as written at the tested cell, with no shift from the
                // anchor.
                return number_of(orlith_calc::recalc::evaluate(book, sheet, row, col, k.text), book.date_system);
            }
        },
        static_cast<const orlith_model::features::CfValueKind::variant&>(kind));
}

bool add_graphic(const orlith_model::features::CfRule& rule, const RuleSite& site, const RuleStats& stats,
                 CfLook& look) {
    if (const auto* scale = std::get_if<rule::ColorScale>(&rule)) {
        // An earlier rule's fill stands, and rules arrive in priority order, so the first scale
        // wins. True is returned even when nothing is added, which keeps graphical rules away from
        // matches.
        if (site.v.is_number() && !look.fill) look.fill = scale_color(*scale, site, stats, site.v.as_number());
        return true;
    }
    if (const auto* bar = std::get_if<rule::DataBar>(&rule)) {
        if (site.v.is_number() && !look.bar) {
            look.bar = bar_of(*bar, site, stats, site.v.as_number());
            // Only a bar that is actually taken can hide the value, and no later rule can show it
            // again.
            look.hide_value = look.hide_value || !bar->show_value;
        }
        return true;
    }
    if (const auto* icons = std::get_if<rule::IconSet>(&rule)) {
        if (site.v.is_number() && !look.icon) {
            look.icon = IconLook{icons->set, icon_index(*icons, site, stats, site.v.as_number())};
            look.hide_value = look.hide_value || !icons->show_value;
        }
        return true;
    }
    return false;
}

}  // namespace orlith_engine::cf
