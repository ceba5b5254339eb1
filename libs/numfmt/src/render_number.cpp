/*
 * Renders a number section in plain, scientific or fraction form. The value is scaled first, then
 * rounded to the places the section offers, and its digits are spread over slots that run parallel
 * to the tokens. assemble joins these slots with the literals in token order, so it has to run
 * after the slots and lead-ins are filled. Lead-ins hold text that no placeholder owns, such as
 * the exponent's sign.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "orlith_numfmt/decimal.h"
#include "render_work.h"

namespace orlith_numfmt::render {

namespace {

using parse::Section;
using parse::Tok;

constexpr int MAX_PERCENT_POWER = 20;
constexpr int MAX_SCALE_POWER = 110;

double scaled(const Section& s, double x) {
    x = std::fabs(x);
    // One percent sign turns 0.25 into 25. With an exponent the sign is printed but the value is
    // not multiplied.
    if (s.percent > 0 && !s.exponent) x *= std::pow(100.0, std::min(s.percent, MAX_PERCENT_POWER));
    if (s.scale > 0) x /= std::pow(1000.0, std::min(s.scale, MAX_SCALE_POWER));
    // An overflow from the percent power is held at the largest double, so the digit routines get
    // a finite value.
    return std::isfinite(x) ? x : std::numeric_limits<double>::max();
}

// An empty string counts as only zeros.
bool only_zeros(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

std::string grouped(std::string_view digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Fraction placeholders show their digit up to the last non-zero one; past it
// a 0 shows "0", a ? a blank and a # nothing.
void fill_fraction(const std::vector<Tok>& toks, const std::vector<std::size_t>& placeholders, std::string_view frac,
                   TokenOutputs& outputs) {
    // Fraction digits 500 under 0?# give 5, a blank and nothing.
    const std::size_t last_nonzero = frac.find_last_not_of('0');
    for (std::size_t j = 0; j < placeholders.size(); ++j) {
        std::string& out = outputs[placeholders[j]];
        if (last_nonzero != std::string_view::npos && j <= last_nonzero && j < frac.size()) {
            out.assign(1, frac[j]);
        } else {
            detail::show_unfilled(toks[placeholders[j]].ch, out);
        }
    }
}

struct Mantissa {
    decimal::Fixed digits;
    std::int32_t exponent = 0;
};

// The exponent is a multiple of the integer placeholder count. For 12345 under ##0.0E+0, step is
// 3, d.e is 4 and r is 1, so two integer digits and exponent 3 give 12.3E+3.
Mantissa scientific_mantissa(double x, std::size_t int_places, std::size_t frac_places) {
    const auto step = static_cast<std::int32_t>(std::max<std::size_t>(int_places, 1));
    Mantissa m;
    if (x == 0) {
        m.digits = {std::string(int_places, '0'), std::string(frac_places, '0')};
        return m;
    }
    const decimal::Digits d = decimal::decimal_digits(x);
    // Adding step corrects the negative remainder C++ gives: d.e = -4 with step 3 yields r = 2 and
    // exponent -6.
    const std::int32_t r = ((d.e % step) + step) % step;
    m.digits = decimal::fixed_from_digits(d, r, frac_places);
    m.exponent = d.e - r;
    // With step 3, 999.96 at one fraction digit rounds to 1000.0, so the exponent rises to 3 and
    // the digits are redone as 1.0.
    if (m.digits.int_part.size() > static_cast<std::size_t>(step)) {  // 9.999 rounded to 10.00
        m.exponent += step;
        m.digits = decimal::fixed_from_digits(d, d.e - m.exponent, frac_places);
    }
    if (m.digits.int_part.empty() && only_zeros(m.digits.frac_part)) m.exponent = 0;
    return m;
}

void write_exponent(const std::vector<Tok>& toks, std::size_t exp, const std::vector<std::size_t>& exp_places,
                    std::int32_t e, detail::Work& work) {
    const Tok& marker = toks[exp];
    const std::string letter(1, marker.upper ? 'E' : 'e');
    const std::string sign = e < 0 ? "-" : marker.plus ? "+" : "";
    char buf[12];
    // Widened before negation because the lowest 32-bit value has no positive 32-bit counterpart.
    const auto res = std::to_chars(buf, buf + sizeof buf, e < 0 ? -static_cast<std::int64_t>(e) : e);
    const std::string_view digits(buf, static_cast<std::size_t>(res.ptr - buf));
    if (exp_places.empty()) {
        work.outputs[exp] = letter + sign + std::string(digits);
        return;
    }
    work.outputs[exp] = letter;
    // The sign is a lead-in because fill_int clears the slots it writes, and literals may stand
    // between marker and digits.
    work.lead_ins.emplace_back(exp_places.front(), sign);
    fill_int(toks, exp_places, digits, false, false, work.outputs);
}

}  // namespace

namespace detail {

void assemble(const Section& section, const Work& work, Out& out) {
    for (std::size_t i = 0; i < section.toks.size(); ++i) {
        const Tok& t = section.toks[i];
        // A lead-in goes in front of its token, so an index equal to the token count would not be
        // written.
        for (const auto& [at, text] : work.lead_ins) {
            if (at == i) out.text += text;
        }
        switch (t.kind) {
            case Tok::Lit:
                out.text += section.fraction && work.replacements[i] ? *work.replacements[i] : t.text;
                break;
            case Tok::Digit:
            case Tok::Point:
            case Tok::Exp:
            case Tok::Slash:
            case Tok::Denom: out.text += work.outputs[i]; break;
            case Tok::Percent: out.text += '%'; break;
            case Tok::Fill:
                if (!out.fill) out.fill = Fill{t.ch, out.text.size()};
                break;
            default: break;
        }
    }
}

}  // namespace detail

Out render_number(const Section& section, double x) {
    x = scaled(section, x);
    const std::vector<Tok>& toks = section.toks;
    detail::WorkLease lease(toks.size(), section.fraction);
    detail::Work& work = lease.get();
    Out out;
    if (section.fraction) {
        detail::render_fraction(section, x, work);
        detail::assemble(section, work, out);
        return out;
    }

    std::optional<std::size_t> point, exp;
    for (std::size_t i = 0; i < toks.size(); ++i) {
        if (toks[i].kind == Tok::Point && !point) point = i;
        if (toks[i].kind == Tok::Exp && !exp) exp = i;
    }
    const std::size_t int_end = point ? *point : exp ? *exp : toks.size();
    auto& [int_places, frac_places, exp_places] = work.places;
    detail::collect_digit_indices(toks, 0, int_end, int_places);
    if (point) detail::collect_digit_indices(toks, *point + 1, exp ? *exp : toks.size(), frac_places);

    decimal::Fixed digits;
    if (exp) {
        const Mantissa m = scientific_mantissa(x, int_places.size(), frac_places.size());
        digits = m.digits;
        detail::collect_digit_indices(toks, *exp + 1, toks.size(), exp_places);
        write_exponent(toks, *exp, exp_places, m.exponent, work);
    } else {
        digits = decimal::fixed(x, frac_places.size());
    }

    // Judged on the rounded digits, so 0.004 under 0.00 counts as zero and the caller drops the
    // minus.
    out.all_zero = only_zeros(digits.int_part) && only_zeros(digits.frac_part);
    fill_int(toks, int_places, digits.int_part, section.grouping, false, work.outputs);
    // With neither point nor exponent the digits have no place to go, and a section of pure
    // literals shows none.
    if (int_places.empty() && !digits.int_part.empty() && (point || exp)) {
        // '.00' still shows the integer digits, in front of the point.
        work.lead_ins.emplace_back(int_end, section.grouping ? grouped(digits.int_part) : digits.int_part);
    }
    fill_fraction(toks, frac_places, digits.frac_part, work.outputs);
    if (point) work.outputs[*point].assign(1, '.');
    detail::assemble(section, work, out);
    return out;
}

}  // namespace orlith_numfmt::render
