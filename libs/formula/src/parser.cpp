#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>

#include "number_text.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/input.h"
#include "orlith_formula/printer.h"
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

constexpr std::string_view TOO_DEEP = "formula is nested too deeply";
constexpr int RANGE_POWER = 90;
constexpr int SINGLE_OPERAND_POWER = 95;

// Binding powers by BinOp.
constexpr int POWERS[] = {30, 30, 40, 40, 50, 20, 10, 10, 10, 10, 10, 10, RANGE_POWER, 80, 85};
static_assert(std::size(POWERS) == static_cast<std::size_t>(BinOp::Intersect) + 1);

// The binding power of the binary operator a token writes; 0 for none.
int power_of(const Lexeme& tok, bool union_comma) noexcept {
    if (!tok.writes_binary || (tok.kind == Tok::Comma && !union_comma)) return 0;
    return POWERS[static_cast<int>(tok.binary)];
}

bool is_op(const Lexeme& tok, std::string_view text) { return tok.kind == Tok::Op && tok.text == text; }

// A callee that "(" after it invokes.
bool is_callable(const Expr& e) {
    return e.is(Expr::Kind::Name) || e.is(Expr::Kind::Call) || e.is(Expr::Kind::Invoke) || e.is(Expr::Kind::Paren);
}

// Whether expr(min_power) stops at `next` right after a number or a cell, taking nothing more.
bool ends_leaf(const Lexeme& next, int min_power, bool union_comma) {
    if (const int power = power_of(next, union_comma)) return power < min_power;
    if (next.kind == Tok::Op && next.text == "%") return min_power > PERCENT_POWER;
    if (next.kind == Tok::Trim) return min_power > RANGE_POWER;
    return true;  // "(" invokes only names, calls and groups
}

// A space is the intersection operator only between an operand's end and an operand's
// start; every other space is dropped. Compacts the list in place.
void filter_spaces(lexer::LexemeList& tokens) {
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
    tokens.truncate(kept);
}

// Recent function names, one text shared by every call of a name instead of one
// allocation per call; long names are not kept.
SharedStr shared_function_name(std::string_view name) {
    constexpr std::size_t SLOTS = 64;
    constexpr std::size_t LONGEST_KEPT = 64;
    if (name.size() > LONGEST_KEPT) return SharedStr(name);
    thread_local std::array<SharedStr, SLOTS> recent;
    SharedStr& slot = recent[std::hash<std::string_view>{}(name) % SLOTS];
    if (slot.view() != name) slot = SharedStr(name);
    return slot;
}

struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
};

// A word that is one cell, unless what follows may make it a range or a spill.
[[gnu::always_inline]] inline std::optional<ast::RefAnchor> lone_cell(const Lexeme& word, const Lexeme& next) noexcept {
    if (next.kind == Tok::Colon || next.kind == Tok::Trim || is_op(next, "#"))
        return std::nullopt;
    return one_cell_anchor(word.text);
}

void build_cell(ast::RefAnchor cell, Expr& out) noexcept {
    build_in_place(out, [&] { return Expr::ref(ast::Reference{{}, ast::RefKind::cell(cell)}); });
}

}  // namespace

int binary_power(BinOp op) noexcept { return POWERS[static_cast<int>(op)]; }

bool Parser::fail(std::string message) {
    return fail(ParseError{std::move(message), tokens_[cursor_].start});
}

bool Parser::fail(ParseError error) {
    error_ = std::move(error);
    return false;
}

bool Parser::expr(int min_power, bool union_comma, Expr& out) {
    DepthGuard guard{++depth_};
    if (depth_ > MAX_DEPTH) return fail(std::string(TOO_DEEP));
    deepest_ = std::max(deepest_, depth_);
    return prefix(union_comma, out) && climb(min_power, union_comma, out);
}

