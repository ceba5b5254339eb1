#pragma once

#include <atomic>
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
    // Never filled in after construction: a formula without one parses per use.
    // Formulas of one shared group hold the same tree, read for the group's first
    // cell; `shift` is how far this one stands from it.
    orlith_core::MaybeShared<orlith_formula::ast::Expr> cached_expr;
    std::optional<orlith_core::addr::RangeRef> array;
    orlith_formula::ast::RefShift shift{};

    // From formula text in canonical syntax, with or without its "=". Text that
    // does not parse is kept as given, without a tree; this never fails.
    static Formula make(std::string_view text);
    // Printed canonical text, with the tree taken over as the cached one.
    static Formula from_expr(orlith_formula::ast::Expr tree);
    // The formula of a group's tree moved by the shift, holding the group's tree
    // when the moved tree reads the same; otherwise with a moved copy of its own
    // (a reference moved off the sheet becomes #REF!).
    static Formula moved(const orlith_core::Shared<orlith_formula::ast::Expr>& tree,
                         orlith_formula::ast::RefShift shift);
    // A deep copy of the tree (moved by the shift), or a fresh parse; none when the
    // text does not parse.
    std::optional<orlith_formula::ast::Expr> expr() const;
    // The cached tree shared when it needs no shift, or a fresh tree that is not kept.
    std::optional<orlith_core::Shared<orlith_formula::ast::Expr>> expr_arc() const;

    // Equal texts and arrays, and both without a tree or both with equal trees.
    friend bool operator==(const Formula& a, const Formula& b);
};

// A nullable handle to an immutable shared Formula: one pointer, atomic count.
// Cells hold it instead of Shared<Formula> so that "no formula" costs nothing
// and a cell stays 32 bytes.
class FormulaRef {
public:
    FormulaRef() noexcept = default;
    explicit FormulaRef(Formula formula);

    FormulaRef(const FormulaRef& other) noexcept : block_(other.block_) { retain(); }
    FormulaRef(FormulaRef&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    FormulaRef& operator=(const FormulaRef& other) noexcept;
    FormulaRef& operator=(FormulaRef&& other) noexcept {
        if (this != &other) {
            release();
            block_ = std::exchange(other.block_, nullptr);
        }
        return *this;
    }
    ~FormulaRef() { release(); }

    explicit operator bool() const noexcept { return block_ != nullptr; }
    // Precondition for * and ->: the handle is not empty.
    const Formula& operator*() const noexcept { return block_->formula; }
    const Formula* operator->() const noexcept { return &block_->formula; }
    const Formula* get() const noexcept { return block_ ? &block_->formula : nullptr; }

    // The formula for writing, copied first when another handle shares it.
    // Precondition: the handle is not empty.
    Formula& make_mut();

    bool ptr_eq(const FormulaRef& other) const noexcept { return block_ == other.block_; }
    std::uint32_t use_count() const noexcept;

    // Both empty, or both holding equal formulas.
    friend bool operator==(const FormulaRef& a, const FormulaRef& b) noexcept;

private:
    // The count sits in the formula's tail padding: a block is 72 bytes, which
    // the allocator serves from 80 rather than 96.
    struct Block {
        [[no_unique_address]] Formula formula;
        std::atomic<std::uint32_t> count;
    };
    static_assert(sizeof(Block) <= 72, "the count shares the formula's padding");
    // Inline, so that copying and dropping cells without a formula costs a test.
    void retain() noexcept {
        if (block_) block_->count.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept {
        if (block_ && block_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
        block_ = nullptr;
    }

    Block* block_ = nullptr;
};

// What the store keeps for one position of a sheet.
struct Cell {
    orlith_core::value::Value value;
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

// An image placed in a cell; never changes once built.
struct CellPicture {
    std::vector<std::uint8_t> data;
    std::string mime;
    std::string alt;

    friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

}  // namespace orlith_model::cell
