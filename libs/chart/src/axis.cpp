#include "orlith_chart/axis.h"

#include <array>
#include <charconv>
#include <cmath>

#include "orlith_core/date.h"
#include "orlith_core/num.h"
#include "orlith_core/number_text.h"
#include "orlith_core/utf8.h"
#include "orlith_core/value.h"
#include "orlith_numfmt/format_value.h"
#include "orlith_numfmt/parse_cache.h"

namespace orlith_chart::axis {
namespace {

constexpr double LIMIT = 1e300;
constexpr std::size_t MAX_LABEL_CHARS = 40;

// Not finite → 0; otherwise within ±1e300, so that spans and products stay finite.
double sanitise(double v) { return std::isfinite(v) ? std::fmin(std::fmax(v, -LIMIT), LIMIT) : 0.0; }

int intervals(double lo, double hi, double s) {
    const double n = std::ceil(hi / s - 1e-9) - std::floor(lo / s + 1e-9);
    return orlith_core::num::saturating_cast<int>(n);
}

double snap_zero(double v, double step) { return std::fabs(v) < 1e-9 * step ? 0.0 : v; }

// The first round step that covers lo … hi in at most 8 intervals.
double find_step(double lo, double hi, double span) {
    const double e = std::floor(std::log10(span / 8));
    for (double k = e - 1; k <= e + 2; k += 1) {
        const double p = std::pow(10.0, k);
        for (double s : {p, p * 2, p * 5}) {
            if (std::isfinite(s) && s > 0 && intervals(lo, hi, s) <= 8) return s;
        }
    }
    return span;
}

std::string fixed_text(double v, int decimals) {
    std::array<char, 400> buf;
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return orlith_core::value::number_to_text(v);
    return std::string(buf.data(), res.ptr);
}

bool only_zero_digits(std::string_view text) {
    while (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return text.find_first_not_of("0.") == std::string_view::npos;
}

std::string first_chars(std::string text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) orlith_core::utf8::decode(text, pos);
    text.resize(pos);
    return text;
}

}  // namespace

Scale nice_scale(double a, double b, bool zero) {
    a = sanitise(a);
    b = sanitise(b);
    double lo = std::fmin(a, b);
    double hi = std::fmax(a, b);
    if (zero) {
        lo = std::fmin(lo, 0.0);
        hi = std::fmax(hi, 0.0);
    } else {
        if (lo > 0 && (a == b || lo < 5 * hi / 6)) lo = 0;
        if (hi < 0 && (lo == hi || hi > 5 * lo / 6)) hi = 0;
    }
    if (lo == hi) return Scale{0, 1, 0.2};
    const double pad = 0.05 * (hi - lo);
    if (lo < 0) lo -= pad;
    if (hi > 0) hi += pad;
    const double span = hi - lo;
    if (!std::isfinite(span) || !(span > 0)) return Scale{0, 1, 0.2};
    const double step = find_step(lo, hi, span);
    const double nlo = snap_zero(std::floor(lo / step + 1e-9) * step, step);
    const double nhi = snap_zero(std::ceil(hi / step - 1e-9) * step, step);
    if (std::isfinite(nlo) && std::isfinite(nhi) && nlo < nhi) return Scale{nlo, nhi, step};
    return Scale{lo, hi, step};
}

namespace {

constexpr int MAX_TICKS = 50;

// Powers of the base from the first at or below lo to the first at or above hi.
Scale log_scale(const orlith_model::features::AxisScale& own, double lo, double hi) {
    const double base = *own.log_base;
    const auto power = [base](double v, double (*round)(double)) { return std::pow(base, round(std::log(v) / std::log(base))); };
    const double low = lo > 0 && std::isfinite(lo) ? power(lo, std::floor) : 1.0;
    const double high = hi > 0 && std::isfinite(hi) ? power(hi, std::ceil) : base;
    Scale s{own.min && *own.min > 0 ? *own.min : low, own.max && *own.max > 0 ? *own.max : high, base, base};
    if (!(s.min < s.max) || !std::isfinite(s.max)) s.max = s.min * base;
    if (!std::isfinite(s.max)) s = Scale{1, base, base, base};
    return s;
}

}  // namespace

Scale own_scale(const Scale& automatic, const orlith_model::features::AxisScale& own, double lo, double hi) {
    Scale s = automatic;
    if (own.log_base && *own.log_base > 1) {
        s = log_scale(own, lo, hi);
    } else {
        const double min = own.min && std::isfinite(*own.min) ? sanitise(*own.min) : s.min;
        const double max = own.max && std::isfinite(*own.max) ? sanitise(*own.max) : s.max;
        if (min < max) {
            s.min = min;
            s.max = max;
        }
        const double span = s.max - s.min;
        if (own.major_unit && std::isfinite(*own.major_unit) && *own.major_unit > 0 && span / *own.major_unit <= MAX_TICKS)
            s.step = *own.major_unit;
        else if (span / s.step > MAX_TICKS)
            s.step = find_step(s.min, s.max, span);
    }
    s.reversed = own.reversed;
    return s;
}

std::vector<double> Scale::ticks() const {
    if (log_base > 1) {
        std::vector<double> out;
        for (double t = min; t <= max * (1 + 1e-9) && out.size() <= MAX_TICKS && std::isfinite(t); t *= log_base)
            out.push_back(t);
        return out.empty() ? std::vector<double>{min} : out;
    }
    const double span = max - min;
    if (!std::isfinite(span) || !(span > 0) || !std::isfinite(step) || !(step > 0)) return {min};
    const int n = std::min(std::max(orlith_core::num::saturating_cast<int>(std::round(span / step)), 1), MAX_TICKS);
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = std::round((min + i * step) / step) * step;
        out.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
    }
    return out;
}

Fmt Fmt::make(std::string_view code) {
    code = orlith_core::utf8::trim(code);
    if (code.empty() || orlith_core::utf8::eq_ignore_ascii_case(code, "General")) {
        return Fmt{orlith_numfmt::parse_cache::get("General"), true};
    }
    return Fmt{orlith_numfmt::parse_cache::get(code), false};
}

std::string Fmt::format(double v, std::optional<double> step) const {
    v = sanitise(v);
    if (step && *step > 0 && std::fabs(v / *step) < 1e-9) v = 0;
    if (general) {
        if (v == 0) return "0";
        const double av = std::fabs(v);
        if (step && std::isfinite(*step) && *step > 0 && av >= 1e-9 && av < 1e11) {
            const double d = std::fmin(std::fmax(-std::floor(std::log10(*step)), 0.0), 10.0);
            std::string text = fixed_text(v, orlith_core::num::saturating_cast<int>(d));
            return only_zero_digits(text) ? "0" : text;
        }
        return orlith_core::value::number_to_text(v);
    }
    std::string text = orlith_numfmt::format_value(orlith_core::value::Value::number(v), parsed,
                                                   orlith_core::date::DateSystem::D1900)
                           .text;
    return first_chars(std::move(text), MAX_LABEL_CHARS);
}

}  // namespace orlith_chart::axis
