/*
 * Adds and removes the prefix that marks LET and LAMBDA parameters in the file form. Prefixer
 * rebuilds the tree while keeping a stack of the names in scope, and prefixes both the
 * declarations and the uses it finds there. Each binder pushes its names and cuts the stack back
 * when done, so a name outside its binder stays unchanged. strip_param_prefix undoes the marking
 * for a single name.
 */
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/fmla/file_form.h"

namespace orlith_xlsx::fmla {

using orlith_core::SharedStr;
using orlith_formula::ast::Expr;

namespace {

constexpr std::string_view PARAM_PREFIX = "_xlpm.";

SharedStr prefixed(std::string_view name) {
    std::string out(PARAM_PREFIX);
    out += name;
    return SharedStr(out);
}

// A name holding "!" is not taken as a parameter declaration.
bool is_plain_name(const Expr& e) { return e.is(Expr::Kind::Name) && e.as_name().find('!') == std::string_view::npos; }

// Walks the tree with the parameter names in scope, innermost last; names are
// views into the tree being walked.
class Prefixer {
public:
    // The names passed in are kept as views, so they must outlive the walk.
    explicit Prefixer(std::span<const std::string_view> scope) : scope_(scope.begin(), scope.end()) {}

    Expr walk(const Expr& e) {
        switch (e.kind()) {
            case Expr::Kind::Name:
                return in_scope(e.as_name()) ? Expr::name(prefixed(e.as_name())) : e.clone();
            case Expr::Kind::Call:
                if (e.call_name() == "LET" || e.call_name() == "LAMBDA") return binder(e);
                // A parameter can be called like a function: in LET(f,LAMBDA(x,x+1),f(2)) the last
                // call becomes _xlpm.f(2).
                return Expr::call(in_scope(e.call_name()) ? prefixed(e.call_name()) : SharedStr(e.call_name()),
                                  walk_all(e.args()));
            case Expr::Kind::Unary:
            case Expr::Kind::Binary:
                return operator_chain(e);
            case Expr::Kind::Invoke:
                return Expr::invoke(walk(e.callee()), walk_all(e.args()));
            case Expr::Kind::Paren:
                return Expr::paren(walk(e.operand()));
            default:
                return e.clone();
        }
    }

private:
    bool in_scope(std::string_view name) const noexcept {
        // A plain search is enough even when an inner name shadows an outer one, since both get
        // the same prefix.
        for (std::string_view p : scope_) {
            if (orlith_core::utf8::eq_ignore_ascii_case(p, name)) return true;
        }
        return false;
    }

    std::vector<Expr> walk_all(std::span<const Expr> args) {
        std::vector<Expr> out;
        out.reserve(args.size());
        for (const Expr& a : args) out.push_back(walk(a));
        return out;
    }

    // Operator chains can be as long as the text (1+1+...+1), so the operand
    // side is followed in a loop; only right operands recurse.
    Expr operator_chain(const Expr& top) {
        std::vector<const Expr*> chain;
        const Expr* e = &top;
        // The first child is the operand of a unary node and the left side of a binary one, so one
        // step serves both.
        while (e->is(Expr::Kind::Unary) || e->is(Expr::Kind::Binary)) {
            chain.push_back(e);
            e = &e->children()[0];
        }
        Expr out = walk(*e);
        // Rebuilds from the innermost node out. For 1+2+3 the chain holds the +3 node and then the
        // +2 node, so out goes from 1 to 1+2 to 1+2+3.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Expr& node = **it;
            out = node.is(Expr::Kind::Unary) ? Expr::unary(node.unary_op(), std::move(out))
                                             : Expr::binary(node.binary_op(), std::move(out), walk(node.right()));
        }
        return out;
    }

    // LET and LAMBDA: a LAMBDA parameter is in scope at once, a LET name only
    // after its value, so a value never sees its own name.
    Expr binder(const Expr& call) {
        const bool is_let = call.call_name() == "LET";
        const std::size_t outer = scope_.size();
        const std::span<const Expr> args = call.args();
        std::vector<Expr> out;
        out.reserve(args.size());
        std::optional<std::string_view> pending;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const Expr& arg = args[i];
            // The last argument is the body and so is not a declaration. In a LET names stand at
            // even positions, with their values between them.
            if (i + 1 < args.size() && is_plain_name(arg) && (!is_let || i % 2 == 0)) {
                out.push_back(Expr::name(prefixed(arg.as_name())));
                if (is_let) {
                    pending = arg.as_name();
                } else {
                    scope_.push_back(arg.as_name());
                }
                continue;
            }
            out.push_back(walk(arg));
            // In LET(x,x+1,x) the x of the value stays plain because x is pushed here, after that
            // walk; the body's x then becomes _xlpm.x.
            if (pending) scope_.push_back(*pending);
            pending.reset();
        }
        // Drops this binder's names, so its siblings do not see them.
        scope_.resize(outer);
        return Expr::call(SharedStr(call.call_name()), std::move(out));
    }

    std::vector<std::string_view> scope_;
};

}  // namespace

Expr prefix_params(const Expr& tree, std::span<const std::string_view> scope) { return Prefixer(scope).walk(tree); }

std::string_view strip_param_prefix(std::string_view name) noexcept {
    // The prefix matches in any ASCII case, and the result is a view into the name given.
    if (name.size() >= PARAM_PREFIX.size() &&
        orlith_core::utf8::eq_ignore_ascii_case(name.substr(0, PARAM_PREFIX.size()), PARAM_PREFIX)) {
        return name.substr(PARAM_PREFIX.size());
    }
    return name;
}

}  // namespace orlith_xlsx::fmla
