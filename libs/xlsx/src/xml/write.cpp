#include "orlith_xlsx/xml/write.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "orlith_core/num.h"
#include "xstring_escape.h"

namespace orlith_xlsx::xml {
namespace {

bool is_c0_control(unsigned char b) noexcept { return b < 0x20 && b != '\t' && b != '\n' && b != '\r'; }

// The length of U+FFFE or U+FFFF at text[i] (3 bytes), else 0.
std::size_t noncharacter_at(std::string_view text, std::size_t i) noexcept {
    if (text.size() - i < 3 || static_cast<unsigned char>(text[i]) != 0xEF ||
        static_cast<unsigned char>(text[i + 1]) != 0xBF) {
        return 0;
    }
    const auto last = static_cast<unsigned char>(text[i + 2]);
    return last == 0xBE || last == 0xBF ? 3 : 0;
}

void append_escape(char32_t code, std::string& out) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(HEX[(code >> shift) & 0xF]);
    out.push_back('_');
}

// Escapes markup, and CR as a reference, which a reader does not turn into LF;
// `attribute` also escapes quotes, tab and LF.
std::string escape_markup(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto b = static_cast<unsigned char>(c);
        if (const std::size_t skip = noncharacter_at(text, i)) {
            i += skip - 1;
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            default: break;
        }
        if (c == '\r') {
            out += "&#13;";
            continue;
        }
        if (attribute) {
            switch (c) {
                case '"': out += "&quot;"; continue;
                case '\t': out += "&#9;"; continue;
                case '\n': out += "&#10;"; continue;
                default: break;
            }
        }
        if (!is_c0_control(b)) out.push_back(c);
    }
    return out;
}

}  // namespace

std::string esc(std::string_view text) { return escape_markup(text, false); }

std::string esc_attr(std::string_view text) { return escape_markup(text, true); }

std::string esc_xstring(std::string_view text) { return esc(encode_xstring(text)); }

std::string encode_xstring(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (is_c0_control(b) || b == 0x7F) {
            append_escape(b, out);
        } else if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            append_escape(static_cast<unsigned char>(text[i + 1]), out);  // U+0080..U+009F
            ++i;
        } else if (noncharacter_at(text, i) != 0) {
            append_escape(static_cast<unsigned char>(text[i + 2]) == 0xBE ? 0xFFFE : 0xFFFF, out);
            i += 2;
        } else if (b == '_' && escape_at(text, i)) {
            out += "_x005F_";  // the rest of the look-alike follows unchanged
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

void append_num(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += '0';
        return;
    }
    char buf[64];
    if (x == std::trunc(x) && std::fabs(x) < 1e15) {
        // -0 gives 0
        const auto end = std::to_chars(buf, buf + sizeof buf, orlith_core::num::saturating_cast<std::int64_t>(x)).ptr;
        out.append(buf, end);
        return;
    }
    const double magnitude = std::fabs(x);
    if (magnitude >= 1e-4 && magnitude < 1e16) {
        // The shortest digits that read back exactly, in plain notation with a fraction.
        const auto end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed).ptr;
        out.append(buf, end);
        if (std::find(buf, end, '.') == end) out += ".0";
        return;
    }
    // The shortest digits that read back exactly, as "d.ddde+XX".
    const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(written.ptr - buf));
    const std::size_t e_at = sci.find('e');
    std::string_view mantissa = sci.substr(0, e_at);
    int exponent = 0;
    std::string_view exp_text = sci.substr(e_at + 1);
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    if (!mantissa.empty() && mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    // At most 17 significant digits.
    char digit_buf[32];
    std::size_t n = 0;
    for (const char c : mantissa) {
        if (c != '.' && n < sizeof digit_buf) digit_buf[n++] = c;
    }
    const std::string_view digits(digit_buf, n);
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'E';
    const auto end = std::to_chars(buf, buf + sizeof buf, exponent).ptr;
    out.append(buf, end);
}

std::string num(double x) {
    std::string out;
    append_num(out, x);
    return out;
}

std::string hex_rgb(std::uint32_t rgb) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out(6, '0');
    for (std::size_t i = 6; i-- > 0; rgb >>= 4) out[i] = DIGITS[rgb & 0xF];
    return out;
}

std::string t_el(std::string_view text) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const bool preserve = !text.empty() && (is_space(text.front()) || is_space(text.back()) ||
                                            text.find('\n') != std::string_view::npos);
    return (preserve ? "<t xml:space=\"preserve\">" : "<t>") + esc_xstring(text) + "</t>";
}

}  // namespace orlith_xlsx::xml
