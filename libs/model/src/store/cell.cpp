#include "orlith_model/store/cell.h"

namespace orlith_model::cell {

FormulaRef::FormulaRef(Formula formula) : block_(new Block{std::move(formula), {1}}) {}

FormulaRef& FormulaRef::operator=(const FormulaRef& other) noexcept {
    FormulaRef copy(other);
    std::swap(block_, copy.block_);
    return *this;
}

Formula& FormulaRef::make_mut() {
    // Acquire pairs with the release in other handles' destructors.
    if (block_->count.load(std::memory_order_acquire) != 1) *this = FormulaRef(block_->formula);
    return block_->formula;
}

std::uint32_t FormulaRef::use_count() const noexcept {
    return block_ ? block_->count.load(std::memory_order_relaxed) : 0;
}

bool operator==(const FormulaRef& a, const FormulaRef& b) noexcept {
    if (a.ptr_eq(b)) return true;
    if (!a || !b) return false;
    return *a == *b;
}

std::string Cell::input_text() const {
    if (formula) return "=" + formula->text;
    if (value.is_error()) return std::string(value.as_error().literal());
    auto text = value.to_text();
    return text ? std::move(text).value() : std::string();
}

}  // namespace orlith_model::cell
