/*
 * Turns fitted trendlines into the text of their equation and R² labels. equation picks a layout
 * by kind: exponential and power have fixed patterns, while the others pass coefficient and suffix
 * pairs to terms, which handles signs and omissions. Numbers in all of them go through num_text,
 * which decides between fixed and scientific notation.
 */
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <variant>

#include "orlith_chart/trend.h"

namespace orlith_chart::trend {
namespace {

using orlith_model::features::TrendlineKind;

// The power suffixes of a polynomial term; higher powers would show plain "x".
constexpr std::array<std::string_view, 7> POWER_SUFFIX = {"", "x", "x²", "x³", "x⁴", "x⁵", "x⁶"};

std::string chars(double v, std::chars_format format) {
    std::array<char, 512> buffer;  // fixed notation of a value below 1e11 with four decimals fits easily
    const auto done = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, format, 4);
    return std::string(buffer.data(), done.ptr);
}

}  // namespace

std::string trim_zeros(std::string s) {
    // Without this return "100" would lose its zeros and become "1". With a point, "1.5000"
    // becomes "1.5" and "2.0000" becomes "2".
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string num_text(double v) {
    if (!std::isfinite(v)) return "#NUM!";
    if (v == 0) return "0";
    if (std::abs(v) >= 1e-4 && std::abs(v) < 1e11) {
        std::string fixed = trim_zeros(chars(v, std::chars_format::fixed));
        return fixed == "-0" ? "0" : fixed;
    }
    const std::string sci = chars(v, std::chars_format::scientific);  // "1.2346e+05"
    // The mantissa is trimmed apart from the exponent: 0.00002 arrives as "2.0000e-05" and leaves
    // as "2E-05".
    const std::size_t e = sci.find('e');
    std::string out = trim_zeros(sci.substr(0, e));
    out += 'E';
    out += sci[e + 1];
    std::string digits = sci.substr(e + 2);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return out + digits;
}

std::string terms(std::span<const std::pair<double, std::string_view>> list) {
    std::string out = "y = ";
    bool written = false;
    for (const auto& [c, suffix] : list) {
        // The magnitude is formatted alone because the sign becomes the joining operator: -1 with
        // "x" and 2 with no suffix give "y = -x + 2".
        const std::string t = num_text(std::abs(c));
        if (t == "0") continue;
        if (written) {
            out += c < 0 ? " - " : " + ";
        } else if (c < 0) {
            out += '-';
        }
        // The test is on rounded text, so 1.00001 before "x" is dropped too; a constant of 1 must
        // still be shown.
        if (t != "1" || suffix.empty()) out += t;
        out += suffix;
        written = true;
    }
    if (!written) out += '0';
    return out;
}

std::string TrendFit::equation() const {
    const double c0 = coefs.empty() ? 0.0 : coefs[0];
    const double c1 = coefs.size() > 1 ? coefs[1] : 0.0;
    if (std::holds_alternative<TrendlineKind::Exponential>(kind)) {
        // These kinds were fitted in ln y, so exp turns c0 back into the factor in front; c0 = 0
        // prints as 1.
        return "y = " + num_text(std::exp(c0)) + "e^(" + num_text(c1) + "x)";
    }
    if (std::holds_alternative<TrendlineKind::Power>(kind)) {
        return "y = " + num_text(std::exp(c0)) + "x^" + num_text(c1);
    }
    if (std::holds_alternative<TrendlineKind::Logarithmic>(kind)) {
        const std::array<std::pair<double, std::string_view>, 2> list = {{{c1, "ln(x)"}, {c0, ""}}};
        return terms(list);
    }
    std::vector<std::pair<double, std::string_view>> list;
    for (std::size_t p = coefs.size(); p-- > 0;) {
        list.emplace_back(coefs[p], p < POWER_SUFFIX.size() ? POWER_SUFFIX[p] : "x");
    }
    return terms(list);
}

std::string TrendFit::r_squared() const { return r2 ? "R² = " + num_text(*r2) : "R² = #N/A"; }

}  // namespace orlith_chart::trend
