/*
 * Parses a formula into a tree whose node blocks live in the thread's arena, for use within one
 * scope. The constructor records the arena position before parsing; the destructor ends payloads
 * held outside the arena, then rewinds to that position. Trees on one arena must therefore be
 * destroyed in reverse order of creation.
 */
#include "orlith_formula/scratch_tree.h"

#include "node_arena.h"
#include "orlith_formula/parser.h"
#include "small_stack.h"

namespace orlith_formula::parser {

using ast::Expr;
using detail::NodeArena;

namespace {

// New node blocks come from the arena while this lives, however the parse ends.
class Building {
public:
    // Keeping the earlier pointer lets one parse run inside another.
    explicit Building(NodeArena& arena) noexcept : outer_(NodeArena::building()) { NodeArena::building() = &arena; }
    ~Building() { NodeArena::building() = outer_; }
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

private:
    NodeArena* outer_;
};

}  // namespace

ScratchTree::ScratchTree(std::string_view text) {
    NodeArena& arena = NodeArena::of_thread();
    const NodeArena::Mark mark = arena.mark();
    mark_chunk_ = mark.chunk;
    mark_used_ = mark.used;
    const Building building(arena);
    // Cleared before the parse and read after it, so the destructor can skip the walk when this
    // parse set no flag.
    arena.holds_payloads = false;
    auto parsed = parse_syntax(text);
    holds_payloads_ = arena.holds_payloads;
    if (parsed) {
        tree_ = std::move(parsed).value();
        parsed_ = true;
    }
}

ScratchTree::~ScratchTree() {
    if (holds_payloads_) release_payloads();
    // The member's own destructor runs after this body, so the root must no longer point at blocks
    // the rewind gives up.
    tree_.kind_ = Expr::Kind::Missing;
    NodeArena::of_thread().rewind({mark_chunk_, mark_used_});
}

void ScratchTree::release_payloads() noexcept {
    // Only what the nodes hold outside the arena needs ending; the blocks go together.
    detail::SmallStack<Expr*, 64> stack;
    const auto visit = [&stack](Expr* nodes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (!nodes[i].owns_nothing()) stack.push(nodes + i);
    };
    visit(&tree_, 1);
    while (!stack.empty()) {
        Expr* node = stack.pop();
        auto& u = node->u_;
        switch (node->kind_) {
            case Expr::Kind::Binary: visit(u.binary.operands, 2); break;
            case Expr::Kind::Unary: visit(u.unary.operand, 1); break;
            case Expr::Kind::Paren: visit(u.paren, 1); break;
            case Expr::Kind::Array: visit(u.array.elements.items, u.array.elements.count); break;
            case Expr::Kind::Invoke: visit(u.invoke.items, u.invoke.count); break;
            case Expr::Kind::Call:
                visit(u.call.args, u.call.count);
                // The name is ended by hand; the arguments were queued first and do not depend on
                // it.
                u.call.name.~SharedStr();
                break;
            default: node->destroy_payload();
        }
    }
}

}  // namespace orlith_formula::parser
