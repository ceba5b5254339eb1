#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <orlith_core/addr.h>
#include <orlith_core/shared.h>
#include <orlith_core/value.h>
#include <orlith_formula/ast.h>
#include <orlith_model/style/table.h>

namespace orlith_model::cell {

// A cell's formula: its text without the leading "=", its parsed tree when it
// has one, and the range of a legacy array formula. Immutable while shared.
struct Formula {
    std::string text;
    // Never filled in after construction: a formula without one (its text too long to
    // keep a tree for, or not parsing) parses per use.
    // Formulas of one shared group hold the same tree, read for the group's first
    // cell; `shift` is how far this one stands from it.
    orlith_core::MaybeShared<orlith_formula::ast::Expr> cached_expr;
    std::optional<orlith_core::addr::RangeRef> array;
    orlith_formula::ast::RefShift shift{};

    // A tree takes some 40 bytes a character of its text: a formula whose text is longer
    // than this keeps none and parses per use, so such formulas cost about their text.
    static constexpr std::size_t TREE_TEXT_MAX = 4096;

    // From formula text in canonical syntax, with or without its "=". Text that
    // does not parse is kept as given, without a tree; this never fails.
    static Formula make(std::string_view text);
    // The same, or none when the text does not parse.
    static std::optional<Formula> parsed(std::string_view text);
    // Printed canonical text, with the tree taken over as the cached one unless the
    // text is longer than TREE_TEXT_MAX.
    static Formula from_expr(orlith_formula::ast::Expr tree);
    // The same, keeping the tree whatever its length: a shared group's formula, whose
    // one tree serves every member.
    static Formula group(orlith_formula::ast::Expr tree);
    // The formula of a group's tree moved by the shift, holding the group's tree
    // when the moved tree reads the same; otherwise with a moved copy of its own
    // (a reference moved off the sheet becomes #REF!).
    static Formula moved(const orlith_core::Shared<orlith_formula::ast::Expr>& tree,
                         orlith_formula::ast::RefShift shift);
    // Whether the tree moved by the shift reads the same cells relative to its own,
    // so that the tree and the shift can stand for it.
    static bool moves_as_is(const orlith_formula::ast::Expr& tree, orlith_formula::ast::RefShift shift);
    // The text of the tree moved by the shift.
    static std::string moved_text(const orlith_formula::ast::Expr& tree, orlith_formula::ast::RefShift shift);
    // A deep copy of the tree (moved by the shift), or a fresh parse; none when the
    // text does not parse.
    std::optional<orlith_formula::ast::Expr> expr() const;
    // The cached tree shared when it needs no shift, or a fresh tree that is not kept.
    std::optional<orlith_core::Shared<orlith_formula::ast::Expr>> expr_arc() const;

    // Whether the formula keeps no tree for the length of its text; such a text
    // parses unless it was kept as given.
    bool held_as_text() const noexcept { return !cached_expr && text.size() > TREE_TEXT_MAX; }

    // Equal texts and arrays, and both without a tree or both with equal trees.
    friend bool operator==(const Formula& a, const Formula& b);
};

// A nullable handle to an immutable shared Formula, with an atomic count. A
// handle may also stand for a member of a shared group: the group's formula moved
// by a shift the handle carries, so a group's cells share one block and a member
// costs nothing beyond its cell. Such a formula's text is printed when asked for.
// The handle takes 12 bytes at 4-byte alignment, so a cell stays 32 bytes.
class FormulaRef {
public:
    FormulaRef() noexcept = default;
    explicit FormulaRef(Formula formula);
    // The group's formula moved by the shift: the group's handle itself where moving
    // changes nothing (no tree, or no relative reference); a handle on the group's
    // block where the moved formula reads the same cells relative to its own (no
    // reference moves off the sheet); else a block of its own. Precondition: not empty.
    static FormulaRef moved(const FormulaRef& group, orlith_formula::ast::RefShift shift);

    FormulaRef(const FormulaRef& other) noexcept : words_(other.words_) { retain(); }
    FormulaRef(FormulaRef&& other) noexcept : words_(std::exchange(other.words_, {})) {}
    FormulaRef& operator=(const FormulaRef& other) noexcept;
    FormulaRef& operator=(FormulaRef&& other) noexcept {
        if (this != &other) {
            release();
            words_ = std::exchange(other.words_, {});
        }
        return *this;
    }
    ~FormulaRef() { release(); }

    explicit operator bool() const noexcept { return block() != nullptr; }

