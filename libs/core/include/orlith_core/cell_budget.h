#pragma once

#include <cstdint>
#include <string>

namespace orlith_core {

// "25,000,000"
std::string with_thousands(std::uint64_t n);

// The cells one opened workbook may hold: counted as a reader makes them, before each is
// allocated, against a share of the memory. Plain and formula cells cost apart.
class CellBudget {
public:
    // Measured bytes of one cell from reading it to holding it in the engine. A formula
    // cell is counted as one with a formula of its own: the cell, the formula and its
    // dependency node (equal formulas and a shared group's members share one, and cost less).
    static constexpr std::uint64_t CELL_BYTES = 120;
    static constexpr std::uint64_t FORMULA_CELL_BYTES = 360;

    // Half of this computer's physical memory, read once.
    static std::uint64_t memory_share() noexcept;

    CellBudget() noexcept : bytes_(memory_share()) {}
    // Tests pass a small byte count.
    explicit CellBudget(std::uint64_t bytes) noexcept : bytes_(bytes) {}

    // Counts one more cell; false when it would take the cells past the budget (then nothing is counted).
    [[nodiscard]] bool take(bool formula = false) noexcept;
    // Counts `count` cells at once, as a paste does before making them.
    [[nodiscard]] bool take_many(std::uint64_t count) noexcept;

    std::uint64_t cells() const noexcept { return cells_; }
    // "This workbook is too large to open on this computer: it holds more than N cells."
    std::string refusal() const;

private:
    std::uint64_t bytes_;
    std::uint64_t used_ = 0;
    std::uint64_t cells_ = 0;
};

}  // namespace orlith_core
