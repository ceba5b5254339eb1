/*
 * Converts between characters and their numbers in two schemes: char_ and code work in
 * Windows-1252, unichar and unicode in Unicode code points. The two that read text share
 * first_char and ignore what follows the first character; the two that make text share one_char.
 */
#include "orlith_functions/text/codes.h"

#include <array>
#include <cmath>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_functions/util.h"

namespace orlith_functions::text {

using orlith_core::SharedStr;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

namespace {

// Codes 128 to 159 of Windows-1252; its five unassigned positions hold the
// control character of the same number.
constexpr std::array<char32_t, 32> HIGH_CODES = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// What code returns for a character that has no place in Windows-1252.
constexpr double QUESTION_MARK = 63;

Value one_char(char32_t c) {
    std::string out;
    orlith_core::utf8::encode(c, out);
    return Value::from(out);
}

// The first character of argument 0; #VALUE! for the empty text.
ErrorOr<char32_t> first_char(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    const std::string_view t = text.value();
    if (t.empty()) return CellError::Value;
    std::size_t pos = 0;
    return orlith_core::utf8::decode(t, pos);
}

}  // namespace

Result char_(std::span<const Arg> args) {
    const ErrorOr<double> n = util::num(args, 0);
    if (!n) return n.error();
    const double code = std::trunc(n.value());
    // Written as a negated range so that NaN fails too. Truncation comes first: 255.9 passes as
    // 255 and 0.9 is refused.
    if (!(code >= 1 && code <= 255)) return CellError::Value;
    const auto c = static_cast<char32_t>(code);
    // Only 128 to 159 differ from Unicode: 128 gives U+20AC, while 233 stays U+00E9.
    return one_char(c >= 128 && c < 160 ? HIGH_CODES[c - 128] : c);
}

Result code(std::span<const Arg> args) {
    const ErrorOr<char32_t> c = first_char(args);
    if (!c) return c.error();
    const char32_t ch = c.value();
    // In these ranges the code is the code point itself. U+0080 to U+009F must go through the
    // table, which holds just the unassigned positions among them: U+0081 gives 129, but U+0080
    // ends as the question mark.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return Value::number(static_cast<double>(ch));
    for (std::size_t i = 0; i < HIGH_CODES.size(); ++i)
        if (HIGH_CODES[i] == ch) return Value::number(static_cast<double>(128 + i));
    return Value::number(QUESTION_MARK);
}

Result unichar(std::span<const Arg> args) {
    const ErrorOr<double> n = util::num(args, 0);
    if (!n) return n.error();
    const double code = std::trunc(n.value());
    if (!(code >= 1 && code <= 0x10FFFF)) return CellError::Value;
    // Surrogates are not characters and have no valid UTF-8 form; they get #N/A where numbers out
    // of range get #VALUE!.
    if (code >= 0xD800 && code <= 0xDFFF) return CellError::NA;
    return one_char(static_cast<char32_t>(code));
}

Result unicode(std::span<const Arg> args) {
    const ErrorOr<char32_t> c = first_char(args);
    if (!c) return c.error();
    return Value::number(static_cast<double>(c.value()));
}

}  // namespace orlith_functions::text
