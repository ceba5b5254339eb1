/*
 * Implements a small handle to a reference-counted block that holds one formula. Many cells can
 * point at one block, each with a row and column shift packed beside the address, so a filled
 * group keeps one tree. A handle whose packed shift is zero reads the block's formula directly;
 * others derive text and tree from the block's tree and the combined shift. Writers go through
 * make_mut, which first gives the handle a block of its own where needed.
 */
#include "orlith_model/store/cell.h"

#include <orlith_formula/adjust.h>

namespace orlith_model::cell {

using orlith_formula::ast::Expr;
using orlith_formula::ast::RefShift;

namespace {

RefShift plus(RefShift a, RefShift b) noexcept { return {a.rows + b.rows, a.cols + b.cols}; }

// Sign-extends the low `bits` bits.
std::int32_t signed_field(std::uint64_t value, int bits) noexcept {
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    // With 4 bits, 15 gives (15 ^ 8) - 8 = -1 and 7 gives (7 ^ 8) - 8 = 7. The subtraction is done
    // in signed 64 bits so it can go below zero.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(((value & mask) ^ sign)) - static_cast<std::int64_t>(sign));
}

}  // namespace

FormulaRef::FormulaRef(Formula formula) { set(new Block{std::move(formula), {1}}, 0); }

std::optional<std::uint64_t> FormulaRef::packed(RefShift shift) noexcept {
    const auto fits = [](std::int32_t v, int bits) {
        const std::int32_t half = std::int32_t{1} << (bits - 1);
        return v >= -half && v < half;
    };
    // A shift too large for its field gives nothing, and moved() then makes a separate block
    // instead.
    if (!fits(shift.rows, ROW_BITS) || !fits(shift.cols, COL_BITS)) return std::nullopt;
    const std::uint64_t rows = static_cast<std::uint32_t>(shift.rows) & ((std::uint64_t{1} << ROW_BITS) - 1);
    const std::uint64_t cols = static_cast<std::uint32_t>(shift.cols) & ((std::uint64_t{1} << COL_BITS) - 1);
    return rows << COL_BITS | cols;
}

// The low four shift bits share a word with the low address bits, so a block's address must have
// those bits clear. Nothing is counted or released here; the caller settles ownership.
void FormulaRef::set(Block* block, std::uint64_t shift_bits) noexcept {
    const auto address = reinterpret_cast<std::uint64_t>(block);
    words_ = {static_cast<std::uint32_t>(shift_bits >> 4), static_cast<std::uint32_t>(address | (shift_bits & LOW_BITS)),
              static_cast<std::uint32_t>(address >> 32)};
}

FormulaRef FormulaRef::moved(const FormulaRef& group, RefShift shift) {
    const Formula& base = group.block()->formula;
    // Without a tree or a relative reference, moving changes nothing.
    if (!base.cached_expr || !orlith_formula::adjust::has_relative_refs(**base.cached_expr)) return group;
    const RefShift total = plus(group.shift(), shift);
    if (!base.array && Formula::moves_as_is(**base.cached_expr, total)) {
        // The tree moves by the total, but the handle stores only its distance from the block's
        // formula. With a block shift of 2 rows, a member shift of 3 and a move of 1, the total is
        // 6 and 4 is packed.
        if (const auto bits = packed(plus(group.member_shift(), shift))) {
            FormulaRef member;
            member.set(group.block(), *bits);
            member.retain();
            return member;
        }
    }
    return FormulaRef(Formula::moved(*base.cached_expr, total));
}

RefShift FormulaRef::member_shift() const noexcept {
    const std::uint64_t bits = member_bits();
    return {signed_field(bits >> COL_BITS, ROW_BITS), signed_field(bits, COL_BITS)};
}

RefShift FormulaRef::shift() const noexcept { return plus(block()->formula.shift, member_shift()); }

Formula FormulaRef::formula() const {
    if (member_bits() == 0) return block()->formula;
    Formula member = placed();
    member.text = text();
    return member;
}

Formula FormulaRef::placed() const {
    const Formula& base = block()->formula;
    // The text stays empty, which spares printing when only the tree is wanted.
    return Formula{{}, base.cached_expr, base.array, shift()};
}

std::string FormulaRef::text() const {
    if (member_bits() == 0) return block()->formula.text;
    // A nonzero member shift comes from moved(), which has checked that the block has a tree.
    return Formula::moved_text(**block()->formula.cached_expr, shift());
}

std::optional<Expr> FormulaRef::expr() const {
    return member_bits() == 0 ? block()->formula.expr() : placed().expr();
}

std::optional<orlith_core::Shared<Expr>> FormulaRef::expr_arc() const {
    return member_bits() == 0 ? block()->formula.expr_arc() : placed().expr_arc();
}

FormulaRef& FormulaRef::operator=(const FormulaRef& other) noexcept {
    // The copy takes its count before the old block is let go, so self-assignment works.
    FormulaRef copy(other);
    std::swap(words_, copy.words_);
    return *this;
}

Formula& FormulaRef::make_mut() {
    // Acquire pairs with the release in other handles' destructors.
    if (member_bits() != 0 || block()->count.load(std::memory_order_acquire) != 1) *this = FormulaRef(formula());
    return block()->formula;
}

std::uint32_t FormulaRef::use_count() const noexcept {
    const Block* b = block();
    return b ? b->count.load(std::memory_order_relaxed) : 0;
}

bool operator==(const FormulaRef& a, const FormulaRef& b) {
    if (a.ptr_eq(b)) return true;
    if (!a || !b) return false;
    // Two places of one group's formula (one of them a member, so it has a tree):
    // their texts are printed from their trees, so the trees decide.
    if (a.block() == b.block()) return *a.expr() == *b.expr();
    return a.formula() == b.formula();
}

std::string Cell::input_text() const {
    if (formula) return "=" + formula.text();
    if (value.is_error()) return std::string(value.as_error().literal());
    auto text = value.to_text();
    return text ? std::move(text).value() : std::string();
}

}  // namespace orlith_model::cell
