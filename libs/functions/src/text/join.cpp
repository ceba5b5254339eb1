/*
 * Builds one text out of many values, by joining arguments or cells or by repeating a piece. The
 * joins share append_text, which converts a value, adds it to a buffer and reports the error that
 * must end the whole join. A byte cap stops a runaway join early, and check_len then judges the
 * finished text.
 */
#include "orlith_functions/text/join.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_functions/text/helpers.h"
#include "orlith_functions/util.h"

namespace orlith_functions::text {

using orlith_core::SharedStr;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

namespace {

// Appends v's text to out; the error that ends the join, if any.
std::optional<CellError> append_text(const Value& v, std::string& out) {
    if (v.is_text()) {
        out.append(v.as_text().view());
    } else {
        const ErrorOr<std::string> s = v.to_text();
        if (!s) return s.error();
        out.append(s.value());
    }
    // Testing after each value means the buffer passes the cap by one value at most before the
    // join stops.
    if (out.size() > MAX_JOIN_BYTES) return CellError::Value;
    return std::nullopt;
}

}  // namespace

Result concatenate(std::span<const Arg> args) {
    std::string out;
    for (const Arg& arg : args)
        if (const std::optional<CellError> stop = append_text(arg.value.scalar(), out)) return *stop;
    return check_len(std::move(out));
}

Result concat(std::span<const Arg> args) {
    std::string out;
    for (const Arg& arg : args) {
        const util::ArrayArg cells = util::as_array(arg.value);
        for (const Value& v : cells->data)
            if (const std::optional<CellError> stop = append_text(v, out)) return *stop;
    }
    return check_len(std::move(out));
}

Result textjoin(std::span<const Arg> args) {
    if (args.size() < 3) return CellError::Value;
    std::vector<std::string> delimiters;
    {
        const util::ArrayArg given = util::as_array(args[0].value);
        for (const Value& v : given->data) {
            std::string d;
            if (const std::optional<CellError> stop = append_text(v, d)) return *stop;
            delimiters.push_back(std::move(d));
        }
    }
    // The delimiter is picked with a modulo by this list's size, so the list must hold at least
    // one entry.
    if (delimiters.empty()) delimiters.emplace_back();
    const ErrorOr<bool> ignore_empty = util::boolean(args, 1);
    if (!ignore_empty) return ignore_empty.error();
    std::string out;
    std::string item;
    std::size_t items = 0;
    for (const Arg& arg : args.subspan(2)) {
        const util::ArrayArg cells = util::as_array(arg.value);
        for (const Value& v : cells->data) {
            item.clear();
            if (const std::optional<CellError> stop = append_text(v, item)) return *stop;
            // A skipped item does not count, so it neither adds a delimiter nor moves on to the
            // next one.
            if (item.empty() && ignore_empty.value()) continue;
            // Delimiters are used in turn: "," and ";" over a, b, c, d give "a,b;c,d". The test is
            // on items and not on out, since a kept empty first item still needs a delimiter after
            // it: "" and "a" give ",a".
            if (items > 0) out.append(delimiters[(items - 1) % delimiters.size()]);
            out.append(item);
            ++items;
            // append_text measured only item, so the joined text needs its own check.
            if (out.size() > MAX_JOIN_BYTES) return CellError::Value;
        }
    }
    return check_len(std::move(out));
}

Result rept(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    const ErrorOr<double> n = util::num(args, 1);
    if (!n) return n.error();
    // Tested before truncation, so -0.5 is refused although it would truncate to zero.
    if (n.value() < 0) return CellError::Value;
    const std::string_view piece = text.value();
    // Empty text would pass the size check below with a huge count and leave the loop to run that
    // many times.
    if (piece.empty()) return Value::from(text.value());
    const double times = std::trunc(n.value());
    // Sized in double first: a huge count must not reach the allocation.
    if (static_cast<double>(orlith_core::utf8::count_chars(piece)) * times > static_cast<double>(MAX_CHARS))
        return CellError::Value;
    const auto count = orlith_core::num::saturating_cast<std::size_t>(times);
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) out.append(piece);
    return Value::from(out);
}

}  // namespace orlith_functions::text
