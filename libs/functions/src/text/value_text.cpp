/*
 * Turns values into text in a concise or a strict form. `valuetotext` and `arraytotext` both read
 * the format first, then get their text from `value_text` and pass the result through `check_len`.
 * The strict form quotes text and wraps arrays in braces.
 */
#include <cmath>
#include <string>

#include "orlith_core/number_text.h"
#include "orlith_functions/text/convert.h"
#include "orlith_functions/text/helpers.h"
#include "orlith_functions/util.h"

namespace orlith_functions::text {

using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

namespace {

constexpr double MAX_FORMAT = 9'007'199'254'740'992.0;  // 2^53

// The format argument: false concise, true strict.
ErrorOr<bool> read_strict(std::span<const Arg> args) {
    if (args.size() < 2) return false;
    const ErrorOr<double> f = util::num(args, 1);
    if (!f) return f.error();
    if (!std::isfinite(f.value()) || std::fabs(f.value()) > MAX_FORMAT) return CellError::Num;
    // Fractions are dropped before the choice: 1.9 counts as 1 and -0.5 as 0, while 2 is refused.
    const double format = std::trunc(f.value());
    if (format == 0) return false;
    if (format == 1) return true;
    return CellError::Value;
}

}  // namespace

std::string value_text(const Value& v, bool strict) {
    switch (v.kind()) {
    case Value::Kind::Number: return orlith_core::value::number_to_text(v.as_number());
    case Value::Kind::Text: {
        const std::string_view t = v.as_text().view();
        if (!strict) return std::string(t);
        std::string out = "\"";
        for (const char c : t) {
            // A quote inside strict text is doubled, so a"b becomes "a""b".
            if (c == '"') out.push_back('"');
            out.push_back(c);
        }
        return out + '"';
    }
    case Value::Kind::Error: return std::string(v.as_error().literal());
    case Value::Kind::Empty:
    case Value::Kind::Bool:
    case Value::Kind::Array: break;
    }
    ErrorOr<std::string> s = v.to_text();
    // A failed conversion becomes empty text, as the return type has no room for an error.
    return s ? std::move(s).value() : std::string();
}

Result valuetotext(std::span<const Arg> args) {
    const ErrorOr<bool> strict = read_strict(args);
    if (!strict) return strict.error();
    if (args.empty()) return CellError::Value;
    return check_len(value_text(args[0].value.scalar(), strict.value()));
}

Result arraytotext(std::span<const Arg> args) {
    const ErrorOr<bool> strict = read_strict(args);
    if (!strict) return strict.error();
    if (args.empty()) return CellError::Value;
    // The holder has to live through the whole walk, as `a` may refer to an array it owns.
    const util::ArrayArg given = util::as_array(args[0].value);
    const Array& a = *given;
    static const Value blank;
    std::string out = strict.value() ? "{" : "";
    // Every element adds at least its separator, so the byte stop also ends a
    // malformed array claiming more cells than it holds.
    if (a.cols > 0) {
        // A 2 by 2 array of 1, a, 2, b gives {1,"a";2,"b"} in strict form and 1, a, 2, b in
        // concise form. Without columns no bytes would be added and the stop could not end this
        // loop, hence the test above.
        for (std::size_t r = 0; r < a.rows; ++r) {
            for (std::size_t c = 0; c < a.cols; ++c) {
                if (c > 0) out.append(strict.value() ? "," : ", ");
                else if (r > 0) out.append(strict.value() ? ";" : ", ");
                const std::size_t k = r * a.cols + c;
                out.append(value_text(k < a.data.size() ? a.data[k] : blank, strict.value()));
                if (out.size() > MAX_JOIN_BYTES) return CellError::Value;
            }
        }
    }
    if (strict.value()) out.push_back('}');
    return check_len(std::move(out));
}

}  // namespace orlith_functions::text
