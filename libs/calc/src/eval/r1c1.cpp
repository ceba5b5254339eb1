/*
 * Rewrites cell text in R1C1 notation as A1 text, relative to a given zero-based row and column.
 * r1c1_to_a1 keeps the sheet prefix, splits the rest at the colon and hands each side to
 * convert_cell, which has read_part resolve the row half and the column half. Two kinds of failure
 * stay apart all the way up: an empty optional means the text is not R1C1 at all, while a held
 * CellError::Ref means it reads as R1C1 but points off the grid.
 */
#include "orlith_calc/eval/r1c1.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"

namespace orlith_calc::eval {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;

namespace {

// One resolved row or column; absolute decides whether convert_cell writes a '$' before it.
struct Index {
    std::uint32_t value = 0;  // zero-based
    bool absolute = false;
};

// Empty: not R1C1 text.
using PartResult = std::optional<ErrorOr<Index>>;

bool all_digits(std::string_view s) noexcept {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The whole text must be consumed, so trailing characters or a number too large for T give nothing
// instead of a partial value.
template <typename T>
std::optional<T> read_integer(std::string_view s) noexcept {
    T out{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return out;
}

// Resolves what follows the R or the C. Nothing means the current line, "[n]" an offset from it,
// and a bare number a one-based absolute line. With current 4, "[-2]" gives 2 and "3" gives 2 with
// absolute set.
PartResult read_part(std::string_view s, std::uint32_t current, std::uint32_t limit) {
    if (s.empty()) {
        if (current >= limit) return ErrorOr<Index>(CellError::Ref);
        return ErrorOr<Index>(Index{current, false});
    }
    if (s.front() == '[') {
        if (s.size() < 2 || s.back() != ']') return std::nullopt;
        const std::string_view inner = s.substr(1, s.size() - 2);
        const bool sign = !inner.empty() && (inner.front() == '+' || inner.front() == '-');
        const std::string_view digits = sign ? inner.substr(1) : inner;
        if (!all_digits(digits)) return std::nullopt;
        // from_chars takes a leading '-' but not a '+', so only the plus is dropped.
        const auto offset = read_integer<std::int64_t>(inner.front() == '+' ? digits : inner);
        if (!offset) return std::nullopt;
        const std::int64_t here = current;
        // Compared before adding, so no offset can overflow.
        if (*offset < -here || *offset >= std::int64_t{limit} - here) return ErrorOr<Index>(CellError::Ref);
        return ErrorOr<Index>(Index{static_cast<std::uint32_t>(here + *offset), false});
    }
    if (s.front() == '+') s.remove_prefix(1);
    if (!all_digits(s)) return std::nullopt;
    const auto n = read_integer<std::uint32_t>(s);
    if (!n) return std::nullopt;
    if (*n == 0 || *n > limit) return ErrorOr<Index>(CellError::Ref);
    return ErrorOr<Index>(Index{*n - 1, true});
}

// One "R…C…" cell appended to `out` in A1 form.
std::optional<ErrorOr<bool>> convert_cell(std::string_view s, std::uint32_t row, std::uint32_t col, std::string& out) {
    if (s.empty() || orlith_core::utf8::ascii_upper(s.front()) != 'R') return std::nullopt;
    const auto is_c = [](char ch) { return orlith_core::utf8::ascii_upper(ch) == 'C'; };
    const auto c = std::find_if(s.begin() + 1, s.end(), is_c);
    if (c == s.end()) return std::nullopt;
    const auto split = static_cast<std::size_t>(c - s.begin());
    const PartResult r = read_part(s.substr(1, split - 1), row, orlith_core::addr::MAX_ROW + 1);
    if (!r) return std::nullopt;
    const PartResult k = read_part(s.substr(split + 1), col, orlith_core::addr::MAX_COL + 1);
    if (!k) return std::nullopt;
    // Checked only after both halves have parsed, so text with a malformed column is refused as
    // not R1C1 even when its row is off the grid. Nothing has been appended to out yet.
    if (!*r || !*k) return ErrorOr<bool>(CellError::Ref);
    if (k->value().absolute) out += '$';
    out += orlith_core::addr::col_to_letters(k->value().value);
    if (r->value().absolute) out += '$';
    out += std::to_string(std::uint64_t{r->value().value} + 1);
    return ErrorOr<bool>(true);
}

}  // namespace

std::optional<ErrorOr<std::string>> r1c1_to_a1(std::string_view text, std::uint32_t row, std::uint32_t col) {
    // The last '!' ends the sheet prefix, which is copied unchanged, so a colon inside it is not
    // taken for the range colon.
    const std::size_t bang = text.rfind('!');
    const std::size_t rest_at = bang == std::string_view::npos ? 0 : bang + 1;
    const std::string_view rest = text.substr(rest_at);
    const std::size_t colon = rest.find(':');
    std::string out(text.substr(0, rest_at));
    const auto first = convert_cell(rest.substr(0, colon), row, col, out);
    if (!first) return std::nullopt;
    if (colon != std::string_view::npos) {
        out += ':';
        const auto second = convert_cell(rest.substr(colon + 1), row, col, out);
        if (!second) return std::nullopt;
        // Built in place: g++ 12 with the sanitizers misreads a moved error as an unset text.
        if (!*second) return std::optional<ErrorOr<std::string>>(std::in_place, second->error());
    }
    // The first cell's error waits until here because a malformed second cell must still make the
    // whole text count as not R1C1.
    if (!*first) return std::optional<ErrorOr<std::string>>(std::in_place, first->error());
    return std::optional<ErrorOr<std::string>>(std::in_place, std::move(out));
}

}  // namespace orlith_calc::eval
