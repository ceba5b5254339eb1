/*
 * Reads numbers from cell values and from text. Both entry points end in read_number, which leaves
 * the parsing to parse_numeric under the context's date system. value picks its answer by the kind
 * of the top-left cell, while numbervalue first rewrites text that has its own separators into a
 * plain form with "." as the decimal point.
 */
#include <optional>
#include <string>

#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_functions/text/convert.h"
#include "orlith_functions/util.h"

namespace orlith_functions::text {

using orlith_core::SharedStr;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

namespace {

// Trimmed text read like typed input; #VALUE! when it is no number.
Result read_number(std::string_view text, Ctx& ctx) {
    const std::string_view trimmed = orlith_core::utf8::trim(text);
    if (trimmed.empty()) return CellError::Value;
    const std::optional<orlith_core::parse::Numeric> n = orlith_core::parse::parse_numeric(trimmed, ctx.date_system());
    if (!n) return CellError::Value;
    return Value::number(n->number);
}

// The first character of argument i's text; #VALUE! for the empty text.
ErrorOr<char32_t> separator(std::span<const Arg> args, std::size_t i) {
    const ErrorOr<SharedStr> text = util::text(args, i);
    if (!text) return text.error();
    const std::string_view t = text.value();
    if (t.empty()) return CellError::Value;
    std::size_t pos = 0;
    return orlith_core::utf8::decode(t, pos);
}

}  // namespace

Result value(std::span<const Arg> args, Ctx& ctx) {
    if (args.empty()) return CellError::Value;
    const Value& v = util::top_left(args[0].value);
    switch (v.kind()) {
    // An empty cell counts as 0, but a cell holding empty text goes to read_number and gives
    // #VALUE!.
    case Value::Kind::Empty: return Value::number(0);
    case Value::Kind::Number: return v;
    case Value::Kind::Error: return v.as_error();
    case Value::Kind::Text: return read_number(v.as_text().view(), ctx);
    case Value::Kind::Bool:
    case Value::Kind::Array: break;
    }
    return CellError::Value;
}

Result numbervalue(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    char32_t decimal = U'.';
    char32_t group = U',';
    if (args.size() > 1) {
        const ErrorOr<char32_t> d = separator(args, 1);
        if (!d) return d.error();
        decimal = d.value();
    }
    if (args.size() > 2) {
        const ErrorOr<char32_t> g = separator(args, 2);
        if (!g) return g.error();
        group = g.value();
    }
    // Compared after the defaults are filled in, so giving "," as the decimal separator without a
    // group separator is an error too.
    if (decimal == group) return CellError::Value;
    std::u32string chars;
    const std::string_view t = text.value();
    for (std::size_t pos = 0; pos < t.size();) {
        const char32_t c = orlith_core::utf8::decode(t, pos);
        // White space goes wherever it stands, so "1 234" reads as 1234.
        if (!orlith_core::utf8::is_white_space(c)) chars.push_back(c);
    }
    // Text that is blank from the start is 0, whereas a lone "%" is left with nothing after the
    // percent signs are taken off and gives #VALUE! below.
    if (chars.empty()) return Value::number(0);
    int percents = 0;
    while (!chars.empty() && chars.back() == U'%') {
        chars.pop_back();
        ++percents;
    }
    if (chars.empty()) return CellError::Value;
    std::string rebuilt;
    bool seen_decimal = false;
    for (const char32_t c : chars) {
        if (c == decimal) {
            if (seen_decimal) return CellError::Value;
            seen_decimal = true;
            rebuilt.push_back('.');
        } else if (c == group) {
            // Group separators are dropped without checking their spacing, so "1,2,3" reads as
            // 123, but one after the decimal separator is an error. With "," as decimal and "." as
            // group, "1.234,5" is rebuilt as "1234.5".
            if (seen_decimal) return CellError::Value;
        } else {
            orlith_core::utf8::encode(c, rebuilt);
        }
    }
    const Result n = read_number(rebuilt, ctx);
    if (!n) return n.error();
    double x = n.value().as_number();
    // Each sign divides once more: "50%%" gives 0.005.
    for (int i = 0; i < percents; ++i) x /= 100;
    return Value::number(x);
}

}  // namespace orlith_functions::text
