/*
 * Turns the raw tokens of one section into what the renderers work from, and sorts the result into
 * a format category. The token kinds present decide the section kind, and each kind has its own
 * pass that settles ambiguous tokens such as m, commas, points and slashes. Tokens with no role in
 * the chosen kind fall back to literal text through push_lit, which merges neighbouring literals.
 * Grouping and scaling commas leave no token behind, only a flag or a count. The category is read
 * from those flags and the remaining tokens, so it needs an analysed section.
 */
#include <algorithm>
#include <utility>

#include "code_text.h"

namespace orlith_numfmt::parse {

namespace {

bool has_kind(const std::vector<Tok>& toks, Tok::Kind kind) {
    return std::any_of(toks.begin(), toks.end(), [kind](const Tok& t) { return t.kind == kind; });
}

// Appends a token, turning literal text into a merged Lit.
void keep(std::vector<Tok>& out, Tok tok) {
    if (tok.kind == Tok::Lit) {
        push_lit(out, tok.text);
    } else {
        out.push_back(std::move(tok));
    }
}

void keep_literally(std::vector<Tok>& out, const Tok& tok) { push_lit(out, tok.literal_text()); }

// Only the listed kinds survive; everything else reads as its literal text.
template <typename Keeps>
std::vector<Tok> keep_only(std::vector<Tok> toks, Keeps keeps) {
    // Fill, At, General and Date have empty literal text, so one that the predicate rejects
    // vanishes instead of showing something.
    std::vector<Tok> out;
    for (Tok& t : toks) {
        if (keeps(t.kind)) keep(out, std::move(t));
        else keep_literally(out, t);
    }
    return out;
}

bool is_date_unit(const Tok& t, DatePart::Unit a, DatePart::Unit b) {
    return t.kind == Tok::Date && (t.date.unit == a || t.date.unit == b);
}

// m and mm next to hours or seconds mean minutes.
void resolve_minutes(std::vector<Tok>& toks) {
    for (std::size_t i = 0; i < toks.size(); ++i) {
        Tok& t = toks[i];
        // Three or more letters are always a month. For m and mm only the nearest date token on
        // each side counts, with literals between them skipped: in h:mm the hour before decides,
        // in mm:ss the second after, and in yyyy-mm neither does, so it stays a month.
        if (t.kind != Tok::Date || t.date.unit != DatePart::Month || t.date.count > 2) continue;
        bool minutes = false;
        for (std::size_t j = i; j-- > 0;) {
            if (toks[j].kind != Tok::Date) continue;
            minutes = is_date_unit(toks[j], DatePart::Hour, DatePart::ElapsedHours);
            break;
        }
        if (!minutes) {
            for (std::size_t j = i + 1; j < toks.size(); ++j) {
                if (toks[j].kind != Tok::Date) continue;
                minutes = is_date_unit(toks[j], DatePart::Second, DatePart::ElapsedSeconds);
                break;
            }
        }
        if (minutes) t.date.unit = DatePart::Minute;
    }
}

std::vector<Tok> analyze_date(std::vector<Tok> toks) {
    // Must run while the tokens are still intact, because the loop below moves them out one by
    // one.
    resolve_minutes(toks);
    std::vector<Tok> out;
    for (std::size_t i = 0; i < toks.size(); ++i) {
        Tok& t = toks[i];
        if (t.kind == Tok::Date || t.kind == Tok::Fill) {
            out.push_back(std::move(t));
            continue;
        }
        if (t.kind == Tok::Point) {
            std::size_t zeros = 0;
            while (i + 1 + zeros < toks.size() && toks[i + 1 + zeros].kind == Tok::Digit && toks[i + 1 + zeros].ch == '0') ++zeros;
            if (zeros > 0) {
                // In ss.00 the point and both zeros become one SubSecond of count 2. Adding the
                // zeros to i skips them here, and the loop's own increment steps past the point. A
                // point with no zero after it stays a literal, as do digit placeholders elsewhere
                // in a date section.
                out.push_back(Tok::date_part({DatePart::SubSecond, detail::capped_count(zeros)}));
                i += zeros;
                continue;
            }
        }
        keep_literally(out, t);
    }
    return out;
}

void analyze_number(Section& s, std::vector<Tok> toks) {
    const std::size_t n = toks.size();
    // digit_follows[i]: the first token after i that is not a comma is a digit placeholder.
    std::vector<bool> digit_follows(n, false);
    // Runs from the right because a comma's answer is copied from the comma after it. In #,##0,,
    // the first comma gets true and the last two get false.
    for (std::size_t i = n; i-- > 0;) {
        if (i + 1 < n) {
            const Tok& next = toks[i + 1];
            digit_follows[i] = next.kind == Tok::Comma ? digit_follows[i + 1] : next.kind == Tok::Digit;
        }
    }
    // These need a look ahead: a comma or slash in the main loop depends on an exponent that may
    // come later.
    std::optional<std::size_t> last_exp;
    std::optional<std::size_t> first_digit;
    bool exp_after_first_digit = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (toks[i].kind == Tok::Digit && !first_digit) first_digit = i;
        if (toks[i].kind == Tok::Exp) {
            last_exp = i;
            if (first_digit) exp_after_first_digit = true;
        }
    }

