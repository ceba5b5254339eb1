/*
 * Interprets the text between square brackets in a format code and records it in the section being
 * tokenized. The readers are tried in turn: colour name, colour number, comparison, currency
 * symbol, elapsed time. Colours and conditions set fields, so a later bracket replaces an earlier
 * one, while symbols and elapsed units are added to the tokens in place. Content that no reader
 * accepts leaves the section unchanged.
 */
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "code_text.h"
#include "orlith_core/decimal.h"
#include "orlith_core/utf8.h"

namespace orlith_numfmt::parse::detail {

namespace {

namespace utf8 = orlith_core::utf8;

std::optional<FmtColor> named_color(std::string_view t) {
    static constexpr std::array<std::pair<std::string_view, FmtColor::Name>, 8> names{{
        {"black", FmtColor::Black}, {"blue", FmtColor::Blue}, {"cyan", FmtColor::Cyan},
        {"green", FmtColor::Green}, {"magenta", FmtColor::Magenta}, {"red", FmtColor::Red},
        {"white", FmtColor::White}, {"yellow", FmtColor::Yellow},
    }};
    for (const auto& [n, c] : names) {
        if (t == n) return FmtColor{c};
    }
    return std::nullopt;
}

// "color 5": an unsigned number (optional plus) of 1 to 56.
std::optional<FmtColor> indexed_color(std::string_view t) {
    constexpr std::string_view prefix = "color";
    if (!t.starts_with(prefix)) return std::nullopt;
    std::string_view rest = utf8::trim(t.substr(prefix.size()));
    // from_chars takes no plus sign, so it is removed first.
    if (rest.starts_with('+')) rest.remove_prefix(1);
    std::uint8_t n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // The whole rest must be a number: 5x stops early, and 300 does not fit the 8-bit result and
    // reports an error.
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    if (n < 1 || n > 56) return std::nullopt;
    return FmtColor::indexed(n);
}

std::optional<Condition> condition(std::string_view t) {
    if (t.empty() || (t[0] != '=' && t[0] != '<' && t[0] != '>')) return std::nullopt;
    CmpOp op;
    std::size_t len = 2;
    // Two-character operators are tested first; otherwise <=100 would read as < followed by =100.
    if (t.starts_with("<=")) op = CmpOp::Le;
    else if (t.starts_with(">=")) op = CmpOp::Ge;
    else if (t.starts_with("<>")) op = CmpOp::Ne;
    else {
        len = 1;
        op = t[0] == '=' ? CmpOp::Eq : t[0] == '<' ? CmpOp::Lt : CmpOp::Gt;
    }
    const std::optional<double> threshold = orlith_core::num::read_decimal(utf8::trim(t.substr(len)));
    if (!threshold || !std::isfinite(*threshold)) return std::nullopt;
    return Condition{op, *threshold};
}

std::optional<DatePart> elapsed_unit(std::string_view t) {
    // All letters must be the same: hh gives elapsed hours with count 2, hm gives nothing.
    if (t.empty() || t.find_first_not_of(t[0]) != std::string_view::npos) return std::nullopt;
    const std::uint8_t count = capped_count(t.size());
    switch (t[0]) {
        case 'h': return DatePart{DatePart::ElapsedHours, count};
        case 'm': return DatePart{DatePart::ElapsedMinutes, count};
        case 's': return DatePart{DatePart::ElapsedSeconds, count};
        default: return std::nullopt;
    }
}

}  // namespace

void read_bracket(std::string_view content, Raw& raw) {
    // Matching uses a trimmed lowercase copy; the currency branch reads the original content, so
    // the symbol keeps its case.
    const std::string t = utf8::ascii_lowercase(utf8::trim(content));
    if (auto c = named_color(t)) {
        raw.color = c;
    } else if (auto c = indexed_color(t)) {
        raw.color = c;
    } else if (!t.empty() && (t[0] == '=' || t[0] == '<' || t[0] == '>')) {
        // A comparison with an unreadable threshold is dropped here and keeps any earlier
        // condition.
        if (auto cond = condition(t)) raw.cond = cond;
    } else if (content.starts_with('$')) {
        // [$€-407]: the symbol runs to the hyphen; the locale code is ignored.
        const std::string_view rest = content.substr(1);
        // Without a hyphen the symbol is the whole rest. In [$-409] it is empty, so no text is
        // added and the section is not marked as currency.
        const std::string_view symbol = rest.substr(0, rest.find('-'));
        if (!symbol.empty()) {
            push_lit(raw.toks, symbol);
            raw.currency = true;
        }
    } else if (auto part = elapsed_unit(t)) {
        raw.toks.push_back(Tok::date_part(*part));
    }
}

}  // namespace orlith_numfmt::parse::detail
