/*
 * Small shared steps for the text functions: checking a result's length, passing an argument
 * through as text, and moving between UTF-8 and code points.
 */
#include "orlith_functions/text/helpers.h"

#include "orlith_core/cell_text.h"
#include "orlith_core/utf8.h"
#include "orlith_functions/util.h"
#include "orlith_functions/wildcard.h"

namespace orlith_functions::text {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

ErrorOr<Value> check_len(std::string text) {
    if (orlith_core::cell_text::too_long(text)) return CellError::Value;
    return Value::from(text);
}

ErrorOr<Value> identity(std::span<const Arg> args) {
    ErrorOr<orlith_core::SharedStr> t = util::text(args, 0);
    if (!t) return t.error();
    return Value::from(std::move(t).value());
}

std::u32string fold(std::u32string_view chars) {
    // Folding maps one character to one character, so an index into the result is also an index
    // into the input.
    std::u32string out(chars.size(), U'\0');
    for (std::size_t i = 0; i < chars.size(); ++i) out[i] = criteria::lower_char(chars[i]);
    return out;
}

std::u32string decode_all(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out.push_back(orlith_core::utf8::decode(text, pos));
    return out;
}

std::string encode_all(std::u32string_view chars) {
    std::string out;
    // One byte per character is only a starting size; the string grows when characters need longer
    // encodings.
    out.reserve(chars.size());
    for (char32_t c : chars) orlith_core::utf8::encode(c, out);
    return out;
}

}  // namespace orlith_functions::text
