/*
 * Turns references, sheet names, defined names and call names into formula text meant to read back
 * as the same thing. A reference is written as its sheet prefix followed by its cells, in A1 form
 * through a raw buffer or in R1C1 form relative to a base cell, straight into the string. Tests on
 * a name's spelling decide whether a sheet gets quotes and whether a defined name or call gets a
 * prefix. The public functions are thin wrappers that return a new string, while the detail
 * functions append to one the caller owns.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "number_text.h"
#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/lexer.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "print_parts.h"

namespace orlith_formula::printer {

using ast::LineSpan;
using ast::RefAnchor;
using ast::RefKind;
using ast::Reference;
using ast::SheetSel;
using orlith_core::addr::CellRef;
using orlith_formula::detail::starts_numeral;

namespace {

// A 64-bit integer takes at most 19 digits and a sign, so the buffer cannot run out and the error
// code needs no check.
void append_int(std::string& out, std::int64_t n) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, end);
}

// A quote inside the text is doubled, so Bob's is written 'Bob''s'.
void append_quoted(std::string& out, std::string_view text) {
    out += '\'';
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
}

void append_sheet(std::string& out, std::string_view name, bool force_quotes) {
    if (force_quotes || needs_quotes(name)) {
        append_quoted(out, name);
    } else {
        out += name;
    }
}

// Letters and numbers in the Unicode sense, ".", "_": what a bare sheet word may hold.
bool is_bare_sheet_char(char32_t c) noexcept {
    return lexer::is_word_char(c) && c != '$' && c != '?' && c != '\\';
}

// The A1 writers fill a buffer rather than a string: filled formulas are compared
// reference by reference, and a string's checks on every character would dominate.
char* write_row_a1(char* out, std::uint32_t row, bool absolute) noexcept {
    if (absolute) *out++ = '$';
    // Rows are stored from zero and written from one. Widening before the addition keeps row
    // 4294967295 from wrapping to 0; it gives 4294967296, whose ten digits just fit the room
    // passed here.
    return std::to_chars(out, out + 10, std::uint64_t{row} + 1).ptr;
}

// Column letters have no zero digit, so each step takes one off before dividing. Column 27 starts
// as n = 28: 27 % 26 gives B, then n = 1 gives A, and the letters, found last first, are copied
// out reversed as AB. Seven letters are enough for any 32-bit column.
char* write_col_a1(char* out, std::uint32_t col, bool absolute) noexcept {
    if (absolute) *out++ = '$';
    char letters[7];
    std::size_t count = 0;
    for (std::uint64_t n = std::uint64_t{col} + 1; n > 0; n = (n - 1) / 26)
        letters[count++] = static_cast<char>('A' + (n - 1) % 26);
    while (count > 0) *out++ = letters[--count];
    return out;
}

// One corner takes at most 19 bytes: "$", seven letters, "$" and ten digits.
char* write_anchor_a1(char* out, RefAnchor corner) noexcept {
    return write_row_a1(write_col_a1(out, corner.col, corner.col_abs), corner.row, corner.row_abs);
}

// A longer separator is cut to MAX_SEPARATOR, which keeps two corners and the separator within 41
// bytes, inside the KIND_A1_ROOM the callers provide.
char* write_separator(char* out, std::string_view separator) noexcept {
    const std::size_t n = std::min(separator.size(), detail::MAX_SEPARATOR);
    std::memcpy(out, separator.data(), n);
    return out + n;
}

// "R5", "R", "R[-2]" (and the same with "C").
void append_r1c1_part(std::string& out, char letter, std::uint32_t index, bool absolute, std::uint32_t base) {
    out += letter;
    if (absolute) {
        append_int(out, std::int64_t{index} + 1);
        return;
    }
    // Both values are unsigned, so they are widened before subtracting: index 3 with base 5 gives
    // -2, not a huge positive number. An offset of zero leaves the letter alone.
    const std::int64_t offset = std::int64_t{index} - std::int64_t{base};
    if (offset == 0) return;
    out += '[';
    append_int(out, offset);
    out += ']';
}

// The row comes before the column here, the reverse of the A1 order.
void append_anchor_r1c1(std::string& out, RefAnchor corner, CellRef base) {
    append_r1c1_part(out, 'R', corner.row, corner.row_abs, base.row);
    append_r1c1_part(out, 'C', corner.col, corner.col_abs, base.col);
}

}  // namespace

// Each writer returns the end of its own text, where the next one starts, so the nested calls run
// from the inside out: first corner, separator, second corner. No terminating null is written; the
// returned pointer alone marks the length.
char* detail::write_kind_a1(char* out, const RefKind& kind, std::string_view separator) noexcept {
    switch (kind.kind()) {
        case RefKind::Cell:
            return write_anchor_a1(out, kind.first());
        case RefKind::Range:
            return write_anchor_a1(write_separator(write_anchor_a1(out, kind.first()), separator), kind.second());
        case RefKind::Rows: {
            const LineSpan lines = kind.lines();
            out = write_separator(write_row_a1(out, lines.first, lines.first_abs), separator);
            return write_row_a1(out, lines.last, lines.last_abs);
        }
        case RefKind::Cols: {
            const LineSpan lines = kind.lines();
            out = write_separator(write_col_a1(out, lines.first, lines.first_abs), separator);
            return write_col_a1(out, lines.last, lines.last_abs);
        }
    }
    return out;
}

void detail::append_kind_a1(std::string& out, const RefKind& kind, std::string_view separator) {
    char text[KIND_A1_ROOM];
    out.append(text, write_kind_a1(text, kind, separator));
}

namespace {

void append_kind_r1c1(std::string& out, const RefKind& kind, CellRef base, std::string_view separator) {
    switch (kind.kind()) {
        case RefKind::Cell:
            append_anchor_r1c1(out, kind.first(), base);
            return;
        case RefKind::Range:
            append_anchor_r1c1(out, kind.first(), base);
            out += separator;
            append_anchor_r1c1(out, kind.second(), base);
            return;
        case RefKind::Rows:
        case RefKind::Cols: {
            const LineSpan lines = kind.lines();
            const bool rows = kind.kind() == RefKind::Rows;
            const char letter = rows ? 'R' : 'C';
            const std::uint32_t origin = rows ? base.row : base.col;
            // The ends are built apart so that they can be compared as text. Row 5 absolute at one
            // end and relative at the other, seen from row 5, gives "R5" and "R", which differ, so
            // both are written. With a trim operator equal ends are both kept too, as the operator
            // needs something on each side.
            std::string first;
            std::string last;
            append_r1c1_part(first, letter, lines.first, lines.first_abs, origin);
            append_r1c1_part(last, letter, lines.last, lines.last_abs, origin);
            out += first;
            // A single line is written once, R5 rather than R5:R5.
            if (first == last && separator == ":") return;
            out += separator;
            out += last;
            return;
        }
    }
}

}  // namespace

namespace {

// A name of bare sheet characters that does not start like a number.
bool bare_word(std::string_view name) {
    // ".5x" would read as the number .5 followed by a word.
    if (name.empty() || starts_numeral(name)) return false;
    // Decoding moves the position on, so the name is checked by whole characters and not by bytes.
    for (std::size_t pos = 0; pos < name.size();) {
        if (!is_bare_sheet_char(orlith_core::utf8::decode(name, pos))) return false;
    }
    return true;
}

// Within a span "first:last!", a cell-like name reads back as a sheet name.
bool bare_in_file_span(std::string_view name) {
    using orlith_core::utf8::eq_ignore_ascii_case;
    return bare_word(name) && !eq_ignore_ascii_case(name, "TRUE") && !eq_ignore_ascii_case(name, "FALSE");
}

}  // namespace

// A name counts as a cell address only when nothing is left over after the address: B3 is quoted
// for that reason. TRUE and FALSE are quoted in any letter case, since bare they would not read as
// sheets.
bool needs_quotes(std::string_view name) {
    if (!bare_word(name)) return true;
    const auto cell = orlith_core::addr::parse_a1_prefix(name);
    if (cell && cell->rest.empty()) return true;
    using orlith_core::utf8::eq_ignore_ascii_case;
    return eq_ignore_ascii_case(name, "TRUE") || eq_ignore_ascii_case(name, "FALSE");
}

std::string quote_sheet(std::string_view name) {
    std::string out;
    append_sheet(out, name, false);
    return out;
}

// The result ends with "!", or is empty for a reference to the current sheet.
std::string sheet_prefix(const Reference& ref) {
    std::string out;
    detail::append_sheet_prefix(out, ref.sheet, false);
    return out;
}

std::string anchor_a1(RefAnchor corner) {
    char text[detail::KIND_A1_ROOM];
    return std::string(text, write_anchor_a1(text, corner));
}

// The base is counted from zero like the corner, so a relative corner equal to the base gives
// "RC".
std::string anchor_r1c1(RefAnchor corner, std::uint32_t base_row, std::uint32_t base_col) {
    std::string out;
    append_anchor_r1c1(out, corner, CellRef{base_row, base_col});
    return out;
}

// Passing no base is what selects the A1 form.
std::string range_a1(const Reference& ref, std::string_view separator) {
    std::string out;
    detail::append_reference(out, ref, std::nullopt, separator, false);
    return out;
}

std::string range_r1c1(const Reference& ref, std::uint32_t base_row, std::uint32_t base_col,
                       std::string_view separator) {
    std::string out;
    detail::append_reference(out, ref, CellRef{base_row, base_col}, separator, false);
    return out;
}

namespace detail {

void append_sheet_prefix(std::string& out, const SheetSel& sheet, bool force_quotes, bool file_form) {
    switch (sheet.kind()) {
        case SheetSel::Current:
            // Returns rather than breaks, so that no "!" is written without a sheet before it.
            return;
        case SheetSel::One:
            append_sheet(out, sheet.first(), force_quotes);
            break;
        case SheetSel::Span:
            // ".:" would read as a trim operator. In a package, names that only look like
            // cells stay bare, as other programs write them: LibreOffice reads a quoted
            // span of them as an unknown name.
            if (force_quotes || sheet.first() == "." ||
                (file_form ? !bare_in_file_span(sheet.first()) || !bare_in_file_span(sheet.last())
                           : needs_quotes(sheet.first()) || needs_quotes(sheet.last()))) {
                // One pair of quotes goes round the whole span, as in 'Jan 1:Mar'!, so a single
                // name that needs quotes puts both inside them.
                std::string span(sheet.first());
                span += ':';
                span += sheet.last();
                append_quoted(out, span);
            } else {
                out += sheet.first();
                out += ':';
                out += sheet.last();
            }
            break;
    }
    out += '!';
}

bool name_needs_prefix(std::string_view name) noexcept {
    using orlith_core::utf8::eq_ignore_ascii_case;
    if (name.empty() || starts_numeral(name) || parser::word_is_row(name)) return true;
    const auto cell = orlith_core::addr::parse_a1_prefix(name);
    // A name that already starts with the prefix gets a second one, since reading takes one off.
    // Taking the first seven characters of a shorter name just gives the whole name, which cannot
    // match.
    return (cell && cell->rest.empty()) || eq_ignore_ascii_case(name, "TRUE") || eq_ignore_ascii_case(name, "FALSE") ||
           eq_ignore_ascii_case(name.substr(0, 7), "_xleta.");
}

bool call_name_needs_prefix(std::string_view name) noexcept {
    using orlith_core::utf8::eq_ignore_ascii_case;
    if (name.empty() || starts_numeral(name)) return true;
    if (eq_ignore_ascii_case(name.substr(0, 6), "_xlfn.") || eq_ignore_ascii_case(name.substr(0, 6), "_xlws."))
        return true;
    // Only spellings that differ in letter case take the extra prefix: "_XLUDF.F" is written
    // "_xlws._XLUDF.F", while "_xludf.F" stays as it is.
    const std::string_view udf = name.substr(0, 7);
    return eq_ignore_ascii_case(udf, "_xludf.") && udf != "_xludf.";
}

void append_name(std::string& out, std::string_view name, bool force_quotes) {
    // Splitting at the last "!" leaves any earlier one in the sheet part.
    const std::size_t bang = name.rfind('!');
    if (bang == std::string_view::npos) {
        if (!name_needs_prefix(name)) {
            out += name;
            return;
        }
        // Reading upper-cases what follows the prefix; only a localized ".5x" has lower case.
        out += "_xleta.";
        out += orlith_core::utf8::ascii_uppercase(name);
        return;
    }
    // The rest is copied from the "!" on, with no prefix test, as the sheet already marks it as a
    // name. An empty sheet part is quoted, so "!x" becomes "''!x".
    append_sheet(out, name.substr(0, bang), force_quotes);
    out += name.substr(bang);
}

void append_call_name(std::string& out, std::string_view name) {
    if (call_name_needs_prefix(name)) out += "_xlws.";
    out += name;
}

// The sheet prefix must go first and is the same in both forms; file_form affects nothing but that
// prefix.
void append_reference(std::string& out, const Reference& ref, const std::optional<CellRef>& base,
                      std::string_view separator, bool force_quotes, bool file_form) {
    append_sheet_prefix(out, ref.sheet, force_quotes, file_form);
    if (base) {
        append_kind_r1c1(out, ref.kind, *base, separator);
    } else {
        append_kind_a1(out, ref.kind, separator);
    }
}

}  // namespace detail

}  // namespace orlith_formula::printer
