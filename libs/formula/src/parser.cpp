#include <optional>
#include <string_view>

#include "number_text.h"
#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/input.h"
#include "parser_impl.h"

namespace orlith_formula::parser {

using ast::BinOp;
using ast::Expr;
using ast::UnOp;
using lexer::Tok;
using lexer::Lexeme;
using orlith_core::SharedStr;
using orlith_core::value::CellError;

namespace {

struct Binding {
    BinOp op;
    int power;
};

constexpr int RANGE_POWER = 90;
constexpr int SINGLE_OPERAND_POWER = 95;

std::optional<BinOp> binary_op_of(const Lexeme& tok, bool union_comma) {
    switch (tok.kind) {
        case Tok::Comma:
            if (union_comma) return BinOp::Union;
            return std::nullopt;
        case Tok::Space: return BinOp::Intersect;
        case Tok::Colon: return BinOp::Range;
        case Tok::Op: break;
        default: return std::nullopt;
    }
    const std::string_view op = tok.text;
    if (op == "<>") return BinOp::Ne;
    if (op == "<=") return BinOp::Le;
    if (op == ">=") return BinOp::Ge;
    if (op.size() != 1) return std::nullopt;
    switch (op[0]) {
        case '=': return BinOp::Eq;
        case '<': return BinOp::Lt;
        case '>': return BinOp::Gt;
        case '&': return BinOp::Concat;
        case '+': return BinOp::Add;
        case '-': return BinOp::Sub;
        case '*': return BinOp::Mul;
        case '/': return BinOp::Div;
        case '^': return BinOp::Pow;
        default: return std::nullopt;
    }
}

std::optional<Binding> binary_operator(const Lexeme& tok, bool union_comma) {
    const auto op = binary_op_of(tok, union_comma);
    if (!op) return std::nullopt;
    return Binding{*op, binary_power(*op)};
}

bool is_op(const Lexeme& tok, std::string_view text) { return tok.kind == Tok::Op && tok.text == text; }

// A callee that "(" after it invokes.
bool is_callable(const Expr& e) {
    return e.is(Expr::Kind::Name) || e.is(Expr::Kind::Call) || e.is(Expr::Kind::Invoke) || e.is(Expr::Kind::Paren);
}

bool is_one_cell(std::string_view word) noexcept {
    const auto cell = orlith_core::addr::parse_a1_prefix(word);
    return cell && cell->rest.empty();
}

// A space is the intersection operator only between an operand's end and an operand's
// start; every other space is dropped. Compacts the list in place.
void filter_spaces(std::vector<Lexeme>& tokens) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Tok::Space) {
            const Tok::Kind before = kept > 0 ? tokens[kept - 1].kind : Tok::Eof;
            const Tok::Kind next = i + 1 < tokens.size() ? tokens[i + 1].kind : Tok::Eof;
            const bool after_operand =
                before == Tok::Error || before == Tok::Word || before == Tok::Struct || before == Tok::RParen;
            const bool before_operand = next == Tok::Error || next == Tok::Word || next == Tok::Sheet ||
                                        next == Tok::Func || next == Tok::LParen;
            if (!after_operand || !before_operand) continue;
        }
        if (kept != i) tokens[kept] = tokens[i];
        ++kept;
    }
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(kept), tokens.end());
}

struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
};

}  // namespace

int binary_power(BinOp op) noexcept {
    switch (op) {
        case BinOp::Eq:
        case BinOp::Ne:
        case BinOp::Lt:
        case BinOp::Gt:
        case BinOp::Le:
        case BinOp::Ge: return 10;
        case BinOp::Concat: return 20;
        case BinOp::Add:
        case BinOp::Sub: return 30;
        case BinOp::Mul:
        case BinOp::Div: return 40;
        case BinOp::Pow: return 50;
        case BinOp::Union: return 80;
        case BinOp::Intersect: return 85;
        case BinOp::Range: return RANGE_POWER;
    }
    return 0;
}

const Lexeme& Parser::take() { return cursor_ < tokens_.size() ? tokens_[cursor_++] : eof_; }

ParseError Parser::err(std::string message) const {
    return ParseError{std::move(message), cursor_ < tokens_.size() ? tokens_[cursor_].start : 0};
}