    bool digit_seen = false, point_seen = false, in_exponent = false, slash_seen = false;
    bool last_was_accepted_slash = false;
    std::vector<Tok> out;
    for (std::size_t i = 0; i < n; ++i) {
        Tok& t = toks[i];
        bool accepted_slash = false;
        switch (t.kind) {
            case Tok::Digit:
                digit_seen = true;
                out.push_back(std::move(t));
                break;
            case Tok::Point:
                if (point_seen || in_exponent) {
                    push_lit(out, ".");
                } else {
                    point_seen = true;
                    out.push_back(std::move(t));
                }
                break;
            case Tok::Comma:
                // The order of these tests matters. #,##0,, sets grouping at the first comma and
                // scale 2 at the last two, dividing by 1,000,000. In 0,E+0 the exponent test comes
                // before scaling, so the comma does not divide. A comma ahead of the first digit,
                // or between decimals as in 0.0,0, is shown as text.
                if (digit_seen && digit_follows[i] && !point_seen && !in_exponent) {
                    s.grouping = true;
                } else if (exp_after_first_digit && digit_seen) {
                    // a separator inside a scientific mantissa shows nothing
                } else if (digit_seen && !digit_follows[i]) {
                    ++s.scale;
                } else {
                    push_lit(out, ",");
                }
                break;
            case Tok::Percent:
                // Counted wherever it stands and also kept as a token, so 0%% multiplies by 10,000
                // and still shows both signs.
                ++s.percent;
                out.push_back(std::move(t));
                break;
            case Tok::Exp:
                // Only the first exponent with a digit before it counts; others show as text.
                if (digit_seen && !in_exponent) {
                    s.exponent = in_exponent = true;
                    out.push_back(std::move(t));
                } else {
                    keep_literally(out, t);
                }
                break;
            case Tok::Slash: {
                // A fraction bar needs a denominator: a Denom right after it, or a digit
                // placeholder with nothing but literals between.
                bool bar = i + 1 < n && toks[i + 1].kind == Tok::Denom;
                if (!bar) {
                    std::size_t j = i + 1;
                    while (j < n && toks[j].kind == Tok::Lit) ++j;
                    bar = j < n && toks[j].kind == Tok::Digit;
                }
                const bool after_exponent = !last_exp || i > *last_exp;
                // Only the first qualifying slash becomes the bar. A point or accepted exponent
                // before it, or any Exp token after it, makes it literal, so a section is never
                // both fraction and scientific.
                if (bar && digit_seen && !in_exponent && !point_seen && !slash_seen && after_exponent) {
                    s.fraction = slash_seen = digit_seen = true;
                    point_seen = in_exponent = false;
                    accepted_slash = true;
                    out.push_back(std::move(t));
                } else {
                    push_lit(out, "/");
                }
                break;
            }
            case Tok::Denom:
                // Digits of a fixed denominator count only directly behind an accepted bar; after
                // a rejected slash they are plain text.
                if (last_was_accepted_slash) out.push_back(std::move(t));
                else keep_literally(out, t);
                break;
            case Tok::Lit:
            case Tok::Fill:
            case Tok::At:
                keep(out, std::move(t));
                break;
            case Tok::General:
            case Tok::Date:
                keep_literally(out, t);  // absent from number sections
                break;
        }
        last_was_accepted_slash = accepted_slash;
    }
    if (s.fraction) {
        // A point before the bar would have ruled the fraction out, so the points turned into text
        // here stand after it, as in 0/0.0.
        out = keep_only(std::move(out), [](Tok::Kind k) { return k != Tok::Point; });
    }
    s.toks = std::move(out);
}

}  // namespace

