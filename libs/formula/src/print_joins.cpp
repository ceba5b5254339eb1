#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_formula/lexer.h"
#include "print_parts.h"

namespace orlith_formula::printer::detail {

using ast::BinOp;
using ast::Expr;
using ast::RefKind;
using ast::SheetSel;
using ast::TrimMode;
using ast::UnOp;

namespace {

// The first token of an operand's text as the tokenizer will read it, and its first
// character. Sign is "-" or "+", At is "@".
enum class StartTok { Word, Sheet, Func, LParen, Number, Error, Sign, At, Other };
struct Start {
    StartTok tok;
    char first;
    // A column word (C, or the table word of Tab[...]), which the reader joins after a
    // column-like name and ":" into whole columns.
    bool column_word = false;
    // A word starting with a point and "$", a letter or a digit (.x), whose point the
    // reader takes after ":" or ".:" into a trim operator.
    bool trim_point = false;
};

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

bool is_plain_start(char c) noexcept {
    return c == '$' || is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool starts_trim_point(std::string_view word) noexcept {
    return word.size() > 1 && word[0] == '.' && is_plain_start(word[1]);
}

// A word the reader takes, after any number of "$", for column letters (SUM, $$ab),
// and joins with another such word across ":" into whole columns.
bool is_column_word(std::string_view word) noexcept {
    while (word.starts_with('$')) word.remove_prefix(1);
    return orlith_core::addr::parse_col_letters(word).has_value();
}

// The last token of an operand's text. RangeWord is a word a trim point may follow
// (B3, C); Rows is the row number that ends 1:3.
enum class EndTok { RangeWord, Word, Bool, Number, Rows, Error, RParen, Bracket, Other };
struct End {
    EndTok tok;
    // A name spelt as a column word (SUM), which the reader joins with a column word
    // after ":" into whole columns.
    bool column_name = false;
};

bool is_trim_of_range(const Expr& e) noexcept {
    return e.is(Expr::Kind::Unary) && e.unary_op().kind == UnOp::Trim && e.operand().is(Expr::Kind::Binary) &&
           e.operand().binary_op() == BinOp::Range;
}

// A trim of a range is taken as written with the operator: its range's operands lead
// and end the text. When it falls back to TRIMRANGE(...) instead, the true first and
// last tokens (a call, ")") fit every join, so the guess errs only towards caution.
Start start_of(const Expr& operand) noexcept {
    const Expr* e = &operand;
    for (;;) {
        switch (e->kind()) {
            case Expr::Kind::Binary:
                e = &e->left();
                continue;
            case Expr::Kind::Invoke:
                e = &e->callee();
                continue;
            case Expr::Kind::Unary: {
                const UnOp op = e->unary_op();
                if (op.kind == UnOp::Neg || op.kind == UnOp::Plus) return {StartTok::Sign, '-'};
                if (op.kind == UnOp::Single) return {StartTok::At, '@'};
                if (op.kind == UnOp::Trim && !is_trim_of_range(*e) && !e->operand().is(Expr::Kind::Ref) &&
                    !e->operand().is(Expr::Kind::Error))
                    return {StartTok::Func, 'T'};
                e = is_trim_of_range(*e) ? &e->operand().left() : &e->operand();
                continue;
            }
            case Expr::Kind::Ref: {
                const ast::Reference& ref = e->as_ref();
                if (ref.sheet.kind() != SheetSel::Current) return {StartTok::Sheet, '\''};
                const bool absolute = ref.kind.kind() == RefKind::Rows || ref.kind.kind() == RefKind::Cols
                                          ? ref.kind.lines().first_abs
                                          : ref.kind.first().col_abs;
                return {StartTok::Word, absolute ? '$' : ref.kind.kind() == RefKind::Rows ? '1' : 'A',
                        ref.kind.kind() == RefKind::Cols};
            }
            case Expr::Kind::Name: {
                const std::string_view name = e->as_name();
                if (name.find('!') != std::string_view::npos) return {StartTok::Sheet, '\''};
                if (name_needs_prefix(name)) return {StartTok::Word, '_'};
                return {StartTok::Word, name.front(), is_column_word(name), starts_trim_point(name)};
            }
            case Expr::Kind::Call: {
                const std::string_view name = e->call_name();
                if (call_name_needs_prefix(name)) return {StartTok::Func, '_'};
                return {StartTok::Func, name.front(), false, starts_trim_point(name)};
            }
            case Expr::Kind::Struct: {
                const std::string_view table = e->as_struct().table;
                if (table.empty()) return {StartTok::Other, '['};
                return {StartTok::Word, table.front(), is_column_word(table), starts_trim_point(table)};
            }
            case Expr::Kind::Number:
                return e->as_number() < 0 ? Start{StartTok::Sign, '-'} : Start{StartTok::Number, '0'};
            case Expr::Kind::Error:
                return {StartTok::Error, '#'};
            case Expr::Kind::Paren:
                return {StartTok::LParen, '('};
            case Expr::Kind::Bool:
                return {StartTok::Other, 'T'};
            default:
                return {StartTok::Other, '\0'};
        }
    }
}

End end_of(const Expr& operand) noexcept {
    const Expr* e = &operand;
    for (;;) {
        switch (e->kind()) {
            case Expr::Kind::Binary:
                e = &e->right();
                continue;
            case Expr::Kind::Unary: {
                const UnOp op = e->unary_op();
                if (op.kind == UnOp::Percent) return {EndTok::Other};
                if (op.kind == UnOp::Spill && !e->operand().is(Expr::Kind::Error)) return {EndTok::Other};
                if (op.kind == UnOp::Trim && !is_trim_of_range(*e) && !e->operand().is(Expr::Kind::Ref) &&
                    !e->operand().is(Expr::Kind::Error))
                    return {EndTok::RParen};
                e = is_trim_of_range(*e) ? &e->operand().right() : &e->operand();
                continue;
            }
            case Expr::Kind::Ref:
                return {e->as_ref().kind.kind() == RefKind::Rows ? EndTok::Rows : EndTok::RangeWord};
            case Expr::Kind::Name: {
                const std::string_view name = e->as_name();
                const std::size_t bang = name.rfind('!');
                if (bang == std::string_view::npos && name_needs_prefix(name)) return {EndTok::Word};
                const std::string_view word = bang == std::string_view::npos ? name : name.substr(bang + 1);
                return {lexer::is_range_end(word) ? EndTok::RangeWord : EndTok::Word, is_column_word(word)};
            }
            case Expr::Kind::Call:
            case Expr::Kind::Invoke:
            case Expr::Kind::Paren:
                return {EndTok::RParen};
            case Expr::Kind::Struct:
                return {EndTok::Bracket};
            case Expr::Kind::Number:
                return {EndTok::Number};
            case Expr::Kind::Bool:
                return {EndTok::Bool};
            case Expr::Kind::Error:
                return {EndTok::Error};
            default:
                return {EndTok::Other};
        }
    }
}

// What comes before the operator is kept apart from it by a blank where needed (see
// trim_operator_needs_blank). ":." and ".:." need "$", a letter or a digit after them,
// where a sheet prefix, always quoted there, cannot stand; ".:" followed by ".x" would
// read as ".:." and "x".
bool trim_operator_reads_back(TrimMode mode, const Expr& left, const Expr& right) noexcept {
    const Start start = start_of(right);
    if (end_of(left).column_name && start.tok == StartTok::Word && start.column_word) return false;
    if (mode == TrimMode::Leading) return !start.trim_point;
    return start.tok != StartTok::Sheet && is_plain_start(start.first);
}

bool is_word_byte(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || is_digit(c) || c == '$' || c == '.' || c == '?' ||
           c == '\\' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

TrimForm trim_form(TrimMode mode, const Expr& operand) noexcept {
    if (operand.is(Expr::Kind::Error)) return TrimForm::ErrorAlone;
    if (operand.is(Expr::Kind::Ref) && operand.as_ref().kind.kind() != RefKind::Cell) return TrimForm::Reference;
    if (operand.is(Expr::Kind::Binary) && operand.binary_op() == BinOp::Range &&
        trim_operator_reads_back(mode, operand.left(), operand.right()))
        return TrimForm::Operator;
    return TrimForm::Function;
}

bool trim_operator_needs_blank(std::string_view written, std::string_view op) noexcept {
    std::size_t start = written.size();
    while (start > 0 && is_word_byte(written[start - 1])) --start;
    // The point of a trim operator ":." or ".:." before the word is not part of it.
    if (start > 0 && written[start - 1] == ':' && start + 1 < written.size() && written[start] == '.' &&
        is_plain_start(written[start + 1]))
        ++start;
    const std::string_view word = written.substr(start);
    if (word.empty()) return false;
    // Digits take a following point as a decimal point, or ":" and a digit as a row range.
    if (word.find_first_not_of("0123456789") == std::string_view::npos) return true;
    // A word ending in a point reads "." and ":" as a trim operator of its own.
    if (word.back() == '.') return true;
    // A point joins the word before it unless that word may end a range (B3, C).
    return op.front() == '.' && !lexer::is_range_end(word);
}

bool starts_with_sign(const Expr& e) noexcept { return start_of(e).tok == StartTok::Sign; }

// Reading keeps a blank only between an error, a word, a bracket part or ")" and an
// error, a word, a sheet prefix, a call or "(".
bool keeps_intersection_before(const Expr& left) noexcept {
    const EndTok end = end_of(left).tok;
    return end == EndTok::RangeWord || end == EndTok::Word || end == EndTok::Error ||
           end == EndTok::RParen || end == EndTok::Bracket;
}

bool keeps_intersection_after(const Expr& right) noexcept {
    const StartTok start = start_of(right).tok;
    return start == StartTok::Word || start == StartTok::Sheet || start == StartTok::Func ||
           start == StartTok::LParen || start == StartTok::Error;
}

// After ":" a point followed by a letter or digit reads as a trim operator.
bool range_reads_back_after(const Expr& right) noexcept {
    const Start start = start_of(right);
    return !start.trim_point;
}

// A whole number before ":" and a digit (or "$" and a digit) reads as a row range, a
// name spelt as column letters before a word as a column range.
bool range_reads_back_before(const Expr& left, const Expr& right) noexcept {
    const End end = end_of(left);
    const Start start = start_of(right);
    if (end.column_name) return !(start.tok == StartTok::Word && start.column_word);
    if (end.tok != EndTok::Number) return true;
    return !is_digit(start.first) && start.first != '$';
}

}  // namespace orlith_formula::printer::detail