bool Parser::climb(int min_power, bool union_comma, Expr& out) {
    for (;;) {
        const Lexeme& tok = peek();
        // The usual token first; the cases are disjoint.
        if (const int power = power_of(tok, union_comma)) {
            if (power < min_power) break;
            const BinOp op = tok.binary;
            take();
            Expr right;
            if (!operand(power + 1, union_comma, right)) return false;
            combine_into(op, out, std::move(right));
        } else if (is_op(tok, "%")) {
            if (min_power > PERCENT_POWER) break;
            take();
            out = Expr::unary(UnOp::Percent, std::move(out));
        } else if (tok.kind == Tok::LParen && is_callable(out)) {
            take();
            std::size_t base = 0;
            if (!args(base)) return false;
            std::vector<Expr> arguments(std::make_move_iterator(pending_.begin() + static_cast<std::ptrdiff_t>(base)),
                                        std::make_move_iterator(pending_.end()));
            drop_pending(base);
            out = Expr::invoke(std::move(out), std::move(arguments));
        } else if (tok.kind == Tok::Trim) {
            if (min_power > RANGE_POWER) break;
            const ast::TrimMode mode = tok.trim;
            take();
            Expr right;
            if (!operand(RANGE_POWER + 1, union_comma, right)) return false;
            combine_into(BinOp::Range, out, std::move(right));
            out = Expr::unary(UnOp::trim(mode), std::move(out));
        } else {
            break;
        }
    }
    return true;
}

bool Parser::operand(int min_power, bool union_comma, Expr& out) {
    // Most operands of a long sum are a number or a cell: built here, without prefix(),
    // and a lone one costs no expression level.
    if (depth_ < MAX_DEPTH) {
        const Lexeme& tok = peek();
        const Lexeme& next = peek(1);
        bool built = false;
        if (tok.kind == Tok::Number) {
            build_in_place(out, [&] { return Expr::number(tok.number); });
            built = true;
        } else if (tok.kind == Tok::Word) {
            if (const auto cell = lone_cell(tok, next)) {
                build_cell(*cell, out);
                built = true;
            }
        }
        if (built) {
            take();
            if (ends_leaf(next, min_power, union_comma)) return true;
            DepthGuard guard{++depth_};
            return climb(min_power, union_comma, out);
        }
    }
    return expr(min_power, union_comma, out);
}

bool Parser::prefix(bool union_comma, Expr& out) {
    const Lexeme& tok = take();
    switch (tok.kind) {
        case Tok::Number: build_in_place(out, [&] { return Expr::number(tok.number); }); return true;
        case Tok::Text: build_in_place(out, [&] { return Expr::text(SharedStr(tok.text)); }); return true;
        case Tok::Bool: build_in_place(out, [&] { return Expr::boolean(tok.boolean); }); return true;
        case Tok::Error: build_in_place(out, [&] { return Expr::error(tok.error); }); return true;
        case Tok::Word: {
            // A cell before a table's brackets is a cell; the brackets fail later.
            if (const auto cell = lone_cell(tok, peek())) {
                build_cell(*cell, out);
                return true;
            }
            // A localized ".5" cannot name a table: printed, it would read as a number.
            if (peek().kind == Tok::Struct && !detail::starts_numeral(tok.text)) {
                const Lexeme& bracket = take();
                auto ref = parse_struct(tok.text, bracket.text);
                if (!ref) return fail(ParseError{ref.error(), bracket.start});
                out = Expr::structured(std::move(ref).value());
                return true;
            }
            return reference_from_word(ast::SheetSel(), tok.text, out);
        }
        case Tok::Sheet:
            return after_sheet(tok.has_last ? ast::SheetSel::span(SharedStr(tok.text), SharedStr(tok.last_sheet))
                                            : ast::SheetSel::one(SharedStr(tok.text)),
                               out);
        case Tok::Func: return function_call(tok.text, out);
        case Tok::Struct: {
            auto ref = parse_struct("", tok.text);
            if (!ref) return fail(ref.error());
            out = Expr::structured(std::move(ref).value());
            return true;
        }
        case Tok::Op: {
            std::optional<UnOp> op;
            int operand_power = SIGN_OPERAND_POWER;
            if (tok.text == "+") op = UnOp::Plus;
            if (tok.text == "-") op = UnOp::Neg;
            if (tok.text == "@") op = UnOp::Single, operand_power = SINGLE_OPERAND_POWER;
            if (!op) break;
            Expr inner;
            if (!operand(operand_power, union_comma, inner)) return false;
            out = Expr::unary(*op, std::move(inner));
            return true;
        }
        case Tok::LParen: {
            Expr inner;
            if (!operand(0, true, inner)) return false;
            if (peek().kind != Tok::RParen) return fail("expected `)`, found " + describe(peek()));
            take();
            out = Expr::paren(std::move(inner));
            return true;
        }
        case Tok::LBrace: return array_constant(out);
        default: break;
    }
    return fail("unexpected " + describe(tok));
}