Parsed<Expr> Parser::expr(int min_power, bool union_comma) {
    DepthGuard guard{++depth_};
    if (depth_ > MAX_DEPTH) return err("formula is nested too deeply");
    auto parsed = prefix(union_comma);
    if (!parsed) return parsed;
    Expr left = std::move(parsed).value();
    for (;;) {
        const Lexeme& tok = peek();
        if (is_op(tok, "%")) {
            if (min_power > PERCENT_POWER) break;
            take();
            left = Expr::unary(UnOp::Percent, std::move(left));
        } else if (tok.kind == Tok::LParen && is_callable(left)) {
            take();
            auto arguments = args();
            if (!arguments) return arguments.error();
            left = Expr::invoke(std::move(left), std::move(arguments).value());
        } else if (const auto binding = binary_operator(tok, union_comma)) {
            if (binding->power < min_power) break;
            take();
            auto right = expr(binding->power + 1, union_comma);
            if (!right) return right;
            left = combine(binding->op, std::move(left), std::move(right).value());
        } else if (tok.kind == Tok::Trim) {
            if (min_power > RANGE_POWER) break;
            const ast::TrimMode mode = tok.trim;
            take();
            auto right = expr(RANGE_POWER + 1, union_comma);
            if (!right) return right;
            left = Expr::unary(UnOp::trim(mode), combine(BinOp::Range, std::move(left), std::move(right).value()));
        } else {
            break;
        }
    }
    return left;
}

Parsed<Expr> Parser::prefix(bool union_comma) {
    const Lexeme& tok = take();
    switch (tok.kind) {
        case Tok::Number: return Expr::number(tok.number);
        case Tok::Text: return Expr::text(SharedStr(tok.text));
        case Tok::Bool: return Expr::boolean(tok.boolean);
        case Tok::Error: return Expr::error(tok.error);
        case Tok::Word: {
            // A localized ".5" cannot name a table: printed, it would read as a number.
            if (peek().kind == Tok::Struct && !is_one_cell(tok.text) && !detail::starts_numeral(tok.text)) {
                const Lexeme& bracket = take();
                auto ref = parse_struct(tok.text, bracket.text);
                if (!ref) return ParseError{ref.error(), bracket.start};
                return Expr::structured(std::move(ref).value());
            }
            return reference_from_word(ast::SheetSel(), tok.text);
        }
        case Tok::Sheet:
            return after_sheet(tok.has_last ? ast::SheetSel::span(SharedStr(tok.text), SharedStr(tok.last_sheet))
                                              : ast::SheetSel::one(SharedStr(tok.text)));
        case Tok::Func: return function_call(tok.text);
        case Tok::Struct: {
            auto ref = parse_struct("", tok.text);
            if (!ref) return err(ref.error());
            return Expr::structured(std::move(ref).value());
        }
        case Tok::Op: {
            std::optional<UnOp> op;
            int operand_power = SIGN_OPERAND_POWER;
            if (tok.text == "+") op = UnOp::Plus;
            if (tok.text == "-") op = UnOp::Neg;
            if (tok.text == "@") op = UnOp::Single, operand_power = SINGLE_OPERAND_POWER;
            if (!op) break;
            auto operand = expr(operand_power, union_comma);
            if (!operand) return operand;
            return Expr::unary(*op, std::move(operand).value());
        }
        case Tok::LParen: {
            auto inner = expr(0, true);
            if (!inner) return inner;
            if (peek().kind != Tok::RParen) return err("expected `)`, found " + describe(peek()));
            take();
            return Expr::paren(std::move(inner).value());
        }
        case Tok::LBrace: return array_constant();
        default: break;
    }
    return err("unexpected " + describe(tok));
}

Parsed<Expr> Parser::after_sheet(ast::SheetSel sheet) {
    const Lexeme& token = take();
    if (token.kind == Tok::Error && token.error == CellError::Ref) return Expr::error(CellError::Ref);
    if (token.kind == Tok::Word) return reference_from_word(std::move(sheet), token.text);
    return err("expected a reference after the sheet name, found " + describe(token));
}

Parsed<Expr> Parser::function_call(std::string_view written) {
    std::string name = normalize_function_name(written);
    auto parsed = args();
    if (!parsed) return parsed.error();
    std::vector<Expr> arguments = std::move(parsed).value();
    if (arguments.size() == 1) {
        Expr& only = arguments[0];
        if (name == "SINGLE") return Expr::unary(UnOp::Single, std::move(only));
        if (name == "_TRO_LEADING") return Expr::unary(UnOp::trim(ast::TrimMode::Leading), std::move(only));
        if (name == "_TRO_TRAILING") return Expr::unary(UnOp::trim(ast::TrimMode::Trailing), std::move(only));
        if (name == "_TRO_ALL") return Expr::unary(UnOp::trim(ast::TrimMode::All), std::move(only));
        if (name == "ANCHORARRAY" && only.is(Expr::Kind::Ref) && only.as_ref().kind.kind() == ast::RefKind::Cell)
            return Expr::unary(UnOp::Spill, std::move(only));
    }
    return Expr::call(SharedStr(name), std::move(arguments));
}