    // Preconditions for the readers below: the handle is not empty.
    // The text without "=", printed for a member of a group.
    std::string text() const;
    const std::optional<orlith_core::addr::RangeRef>& array() const noexcept { return block()->formula.array; }
    // The parsed tree (the group's, for a member) and how far this formula stands from it.
    const orlith_core::MaybeShared<orlith_formula::ast::Expr>& tree() const noexcept {
        return block()->formula.cached_expr;
    }
    orlith_formula::ast::RefShift shift() const noexcept;
    // As Formula::held_as_text; a member of a group holds its group's tree.
    bool held_as_text() const noexcept { return block()->formula.held_as_text(); }
    // As Formula::expr and Formula::expr_arc.
    std::optional<orlith_formula::ast::Expr> expr() const;
    std::optional<orlith_core::Shared<orlith_formula::ast::Expr>> expr_arc() const;
    // The whole formula, its text printed for a member of a group.
    Formula formula() const;
    // The formula as stored, for reading in place; null for a member of a group,
    // which always has a tree.
    const Formula* stored() const noexcept { return member_bits() == 0 ? &block()->formula : nullptr; }
    // The stored text: for a member, its group's, which names the same functions
    // and differs only in its references.
    const std::string& stored_text() const noexcept { return block()->formula.text; }

    // The formula for writing, copied first when another handle shares it.
    Formula& make_mut();

    // The same block and shift: the same formula without comparing.
    bool ptr_eq(const FormulaRef& other) const noexcept { return words_ == other.words_; }
    std::uint32_t use_count() const noexcept;

    // Both empty, or both holding equal formulas.
    friend bool operator==(const FormulaRef& a, const FormulaRef& b);

private:
    // The count sits in the formula's tail padding: a block is 72 bytes, which
    // the allocator serves from 80 rather than 96. New gives 16-aligned blocks,
    // so a block's address leaves four low bits for the shift.
    struct Block {
        [[no_unique_address]] Formula formula;
        std::atomic<std::uint32_t> count;
    };
    static_assert(sizeof(Block) <= 72, "the count shares the formula's padding");
    static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16 && sizeof(void*) == 8, "a block's address has four spare bits");

    // The block's address in the last two words, which lie 8-aligned in a cell
    // (where a leak checker looks for pointers); a member's shift packed into the
    // address's four low bits and the first word: 21 bits of rows and 15 of
    // columns, two's complement, so any shift within a sheet fits and no shift is zero.
    using Words = std::array<std::uint32_t, 3>;
    static constexpr int COL_BITS = 15;
    static constexpr int ROW_BITS = 21;
    static constexpr std::uint64_t LOW_BITS = 0xF;
    static std::optional<std::uint64_t> packed(orlith_formula::ast::RefShift shift) noexcept;
    std::uint64_t member_bits() const noexcept { return std::uint64_t{words_[0]} << 4 | (words_[1] & LOW_BITS); }
    // The shift from the block's formula: none for a handle that is not a member.
    orlith_formula::ast::RefShift member_shift() const noexcept;
    // A member's formula without its text, which its tree's readers do not need.
    Formula placed() const;
    std::uint64_t address_bits() const noexcept { return std::uint64_t{words_[2]} << 32 | words_[1]; }
    Block* block() const noexcept { return reinterpret_cast<Block*>(address_bits() & ~LOW_BITS); }
    void set(Block* block, std::uint64_t shift_bits) noexcept;
    // Inline, so that copying and dropping cells without a formula costs a test.
    void retain() noexcept {
        if (Block* b = block()) b->count.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept {
        Block* b = block();
        if (b && b->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete b;
        words_ = {};
    }

    Words words_{};
};

static_assert(sizeof(FormulaRef) == 12 && alignof(FormulaRef) == 4, "a formula handle fills a cell's spare room");

// What the store keeps for one position of a sheet.
struct Cell {
    // The formula handle begins in the value's tail padding, so the handle and the
    // style leave four bytes of the cell's 32 for a row to keep a column and tags in.
    [[no_unique_address]] orlith_core::value::Value value;
    FormulaRef formula;
    style::StyleId style = 0;

    // Empty value, no formula and style 0: never stored.
    bool is_blank() const noexcept { return value.is_empty() && !formula && style == 0; }
    // A value that is not Empty, or a formula; a style alone is no content.
    bool has_content() const noexcept { return !value.is_empty() || formula; }
    // The text shown for editing the cell.
    std::string input_text() const;

    friend bool operator==(const Cell&, const Cell&) = default;
};

static_assert(sizeof(Cell) == 32, "a cell is a value, a formula handle and a style id");
static_assert(offsetof(Cell, formula) % 8 == 4, "a cell keeps its formula block's address 8-aligned");

// An image placed in a cell; never changes once built.
struct CellPicture {
    std::vector<std::uint8_t> data;
    std::string mime;
    std::string alt;

    friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

}  // namespace orlith_model::cell
