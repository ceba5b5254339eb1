#include <charconv>
#include <cmath>
#include <optional>

#include "excerpt.h"
#include "number_text.h"
#include "orlith_core/a1_cell.h"
#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "parser_impl.h"

namespace orlith_formula::parser {

using ast::Expr;
using ast::LineSpan;
using ast::RefAnchor;
using ast::RefKind;
using ast::Reference;
using ast::SheetSel;
using lexer::Lexeme;
using lexer::Tok;
using orlith_core::SharedStr;

namespace {

struct ColumnWord {
    std::uint32_t col = 0;
    bool absolute = false;
};

// "$$B": any number of leading "$", then a column's letters.
std::optional<ColumnWord> word_is_column(std::string_view word) noexcept {
    const bool absolute = word.starts_with('$');
    while (word.starts_with('$')) word.remove_prefix(1);
    const auto col = orlith_core::addr::parse_col_letters(word);
    if (!col) return std::nullopt;
    return ColumnWord{*col, absolute};
}

// The text after a range marker that may end a column or row range: a word, or a whole
// number (the 3 of "1:3" reads as a number token).
std::optional<std::string> range_end_text(const Lexeme& tok) {
    if (tok.kind == Tok::Word) return std::string(tok.text);
    if (tok.kind == Tok::Number && tok.number >= 1 && std::isfinite(tok.number) && std::floor(tok.number) == tok.number) {
        char buf[400];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, tok.number, std::chars_format::fixed);
        if (ec == std::errc()) return std::string(buf, end);
    }
    return std::nullopt;
}

// A range after a trim marker is that marker's trim of the range.
Expr trimmed(const Lexeme& marker, Expr e) {
    return marker.kind == Tok::Trim ? Expr::unary(ast::UnOp::trim(marker.trim), std::move(e)) : std::move(e);
}

}  // namespace

std::optional<RefAnchor> one_cell_anchor(std::string_view word) noexcept {
    const auto cell = orlith_core::addr::parse_a1_cell(word);
    if (!cell) return std::nullopt;
    return RefAnchor{cell->row, cell->col, cell->row_absolute, cell->col_absolute};
}

std::optional<RowWord> word_is_row(std::string_view word) noexcept {
    const bool absolute = word.starts_with('$');
    while (word.starts_with('$')) word.remove_prefix(1);
    const auto row = orlith_core::addr::parse_row_number(word);
    if (!row) return std::nullopt;
    return RowWord{*row, absolute};
}

bool Parser::reference_from_word(SheetSel sheet, std::string_view word, Expr& out) {
    const Lexeme& marker = peek();
    const bool has_marker = marker.kind == Tok::Colon || marker.kind == Tok::Trim;

    if (const auto a = one_cell_anchor(word)) {
        if (has_marker && peek(1).kind == Tok::Word) {
            if (const auto b = one_cell_anchor(peek(1).text)) {
                take();
                take();
                out = trimmed(marker, Expr::ref(Reference{std::move(sheet), RefKind::range(*a, *b)}));
                return true;
            }
        }
        build_in_place(out, [&] { return Expr::ref(Reference{std::move(sheet), RefKind::cell(*a)}); });
        if (peek().kind == Tok::Op && peek().text == "#") {
            take();
            out = Expr::unary(ast::UnOp::Spill, std::move(out));
        }
        return true;
    }

    if (has_marker) {
        if (const auto second = range_end_text(peek(1))) {
            const auto c0 = word_is_column(word);
            const auto c1 = word_is_column(*second);
            if (c0 && c1) {
                take();
                take();
                const LineSpan cols{c0->col, c1->col, c0->absolute, c1->absolute};
                out = trimmed(marker, Expr::ref(Reference{std::move(sheet), RefKind::cols(cols)}));
                return true;
            }
            const auto r0 = word_is_row(word);
            const auto r1 = word_is_row(*second);
            if (r0 && r1) {
                take();
                take();
                const LineSpan rows{r0->row, r1->row, r0->absolute, r1->absolute};
                out = trimmed(marker, Expr::ref(Reference{std::move(sheet), RefKind::rows(rows)}));
                return true;
            }
        }
    }

    if (sheet.kind() == SheetSel::Span) return fail("invalid 3-D reference");
    // A word starting with a digit reads as one only before a range marker and a row
    // number, so no name may start with one; after a sheet name neither may a localized
    // ".5", which no prefix there keeps apart from the number in canonical text.
    if ((!word.empty() && word[0] >= '0' && word[0] <= '9') ||
        (sheet.kind() == SheetSel::One && detail::starts_numeral(word)))
        return fail("unexpected `" + detail::excerpt(word) + "`");
    constexpr std::string_view ETA = "_xleta.";
    if (sheet.kind() == SheetSel::One) {
        out = Expr::name(SharedStr(std::string(sheet.first()) + "!" + std::string(word)));
    } else if (orlith_core::utf8::eq_ignore_ascii_case(word.substr(0, ETA.size()), ETA)) {
        out = Expr::name(SharedStr(orlith_core::utf8::ascii_uppercase(word.substr(ETA.size()))));
    } else {
        out = Expr::name(SharedStr(word));
    }
    return true;
}

}  // namespace orlith_formula::parser
