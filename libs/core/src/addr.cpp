/*
 * Turns A1 text into zero-based cell and range coordinates and back, steps through the cells of a
 * range, and hashes both kinds of reference. Cell text goes through parse_a1_prefix, which leaves
 * what follows the cell to its caller; CellRef::parse insists that nothing does, and
 * RangeRef::parse builds on that for each side of a colon. Column and row limits are checked while
 * parsing, whereas the writers format whatever coordinates they are given.
 */
#include "orlith_core/addr.h"

#include <algorithm>
#include <charconv>

#include "orlith_core/utf8.h"

namespace orlith_core::addr {

namespace {

bool is_letter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

// Letters count as digits 1 to 26 with no zero, so "AB" is 1 * 26 + 2 = 28, stored as 27. The
// length check comes first and keeps the sum small.
std::optional<std::uint32_t> parse_col_letters(std::string_view letters) noexcept {
    if (letters.empty() || letters.size() > 3) return std::nullopt;
    std::uint32_t number = 0;
    for (char c : letters) {
        if (!is_letter(c)) return std::nullopt;
        number = number * 26 + static_cast<std::uint32_t>(utf8::ascii_upper(c) - 'A' + 1);
    }
    if (number > MAX_COL + 1) return std::nullopt;
    return number - 1;
}

// One leading '+' is accepted, but a '+' alone is not. A number too big for 32 bits is refused
// through from_chars' error code.
std::optional<std::uint32_t> parse_row_number(std::string_view text) noexcept {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit)) return std::nullopt;
    std::uint32_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (number < 1 || number > MAX_ROW + 1) return std::nullopt;
    return number - 1;
}

namespace {

std::string_view drop_dollars(std::string_view text) noexcept {
    while (!text.empty() && text.front() == '$') text.remove_prefix(1);
    return text;
}

// Orders rows and columns separately, so corners may come in any order: "B1:A3" becomes A1:B3.
RangeRef span(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1) noexcept {
    return RangeRef{{std::min(r0, r1), std::min(c0, c1)}, {std::max(r0, r1), std::max(c0, c1)}};
}

// Widened before adding 1, so the largest 32-bit row does not wrap to 0.
std::string row_text(std::uint32_t row) { return std::to_string(std::uint64_t{row} + 1); }

std::size_t mix(std::uint64_t x) noexcept {
    // A 64-bit finaliser so nearby cells spread across buckets.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

}  // namespace

// Produces letters from the last to the first, then reverses them. Column 27 starts with n = 28: d
// = 27 gives 'B' and n = 1, then d = 0 gives 'A' and ends the loop, making "AB". A 32-bit column
// needs at most seven letters, which fits the buffer.
std::string col_to_letters(std::uint32_t col) {
    char letters[8];
    std::size_t count = 0;
    std::uint64_t n = std::uint64_t{col} + 1;
    for (;;) {
        const std::uint64_t d = n - 1;
        letters[count++] = static_cast<char>('A' + d % 26);
        n = d / 26;
        if (d < 26) break;
    }
    std::reverse(letters, letters + count);
    return std::string(letters, count);
}

// Reads a cell at the front of the text and returns the remainder in `rest`: "$B7:C9" gives row 6,
// column 1, an absolute column and ":C9".
std::optional<A1Prefix> parse_a1_prefix(std::string_view text) noexcept {
    A1Prefix out;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') {
        out.col_absolute = true;
        ++i;
    }
    const std::size_t letters_at = i;
    while (i < text.size() && i - letters_at <= 3 && is_letter(text[i])) ++i;
    // The scan takes up to four letters, so a fourth one reaches this call and is refused instead
    // of being left over.
    const auto col = parse_col_letters(text.substr(letters_at, i - letters_at));
    if (!col) return std::nullopt;
    out.col = *col;

    if (i < text.size() && text[i] == '$') {
        out.row_absolute = true;
        ++i;
    }
    const std::size_t digits_at = i;
    std::uint32_t number = 0;
    // Up to eight digits are read, which still fits 32 bits; the eighth exists only to be refused
    // below.
    while (i < text.size() && i - digits_at < 8 && is_digit(text[i])) {
        number = number * 10 + static_cast<std::uint32_t>(text[i] - '0');
        ++i;
    }
    const std::size_t digits = i - digits_at;
    if (digits == 0 || digits > 7 || number < 1 || number > MAX_ROW + 1) return std::nullopt;
    out.row = number - 1;
    out.rest = text.substr(i);
    return out;
}

