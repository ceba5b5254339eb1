/*
 * Implements the link and URL functions. hyperlink works out only the value the cell shows,
 * encode_url percent-encodes text byte by byte, and the remaining function answers #VALUE!
 * whatever it is given.
 */
#include <string>

#include "info/rows.h"

namespace orlith_functions::info {
namespace {

using orlith_core::value::CellError;

bool unreserved(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
           b == '_' || b == '~';
}

}  // namespace

Value hyperlink(std::span<const Arg> args, Ctx&) {
    if (args.empty()) return util::finish(CellError::Value);
    if (args.size() > 1) {
        const Arg& friendly = args[1];
        if (friendly.value.is_array()) {
            // Only the top-left value of an array name is shown, with a blank turned into 0.
            const Value& v = util::top_left(friendly.value);
            return util::finish(v.is_empty() ? Value::number(0) : v);
        }
        if (!friendly.value.is_empty()) return util::finish(friendly.value);
        // An empty cell shows 0; an omitted name shows the link.
        if (friendly.from_ref) return util::finish(Value::number(0));
    }
    return util::finish(util::top_left(args[0].value));
}

Value encode_url(std::span<const Arg> args, Ctx&) {
    const auto text = util::text(args, 0);
    if (!text) return util::finish(text.error());
    static constexpr char HEX[] = "0123456789ABCDEF";
    const std::string_view bytes = text.value().view();
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // The cast keeps bytes from 0x80 up positive; as a signed char they would give a negative
        // index into HEX.
        const auto b = static_cast<unsigned char>(ch);
        if (unreserved(b)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // High half first, so a space (0x20) becomes %20, and a character stored as the bytes
            // C3 A9 becomes %C3%A9.
            out.push_back(HEX[b >> 4]);
            out.push_back(HEX[b & 0xF]);
        }
    }
    return util::finish(Value::from(out));
}

Value always_value_error(std::span<const Arg>, Ctx&) { return util::finish(CellError::Value); }

}  // namespace orlith_functions::info
