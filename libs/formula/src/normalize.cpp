/*
 * Rewrites a parsed formula tree in place as a caller's rule directs, and measures how deeply a
 * tree nests. parse_input parses the text and hands the tree to normalize, which picks a helper by
 * node kind; the helpers call back into normalize for the children. One LocalNames stack serves
 * the whole walk: LAMBDA and LET push the names they bind and cut the stack back on leaving, so
 * the rule sees just the names in scope. The first error ends the walk and is passed up.
 */
#include "orlith_formula/normalize.h"

#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_formula/parser.h"
#include "small_stack.h"

namespace orlith_formula::input {

using ast::Expr;
using parser::ParseError;
using parser::Parsed;

namespace {

Parsed<void> too_deep() { return ParseError{"formula is nested too deeply", 0}; }

Parsed<void> normalize_all(std::span<Expr> nodes, const Rule& rule, LocalNames& locals, std::uint32_t depth) {
    for (Expr& node : nodes)
        if (auto done = normalize(node, rule, locals, depth); !done) return done;
    return {};
}

// The parser reads a run of binary operators in one loop, building a left spine;
// the spine is one level, each right operand one deeper. Walked in a loop so a
// long sum never recurses.
Parsed<void> normalize_run(Expr& top, const Rule& rule, LocalNames& locals, std::uint32_t depth) {
    // Filled from the outermost operator inwards, so the later loop runs backwards to visit
    // operands as written: for 1+2+3 it holds 3 then 2, and the visits go 1, 2, 3.
    std::vector<Expr*> rights;
    Expr* node = &top;
    while (node->is(Expr::Kind::Binary)) {
        const std::span<Expr> operands = node->mutable_children();
        rights.push_back(&operands[1]);
        node = &operands[0];
    }
    if (auto done = normalize(*node, rule, locals, depth); !done) return done;
    for (auto right = rights.rbegin(); right != rights.rend(); ++right)
        if (auto done = normalize(**right, rule, locals, depth + 1); !done) return done;
    return {};
}

// The parameters bind for the body only; they are not walked.
Parsed<void> normalize_lambda(std::span<Expr> args, const Rule& rule, LocalNames& locals, std::uint32_t depth) {
    if (args.empty()) return {};
    const std::size_t outer = locals.size();
    // The last argument is the body: LAMBDA(x,y,x+y) binds x and y, then walks x+y.
    for (const Expr& param : args.first(args.size() - 1))
        if (param.is(Expr::Kind::Name)) locals.push(param.as_name());
    auto done = normalize(args.back(), rule, locals, depth + 1);
    locals.truncate(outer);
    return done;
}

// Each name binds after its own value, for the later values and the body.
Parsed<void> normalize_let(std::span<Expr> args, const Rule& rule, LocalNames& locals, std::uint32_t depth) {
    const std::size_t outer = locals.size();
    // Wrapped in a closure so that an early error return still reaches the truncate below.
    auto done = [&]() -> Parsed<void> {
        // LET(a,1,b,a+1,a+b) walks 1, binds a, walks a+1, binds b, and leaves a+b as the body. The
        // caller has checked for an odd count of at least three, so the last argument has no name
        // before it.
        for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
            if (auto value = normalize(args[i + 1], rule, locals, depth + 1); !value) return value;
            if (args[i].is(Expr::Kind::Name)) locals.push(args[i].as_name());
        }
        return normalize(args.back(), rule, locals, depth + 1);
    }();
    locals.truncate(outer);
    return done;
}

Parsed<void> normalize_call(Expr& call, const Rule& rule, LocalNames& locals, std::uint32_t depth) {
    const std::string_view name = call.call_name();
    const std::span<Expr> args = call.mutable_children();
    if (name == "LAMBDA") return normalize_lambda(args, rule, locals, depth);
    if (name == "LET" && args.size() >= 3 && args.size() % 2 == 1) return normalize_let(args, rule, locals, depth);
    // A LET with an unusable argument count also lands here and is walked like a plain call,
    // binding nothing. Renaming replaces the node, so the children are fetched anew below instead
    // of reusing `args`.
    if (auto renamed = rule.function(name, locals)) call = std::move(call).renamed_call(std::move(*renamed));
    return normalize_all(call.mutable_children(), rule, locals, depth + 1);
}

}  // namespace

bool LocalNames::contains(std::string_view name) const noexcept {
    for (const std::string_view bound : names_)
        if (orlith_core::utf8::eq_ignore_ascii_case(bound, name)) return true;
    return false;
}

// A depth equal to MAX_NESTING still passes. Kinds not listed are left as they are.
Parsed<void> normalize(Expr& node, const Rule& rule, LocalNames& locals, std::uint32_t depth) {
    if (depth > MAX_NESTING) return too_deep();
    switch (node.kind()) {
        case Expr::Kind::Bool:
        case Expr::Kind::Name: rule.word(node, locals); return {};
        case Expr::Kind::Array:
            if (!rule.enters_arrays()) return {};
            return normalize_all(node.mutable_children(), rule, locals, depth + 1);
        case Expr::Kind::Binary: return normalize_run(node, rule, locals, depth);
        case Expr::Kind::Call: return normalize_call(node, rule, locals, depth);
        case Expr::Kind::Unary:
        case Expr::Kind::Paren:
        case Expr::Kind::Invoke: return normalize_all(node.mutable_children(), rule, locals, depth + 1);
        default: return {};
    }
}

Parsed<Expr> parse_input(std::string_view text, const Rule& rule) {
    auto tree = parser::parse_syntax(text, true);
    if (!tree) return tree;
    LocalNames locals;
    if (auto done = normalize(*tree, rule, locals); !done) return done.error();
    return tree;
}

// Keeps its own stack, so a very deep tree cannot exhaust the call stack. Depth is counted as in
// normalize_run: in a+b+c the inner sum and a stay at 0, while b and c are at 1.
bool nested_too_deeply(const Expr& tree) {
    struct Visit {
        const Expr* node;
        std::uint32_t depth;
    };
    detail::SmallStack<Visit> stack;
    stack.push({&tree, 0});
    while (!stack.empty()) {
        const Visit visit = stack.pop();
        if (visit.depth > MAX_NESTING) return true;
        const std::span<const Expr> kids = visit.node->children();
        const bool run = visit.node->is(Expr::Kind::Binary);
        for (std::size_t i = 0; i < kids.size(); ++i)
            stack.push({&kids[i], run && i == 0 ? visit.depth : visit.depth + 1});
    }
    return false;
}

}  // namespace orlith_formula::input
