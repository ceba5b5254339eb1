/*
 * Walks formula trees with explicit stacks instead of recursion: map rewrites children before
 * parents, while walk visits parents first and feeds the two collectors.
 */
#include "orlith_formula/ast.h"
#include "small_stack.h"

namespace orlith_formula::ast {

using detail::SmallStack;

Expr Expr::map(const std::function<Expr(Expr)>& f) && {
    // Nodes are rewritten in place, children before parents; a frame remembers
    // which child of its node goes next.
    struct Frame {
        Expr* node = nullptr;
        std::size_t next = 0;
    };
    Expr root = std::move(*this);
    SmallStack<Frame> stack;
    stack.push({&root, 0});
    while (!stack.empty()) {
        Frame& top = stack.top();
        const std::span<Expr> kids = top.node->children();
        if (top.next < kids.size()) {
            // The index advances before anything is pushed, because a push may move the frames and
            // leave `top` dangling.
            Expr& child = kids[top.next++];
            if (child.children().empty()) {
                child = f(std::move(child));
            } else {
                stack.push({&child, 0});
            }
            continue;
        }
        Expr* node = stack.pop().node;
        *node = f(std::move(*node));
    }
    return root;
}

void Expr::walk(const std::function<void(const Expr&)>& f) const {
    SmallStack<const Expr*> stack;
    stack.push(this);
    while (!stack.empty()) {
        const Expr* node = stack.pop();
        f(*node);
        const std::span<const Expr> kids = node->children();
        // Pushed in reverse so that the leftmost child is popped first, giving the order of the
        // stored operands.
        for (std::size_t i = kids.size(); i > 0; --i) stack.push(&kids[i - 1]);
    }
}

// The pointers lead into this tree and last only while it stays alive and unmodified; the views
// from functions() are bound the same way.
std::vector<const Reference*> Expr::references() const {
    std::vector<const Reference*> out;
    walk([&](const Expr& e) {
        if (e.is(Kind::Ref)) out.push_back(&e.as_ref());
    });
    return out;
}

std::vector<std::string_view> Expr::functions() const {
    std::vector<std::string_view> out;
    walk([&](const Expr& e) {
        if (e.is(Kind::Call)) out.push_back(e.call_name());
    });
    return out;
}

}  // namespace orlith_formula::ast
