/*
 * Computes MIN, MAX, MINA, MAXA and the three counting functions. The extremes share one template
 * that hands a callback to a walk, so the plain and A forms differ only in what feeds it:
 * util::each_number or the list from util::numbers_a. An error from that walk becomes the result,
 * whereas the counting functions tally values by kind and return a number.
 */
#include <algorithm>
#include <limits>

#include "orlith_functions/stat/descriptive.h"
#include "rows.h"

namespace orlith_functions::stat {
namespace {


Value counted(std::size_t n) { return Value::number(static_cast<double>(n)); }

// Only text of length zero qualifies; a single space does not.
bool blank_or_empty_text(const Value& v) { return v.is_empty() || (v.is_text() && v.as_text().empty()); }

// MIN and MAX of one walk (LEAST true for MIN); no numbers give 0.
template <bool LEAST, typename Walk>
Value extreme(Walk&& walk) {
    double best = LEAST ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    bool any = false;
    auto take = [&](double x) {
        // The first number replaces the seed outright. For MIN over 3, -1, 5 best goes 3, -1, -1.
        best = any ? (LEAST ? std::min(best, x) : std::max(best, x)) : x;
        any = true;
    };
    const ErrorOr<std::size_t> n = walk(take);
    if (!n) return util::finish(n.error());
    return finish_number(any ? best : 0.0);
}

template <bool LEAST>
Value extreme_a(std::span<const Arg> args) {
    return extreme<LEAST>([&](auto& take) -> ErrorOr<std::size_t> {
        // The list is complete before take sees a number, so an error leaves nothing half done.
        const ErrorOr<std::vector<double>> list = util::numbers_a(args);
        if (!list) return list.error();
        for (double x : list.value()) take(x);
        return list.value().size();
    });
}

}  // namespace

Value min(std::span<const Arg> args, Ctx&) {
    return extreme<true>([&](auto& take) { return util::each_number(args, take); });
}

Value max(std::span<const Arg> args, Ctx&) {
    return extreme<false>([&](auto& take) { return util::each_number(args, take); });
}

Value mina(std::span<const Arg> args, Ctx&) { return extreme_a<true>(args); }
Value maxa(std::span<const Arg> args, Ctx&) { return extreme_a<false>(args); }

Value count(std::span<const Arg> args, Ctx&) {
    std::size_t n = 0;
    for (const Arg& arg : args) {
        const Value& v = arg.value;
        switch (v.kind()) {
        case Value::Kind::Number: ++n; break;
        // Text and booleans count only when written in the formula, and text
        // only when it reads as a number.
        case Value::Kind::Text: n += !arg.from_ref && v.to_number().ok(); break;
        case Value::Kind::Bool: n += !arg.from_ref; break;
        case Value::Kind::Array:
            // from_ref plays no part for elements: text such as "5" in an array adds nothing.
            for (const Value& e : v.as_array().data) n += e.is_number();
            break;
        case Value::Kind::Empty:
        // Errors are passed over, not returned.
        case Value::Kind::Error: break;
        }
    }
    return counted(n);
}

Value counta(std::span<const Arg> args, Ctx&) {
    std::size_t n = 0;
    for (const Arg& arg : args) {
        const Value& v = arg.value;
        if (v.is_array()) {
            // Empty text and errors count here, since only true blanks are left out.
            for (const Value& e : v.as_array().data) n += !e.is_empty();
        } else {
            // An argument left out of the call counts; a blank cell does not.
            n += !(v.is_empty() && arg.from_ref);
        }
    }
    return counted(n);
}

Value countblank(std::span<const Arg> args, Ctx&) {
    // Reads the first argument unchecked, so the caller must supply at least one; further ones are
    // ignored.
    const Value& v = args[0].value;
    // The bool converts to a count of 1 or 0.
    if (!v.is_array()) return counted(blank_or_empty_text(v));
    const std::vector<Value>& data = v.as_array().data;
    return counted(static_cast<std::size_t>(std::count_if(data.begin(), data.end(), blank_or_empty_text)));
}

}  // namespace orlith_functions::stat
