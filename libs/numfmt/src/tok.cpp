/*
 * Builds, compares and prints the tokens of a format section. The factories set only the fields
 * their kind uses, and the comparisons read only those same fields, so leftovers in the others
 * never make two tokens differ. A new kind therefore needs a factory, a case in the comparison and
 * one in append_literal_text.
 */
#include <utility>

#include "orlith_numfmt/parse.h"

namespace orlith_numfmt::parse {

bool operator==(const DatePart& a, const DatePart& b) noexcept {
    if (a.unit != b.unit) return false;
    switch (a.unit) {
        case DatePart::AmPm: return true;
        // Compares the letters as typed, so A/P and a/p are different parts.
        case DatePart::AP: return a.am == b.am && a.pm == b.pm;
        default: return a.count == b.count;
    }
}

// Sets no kind, so it relies on a new Tok starting out as Lit.
Tok Tok::lit(std::string text) {
    Tok t;
    t.text = std::move(text);
    return t;
}

Tok Tok::digit(char c) {
    Tok t = of(Digit);
    t.ch = static_cast<unsigned char>(c);
    return t;
}

Tok Tok::exp(bool upper, bool plus) {
    Tok t = of(Exp);
    t.upper = upper;
    t.plus = plus;
    return t;
}

Tok Tok::denom(std::string digits) {
    Tok t = of(Denom);
    t.text = std::move(digits);
    return t;
}

Tok Tok::fill(char32_t c) {
    Tok t = of(Fill);
    t.ch = c;
    return t;
}

Tok Tok::date_part(DatePart part) {
    Tok t = of(Date);
    t.date = part;
    return t;
}

Tok Tok::of(Kind kind) {
    Tok t;
    t.kind = kind;
    return t;
}

// Appends the token as plain characters, such as E+ for an upper-case exponent with a plus. Fill,
// At, General and Date append nothing.
void Tok::append_literal_text(std::string& out) const {
    switch (kind) {
        case Lit:
        case Denom: out += text; break;
        case Digit: out.push_back(static_cast<char>(ch)); break;
        case Point: out.push_back('.'); break;
        case Comma: out.push_back(','); break;
        case Percent: out.push_back('%'); break;
        case Slash: out.push_back('/'); break;
        case Exp:
            out.push_back(upper ? 'E' : 'e');
            out.push_back(plus ? '+' : '-');
            break;
        case Fill:
        case At:
        case General:
        case Date: break;
    }
}

std::string Tok::literal_text() const {
    std::string out;
    append_literal_text(out);
    return out;
}

bool operator==(const Tok& a, const Tok& b) noexcept {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Tok::Lit:
        case Tok::Denom: return a.text == b.text;
        case Tok::Digit:
        case Tok::Fill: return a.ch == b.ch;
        case Tok::Exp: return a.upper == b.upper && a.plus == b.plus;
        case Tok::Date: return a.date == b.date;
        default: return true;
    }
}

// A NaN x fails each comparison except Ne, which it always passes.
bool Condition::holds(double x) const noexcept {
    switch (op) {
        case CmpOp::Eq: return x == threshold;
        case CmpOp::Ne: return x != threshold;
        case CmpOp::Lt: return x < threshold;
        case CmpOp::Le: return x <= threshold;
        case CmpOp::Gt: return x > threshold;
        case CmpOp::Ge: return x >= threshold;
    }
    return false;
}

// Merges neighbouring literals, so a and b pushed in turn become one token ab. Empty text adds no
// token, so an empty pair of quotes leaves no trace.
void push_lit(std::vector<Tok>& toks, std::string_view text) {
    if (text.empty()) return;
    if (!toks.empty() && toks.back().kind == Tok::Lit) {
        toks.back().text += text;
    } else {
        toks.push_back(Tok::lit(std::string(text)));
    }
}

}  // namespace orlith_numfmt::parse
