/*
 * Renders a number as a fraction, with or without a separate whole part. render_fraction splits
 * the tokens around the slash into whole, numerator and denominator placeholders, picks a ratio
 * for a fixed or a searched denominator, carries a ratio of one or more into the whole part, and
 * then fills the output slots. Parts that would show nothing are blanked so that neighbouring
 * literals do not stand alone. The caller joins the slots afterwards.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "orlith_core/num.h"
#include "orlith_numfmt/decimal.h"
#include "render_work.h"

namespace orlith_numfmt::render::detail {

namespace {

using orlith_core::num::checked_add;
using orlith_core::num::checked_mul;
using orlith_core::num::saturating_cast;
using parse::Section;
using parse::Tok;

constexpr std::uint64_t MAX_FIXED_DENOMINATOR = 1'000'000'000;
constexpr double HUGE_FRACTION = 1e15;
constexpr std::uint64_t U64_MAX = std::numeric_limits<std::uint64_t>::max();

struct Ratio {
    std::uint64_t num = 0;
    std::uint64_t den = 1;
};

std::uint64_t round_half_away(double v) { return saturating_cast<std::uint64_t>(std::round(v)); }

// Computes a * b + c, stopping at the largest 64-bit value instead of wrapping.
std::uint64_t saturating_mul_add(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    const auto product = checked_mul(a, b);
    if (!product) return U64_MAX;
    return checked_add(*product, c).value_or(U64_MAX);
}

// The best fraction with a denominator up to maxden: the last convergent of the
// continued fraction, or the semiconvergent after it when that is strictly closer.
Ratio searched_fraction(double v, std::uint64_t maxden) {
    if (!(v > 0) || !std::isfinite(v)) return {0, 1};
    if (v >= HUGE_FRACTION) return {round_half_away(v), 1};
    // The p values are numerators and the q values denominators of the last two convergents. For
    // 0.305 and maxden 9 the loop accepts 0/1 and 1/3, then stops because 3/10 is too fine.
    std::uint64_t p_prev2 = 0, p_prev = 1, q_prev2 = 1, q_prev = 0;
    bool accepted = false;
    double t = v;
    for (int iter = 0; iter < 64; ++iter) {
        const double a_float = std::floor(t);
        if (a_float > HUGE_FRACTION) break;
        const auto a = static_cast<std::uint64_t>(a_float);
        const auto aq = checked_mul(a, q_prev);
        const auto q = aq ? checked_add(*aq, q_prev2) : std::nullopt;
        if (!q || *q > maxden) break;
        const auto ap = checked_mul(a, p_prev);
        const auto p = ap ? checked_add(*ap, p_prev2) : std::nullopt;
        if (!p) break;
        p_prev2 = p_prev, p_prev = *p, q_prev2 = q_prev, q_prev = *q;
        accepted = true;
        // A remainder this small means the expansion has ended; its reciprocal would be rounding
        // noise or a division by zero.
        if (t - a_float < 1e-12) break;
        t = 1 / (t - a_float);
    }
    // Guards the division by q_prev, which is 0 until a step is accepted.
    if (!accepted) return {round_half_away(v), 1};
    // m is the largest multiple that keeps the denominator within maxden. In the 0.305 case m = (9
    // - 1) / 3 = 2 gives 2/7, which misses by 0.019 against 0.028 for 1/3 and wins.
    const std::uint64_t m = (maxden - q_prev2) / q_prev;
    const Ratio best{p_prev, q_prev};
    const Ratio candidate{saturating_mul_add(m, p_prev, p_prev2), saturating_mul_add(m, q_prev, q_prev2)};
    const auto distance = [v](Ratio r) { return std::fabs(v - static_cast<double>(r.num) / static_cast<double>(r.den)); };
    return distance(candidate) < distance(best) ? candidate : best;
}

std::uint64_t read_denominator(std::string_view digits) {
    // Text that is not a plain number, or does not fit 64 bits, ends at the same cap as one that
    // is too large.
    std::uint64_t d = MAX_FIXED_DENOMINATOR;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return MAX_FIXED_DENOMINATOR;
    return std::min(d, MAX_FIXED_DENOMINATOR);
}

std::string decimal_text(std::uint64_t n) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, res.ptr);
}

bool any_placeholder(const std::vector<Tok>& toks, const std::vector<std::size_t>& places, char c) {
    return std::any_of(places.begin(), places.end(), [&](std::size_t i) { return toks[i].ch == static_cast<char32_t>(c); });
}

bool any_digit_shown(const std::vector<std::size_t>& places, const TokenOutputs& outputs) {
    return std::any_of(places.begin(), places.end(), [&](std::size_t i) {
        return outputs[i].find_first_of("0123456789") != std::string::npos;
    });
}

// Denominators are left-aligned: the i-th placeholder takes the i-th character,
// the last one the rest.
void fill_denominator(const std::vector<Tok>& toks, const std::vector<std::size_t>& places, std::uint64_t den,
                      TokenOutputs& outputs) {
    std::string text = decimal_text(den);
    const auto zero_places = static_cast<std::size_t>(
        std::count_if(places.begin(), places.end(), [&](std::size_t i) { return toks[i].ch == '0'; }));
    if (text.size() < zero_places) text.insert(0, zero_places - text.size(), '0');
    for (std::size_t k = 0; k < places.size(); ++k) {
        std::string& out = outputs[places[k]];
        if (k < text.size()) {
            out = k + 1 == places.size() ? text.substr(k) : text.substr(k, 1);
        } else {
            show_unfilled(toks[places[k]].ch, out);
        }
    }
}

}  // namespace

void render_fraction(const Section& section, double x, Work& work) {
    const std::vector<Tok>& toks = section.toks;
    const auto slash_it = std::find_if(toks.begin(), toks.end(), [](const Tok& t) { return t.kind == Tok::Slash; });
    if (slash_it == toks.end() || slash_it == toks.begin()) return;
    const auto slash = static_cast<std::size_t>(slash_it - toks.begin());

    // Structure: [whole placeholders] ... numerator run / denominator.
    std::size_t num_end = slash;
    while (num_end > 0 && toks[num_end - 1].kind != Tok::Digit) --num_end;
    if (num_end == 0) return;
    // The numerator is the unbroken digit run nearest the slash; digit placeholders further left
    // belong to the whole part.
    std::size_t num_start = num_end - 1;
    while (num_start > 0 && toks[num_start - 1].kind == Tok::Digit) --num_start;
    auto& [whole_places, num_places, den_places] = work.places;
    collect_digit_indices(toks, 0, num_start, whole_places);
    collect_digit_indices(toks, num_start, num_end, num_places);

    std::optional<std::uint64_t> fixed_den;
    std::size_t range_end;
    if (slash + 1 < toks.size() && toks[slash + 1].kind == Tok::Denom) {
        fixed_den = read_denominator(toks[slash + 1].text);
        range_end = slash + 2;
    } else {
        std::size_t j = slash + 1;
        while (j < toks.size() && toks[j].kind == Tok::Lit) ++j;
        range_end = j;
        while (range_end < toks.size() && toks[range_end].kind == Tok::Digit) den_places.push_back(range_end++);
    }
    const std::size_t blank_start = whole_places.empty() ? num_start : whole_places.back() + 1;

    const bool has_whole = !whole_places.empty();
    // Without whole placeholders the value stays in one piece: 2.5 under ?/? becomes 5/2.
    double whole = has_whole ? std::floor(x) : 0;
    const double v = x - whole;
    Ratio r;
    if (fixed_den) {
        // A fixed denominator is not reduced: 0.5 over 8 gives 4/8.
        r = {round_half_away(v * static_cast<double>(*fixed_den)), *fixed_den};
    } else {
        // Seven placeholders or more search up to 9,999,999; none counts as one, which allows up
        // to 9.
        const std::size_t k = den_places.empty() ? 1 : std::min<std::size_t>(den_places.size(), 7);
        std::uint64_t maxden = 1;
        for (std::size_t i = 0; i < k; ++i) maxden *= 10;
        r = searched_fraction(v, maxden - 1);
    }
    // Rounding can reach a full unit: 1.99 under # ?/? finds 1/1 and becomes 2 with numerator 0.
    if (has_whole && r.num >= r.den) {
        whole += static_cast<double>(r.num / r.den);
        r.num %= r.den;
    }
    const std::string whole_text = whole >= 1 ? decimal::fixed(whole, 0).int_part : std::string();

    work.outputs[slash].assign(1, '/');
    if (has_whole) {
        // A zero numerator hides the fraction unless a 0 placeholder asks for it.
        const bool shown = r.num != 0 || any_placeholder(toks, num_places, '0');
        const bool question_marks = any_placeholder(toks, whole_places, '?') || any_placeholder(toks, num_places, '?');
        if (shown) {
            // When both parts are zero the whole part still shows a 0, unless its last placeholder
            // is #.
            const bool zero_last = whole_text.empty() && r.num == 0 && toks[whole_places.back()].ch != '#';
            fill_int(toks, whole_places, whole_text, section.grouping, zero_last, work.outputs);
            // With no whole digit, as for 0.5 under # #/#, the literal between whole and numerator
            // goes, leaving 1/2; a ? keeps its width.
            if (!any_digit_shown(whole_places, work.outputs)) {
                blank_range(toks, blank_start, num_start, question_marks, work.outputs, work.replacements);
            }
        } else {
            // Here the whole part must show a digit, so 0 gives 0 even under #; the slash set
            // above is blanked too.
            fill_int(toks, whole_places, whole_text, section.grouping, true, work.outputs);
            blank_range(toks, blank_start, range_end, question_marks || any_placeholder(toks, den_places, '?'),
                        work.outputs, work.replacements);
            return;
        }
    }
    fill_int(toks, num_places, decimal_text(r.num), false, true, work.outputs);
    if (fixed_den) {
        work.outputs[slash + 1] = decimal_text(*fixed_den);
    } else {
        fill_denominator(toks, den_places, r.den, work.outputs);
    }
}

}  // namespace orlith_numfmt::render::detail