Section analyze(Raw raw) {
    Section s;
    s.cond = raw.cond;
    s.color = raw.color;
    s.currency = raw.currency;
    // Both flags are read before the tokens are moved away below, and are set whatever the section
    // kind.
    s.has_text = has_kind(raw.toks, Tok::At);
    s.fill = has_kind(raw.toks, Tok::Fill);
    // The first match wins: date parts outrank General, General outranks digits, and digits
    // outrank the text placeholder.
    if (has_kind(raw.toks, Tok::Date)) {
        s.kind = SectionKind::Date;
        s.toks = analyze_date(std::move(raw.toks));
    } else if (has_kind(raw.toks, Tok::General)) {
        s.kind = SectionKind::General;
        s.toks = keep_only(std::move(raw.toks), [](Tok::Kind k) { return k == Tok::Fill || k == Tok::General || k == Tok::Lit; });
    } else if (has_kind(raw.toks, Tok::Digit)) {
        s.kind = SectionKind::Number;
        s.has_digits = true;
        analyze_number(s, std::move(raw.toks));
    } else if (s.has_text) {
        s.kind = SectionKind::Text;
        s.toks = keep_only(std::move(raw.toks), [](Tok::Kind k) { return k == Tok::Fill || k == Tok::At || k == Tok::Lit; });
    } else {
        s.kind = SectionKind::Number;
        // No digits and no placeholder, as in an empty or purely literal section. has_digits stays
        // false, and commas and slashes become text because no digit is ever seen.
        analyze_number(s, std::move(raw.toks));
    }
    return s;
}

FormatKind category(const Section& s) noexcept {
    switch (s.kind) {
        case SectionKind::Number:
            // Order decides mixed sections: a percent sign outranks a currency symbol, and a fill
            // with digits makes Accounting even when a currency is present.
            if (s.fraction) return FormatKind::Fraction;
            if (s.exponent) return FormatKind::Scientific;
            if (s.percent > 0) return FormatKind::Percentage;
            if (s.has_digits && s.fill) return FormatKind::Accounting;
            if (s.has_digits && s.currency) return FormatKind::Currency;
            if (s.has_digits) return FormatKind::Number;
            return FormatKind::Custom;
        case SectionKind::Date:
            for (const Tok& t : s.toks) {
                // One year, month or day is enough for Date, so a combined date and time is a
                // Date. Minutes were split from months during analysis and do not count here.
                if (t.kind == Tok::Date && (t.date.unit == DatePart::Year || t.date.unit == DatePart::Month || t.date.unit == DatePart::Day)) {
                    return FormatKind::Date;
                }
            }
            return FormatKind::Time;
        case SectionKind::Text: return FormatKind::Text;
        case SectionKind::General: return FormatKind::General;
    }
    return FormatKind::Custom;
}

}  // namespace orlith_numfmt::parse