bool Parser::after_sheet(ast::SheetSel sheet, Expr& out) {
    const Lexeme& token = take();
    if (token.kind == Tok::Error && token.error == CellError::Ref) {
        out = Expr::error(CellError::Ref);
        return true;
    }
    if (token.kind == Tok::Word) return reference_from_word(std::move(sheet), token.text, out);
    return fail("expected a reference after the sheet name, found " + describe(token));
}

bool Parser::function_call(std::string_view written, Expr& out) {
    const std::string name = normalize_function_name(written);
    std::size_t base = 0;
    if (!args(base)) return false;
    const std::span<Expr> arguments(pending_.data() + base, pending_.size() - base);
    if (arguments.size() == 1) {
        Expr& only = arguments[0];
        std::optional<UnOp> op;
        if (name == "SINGLE") op = UnOp::Single;
        if (name == "_TRO_LEADING") op = UnOp::trim(ast::TrimMode::Leading);
        if (name == "_TRO_TRAILING") op = UnOp::trim(ast::TrimMode::Trailing);
        if (name == "_TRO_ALL") op = UnOp::trim(ast::TrimMode::All);
        if (name == "ANCHORARRAY" && only.is(Expr::Kind::Ref) && only.as_ref().kind.kind() == ast::RefKind::Cell)
            op = UnOp::Spill;
        if (op) {
            out = Expr::unary(*op, std::move(only));
            drop_pending(base);
            return true;
        }
    }
    out = Expr::call_moving(shared_function_name(name), arguments);
    drop_pending(base);
    return true;
}

bool Parser::args(std::size_t& base) {
    constexpr std::size_t MAX_ARGS = 255;
    base = pending_.size();
    if (peek().kind == Tok::RParen) {
        take();
        return true;
    }
    for (;;) {
        Expr arg;
        if (peek().kind != Tok::Comma && peek().kind != Tok::RParen && !operand(0, false, arg)) return false;
        pending_.push_back(std::move(arg));
        const Lexeme& sep = take();
        if (sep.kind == Tok::Comma) continue;
        if (sep.kind == Tok::RParen) {
            if (pending_.size() - base > MAX_ARGS) return fail("too many arguments");
            return true;
        }
        return fail("expected `,` or `)`, found " + describe(sep));
    }
}

bool Parser::array_constant(Expr& out) {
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
                        return fail("expected a number in array, found " + describe(number));
                    elements.push_back(Expr::number(tok.text == "-" ? -number.number : number.number));
                    break;
                }
                const auto alias = locale_ && tok.kind == Tok::Word ? input::boolean_alias(tok.text) : std::nullopt;
                if (!alias) return fail("array constants may only contain constants, found " + describe(tok));
                elements.push_back(Expr::boolean(*alias));
            }
        }
        ++row_len;
        const Lexeme& sep = take();
        if (sep.kind == Tok::Comma) continue;
        if (sep.kind != Tok::Semicolon && sep.kind != Tok::RBrace)
            return fail("expected `,`, `;` or `}`, found " + describe(sep));
        if (rows++ == 0) {
            first_row_len = row_len;
        } else if (row_len != first_row_len) {
            ragged = true;
        }
        row_len = 0;
        if (sep.kind == Tok::RBrace) break;
    }
    if (ragged) return fail("array rows must have the same length");
    out = Expr::array(std::move(elements), static_cast<std::uint32_t>(first_row_len));
    return true;
}