Parsed<std::vector<Expr>> Parser::args() {
    constexpr std::size_t MAX_ARGS = 255;
    std::vector<Expr> list;
    if (peek().kind == Tok::RParen) {
        take();
        return list;
    }
    for (;;) {
        if (peek().kind == Tok::Comma || peek().kind == Tok::RParen) {
            list.push_back(Expr::missing());
        } else {
            auto arg = expr(0, false);
            if (!arg) return arg.error();
            list.push_back(std::move(arg).value());
        }
        const Lexeme& sep = take();
        if (sep.kind == Tok::Comma) continue;
        if (sep.kind == Tok::RParen) {
            if (list.size() > MAX_ARGS) return err("too many arguments");
            return list;
        }
        return err("expected `,` or `)`, found " + describe(sep));
    }
}

Parsed<Expr> Parser::array_constant() {
    std::vector<Expr> elements;
    std::size_t first_row_len = 0;
    std::size_t row_len = 0;
    std::size_t rows = 0;
    bool ragged = false;
    for (;;) {
        const Lexeme& tok = take();
        switch (tok.kind) {
            case Tok::Number: elements.push_back(Expr::number(tok.number)); break;
            case Tok::Text: elements.push_back(Expr::text(SharedStr(tok.text))); break;
            case Tok::Bool: elements.push_back(Expr::boolean(tok.boolean)); break;
            case Tok::Error: elements.push_back(Expr::error(tok.error)); break;
            default: {
                if (is_op(tok, "+") || is_op(tok, "-")) {
                    const Lexeme& number = take();
                    if (number.kind != Tok::Number)
                        return err("expected a number in array, found " + describe(number));
                    elements.push_back(Expr::number(tok.text == "-" ? -number.number : number.number));
                    break;
                }
                const auto alias = locale_ && tok.kind == Tok::Word ? input::boolean_alias(tok.text) : std::nullopt;
                if (!alias) return err("array constants may only contain constants, found " + describe(tok));
                elements.push_back(Expr::boolean(*alias));
            }
        }
        ++row_len;
        const Lexeme& sep = take();
        if (sep.kind == Tok::Comma) continue;
        if (sep.kind != Tok::Semicolon && sep.kind != Tok::RBrace)
            return err("expected `,`, `;` or `}`, found " + describe(sep));
        if (rows++ == 0) {
            first_row_len = row_len;
        } else if (row_len != first_row_len) {
            ragged = true;
        }
        row_len = 0;
        if (sep.kind == Tok::RBrace) break;
    }
    if (ragged) return err("array rows must have the same length");
    return Expr::array(std::move(elements), static_cast<std::uint32_t>(first_row_len));
}

Expr combine(BinOp op, Expr left, Expr right) {
    if (op == BinOp::Range && left.is(Expr::Kind::Ref) && right.is(Expr::Kind::Ref) &&
        left.as_ref().kind.kind() == ast::RefKind::Cell && right.as_ref().kind.kind() == ast::RefKind::Cell &&
        right.as_ref().sheet.kind() == ast::SheetSel::Current) {
        return Expr::ref(ast::Reference{left.as_ref().sheet,
                                        ast::RefKind::range(left.as_ref().kind.first(), right.as_ref().kind.first())});
    }
    return Expr::binary(op, std::move(left), std::move(right));
}

std::string describe(const Tok& tok) {
    switch (tok.kind) {
        case Tok::RParen: return "`)`";
        case Tok::Comma: return "`,`";
        case Tok::Eof: return "end of formula";
        default: return tok.debug();
    }
}

std::string describe(const Lexeme& lexeme) { return describe(lexeme.token().tok); }

std::string normalize_function_name(std::string_view name) {
    std::string upper = orlith_core::utf8::ascii_uppercase(name);
    const std::string_view u = upper;
    if (u.starts_with("_XLFN._XLWS.")) return upper.substr(12);
    if (u.starts_with("_XLFN.") || u.starts_with("_XLWS.")) return upper.substr(6);
    if (u.starts_with("_XLUDF.")) return "_xludf." + upper.substr(7);
    return upper;
}

Parsed<Expr> parse_syntax(std::string_view text, bool locale) {
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    // One list per thread, reused, so most formulas lex without allocating; a very
    // long formula's list is not kept.
    constexpr std::size_t KEPT_LEXEMES = 1024;
    thread_local lexer::Lexemes lexemes;
    struct Trim {
        lexer::Lexemes& list;
        ~Trim() {
            if (list.items.capacity() > KEPT_LEXEMES) list.items = {};
            list.store.clear();
        }
    } trim{lexemes};
    if (auto failure = lexer::lex(text, locale, lexemes)) return std::move(*failure);
    filter_spaces(lexemes.items);
    Parser parser(lexemes.items, locale);
    auto tree = parser.expr(0, false);
    if (!tree) return tree;
    if (!parser.at_end()) return parser.err("unexpected " + describe(parser.peek()));
    return tree;
}

}  // namespace orlith_formula::parser
