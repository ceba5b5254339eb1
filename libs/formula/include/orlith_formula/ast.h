#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "orlith_core/cell_error.h"
#include "orlith_core/shared_str.h"
#include "orlith_formula/reference.h"
#include "orlith_formula/struct_ref.h"

namespace orlith_formula::parser {
class ScratchTree;
}

namespace orlith_formula::ast {

enum class TrimMode : std::uint8_t { Leading, Trailing, All };

// "Leading", "Trailing", "All".
std::string_view trim_mode_name(TrimMode mode) noexcept;

// A unary operator; Trim carries its mode. Written UnOp::Neg, or UnOp::trim(TrimMode::All).
struct UnOp {
    enum Kind : std::uint8_t { Neg, Plus, Percent, Single, Spill, Trim };

    Kind kind = Neg;
    TrimMode mode = TrimMode::Leading;  // meaningful only for Trim
    // A Single that the formula's file left unwritten, as formats without dynamic
    // arrays do: shown and calculated as "@", saved as its bare operand.
    bool implied = false;

    constexpr UnOp(Kind k) noexcept : kind(k) {}
    static constexpr UnOp trim(TrimMode m) noexcept {
        UnOp op(Trim);
        op.mode = m;
        return op;
    }
    static constexpr UnOp implied_single() noexcept {
        UnOp op(Single);
        op.implied = true;
        return op;
    }

    // An implied Single means what a written one does.
    friend constexpr bool operator==(const UnOp& a, const UnOp& b) noexcept {
        return a.kind == b.kind && a.mode == b.mode;
    }
};

enum class BinOp : std::uint8_t {
    Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Gt, Le, Ge, Range, Union, Intersect
};

// "+", "<>", ":", "," or " " (intersection).
std::string_view bin_op_text(BinOp op) noexcept;

// One node of a formula's syntax tree: 32 bytes, leaves inline, children in one
// exact-size block per node.
// Only a tree's owner changes it, in place through `mutable_children`. Trees may
// be arbitrarily deep, so destruction, clone, map, walk, equality, references
// and functions never recurse.
class Expr {
public:
    enum class Kind : std::uint8_t {
        Number, Text, Bool, Error, Array, Ref, Name, Struct, Unary, Binary, Call, Invoke, Missing, Paren
    };

    static Expr number(double value) noexcept;
    static Expr text(orlith_core::SharedStr value) noexcept;
    static Expr boolean(bool value) noexcept;
    static Expr error(orlith_core::value::CellError value) noexcept;
    // Row-major elements; elements.size() must be a multiple of cols.
    static Expr array(std::vector<Expr> elements, std::uint32_t cols);
    static Expr ref(Reference value) noexcept;
    static Expr name(orlith_core::SharedStr value) noexcept;
    static Expr structured(StructRef value);
    static Expr unary(UnOp op, Expr&& operand);
    static Expr binary(BinOp op, Expr&& left, Expr&& right);
    static Expr call(orlith_core::SharedStr name, std::vector<Expr> args);
    // A Call whose arguments are moved out of `args`, which keeps its Missing husks.
    static Expr call_moving(orlith_core::SharedStr name, std::span<Expr> args);
    static Expr invoke(Expr&& callee, std::vector<Expr> args);
    static Expr missing() noexcept { return Expr(); }
    static Expr paren(Expr&& inner);

    Expr() noexcept : kind_(Kind::Missing) {}
    // Every payload is a handle that may move as plain bytes, and a moved-from node
    // owns nothing, so it may end without its destructor.
    Expr(Expr&& other) noexcept : kind_(other.kind_) {
        std::memcpy(static_cast<void*>(&u_), static_cast<const void*>(&other.u_), sizeof(u_));
        other.kind_ = Kind::Missing;
    }
    Expr& operator=(Expr&& other) noexcept {
        if (this == &other) return *this;
        if (owns_nothing()) {
            new (this) Expr(std::move(other));
        } else {
            assign_over_payload(std::move(other));
        }
        return *this;
    }
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;
    ~Expr() {
        if (!owns_nothing()) release();
    }

    // Deep copy; text literals share their payload with this tree.
    Expr clone() const;

    Kind kind() const noexcept { return kind_; }
    bool is(Kind k) const noexcept { return kind_ == k; }
    // Whether the kind holds child nodes (Array, Unary, Binary, Call, Invoke, Paren),
    // though a list may be empty.
    bool is_branch() const noexcept {
        return kind_ == Kind::Array || kind_ == Kind::Unary || kind_ == Kind::Binary || kind_ == Kind::Call ||
               kind_ == Kind::Invoke || kind_ == Kind::Paren;
    }