namespace {

// Two cells joined by ":" as one range reference in the place of `left`; false for other operands.
[[gnu::noinline]] bool join_cells(Expr& left, const Expr& right) {
    if (!left.is(Expr::Kind::Ref) || !right.is(Expr::Kind::Ref) || left.as_ref().kind.kind() != ast::RefKind::Cell ||
        right.as_ref().kind.kind() != ast::RefKind::Cell || right.as_ref().sheet.kind() != ast::SheetSel::Current)
        return false;
    left = Expr::ref(ast::Reference{left.as_ref().sheet,
                                    ast::RefKind::range(left.as_ref().kind.first(), right.as_ref().kind.first())});
    return true;
}

}  // namespace

void combine_into(BinOp op, Expr& left, Expr&& right) {
    // Kept apart so the usual operators go straight on to nesting.
    if (op == BinOp::Range && join_cells(left, right)) return;
    left.nest_as_left(op, std::move(right));
}

Expr combine(BinOp op, Expr&& left, Expr&& right) {
    Expr joined = std::move(left);
    combine_into(op, joined, std::move(right));
    return joined;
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

namespace {

Parsed<Expr> read_tree(std::string_view text, bool locale, int& deepest) {
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    // Lists per thread, reused, so most formulas lex and gather arguments without
    // allocating; a very long formula's lists are not kept. The lexemes of a formula as
    // long as a file may hold stay: one kept without a tree parses at every calculation,
    // and growing the list anew each time costs more than the rest of its parse.
    constexpr std::size_t KEPT_ENTRIES = 1024;
    constexpr std::size_t KEPT_LEXEMES = 8192;
    struct Scratch {
        lexer::Lexemes lexemes;
        std::vector<Expr> pending;
    };
    thread_local Scratch scratch;
    struct Reset {
        Scratch& s;
        ~Reset() {
            if (s.lexemes.items.capacity() > KEPT_LEXEMES) s.lexemes.items.release();
            s.pending.clear();
            if (s.pending.capacity() > KEPT_ENTRIES) std::vector<Expr>().swap(s.pending);
        }
    } reset{scratch};
    if (auto failure = lexer::lex(text, locale, scratch.lexemes)) return std::move(*failure);
    if (scratch.lexemes.spaced) filter_spaces(scratch.lexemes.items);
    for (std::size_t i = 0; i < Parser::PAST_END; ++i) scratch.lexemes.items.append() = lexer::Lexeme{};
    Parser parser(scratch.lexemes.items, locale, scratch.pending);
    Expr tree;
    if (!parser.operand(0, false, tree)) return std::move(parser).take_error();
    if (!parser.at_end()) {
        parser.fail("unexpected " + describe(parser.peek()));
        return std::move(parser).take_error();
    }
    deepest = parser.deepest();
    return tree;
}

}  // namespace

Parsed<Expr> parse_syntax(std::string_view text, bool locale) {
    int deepest = 0;
    auto tree = read_tree(text, locale, deepest);
    // The printer may spell a formula deeper than it was typed (a parenthesis where an
    // operand would otherwise join its neighbour), yet what it writes must read back:
    // a formula whose printed form is too deep is too deep itself. The printer adds at
    // most a parenthesis for each level it prints, so only formulas past a quarter of
    // the limit are printed to check.
    if (tree && deepest > Parser::MAX_DEPTH / 4) {
        int again = 0;
        const auto reread = read_tree(printer::print(*tree), false, again);
        if (!reread && reread.error().message == TOO_DEEP) return ParseError{std::string(TOO_DEEP), 0};
    }
    return tree;
}

}  // namespace orlith_formula::parser
