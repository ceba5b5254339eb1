/*
 * Formats floating-point numbers as JSON text. The standard library supplies the shortest digits
 * in scientific form; the code splits these into bare digits and a decimal exponent, then places
 * the point itself. Both overloads share one template, so a float gets the shortest digits for a
 * float: 0.1f gives 0.1, not the longer digits of its double value.
 */
#include "float_text.h"

#include <charconv>
#include <cmath>

namespace orlith_core::json {
namespace {

// Lays out the shortest round-trip digits of a finite float: plain notation for
// decimal exponents in [min_plain, max_plain], else d.ddde±x.
template <typename F>
void append_float_impl(std::string& out, F value, int min_plain, int max_plain) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss, so -0.0
    // keeps its minus.
    if (std::signbit(value)) out.push_back('-');
    value = std::fabs(value);
    if (value == 0) {
        out += "0.0";
        return;
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e_at = sci.find('e');
    char digits[32];
    std::size_t n = 0;
    for (std::size_t i = 0; i < e_at; ++i)
        if (sci[i] != '.') digits[n++] = sci[i];
    int exp = 0;
    // from_chars takes a minus but no plus, so a plus is stepped over. Parsing also drops zero
    // padding: 1e-07 gives -7 and is written as 1e-7.
    std::from_chars(sci.data() + e_at + (sci[e_at + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp);

    const std::string_view d(digits, n);
    if (exp < min_plain || exp > max_plain) {
        out.push_back(d[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(d.substr(1));
        }
        out.push_back('e');
        out.push_back(exp < 0 ? '-' : '+');
        char ebuf[8];
        const auto eres = std::to_chars(ebuf, ebuf + sizeof ebuf, exp < 0 ? -exp : exp);
        out.append(ebuf, eres.ptr);
    } else if (exp < 0) {
        out += "0.";
        // For 0.00123 the digits are 123 and exp is -3, so two zeros go before them.
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out.append(d);
    } else {
        // For 1500 the digits are 15 and int_len is 4: two zeros are added, then .0. For 12.5
        // int_len is 2, which splits 125 after the 12.
        const auto int_len = static_cast<std::size_t>(exp) + 1;
        if (n <= int_len) {
            out.append(d);
            out.append(int_len - n, '0');
            out += ".0";
        } else {
            out.append(d.substr(0, int_len));
            out.push_back('.');
            out.append(d.substr(int_len));
        }
    }
}

}  // namespace

void append_float(std::string& out, double value, int min_plain, int max_plain) {
    append_float_impl(out, value, min_plain, max_plain);
}
void append_float(std::string& out, float value, int min_plain, int max_plain) {
    append_float_impl(out, value, min_plain, max_plain);
}

}  // namespace orlith_core::json
