/*
 * Reduces one argument to the text to be kept. trim squeezes spaces, clean drops control bytes,
 * and t lets text and errors through while turning other values into the empty text.
 */
#include "orlith_functions/text/clean.h"

#include <algorithm>
#include <string>

#include "orlith_functions/util.h"

namespace orlith_functions::text {

using orlith_core::SharedStr;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

Result trim(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    const std::string_view t = text.value();
    std::string out;
    out.reserve(t.size());
    for (std::size_t pos = 0; pos < t.size();) {
        // When no space is left, min turns npos into the end of the text, so the last word is
        // copied like the others and pos then ends the loop.
        const std::size_t space = std::min(t.find(' ', pos), t.size());
        if (space > pos) {
            // A space is written only between two words, so "  a   b " gives "a b".
            if (!out.empty()) out.push_back(' ');
            out.append(t.substr(pos, space - pos));
        }
        pos = space + 1;
    }
    return Value::from(out);
}

Result clean(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    // Bytes below 0x20 are always whole characters in UTF-8.
    std::string out;
    for (const char c : text.value().view())
        if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
    return Value::from(out);
}

Result t(std::span<const Arg> args) {
    if (args.empty()) return orlith_core::value::CellError::Value;
    const Value v = args[0].value.scalar();
    if (v.is_text() || v.is_error()) return v;
    return Value::from("");
}

}  // namespace orlith_functions::text