std::optional<CellRef> CellRef::parse(std::string_view text) noexcept {
    const auto prefix = parse_a1_prefix(text);
    if (!prefix || !prefix->rest.empty()) return std::nullopt;
    return CellRef{prefix->row, prefix->col};
}

std::string CellRef::a1() const { return col_to_letters(col) + row_text(row); }

// Tries both sides as cells, then as columns, then as rows, and refuses mixed forms such as
// "A1:B". Only the outer ends are trimmed, so a space beside the colon makes the text invalid.
std::optional<RangeRef> RangeRef::parse(std::string_view text) noexcept {
    text = utf8::trim(text);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        const auto cell = CellRef::parse(text);
        if (!cell) return std::nullopt;
        return RangeRef{*cell, *cell};
    }
    const std::string_view left = text.substr(0, colon);
    const std::string_view right = text.substr(colon + 1);

    const auto a = CellRef::parse(left);
    const auto b = CellRef::parse(right);
    if (a && b) return span(a->row, a->col, b->row, b->col);

    const auto c0 = parse_col_letters(drop_dollars(left));
    const auto c1 = parse_col_letters(drop_dollars(right));
    if (c0 && c1) return span(0, *c0, MAX_ROW, *c1);

    const auto r0 = parse_row_number(drop_dollars(left));
    const auto r1 = parse_row_number(drop_dollars(right));
    if (r0 && r1) return span(*r0, 0, *r1, MAX_COL);
    return std::nullopt;
}

// Whole rows print as "2:4" and whole columns as "A:C", forms that parse reads back. A range
// covering everything matches both tests and is written by its two corner cells.
std::string RangeRef::a1() const {
    const bool all_cols = start.col == 0 && end.col == MAX_COL;
    const bool all_rows = start.row == 0 && end.row == MAX_ROW;
    if (all_cols && !all_rows) return row_text(start.row) + ':' + row_text(end.row);
    if (all_rows && !all_cols) return col_to_letters(start.col) + ':' + col_to_letters(end.col);
    if (start == end) return start.a1();
    return start.a1() + ':' + end.a1();
}

// An inverted range returns before any member is set. Otherwise `end_row_` is one past the last
// row, held in 64 bits so that it cannot wrap.
CellIter::CellIter(const RangeRef& range) noexcept {
    if (range.start.row > range.end.row || range.start.col > range.end.col) return;
    row_ = range.start.row;
    col_ = first_col_ = range.start.col;
    last_col_ = range.end.col;
    end_row_ = std::uint64_t{range.end.row} + 1;
}

// Jumps n cells in row order without looping. In A1:C3 at B1, skipping 4 gives width 3, offset 1 +
// 1 = 2 and one row down, which lands on C2.
CellIter CellIter::skip(std::uint64_t n) const noexcept {
    CellIter out = *this;
    if (row_ == end_row_) return out;
    const std::uint64_t width = last_col_ - first_col_ + 1;
    // col_ - first_col_ < width and n % width < width, so the sum stays below 2^33.
    const std::uint64_t offset = col_ - first_col_ + n % width;
    const std::uint64_t rows = n / width + offset / width;
    // Compared with the rows left before anything is added, so a huge n cannot overflow `row_`;
    // overshooting parks at the end position.
    if (rows >= end_row_ - row_) {
        out.row_ = end_row_;
        out.col_ = first_col_;
        return out;
    }
    out.row_ = row_ + rows;
    out.col_ = first_col_ + offset % width;
    return out;
}

}  // namespace orlith_core::addr

std::size_t std::hash<orlith_core::addr::CellRef>::operator()(const orlith_core::addr::CellRef& c) const noexcept {
    // The row takes the high half and the column the low half, so swapping them gives mix a
    // different word.
    return orlith_core::addr::mix((std::uint64_t{c.row} << 32) | c.col);
}

std::size_t std::hash<orlith_core::addr::RangeRef>::operator()(const orlith_core::addr::RangeRef& r) const noexcept {
    const std::hash<orlith_core::addr::CellRef> cell;
    // Multiplying one side keeps the hash from being symmetric; a plain XOR would give 0 for every
    // single-cell range.
    return cell(r.start) ^ (cell(r.end) * 0x9e3779b97f4a7c15ULL);
}
