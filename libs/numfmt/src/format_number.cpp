/*
 * Turns one double into display text under a parsed format. The section is picked first, by sign
 * or by its conditions, then rendered from the magnitude in most kinds, and last a minus sign is
 * put back where a single numeric section serves both signs. When no numeric section fits, the
 * number is shown in General style, and a date that cannot be shown becomes a row of hashes.
 */
#include <cmath>

#include "orlith_numfmt/decimal.h"
#include "orlith_numfmt/number_format.h"

namespace orlith_numfmt {

namespace {

using parse::Section;
using parse::SectionKind;

constexpr std::size_t GENERAL_WIDTH = 11;
constexpr std::string_view NO_ROOM = "########";

FormattedNumber general_fallback(double x) {
    FormattedNumber r;
    r.formatted.text = decimal::format_general_fit(x, GENERAL_WIDTH).value_or(std::string(NO_ROOM));
    r.formatted.numeric = true;
    return r;
}

FormattedNumber date_overflow(const Section& section) {
    FormattedNumber r;
    r.formatted.text = NO_ROOM;
    r.formatted.color = section.color;
    r.formatted.numeric = true;
    r.date_overflow = true;
    return r;
}

// The index of the section that shows x; may be past the numeric sections.
std::size_t choose_section(const std::vector<Section>& sections, std::size_t n, double x) {
    const auto& first = sections[0].cond;
    const std::optional<parse::Condition> second = sections.size() > 1 ? sections[1].cond : std::nullopt;
    // Without conditions the sign decides: with three sections, 5 gives 0, -5 gives 1 and 0 gives
    // 2; with one section the index is 0 for either sign.
    if (!first && (n == 1 || !second)) {
        if (x < 0 && n >= 2) return 1;
        if (x == 0 && n >= 3) return 2;
        return 0;
    }
    if (first && first->holds(x)) return 0;
    // With a lone condition the next index takes the rest. Under one section [>5], 3 gives index
    // 1, which is not below n, so the caller falls back to General.
    if (first && !second) return 1;
    if (second && second->holds(x)) return 1;
    return first ? 2 : 0;
}

}  // namespace

FormattedNumber NumberFormat::format_number(double x, orlith_core::date::DateSystem system) const {
    const Inner& in = *inner_;
    const std::size_t n = in.numeric_sections;
    if (in.general || n == 0 || n > in.sections.size()) return general_fallback(x);
    const std::size_t index = choose_section(in.sections, n, x);
    if (index >= n) return general_fallback(x);

    const Section& section = in.sections[index];
    const bool minus = n == 1 && x < 0;
    const double magnitude = std::fabs(x);
    render::Out out;
    switch (section.kind) {
        case SectionKind::Number: out = render::render_number(section, magnitude); break;
        case SectionKind::General:
            // One of the 11 characters is kept for the minus sign added below.
            out = render::render_general(section, minus ? GENERAL_WIDTH - 1 : GENERAL_WIDTH, magnitude);
            break;
        case SectionKind::Text:
            // x goes in signed here, which is why the Text kind is left out when the minus is
            // added.
            out = render::render_text(section, decimal::format_general_fit(x, GENERAL_WIDTH).value_or(std::string()));
            break;
        case SectionKind::Date: {
            if (minus) return date_overflow(section);
            std::optional<render::Out> date = render::render_date(section, system, magnitude);
            if (!date) return date_overflow(section);
            out = std::move(*date);
            break;
        }
    }
    // A value that rounds to zero loses its sign: -0.001 under 0.00 shows 0.00.
    if (minus && section.kind != SectionKind::Text && !out.all_zero) out.prepend("-");

    FormattedNumber r;
    r.formatted.text = std::move(out.text);
    r.formatted.fill = out.fill;
    r.formatted.color = section.color;
    r.formatted.numeric = true;
    return r;
}

}  // namespace orlith_numfmt
