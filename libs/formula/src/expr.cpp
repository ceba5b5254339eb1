/*
 * Builds, frees, copies and compares formula tree nodes, each a tagged union whose children sit
 * side by side in one raw block. Blocks come from the scratch arena while one is building and from
 * operator new otherwise, and free_box tells the two apart by address. Factories move their
 * operands into a new block that the returned node then owns. Teardown, clone and comparison keep
 * their pending nodes on an explicit stack, so deeply nested formulas do not deepen the call
 * stack. Those loops rely on children() for one view of every kind's operands and on
 * destroy_payload to free a single node's storage.
 */
#include <algorithm>
#include <new>
#include <span>
#include <utility>

#include "node_arena.h"
#include "orlith_formula/ast.h"
#include "small_stack.h"

namespace orlith_formula::ast {

using orlith_core::SharedStr;
using orlith_core::value::CellError;
using detail::NodeArena;
using detail::SmallStack;

namespace {

// A node holding something outside the nodes is being built: a scratch tree must end it.
void note_payload() noexcept {
    if (NodeArena* arena = NodeArena::building()) arena->holds_payloads = true;
}

// Room for `count` nodes, from the scratch arena while a scratch tree is being built.
Expr* allocate_nodes(std::size_t count) {
    // The memory comes back raw: callers must construct all `count` nodes with placement new,
    // since free_box later runs a destructor on each slot.
    const std::size_t bytes = count * sizeof(Expr);
    if (NodeArena* arena = NodeArena::building()) return static_cast<Expr*>(arena->allocate(bytes));
    return static_cast<Expr*>(::operator new(bytes));
}

// Operand boxes hold exactly one or two nodes; no array cookie, no size field.
Expr* box_of(Expr&& only) {
    Expr* box = allocate_nodes(1);
    new (box) Expr(std::move(only));
    return box;
}

// The left operand goes in slot 0 and the right one in slot 1, the order in which children()
// exposes them.
Expr* box_of(Expr&& first, Expr&& second) {
    Expr* box = allocate_nodes(2);
    new (box) Expr(std::move(first));
    new (box + 1) Expr(std::move(second));
    return box;
}

// A block holding the nodes moved out of `items`; null when there are none.
Expr* block_of(std::span<Expr> items) {
    if (items.empty()) return nullptr;
    Expr* block = allocate_nodes(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) new (block + i) Expr(std::move(items[i]));
    return block;
}

// A block of `count` Missing nodes; null when empty.
Expr* missing_block(std::size_t count) {
    if (count == 0) return nullptr;
    Expr* block = allocate_nodes(count);
    for (std::size_t i = 0; i < count; ++i) new (block + i) Expr();
    return block;
}

// Ends the nodes first and their storage second. Destructors run for arena nodes too, because a
// node may own strings or a structured reference outside the arena.
void free_box(Expr* box, std::size_t count) noexcept {
    for (std::size_t i = 0; i < count; ++i) box[i].~Expr();
    // A scratch tree's blocks go when its arena rewinds.
    const NodeArena* arena = NodeArena::building();
    // An active arena is not proof that it owns this block, as heap-built nodes can be freed
    // meanwhile, hence the address check. It also means an arena block has to be freed while its
    // own arena is still the building one.
    if (!arena || !arena->holds(box)) ::operator delete(box);
}

}  // namespace

std::string_view trim_mode_name(TrimMode mode) noexcept {
    switch (mode) {
        case TrimMode::Leading: return "Leading";
        case TrimMode::Trailing: return "Trailing";
        case TrimMode::All: return "All";
    }
    return "";
}

std::string_view bin_op_text(BinOp op) noexcept {
    // Indexed by the enumerator's value, so the entries must stay in the order of BinOp and grow
    // with it.
    static constexpr std::string_view TEXTS[] = {"+", "-", "*", "/", "^", "&", "=", "<>",
                                                 "<", ">", "<=", ">=", ":", ",", " "};
    return TEXTS[static_cast<int>(op)];
}

Expr Expr::number(double value) noexcept {
    Expr e(Kind::Number);
    e.u_.number = value;
    return e;
}

Expr Expr::text(SharedStr value) noexcept {
    note_payload();
    Expr e(Kind::Text);
    // The union member is not alive yet, so it has to be constructed in place; a plain assignment
    // would treat raw bytes as an existing string.
    new (&e.u_.text) SharedStr(std::move(value));
    return e;
}

Expr Expr::boolean(bool value) noexcept {
    Expr e(Kind::Bool);
    e.u_.boolean = value;
    return e;
}

Expr Expr::error(CellError value) noexcept {
    Expr e(Kind::Error);
    e.u_.error = value;
    return e;
}

Expr Expr::array(std::vector<Expr> elements, std::uint32_t cols) {
    Expr* block = block_of(elements);
    Expr e(Kind::Array);
    // Elements are stored row after row and only the column count is kept; array_rows derives the
    // rows from it.
    e.u_.array = ArrayData{List{block, elements.size()}, cols};
    return e;
}

Expr Expr::ref(Reference value) noexcept {
    // A reference to the current sheet is not counted as a payload, so plain cell references leave
    // the arena's flag alone.
    if (value.sheet.kind() != SheetSel::Current) note_payload();
    Expr e(Kind::Ref);
    new (&e.u_.ref) Reference(std::move(value));
    return e;
}

Expr Expr::name(SharedStr value) noexcept {
    note_payload();
    Expr e(Kind::Name);
    new (&e.u_.name) SharedStr(std::move(value));
    return e;
}

Expr Expr::structured(StructRef value) {
    note_payload();
    Expr e(Kind::Struct);
    // This payload sits behind an owning pointer that comes from plain new even during a scratch
    // build; destroy_payload deletes it and shallow_copy duplicates it.
    e.u_.structured = new StructRef(std::move(value));
    return e;
}

Expr Expr::unary(UnOp op, Expr&& operand) {
    Expr e(Kind::Unary);
    e.u_.unary = UnaryData{op, box_of(std::move(operand))};
    return e;
}

Expr Expr::binary(BinOp op, Expr&& left, Expr&& right) {
    Expr e(Kind::Binary);
    e.u_.binary = BinaryData{op, box_of(std::move(left), std::move(right))};
    return e;
}

// Turns this node into a binary one in place, with its former self as the left operand: a node
// holding 1+2, given minus and 3, becomes (1+2)-3 at the same address.
void Expr::nest_as_left(BinOp op, Expr&& right) {
    Expr* operands = allocate_nodes(2);
    new (operands) Expr(std::move(*this));
    new (operands + 1) Expr(std::move(right));
    // The old payload has already been moved into the new block, so the tag and union can be
    // overwritten without releasing anything.
    kind_ = Kind::Binary;
    u_.binary = BinaryData{op, operands};
}

Expr Expr::call(SharedStr name, std::vector<Expr> args) { return call_moving(std::move(name), args); }

// Moves the nodes out of `args`, while the storage behind the span stays with the caller. This
// lets a caller pass part of a larger buffer without building a vector.
Expr Expr::call_moving(SharedStr name, std::span<Expr> args) {
    note_payload();
    Expr* block = block_of(args);
    Expr e(Kind::Call);
    new (&e.u_.call) CallData{std::move(name), block, static_cast<std::uint32_t>(args.size())};
    return e;
}

Expr Expr::renamed_call(SharedStr name) && noexcept {
    Expr e = std::move(*this);
    // Other kinds pass through unchanged and the new name is dropped.
    if (e.kind_ == Kind::Call) e.u_.call.name = std::move(name);
    return e;
}

Expr Expr::invoke(Expr&& callee, std::vector<Expr> args) {
    // The callee takes slot 0 and the arguments follow, so two arguments make a block of 3. args()
    // skips that first slot again.
    const std::size_t count = args.size() + 1;
    Expr* block = allocate_nodes(count);
    new (block) Expr(std::move(callee));
    for (std::size_t i = 0; i < args.size(); ++i) new (block + 1 + i) Expr(std::move(args[i]));
    Expr e(Kind::Invoke);
    e.u_.invoke = List{block, count};
    return e;
}

Expr Expr::paren(Expr&& inner) {
    Expr e(Kind::Paren);
    e.u_.paren = box_of(std::move(inner));
    return e;
}

void Expr::assign_over_payload(Expr&& other) noexcept {
    if (is_branch()) {
        // `other` may lie inside this tree: keep the old tree until it has moved out.
        Expr old(std::move(*this));  // torn down by the non-recursive destructor
        new (this) Expr(std::move(other));
    } else {
        // A node that is not a branch has no subtree in which `other` could lie, so its payload
        // can go before the move.
        destroy_payload();
        new (this) Expr(std::move(other));
    }
}

// Empties the node and leaves it Missing. Each node taken from the stack first hands over its deep
// branch children, so the nested destructor calls stay a few levels deep whatever the depth of the
// tree.
void Expr::release() noexcept {
    if (!is_branch()) {
        destroy_payload();
        kind_ = Kind::Missing;
        return;
    }
    SmallStack<Expr, 8> stack;
    detach_children(stack);
    while (!stack.empty()) {
        Expr node = stack.pop();
        node.detach_children(stack);
    }
}

// Moves branch children with branches of their own onto the stack, then frees this node's block,
// in which only leaves and emptied slots remain.
template <typename Stack>
void Expr::detach_children(Stack& stack) {
    for (Expr& child : children()) {
        if (!child.is_branch()) continue;
        // A child whose own children are all leaves goes at once, without a trip through the stack.
        const std::span<const Expr> grandchildren = std::as_const(child).children();
        if (std::none_of(grandchildren.begin(), grandchildren.end(), [](const Expr& e) { return e.is_branch(); })) {
            child.destroy_payload();
            // Marking the child Missing keeps its destructor from freeing the same payload again
            // when the parent's block goes.
            child.kind_ = Kind::Missing;
        } else {
            stack.push(std::move(child));
        }
    }
    // This has to follow the loop, because the children live in the block it frees.
    destroy_payload();
    kind_ = Kind::Missing;
}

// Frees what the current kind owns but leaves kind_ as it was, so callers must set the kind or
// construct a new node right away; otherwise the destructor would see a payload that is gone.
void Expr::destroy_payload() noexcept {
    switch (kind_) {
        case Kind::Text: u_.text.~SharedStr(); break;
        case Kind::Name: u_.name.~SharedStr(); break;
        case Kind::Array: free_box(u_.array.elements.items, u_.array.elements.count); break;
        case Kind::Ref: u_.ref.~Reference(); break;
        case Kind::Struct: delete u_.structured; break;
        case Kind::Unary: free_box(u_.unary.operand, 1); break;
        case Kind::Binary: free_box(u_.binary.operands, 2); break;
        case Kind::Call:
            free_box(u_.call.args, u_.call.count);
            u_.call.name.~SharedStr();
            break;
        case Kind::Invoke: free_box(u_.invoke.items, u_.invoke.count); break;
        case Kind::Paren: free_box(u_.paren, 1); break;
        case Kind::Number:
        case Kind::Bool:
        case Kind::Error:
        case Kind::Missing: break;
    }
}

// Children come in stored order, with the callee first for Invoke; kinds without operands give an
// empty span.
std::span<const Expr> Expr::children() const noexcept {
    switch (kind_) {
        case Kind::Array: return {u_.array.elements.items, u_.array.elements.count};
        case Kind::Unary: return {u_.unary.operand, 1};
        case Kind::Binary: return {u_.binary.operands, 2};
        case Kind::Call: return {u_.call.args, u_.call.count};
        case Kind::Invoke: return {u_.invoke.items, u_.invoke.count};
        case Kind::Paren: return {u_.paren, 1};
        default: return {};
    }
}

std::span<Expr> Expr::children() noexcept {
    const std::span<const Expr> kids = std::as_const(*this).children();
    return {const_cast<Expr*>(kids.data()), kids.size()};
}

// Meaningful only for Call and Invoke, since any other kind would be read through the wrong union
// member.
std::span<const Expr> Expr::args() const noexcept {
    if (kind_ == Kind::Invoke) return std::span<const Expr>(u_.invoke.items, u_.invoke.count).subspan(1);
    return {u_.call.args, u_.call.count};
}

std::uint32_t Expr::array_rows() const noexcept {
    // Guards the division for an array without columns; 6 elements in 3 columns give 2 rows.
    return u_.array.cols == 0 ? 0 : static_cast<std::uint32_t>(u_.array.elements.count / u_.array.cols);
}

std::span<const Expr> Expr::array_row(std::uint32_t row) const noexcept {
    // With 3 columns, row 1 starts at element 3. The row must be below array_rows(), as subspan
    // does not check it.
    return children().subspan(std::size_t{row} * u_.array.cols, u_.array.cols);
}

// g++ 12 under the sanitizers takes the moved copy's other payload members for
// read when returning a node, though the node's kind rules them out.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Copies the node's own data and gives it as many children as the source has, all of them Missing.
// clone depends on that matching count when it fills the slots.
Expr Expr::shallow_copy() const {
    switch (kind_) {
        case Kind::Number: return number(u_.number);
        case Kind::Text: return text(u_.text);
        case Kind::Bool: return boolean(u_.boolean);
        case Kind::Error: return error(u_.error);
        case Kind::Array: {
            Expr* block = missing_block(u_.array.elements.count);
            Expr e(Kind::Array);
            e.u_.array = ArrayData{List{block, u_.array.elements.count}, u_.array.cols};
            return e;
        }
        case Kind::Ref: return ref(u_.ref);
        case Kind::Name: return name(u_.name);
        case Kind::Struct: return structured(*u_.structured);
        case Kind::Unary: return unary(u_.unary.op, Expr());
        case Kind::Binary: return binary(u_.binary.op, Expr(), Expr());
        case Kind::Call: {
            Expr* block = missing_block(u_.call.count);
            Expr e(Kind::Call);
            new (&e.u_.call) CallData{u_.call.name, block, u_.call.count};
            return e;
        }
        case Kind::Invoke: {
            Expr* block = missing_block(u_.invoke.count);
            Expr e(Kind::Invoke);
            e.u_.invoke = List{block, u_.invoke.count};
            return e;
        }
        case Kind::Missing: return missing();
        case Kind::Paren: return paren(Expr());
    }
    return missing();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Each stack entry pairs a source node with its copy, whose children are still placeholders. A
// block never changes size once made, so the pointers to its slots stay valid while deeper levels
// are filled.
Expr Expr::clone() const {
    Expr root = shallow_copy();
    SmallStack<std::pair<const Expr*, Expr*>> stack;
    stack.push({this, &root});
    while (!stack.empty()) {
        const auto [source, target] = stack.pop();
        const std::span<const Expr> from = source->children();
        const std::span<Expr> to = target->children();
        for (std::size_t i = 0; i < from.size(); ++i) {
            to[i] = from[i].shallow_copy();
            if (!from[i].children().empty()) stack.push({&from[i], &to[i]});
        }
    }
    return root;
}

// Compares one node without its children. Array checks only the column count and Call only the
// name, leaving the number of children to operator==. Numbers follow floating-point equality, so a
// NaN differs even from itself.
bool Expr::same_payload(const Expr& other) const noexcept {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Number: return u_.number == other.u_.number;
        case Kind::Text: return u_.text == other.u_.text;
        case Kind::Bool: return u_.boolean == other.u_.boolean;
        case Kind::Error: return u_.error == other.u_.error;
        case Kind::Array: return u_.array.cols == other.u_.array.cols;
        case Kind::Ref: return u_.ref == other.u_.ref;
        case Kind::Name: return u_.name == other.u_.name;
        case Kind::Struct: return *u_.structured == *other.u_.structured;
        case Kind::Unary: return u_.unary.op == other.u_.unary.op;
        case Kind::Binary: return u_.binary.op == other.u_.binary.op;
        case Kind::Call: return u_.call.name == other.u_.call.name;
        case Kind::Invoke:
        case Kind::Missing:
        case Kind::Paren: return true;
    }
    return false;
}

bool operator==(const Expr& a, const Expr& b) {
    SmallStack<std::pair<const Expr*, const Expr*>> stack;
    stack.push({&a, &b});
    while (!stack.empty()) {
        const auto [x, y] = stack.pop();
        if (!x->same_payload(*y)) return false;
        const std::span<const Expr> xs = x->children();
        const std::span<const Expr> ys = y->children();
        // Two calls with one name can differ in argument count, and the loop below indexes both
        // spans with the same i.
        if (xs.size() != ys.size()) return false;
        for (std::size_t i = 0; i < xs.size(); ++i) stack.push({&xs[i], &ys[i]});
    }
    return true;
}

}  // namespace orlith_formula::ast
