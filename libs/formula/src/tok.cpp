/*
 * Builds lexer tokens, compares them and prints them for debugging. A token is a kind plus the
 * payload fields that kind uses; several kinds share the text field. The factories start from make
 * and then fill in the payload, while printing and equality switch on the kind and leave unrelated
 * fields alone.
 */
#include <charconv>
#include <cmath>

#include "excerpt.h"
#include "orlith_formula/lexer.h"

namespace orlith_formula::lexer {

namespace {

// Indexed by the Kind value in debug, so the order must follow the enumeration; a kind added there
// needs its name at the same position here.
constexpr std::string_view KIND_NAMES[] = {
    "Number", "Text", "Bool", "Error", "Word", "Sheet", "Func", "Struct", "Op", "LParen",
    "RParen", "LBrace", "RBrace", "Comma", "Semicolon", "Colon", "Trim", "Space", "Eof",
};

// Shortest round-trip digits; ".0" after integral values; exponent form (1e16, 2.5e-5)
// from 1e16 up and below 1e-4.
void append_number(std::string& out, double value) {
    // Infinities and NaN go first, since their text has no exponent or decimal point for the steps
    // below to work on.
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    // Large enough for both forms: the fixed one is used only for zero and from 1e-4 up to 1e16,
    // so it has at most 16 digits before the point and about 20 after it.
    char buf[64];
    const double magnitude = std::fabs(value);
    // Zero is below 1e-4 but has no useful exponent, so it is sent to the fixed form and prints as
    // 0.0.
    if (magnitude != 0 && (magnitude >= 1e16 || magnitude < 1e-4)) {
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
        const std::string_view sci(buf, static_cast<std::size_t>(end - buf));
        const std::size_t e = sci.find('e');
        out += sci.substr(0, e);
        out += 'e';
        // to_chars writes a sign and at least two exponent digits; dropping the plus and leading
        // zeros makes 1e+16 into 1e16 and 2.5e-05 into 2.5e-5.
        std::string_view exponent = sci.substr(e + 1);
        if (exponent.front() == '+') {
            exponent.remove_prefix(1);
        } else if (exponent.front() == '-') {
            out += '-';
            exponent.remove_prefix(1);
        }
        while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
        out += exponent;
        return;
    }
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    const std::string_view fixed(buf, static_cast<std::size_t>(end - buf));
    out += fixed;
    if (fixed.find('.') == std::string_view::npos) out += ".0";
}

void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    // Escaping works on the finished excerpt, so shortening cannot cut an escape sequence in half.
    for (char c : orlith_formula::detail::excerpt(text)) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    out += '"';
}

}  // namespace

Tok Tok::make(Kind kind) {
    Tok t;
    t.kind = kind;
    return t;
}

Tok Tok::make_number(double value) {
    Tok t = make(Number);
    t.number = value;
    return t;
}

Tok Tok::make_text(std::string value) {
    Tok t = make(Text);
    t.text = std::move(value);
    return t;
}

Tok Tok::make_bool(bool value) {
    Tok t = make(Bool);
    t.boolean = value;
    return t;
}

Tok Tok::make_error(orlith_core::value::CellError value) {
    Tok t = make(Error);
    t.error = value;
    return t;
}

Tok Tok::make_word(std::string value) {
    Tok t = make(Word);
    t.text = std::move(value);
    return t;
}

Tok Tok::make_sheet(std::string first, std::optional<std::string> last) {
    Tok t = make(Sheet);
    t.text = std::move(first);
    // An empty last means a single sheet; debug shows it as None.
    t.last_sheet = std::move(last);
    return t;
}

Tok Tok::make_func(std::string name) {
    Tok t = make(Func);
    t.text = std::move(name);
    return t;
}

Tok Tok::make_struct(std::string inner) {
    Tok t = make(Struct);
    t.text = std::move(inner);
    return t;
}

Tok Tok::make_op(std::string_view op) {
    Tok t = make(Op);
    t.text = op;
    return t;
}

Tok Tok::make_trim(ast::TrimMode mode) {
    Tok t = make(Trim);
    t.trim = mode;
    return t;
}

std::string Tok::debug() const {
    std::string out(KIND_NAMES[kind]);
    switch (kind) {
        case Number:
            out += '(';
            append_number(out, number);
            out += ')';
            break;
        case Text:
        case Word:
        case Func:
        case Struct:
        case Op:
            out += '(';
            append_quoted(out, text);
            out += ')';
            break;
        case Bool: out += boolean ? "(true)" : "(false)"; break;
        case Error:
            out += '(';
            out += error.name();
            out += ')';
            break;
        case Sheet:
            out += '(';
            append_quoted(out, text);
            if (last_sheet) {
                out += ", Some(";
                append_quoted(out, *last_sheet);
                out += "))";
            } else {
                out += ", None)";
            }
            break;
        case Trim:
            out += '(';
            out += ast::trim_mode_name(trim);
            out += ')';
            break;
        default: break;
    }
    return out;
}

bool operator==(const Tok& a, const Tok& b) noexcept {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        // Plain double comparison: a NaN token differs from itself, and 0.0 equals -0.0.
        case Tok::Number: return a.number == b.number;
        case Tok::Bool: return a.boolean == b.boolean;
        case Tok::Error: return a.error == b.error;
        case Tok::Trim: return a.trim == b.trim;
        case Tok::Sheet: return a.text == b.text && a.last_sheet == b.last_sheet;
        case Tok::Text:
        case Tok::Word:
        case Tok::Func:
        case Tok::Struct:
        case Tok::Op: return a.text == b.text;
        // For kinds without a payload the kind alone decides.
        default: return true;
    }
}

}  // namespace orlith_formula::lexer