    // Payloads; each is valid only for its kind.
    double as_number() const noexcept { return u_.number; }
    std::string_view as_text() const noexcept { return u_.text.view(); }
    const orlith_core::SharedStr& text_payload() const noexcept { return u_.text; }
    bool as_bool() const noexcept { return u_.boolean; }
    orlith_core::value::CellError as_error() const noexcept { return u_.error; }
    const Reference& as_ref() const noexcept { return u_.ref; }
    std::string_view as_name() const noexcept { return u_.name.view(); }
    const StructRef& as_struct() const noexcept { return *u_.structured; }
    UnOp unary_op() const noexcept { return u_.unary.op; }
    BinOp binary_op() const noexcept { return u_.binary.op; }
    // The name of a Call.
    std::string_view call_name() const noexcept { return u_.call.name.view(); }
    std::uint32_t array_cols() const noexcept { return u_.array.cols; }
    std::uint32_t array_rows() const noexcept;
    std::span<const Expr> array_row(std::uint32_t row) const noexcept;

    // Children in visiting order: array elements row by row, the operand of Unary and
    // Paren, left then right of Binary, the arguments of Call, callee then arguments of Invoke.
    std::span<const Expr> children() const noexcept;
    // The same children, for rewriting the tree in place.
    std::span<Expr> mutable_children() noexcept { return children(); }
    const Expr& operand() const noexcept { return children()[0]; }  // Unary, Paren
    const Expr& left() const noexcept { return children()[0]; }     // Binary
    const Expr& right() const noexcept { return children()[1]; }    // Binary
    const Expr& callee() const noexcept { return children()[0]; }   // Invoke
    // The arguments of Call or Invoke.
    std::span<const Expr> args() const noexcept;

    // Makes this node the left operand of a new Binary node that takes its place, so
    // a left-deep chain grows without moving each new node into place.
    void nest_as_left(BinOp op, Expr&& right);

    // A Call under another name, its arguments moved over; other kinds stay as they are.
    Expr renamed_call(orlith_core::SharedStr name) && noexcept;

    // Bottom-up rewrite: children first, then f of the rebuilt node; f's result is not revisited.
    Expr map(const std::function<Expr(Expr)>& f) &&;
    // Pre-order visit in children order.
    void walk(const std::function<void(const Expr&)>& f) const;
    // Every Ref in walk order, duplicates kept; pointers into this tree.
    std::vector<const Reference*> references() const;
    // Every Call name in walk order, duplicates kept; views into this tree.
    std::vector<std::string_view> functions() const;

    // Structural equality; numbers compare as doubles (NaN differs from itself).
    friend bool operator==(const Expr& a, const Expr& b);

private:
    // Ends its trees without freeing their blocks one by one.
    friend class parser::ScratchTree;

    // A block of `count` nodes; null when empty.
    struct List {
        Expr* items;
        std::size_t count;
    };
    struct ArrayData {
        List elements;
        std::uint32_t cols;
    };
    struct UnaryData {
        UnOp op;
        Expr* operand;
    };
    struct BinaryData {
        BinOp op;
        Expr* operands;  // two, in one allocation
    };
    struct CallData {
        orlith_core::SharedStr name;
        Expr* args;  // a block of `count` nodes; null when empty
        std::uint32_t count;
    };
    union Payload {
        Payload() noexcept : number(0) {}
        ~Payload() {}
        double number;
        orlith_core::SharedStr text;
        bool boolean;
        orlith_core::value::CellError error;
        ArrayData array;
        Reference ref;
        orlith_core::SharedStr name;
        StructRef* structured;
        UnaryData unary;
        BinaryData binary;
        CallData call;
        List invoke;  // callee first
        Expr* paren;
    };

    explicit Expr(Kind kind) noexcept : kind_(kind) {}
    bool owns_nothing() const noexcept {
        return kind_ == Kind::Missing || kind_ == Kind::Number || kind_ == Kind::Bool || kind_ == Kind::Error;
    }
    // Move assignment over a node that owns a payload.
    void assign_over_payload(Expr&& other) noexcept;
    std::span<Expr> children() noexcept;
    // Frees what this node owns, its whole subtree included, without recursing.
    void release() noexcept;
    // Releases this node's own payload; its children must already be gone or moved out.
    void destroy_payload() noexcept;
    // Moves every child that has children of its own onto the stack, destroys the rest
    // and leaves this node a childless Missing.
    template <typename Stack>
    void detach_children(Stack& stack);
    // A copy of this node's own payload with default (Missing) children of the same count.
    Expr shallow_copy() const;
    bool same_payload(const Expr& other) const noexcept;

    Payload u_;
    Kind kind_;
};

static_assert(sizeof(Expr) <= 32);

}  // namespace orlith_formula::ast
